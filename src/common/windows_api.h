#pragma once

// The Windows API, without the macros that would clash with the standard library (min, max) and
// without the parts of windows.h nobody here uses; a file that needs one of those parts (the
// shell's, COM's) includes its header itself. Empty elsewhere.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
