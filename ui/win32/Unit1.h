// The calculator window with the Windows API.
//
// The window's behaviour lives in Form1Logic (ui/form1.h); this class creates
// the controls of the shared layout as standard Windows controls, implements
// the operations the handlers need on them and turns window messages into
// handler calls.
//
// How a keypress travels: the message loop hands every message to
// TForm1::TranslateDialogKey first. It drops Enter held with Shift or Ctrl
// (Alt+Enter arrives as a system key and presses nothing), presses Button1 on
// its accelerator letter (with Alt from anywhere, alone on a radio button or
// the button itself) and passes the rest
// to the dialog manager (IsDialogMessageW), which moves the focus on Tab and
// the arrows and, on Enter, asks the
// focused control whether it wants the key: the combo box does while its list
// is dropped down; otherwise the dialog manager asks the window for its
// default button (DM_GETDEFID) and sends that button's click. Escape becomes
// IDCANCEL, which the window ignores; the close box and Alt+F4 close it.
// Button clicks, radio buttons that become checked and picks from the
// calibration list arrive as WM_COMMAND and run their handler.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <functional>
#include <string>

#include "ui/form1.h"
#include "ui/form1_layout.h"
#include "ui/win32/density.h"

namespace ohmvist::win32 {

// The window class, as the layout names it.
inline constexpr const wchar_t* kWindowClass = L"TForm1";

// The first character of the user's decimal separator (GetLocaleInfoEx,
// LOCALE_SDECIMAL), or a full stop when it cannot be read.
char32_t UserDecimalSeparator();

// Registers a top-level window class of the program's: its icon, the arrow,
// the dialog colour behind it. Returns 0 when it fails (as when the class is
// there already).
ATOM RegisterProgramWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style);

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

class TForm1 final : private Form1View {
 public:
  // Registers the window class (once per process) and creates the window
  // with its controls, hidden; FormCreate has run and the keyboard focus will
  // be in Edit1 once it is shown. `readSeparator` stands for the regional
  // settings, so tests can change them while the window is open; `density`
  // for what the system offers to learn the monitor's density, so tests can
  // take the later functions away.
  explicit TForm1(HINSTANCE instance, std::function<char32_t()> readSeparator = UserDecimalSeparator,
                  const DensityFunctions& density = SystemDensityFunctions());
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return hwnd_; }
  HWND Control(layout::Control control) const { return controls_[static_cast<std::size_t>(control)]; }
  // The control id of each control is kFirstControlId plus its index.
  static constexpr int kFirstControlId = 100;

  // Shows the window in the given show state (SW_SHOWNORMAL, SW_SHOWMINIMIZED...).
  void Show(int showCommand);

  // The dialog keys of this window: returns true when `message` has been
  // handled and must not be dispatched.
  bool TranslateDialogKey(MSG& message);

  // Lays the window out for a screen of `dotsPerInch`; called at creation
  // with the density of the window's monitor and on WM_DPICHANGED.
  void ApplyDensity(unsigned dotsPerInch);

  char32_t DecimalSeparator() const { return logic_.DecimalSeparator(); }
  unsigned Density() const { return dpi_; }
  // The window font's measured text height at the current density.
  int TextHeight() const { return textHeight_; }
  HFONT ControlFont() const { return controlFont_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void Command(int id, int code);
  void RadioButtonClicked(layout::Control radio);
  void FitLabel(HWND label);
  bool IsAcceleratorOfButton1(WPARAM character) const;
  void TakeBackActivation();

  // The operations of the window logic, on the controls.
  void SetFormCaption(std::string_view text) override { SetWindowTextW(hwnd_, Wide(text).c_str()); }
  void SetLabel2Caption(std::string_view text) override { SetLabelCaption(layout::kLabel2, text); }
  void SetLabel3Caption(std::string_view text) override { SetLabelCaption(layout::kLabel3, text); }
  std::string Edit1Text() const override { return ControlText(layout::kEdit1); }
  std::string ComboBox1Text() const override { return ControlText(layout::kComboBox1); }
  void SetEdit2Text(std::string_view text) override { SetWindowTextW(Control(layout::kEdit2), Wide(text).c_str()); }
  bool RadioButton1Checked() const override {
    return SendMessageW(Control(layout::kRadioButton1), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  void FocusEdit1() override;
  void NotifyUser(std::string_view text) override { ShowBox(text, kApplicationTitle, MB_OK); }
  void ShowAbout(std::string_view text) override { ShowBox(text, kAboutCaption, MB_OK | MB_ICONINFORMATION); }
  char32_t ReadDecimalSeparator() override { return readSeparator_ ? readSeparator_() : U'.'; }

  void SetLabelCaption(layout::Control label, std::string_view text);
  std::string ControlText(layout::Control control) const;
  void ShowBox(std::string_view text, const char* caption, UINT type);

  HINSTANCE instance_;
  std::function<char32_t()> readSeparator_;
  DensityFunctions density_;
  Form1Logic logic_{*this};
  HWND hwnd_ = nullptr;
  std::array<HWND, layout::kControlCount> controls_{};
  HWND checkedRadio_ = nullptr;  // the radio button whose handler ran last
  HWND savedFocus_ = nullptr;    // the focused control while the window is inactive
  HFONT controlFont_ = nullptr;
  HBRUSH background_ = nullptr;
  unsigned dpi_ = layout::kDesignDpi;
  int textHeight_ = layout::kDesignTextHeight;
};

// Runs the message loop of `form` until the window is closed; returns the
// exit code posted with WM_QUIT.
int RunMessageLoop(TForm1& form);

}  // namespace ohmvist::win32
