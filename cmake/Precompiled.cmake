# Heavy headers nearly every source includes, compiled once per target instead of once per
# file: this is most of the build's time.
function(tg_precompile target)
  target_precompile_headers(${target} PRIVATE
    <nlohmann/json.hpp> <spdlog/spdlog.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
    <algorithm> <functional> <memory> <string> <string_view> <vector> <unordered_map>)
endfunction()
