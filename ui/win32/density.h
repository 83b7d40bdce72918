// The density of the monitor a window is on, on every Windows from 7 SP1.
//
// Windows 10 version 1607 answers for each window (GetDpiForWindow, user32),
// Windows 8.1 for each monitor (GetDpiForMonitor, shcore.dll), and Windows 7
// and 8 know one density for the whole session. The later functions are
// looked up when the program runs, never imported, so that the program starts
// on the systems that lack them.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace ohmvist::win32 {

struct DensityFunctions {
  UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
  // The second argument is MONITOR_DPI_TYPE; 0 asks for the effective density.
  HRESULT(WINAPI* dpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};

// What this system offers, looked up once per process. A member is null
// where the system lacks the function.
const DensityFunctions& SystemDensityFunctions();

// The density of `window`'s monitor in dots per inch: the first of the
// window's own, its monitor's and the session's (GetDeviceCaps LOGPIXELSX of
// the screen) that `functions` can give.
unsigned WindowDensity(HWND window, const DensityFunctions& functions);

}  // namespace ohmvist::win32
