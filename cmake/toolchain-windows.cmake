# 32-bit Windows, cross-compiled.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
# Programs carry their own copy of the run-time libraries, so that they start without any DLL of the compiler's.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
