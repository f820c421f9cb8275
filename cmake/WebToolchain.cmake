# The browser build's toolchain: emscripten's own CMake platform file, found beside the emcc
# on the PATH (Debian's emscripten package), and the node modules its JavaScript optimiser
# needs at link time.
find_program(TG_EMCC emcc REQUIRED)
get_filename_component(tg_emcc_real "${TG_EMCC}" REALPATH)
get_filename_component(tg_emscripten_root "${tg_emcc_real}" DIRECTORY)
if(NOT EXISTS "${tg_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "emcc at ${TG_EMCC} has no CMake platform file beside it "
                      "(install Debian's emscripten: scripts/web-deps.sh does)")
endif()
include("${tg_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# Debian keeps node's modules (acorn among them) where node alone does not look.
find_path(TG_NODE_MODULES acorn PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(TG_NODE_MODULES)
  set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TG_NODE_MODULES}")
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TG_NODE_MODULES}")
  set(ENV{NODE_PATH} "${TG_NODE_MODULES}")
endif()
