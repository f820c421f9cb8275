# Heavy headers nearly every source includes, compiled once instead of once per file: this is
# most of the build's time. One library builds the precompiled header and every other target
# reuses it (they share compile options), so the many small module libraries do not each
# compile their own.
set(TG_PRECOMPILE_HOST tg_engine_core)

function(tg_precompile target)
  if(target STREQUAL TG_PRECOMPILE_HOST)
    target_precompile_headers(${target} PRIVATE
      <nlohmann/json.hpp> <spdlog/spdlog.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
      <algorithm> <functional> <memory> <string> <string_view> <vector> <unordered_map>)
  else()
    target_precompile_headers(${target} REUSE_FROM ${TG_PRECOMPILE_HOST})
  endif()
endfunction()
