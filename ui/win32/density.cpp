#include "ui/win32/density.h"

namespace ohmvist::win32 {
namespace {

// GetProcAddress hands every function over as a FARPROC; the cast to the
// function's own type goes through a plain pointer so that no warning about
// incompatible function types stands in for it.
template <typename Function>
Function Look(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

DensityFunctions LookUp() {
  DensityFunctions found;
  found.dpiForWindow = Look<decltype(found.dpiForWindow)>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
  // shcore.dll comes with Windows 8.1, and only from the system folder: a
  // file of that name beside the program is never loaded. Without the
  // update that gives Windows 7 LOAD_LIBRARY_SEARCH_SYSTEM32 the call fails,
  // as it does where the library does not exist.
  HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  found.dpiForMonitor = Look<decltype(found.dpiForMonitor)>(shcore, "GetDpiForMonitor");
  return found;
}

}  // namespace

const DensityFunctions& SystemDensityFunctions() {
  static const DensityFunctions functions = LookUp();
  return functions;
}

unsigned WindowDensity(HWND window, const DensityFunctions& functions) {
  if (functions.dpiForWindow != nullptr) {
    if (const UINT dpi = functions.dpiForWindow(window); dpi != 0) return dpi;
  }
  if (functions.dpiForMonitor != nullptr) {
    UINT x = 0, y = 0;
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (SUCCEEDED(functions.dpiForMonitor(monitor, 0, &x, &y)) && x != 0) return x;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : 0;
}

}  // namespace ohmvist::win32
