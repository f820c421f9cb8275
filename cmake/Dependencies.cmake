# Every dependency comes from Debian's packages (scripts/setup.sh installs them); the browser
# build takes them from its own WebAssembly prefix instead.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)                 # window, events, pointer, haptics, data folder
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)   # text rendering
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)         # OpenGL function loading
find_package(glm REQUIRED)                  # vectors, quaternions, matrices
find_package(nlohmann_json 3.10 REQUIRED)   # save files and assets
find_package(OpenSSL REQUIRED)              # AES-256-CBC and Base64 for the save files
find_package(spdlog REQUIRED)               # log lines
find_package(CLI11 REQUIRED)                # command line
find_package(Threads REQUIRED)

# Bullet: only the collision library and its maths, no dynamics.
find_path(BULLET_INCLUDE_DIR btBulletCollisionCommon.h PATH_SUFFIXES bullet REQUIRED)
find_library(BULLET_COLLISION_LIB BulletCollision REQUIRED)
find_library(BULLET_LINEARMATH_LIB LinearMath REQUIRED)
add_library(tg_bullet INTERFACE)
target_include_directories(tg_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIR})
target_link_libraries(tg_bullet INTERFACE ${BULLET_COLLISION_LIB} ${BULLET_LINEARMATH_LIB})

# stb_image_write / stb_image (header only)
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
add_library(tg_stb INTERFACE)
target_include_directories(tg_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
