# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX threads,
# so std::thread and std::mutex work). The prefix with the SDL family comes
# from tools/cross-setup.sh through QM_CROSS_PREFIX in the environment; the
# environment is read again inside CMake's own compiler checks, where cache
# variables would be lost.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QM_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QM_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QM_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QM_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QM_MINGW})
if(DEFINED ENV{QM_CROSS_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{QM_CROSS_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH $ENV{QM_CROSS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
