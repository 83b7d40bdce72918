// The message loop as the programs run it, for the window tests: until the
// thread has been idle for a moment, so that posted messages and pending X
// events have arrived.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>

namespace ohmvist::win32 {

// Dispatches every message, after offering it to `dialogKeys` (true when the
// window's dialog keys took it), until none has come for `quietMs`, and for
// three seconds at most.
inline void PumpMessages(const std::function<bool(MSG&)>& dialogKeys, DWORD quietMs = 30) {
  DWORD lastBusy = GetTickCount();
  const DWORD start = lastBusy;
  while (GetTickCount() - lastBusy < quietMs && GetTickCount() - start < 3000) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      lastBusy = GetTickCount();
      if (message.message == WM_QUIT) continue;
      if (dialogKeys(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

}  // namespace ohmvist::win32
