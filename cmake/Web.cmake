# The browser build (emscripten): the libraries come from the WebAssembly prefix that
# scripts/web-deps.sh builds, the header-only ones from its own include folder (never the
# system's), and the game links to tallowgate.html/.js/.wasm with its assets packed in
# tallowgate.data. The targets made here carry the names the desktop's packages give them.
if(NOT TG_WEB_DEPS)
  if(DEFINED ENV{TG_WEB_DEPS_ROOT})
    set(TG_WEB_DEPS "$ENV{TG_WEB_DEPS_ROOT}/current")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TG_WEB_DEPS "$ENV{XDG_CACHE_HOME}/tallowgate-web/current")
  else()
    set(TG_WEB_DEPS "$ENV{HOME}/.cache/tallowgate-web/current")
  endif()
endif()
get_filename_component(TG_WEB_DEPS "${TG_WEB_DEPS}" REALPATH)
set(TG_WEB_DEPS "${TG_WEB_DEPS}" CACHE PATH "The WebAssembly libraries' prefix (scripts/web-deps.sh)" FORCE)
if(NOT EXISTS "${TG_WEB_DEPS}/.built-libcrypto")
  message(FATAL_ERROR "No WebAssembly libraries in ${TG_WEB_DEPS}: run scripts/web-deps.sh first "
                      "(or point TG_WEB_DEPS at its prefix)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${TG_WEB_DEPS}")
message(STATUS "WebAssembly libraries: ${TG_WEB_DEPS}")

# Exceptions carry the JSON and command-line errors; the game runs on one thread. SDL is the
# prefix's SDL2, never emscripten's built-in SDL 1 (whose headers would come first). Every
# source sees engine/core/Compat.h first: it gives the older C++ library the few standard
# calls the game uses and it lacks (floating-point to_chars/from_chars, bit_cast).
add_compile_options(-fexceptions -sUSE_SDL=0 -Wno-deprecated-experimental-coroutine
                    "SHELL:-include ${PROJECT_SOURCE_DIR}/engine/core/Compat.h")
add_link_options(-fexceptions -sUSE_SDL=0)

# tg_web_library(target library-names...): an imported target of static libraries in the prefix.
function(tg_web_library target)
  set(files "")
  foreach(name ${ARGN})
    find_library(TG_WEB_LIB_${name} ${name} PATHS "${TG_WEB_DEPS}/lib" NO_DEFAULT_PATH REQUIRED)
    list(APPEND files ${TG_WEB_LIB_${name}})
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE "${TG_WEB_DEPS}/include")
  target_link_libraries(${target} INTERFACE ${files})
endfunction()

tg_web_library(SDL2::SDL2 SDL2)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${TG_WEB_DEPS}/include/SDL2")
tg_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
target_include_directories(PkgConfig::SDL2_TTF SYSTEM INTERFACE "${TG_WEB_DEPS}/include/SDL2")
tg_web_library(OpenSSL::Crypto crypto)
add_library(tg_bullet INTERFACE)
target_include_directories(tg_bullet SYSTEM INTERFACE "${TG_WEB_DEPS}/include/bullet")
tg_web_library(tg_bullet_libs BulletCollision LinearMath)
target_link_libraries(tg_bullet INTERFACE tg_bullet_libs)

# GL ES 3 (WebGL 2) needs no loader: its headers stand in for libepoxy's (web/include/epoxy),
# and the same folder gives the C++ library's missing <coroutine>.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web/include")

foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11 spdlog::spdlog Threads::Threads)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE "${TG_WEB_DEPS}/include")
endforeach()
target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY)
add_library(tg_stb INTERFACE)
target_include_directories(tg_stb SYSTEM INTERFACE "${TG_WEB_DEPS}/include/stb")

# The page: WebGL 2 only, memory that grows with the game, the assets at /assets where the
# game looks for them beside itself.
set(CMAKE_EXECUTABLE_SUFFIX ".html")
# SDL's browser audio and timers call two runtime helpers that only emscripten's own SDL port
# asks for; this SDL is built from its sources, so the link asks for them (named in a file, as
# their '$' would not pass the build tool's command lines).
add_link_options("-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web/runtime-helpers.json")
add_link_options(-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
                 "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
# The text's font, at the path the game opens it from on a desktop (Debian's fonts-dejavu-core).
set(TG_WEB_FONT_PATH /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
find_file(TG_WEB_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TG_WEB_FONT)
  message(FATAL_ERROR "No ${TG_WEB_FONT_PATH} to pack for the page's text: apt-get install fonts-dejavu-core")
endif()
add_link_options("SHELL:--preload-file ${TG_WEB_FONT}@${TG_WEB_FONT_PATH}")
# The page around the game (web/): emcc puts the game's script tag into the shell, whose style
# and script are copied beside tallowgate.html (the save folder's IndexedDB is linked in app/).
set(TG_WEB_PAGE "${PROJECT_SOURCE_DIR}/web")
add_link_options("SHELL:--shell-file ${TG_WEB_PAGE}/shell.html")
foreach(file page.js page.css)
  configure_file("${TG_WEB_PAGE}/${file}" "${PROJECT_BINARY_DIR}/app/${file}" COPYONLY)
endforeach()
cmake_language(DEFER CALL set_property TARGET tallowgate APPEND PROPERTY LINK_DEPENDS "${TG_WEB_PAGE}/shell.html")
