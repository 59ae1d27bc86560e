# Compiles through ccache where it is installed. Its cache lives in the user's home, so it
# outlives a clone: a second clone on the same machine, or another work tree, compiles only what
# differs. Paths are taken relative to the source folder and the build folder's own name is not
# hashed, so two clones in different folders share their objects.
find_program(VELMORA_CCACHE ccache)
if(VELMORA_CCACHE)
  set(VELMORA_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${VELMORA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${VELMORA_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELMORA_COMPILER_LAUNCHER})
endif()
