# Cross build for 32-bit Windows with Debian's mingw-w64 i686 toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(JKRP_MINGW_PREFIX i686-w64-mingw32)
# The posix thread model: its C++ library has all of <mutex> and <thread> (the win32 model's
# lacks std::mutex in this release).
set(CMAKE_C_COMPILER ${JKRP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${JKRP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${JKRP_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${JKRP_MINGW_PREFIX})
# Tools (javac, jar, cmake) come from the build machine; libraries and headers from the target.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
