# Shared part of the MinGW toolchain files: compilers, resource compiler, search roots.
# QUIV_MINGW_SUFFIX picks a thread model's compilers ("-posix": std::thread through winpthreads).
set(CMAKE_C_COMPILER ${QUIV_MINGW_TRIPLE}-gcc${QUIV_MINGW_SUFFIX})
set(CMAKE_CXX_COMPILER ${QUIV_MINGW_TRIPLE}-g++${QUIV_MINGW_SUFFIX})
set(CMAKE_RC_COMPILER ${QUIV_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QUIV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
