// The Windows check window: 1,000 points of a Pt100 checked against class C
// (wire-wound), the list filled and the plot painted, timed 15 times; prints
// the median and the fastest in ms.
#include "ui/win32/check_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/sensor/thousand_points.h"
#include "ui/win32/Unit1.h"

// Registers the standard and list-view control classes before the window is built, since its table
// is a list view and is counted with LVM_GETITEMCOUNT below.
int wmain() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  using ohmvist::win32::CheckWindow;
  ohmvist::win32::SensorWindowServices services = ohmvist::win32::SystemSensorServices();
  // A message box means the run went wrong, so its text goes to standard error and the program
  // ends with 1 instead of waiting on a click.
  services.NotifyUser = [](std::string_view text) {
    std::fprintf(stderr, "unexpected box: %.*s\n", static_cast<int>(text.size()), text.data());
    std::exit(1);
  };
  // Points are read with a full stop, as ThousandPoints prints them with %.2f and %.5f.
  services.readSeparator = [] { return U'.'; };
  // The check window calls this for the sensor it checks against; here it is always a Pt100 made
  // by SensorOf from its name alone.
  const auto subject = [] {
    ohmvist::CheckSubject pt100;
    pt100.name = "Pt100";
    pt100.sensor = ohmvist::SensorOf(pt100.name, {});
    return pt100;
  };
  CheckWindow window(GetModuleHandleW(nullptr), services, subject, [] {});
  ShowWindow(window.Handle(), SW_SHOWNORMAL);
  // Class C picked as the class box tells a pick.
  HWND classes = window.Control(CheckWindow::kClass);
  // Index 3 is class C. CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the notification is
  // sent by hand.
  SendMessageW(classes, CB_SETCURSEL, 3, 0);
  SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(CheckWindow::kClass, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(classes));
  // The multi-line edit control breaks lines at CR LF, so the points' line feeds are widened.
  const std::wstring points = ohmvist::win32::WithCrLf(ohmvist::win32::Wide(ohmvist::bench::ThousandPoints()));
  SetWindowTextW(window.Control(CheckWindow::kPoints), points.c_str());
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> ms;
  for (int run = 0; run < 15; ++run) {
    QueryPerformanceCounter(&start);
    SendMessageW(window.Control(CheckWindow::kCheck), BM_CLICK, 0, 0);
    // RDW_UPDATENOW paints the window and all its children before returning, so each timed run
    // holds the check and the full repaint.
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    QueryPerformanceCounter(&end);
    ms.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
  }
  // Checked once, after the timing: without 1,000 rows and 1,000 plotted points the figures would
  // time a failed check, so the run ends with 1.
  if (SendMessageW(window.Control(CheckWindow::kTable), LVM_GETITEMCOUNT, 0, 0) != 1000 ||
      window.Plot().points.size() != 1000) {
    std::fputs("the points were not checked\n", stderr);
    return 1;
  }
  // Of the 15 sorted times, ms[7] is the median and ms[0] the fastest.
  std::sort(ms.begin(), ms.end());
  std::printf("Win32 check window, 1000 points checked against class C, listed and plotted: median %.1f ms, "
              "fastest %.1f ms\n",
              ms[7], ms[0]);
  return 0;
}
