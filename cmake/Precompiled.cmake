# Heavy headers nearly every source includes, compiled once instead of once per file: this is
# most of the build's time. A precompiled header is only used by a target compiled with the
# same definitions, and SDL's targets add _REENTRANT; so there are two hosts that build one,
# tg_engine_core for the data and logic side and tg_engine_render for the SDL and GL side, and
# every other target reuses the host of its side instead of compiling its own.
set(TG_PRECOMPILE_HEADERS
    <nlohmann/json.hpp> <spdlog/spdlog.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
    <algorithm> <functional> <memory> <string> <string_view> <vector> <unordered_map>
    <random> <filesystem> <map> <optional> <array> <cmath>)

# The tests' headers add GoogleTest and the engine's scene headers that nearly every test
# file reaches (the world, its objects and their field lists, content, instantiation): parsing
# them once per test binary instead of once per test file is most of the tests' compile time.
set(TG_TEST_PRECOMPILE_HEADERS
    <gtest/gtest.h> ${TG_PRECOMPILE_HEADERS} <fstream>
    ${PROJECT_SOURCE_DIR}/engine/core/Log.h ${PROJECT_SOURCE_DIR}/engine/scene/World.h
    ${PROJECT_SOURCE_DIR}/engine/scene/FieldList.h ${PROJECT_SOURCE_DIR}/engine/scene/Content.h
    ${PROJECT_SOURCE_DIR}/engine/scene/InstanceSlot.h ${PROJECT_SOURCE_DIR}/engine/scene/Instantiate.h)

# tg_precompile(target [GL]): GL marks a target that links SDL (directly or through render).
function(tg_precompile target)
  set(host tg_engine_core)
  if("GL" IN_LIST ARGN)
    set(host tg_engine_render)
  endif()
  if(target STREQUAL host)
    target_precompile_headers(${target} PRIVATE ${TG_PRECOMPILE_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()
