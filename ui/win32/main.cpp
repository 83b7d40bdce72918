// Starts the calculator on Windows: the common controls with visual styles,
// the window at the density of its monitor, shown in the state the system
// hands over, and the message loop until the window is closed. With
// --sensor (or any shortening of it down to --s) the sensor window opens
// instead; other arguments are ignored, as they always were.
#include "ui/win32/Unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string_view>

#include "ui/win32/sensor_window.h"

namespace {

bool SensorAsked(PWSTR commandLine) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(commandLine, &count);
  if (words == nullptr) return false;
  bool asked = false;
  // CommandLineToArgvW of wWinMain's line: every word is an argument (an
  // empty line gives the program's path alone, which is no option).
  for (int i = 0; i < count; ++i) {
    const std::wstring_view word = words[i];
    asked = asked || (word.size() >= 3 && std::wstring_view(L"--sensor").starts_with(word));
  }
  LocalFree(words);
  return asked;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  if (commandLine != nullptr && *commandLine != L'\0' && SensorAsked(commandLine)) {
    ohmvist::win32::SensorWindow sensor(instance, ohmvist::win32::SystemSensorServices());
    sensor.Show(showCommand);
    return ohmvist::win32::RunMessageLoop(sensor);
  }
  ohmvist::win32::TForm1 form(instance);
  form.Show(showCommand);
  return ohmvist::win32::RunMessageLoop(form);
}
