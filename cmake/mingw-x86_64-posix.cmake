# Cross-compiling quiv.exe, the builder for 64-bit Windows, with MinGW-w64's compilers of the
# posix thread model (the optimal compressor's worker threads are std::threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUIV_MINGW_TRIPLE x86_64-w64-mingw32)
set(QUIV_MINGW_SUFFIX -posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
