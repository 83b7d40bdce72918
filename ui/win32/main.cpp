// Starts the calculator on Windows: the common controls with visual styles,
// the window at the density of its monitor, shown in the state the system
// hands over, and the message loop until the window is closed.
#include "ui/win32/Unit1.h"

#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  ohmvist::win32::TForm1 form(instance);
  form.Show(showCommand);
  return ohmvist::win32::RunMessageLoop(form);
}
