# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which has
# std::thread). The libraries Debian ships no mingw build of are installed into a prefix given as
# VANTREL_WINDOWS_PREFIX (scripts/build-windows.sh builds it), Qt for Windows into a folder named
# in CMAKE_PREFIX_PATH (scripts/build-qt-windows.sh). CTest runs the programs through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(vantrel_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${vantrel_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${vantrel_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${vantrel_mingw}-windres)

# Try-compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTREL_WINDOWS_PREFIX)
if(NOT VANTREL_WINDOWS_PREFIX AND DEFINED ENV{VANTREL_WINDOWS_PREFIX})
    set(VANTREL_WINDOWS_PREFIX $ENV{VANTREL_WINDOWS_PREFIX})
endif()
# The folders of CMAKE_PREFIX_PATH (Qt's) are roots too: with the root path modes below, a
# folder that is not under a root is never searched.
set(CMAKE_FIND_ROOT_PATH /usr/${vantrel_mingw} ${VANTREL_WINDOWS_PREFIX} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not hand out the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${VANTREL_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${vantrel_mingw}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Qt for Windows runs Debian's own host tools (moc, rcc, uic) of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Wine runs the test programs (test discovery at build time included), in a prefix of our own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
