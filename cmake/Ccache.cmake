# Rebuilds reuse earlier compiles through ccache when it is installed (it is optional: CI and
# a fresh machine build without it). The sloppiness lets precompiled headers hit the cache; the
# base folder makes paths relative, so two checkouts of the project share one cache.
find_program(TG_CCACHE ccache)
if(TG_CCACHE)
  set(TG_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${TG_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${TG_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TG_CCACHE_LAUNCHER})
endif()
