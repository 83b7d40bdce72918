// The Windows fit window: 1,000 points fitted, the list filled and the plot
// painted, timed 15 times; prints the median and the fastest in ms.
#include "ui/win32/sensor_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

int wmain() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  // The list-view class must be registered before the window creates its table.
  InitCommonControlsEx(&controls);
  using ohmvist::win32::FitWindow;
  ohmvist::win32::SensorWindowServices services = ohmvist::win32::SystemSensorServices();
  // Any message box ends the run with 1 rather than waiting on a click.
  services.NotifyUser = [](std::string_view text) {
    std::fprintf(stderr, "unexpected box: %.*s\n", static_cast<int>(text.size()), text.data());
    std::exit(1);
  };
  services.readSeparator = [] { return U'.'; };
  FitWindow window(GetModuleHandleW(nullptr), services, [](const ohmvist::FittedSensor&) {}, [] {});
  ShowWindow(window.Handle(), SW_SHOWNORMAL);
  std::wstring points;
  wchar_t line[64];
  // The same 1,000 points as ThousandPoints, built wide with CR LF line ends, as the edit control
  // needs.
  for (int i = 0; i < 1000; ++i) {
    const double t = -200 + i * 1.05;
    const double r = 100 * (1 + 3.9083e-3 * t - 5.775e-7 * t * t) + 0.0004 * std::sin(i * 0.7);
    std::swprintf(line, 64, L"%.2f %.5f\r\n", t, r);
    points += line;
  }
  SetWindowTextW(window.Control(FitWindow::kPoints), points.c_str());
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> ms;
  for (int run = 0; run < 15; ++run) {
    QueryPerformanceCounter(&start);
    SendMessageW(window.Control(FitWindow::kFit), BM_CLICK, 0, 0);
    // Paints the window and all children now, so each timed run covers the fit and the repaint.
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    QueryPerformanceCounter(&end);
    ms.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
  }
  // Only the list's row count is checked; a fit that failed would show fewer than 1,000 rows.
  if (SendMessageW(window.Control(FitWindow::kTable), LVM_GETITEMCOUNT, 0, 0) != 1000) {
    std::fputs("the points did not fit\n", stderr);
    return 1;
  }
  // The median of 15 is the eighth time, ms[7].
  std::sort(ms.begin(), ms.end());
  std::printf("Win32 fit window, 1000 points fitted, listed and plotted: median %.1f ms, fastest %.1f ms\n", ms[7],
              ms[0]);
  return 0;
}
