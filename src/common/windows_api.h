#pragma once

// The Windows API for the front ends' few calls of their own, without the macros that would clash
// with the standard library (min, max) and without the parts of windows.h nobody here uses. Empty
// elsewhere.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
