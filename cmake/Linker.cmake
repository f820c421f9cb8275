# Links with LLVM's lld when it is installed (scripts/setup.sh installs it): the test binaries
# and the sanitizer builds are large, and lld links them several times faster than GNU ld.
# TG_LINKER=default keeps the compiler's own linker.
set(TG_LINKER "lld" CACHE STRING "Linker for the executables: lld (when found) or default")
if(TG_LINKER STREQUAL "lld" AND NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TG_HAVE_LLD)
  if(TG_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    message(STATUS "lld not found: linking with the compiler's default linker")
  endif()
endif()
