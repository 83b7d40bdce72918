#include "ui/win32/Unit1.h"

#include <commctrl.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <utility>

namespace ohmvist::win32 {

namespace L = layout;

namespace {

// Posted to the window so that ComboBox1Click runs once the combo box has
// finished with the pick and shows the picked name.
constexpr UINT kComboBoxPicked = WM_APP + 1;

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The window's texts are Russian: the font is asked for with its Cyrillic
// glyphs, whatever the system's own code page, so a Western Windows shows
// them too.
HFONT MakeFont(double pixels, bool bold) {
  const int height = -std::max(1, static_cast<int>(std::lround(pixels)));
  return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                     Wide(L::kFontFace).c_str());
}

SIZE TextExtent(HWND hwnd, HFONT font, const std::wstring& text) {
  SIZE size{0, 0};
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size;
}

}  // namespace

ATOM RegisterProgramWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                           GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  return RegisterClassExW(&wc);
}

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

char32_t UserDecimalSeparator() {
  wchar_t text[LOCALE_NAME_MAX_LENGTH] = {};
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, LOCALE_NAME_MAX_LENGTH);
  if (n <= 1) return U'.';
  return FirstCharacter(std::u16string_view(reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(n - 1)));
}

TForm1::TForm1(HINSTANCE instance, std::function<char32_t()> readSeparator, const DensityFunctions& density)
    : instance_(instance), readSeparator_(std::move(readSeparator)), density_(density) {
  static const ATOM windowClass = RegisterProgramWindowClass(instance, kWindowClass, WindowProc, CS_DBLCLKS);
  (void)windowClass;
  background_ = GetSysColorBrush(COLOR_BTNFACE);

  // Placed at its designed position; the size follows once the density is known.
  CreateWindowExW(kExStyle, kWindowClass, Wide(kTemperatureCaption).c_str(), kStyle, L::kLeft, L::kTop,
                  L::kClientWidth, L::kClientHeight, nullptr, nullptr, instance_, this);

  // The system menu offers Move and Close only.
  HMENU menu = GetSystemMenu(hwnd_, FALSE);
  for (UINT command : {UINT{SC_RESTORE}, UINT{SC_SIZE}, UINT{SC_MINIMIZE}, UINT{SC_MAXIMIZE}}) {
    DeleteMenu(menu, command, MF_BYCOMMAND);
  }

  CreateControls();
  ApplyDensity(WindowDensity(hwnd_, density_));
  logic_.FormCreate();
  FocusEdit1();
  savedFocus_ = Control(L::kEdit1);
}

TForm1::~TForm1() {
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (controlFont_ != nullptr) DeleteObject(controlFont_);
}

void TForm1::CreateControls() {
  for (int i = 0; i < L::kControlCount; ++i) {
    const L::ControlSpec& spec = L::kControls[i];
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (spec.kind) {
      case L::Kind::kLabel:
        // SS_NOTIFY: a label takes its own clicks, so a double-click on one
        // does not reach the window's surface.
        style |= SS_LEFT | SS_NOPREFIX | SS_NOTIFY | WS_GROUP;
        break;
      case L::Kind::kEdit:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | (spec.readOnly ? ES_READONLY : 0);
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case L::Kind::kComboBox:
        windowClass = L"COMBOBOX";
        style |= WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
        break;
      case L::Kind::kRadioButton:
        windowClass = L"BUTTON";
        // One group from RadioButton1 to the next control that starts a group.
        // Only the checked radio button is a tab stop: checking one gives it
        // WS_TABSTOP and takes it from the others, which the arrows still reach.
        style |= BS_AUTORADIOBUTTON | (i == L::kRadioButton1 ? WS_GROUP : 0);
        break;
      case L::Kind::kPushButton:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | WS_GROUP | (spec.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
    }
    const L::Place& p = spec.place;
    HWND control = CreateWindowExW(
        exStyle, windowClass, Wide(spec.text).c_str(), style, p.left, p.top, p.width, p.height, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)), instance_, nullptr);
    controls_[static_cast<std::size_t>(i)] = control;
    if (spec.kind == L::Kind::kRadioButton && spec.checked) {
      SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
      checkedRadio_ = control;
    }
    if (!spec.enabled) EnableWindow(control, FALSE);
  }
  HWND combo = Control(L::kComboBox1);
  for (const char* item : L::kCalibrationItems) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  }
  SendMessageW(combo, CB_SETCURSEL, L::kComboBoxInitialItem, 0);
  SendMessageW(combo, CB_LIMITTEXT, L::kComboBoxMaxLength, 0);
  SendMessageW(combo, CB_SETMINVISIBLE, L::kComboBoxVisibleRows, 0);
}

void TForm1::ApplyDensity(unsigned dotsPerInch) {
  dpi_ = dotsPerInch != 0 ? dotsPerInch : L::kDesignDpi;
  // The window font at this density, measured by the height of a digit.
  HFONT windowFont = MakeFont(L::WindowFontPixels(dpi_), false);
  textHeight_ = TextExtent(hwnd_, windowFont, L"0").cy;
  DeleteObject(windowFont);
  const double factor = L::Factor(textHeight_);

  HFONT old = controlFont_;
  controlFont_ = MakeFont(L::ControlFontPixels(factor), true);
  for (int i = 0; i < L::kControlCount; ++i) {
    HWND control = controls_[static_cast<std::size_t>(i)];
    L::Place p = L::Scaled(L::kControls[i].place, factor);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont_), FALSE);
    if (L::kControls[i].kind == L::Kind::kComboBox) {
      // The closed field takes the layout's height; the window's height also
      // holds the dropped-down list, tall enough for every row.
      SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, p.height - 6));
      const auto row = static_cast<int>(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0));
      p.height += row * L::kComboBoxVisibleRows + 2;
    }
    SetWindowPos(control, nullptr, p.left, p.top, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (L::kControls[i].kind == L::Kind::kLabel) FitLabel(control);
  }
  if (old != nullptr) DeleteObject(old);

  // The frame keeps whatever size the system gives it at this density; the
  // client area is the layout's.
  RECT window, client;
  GetWindowRect(hwnd_, &window);
  GetClientRect(hwnd_, &client);
  const int frameWidth = (window.right - window.left) - client.right;
  const int frameHeight = (window.bottom - window.top) - client.bottom;
  SetWindowPos(hwnd_, nullptr, 0, 0, L::Scaled(L::kClientWidth, factor) + frameWidth,
               L::Scaled(L::kClientHeight, factor) + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TForm1::FitLabel(HWND label) {
  // A label is as wide and as high as its caption, keeping its left edge.
  const SIZE size = TextExtent(label, controlFont_, WindowText(label));
  SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TForm1::Show(int showCommand) {
  ShowWindow(hwnd_, showCommand);
  UpdateWindow(hwnd_);
}

bool TForm1::IsAcceleratorOfButton1(WPARAM character) const {
  // The letter after "&" in Button1's caption, in either case.
  const std::wstring caption = Wide(L::kControls[L::kButton1].text);
  const std::size_t amp = caption.find(L'&');
  if (amp == std::wstring::npos || amp + 1 >= caption.size()) return false;
  auto upper = [](wchar_t c) {
    return static_cast<wchar_t>(reinterpret_cast<std::uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(c))));
  };
  return character <= 0xFFFF && upper(static_cast<wchar_t>(character)) == upper(caption[amp + 1]);
}

bool TForm1::TranslateDialogKey(MSG& message) {
  if ((message.message == WM_SYSCHAR || message.message == WM_CHAR) &&
      (message.hwnd == hwnd_ || IsChild(hwnd_, message.hwnd)) && IsAcceleratorOfButton1(message.wParam)) {
    // With Alt from anywhere; alone where the focused control has no use for
    // letters: a radio button or the button itself.
    HWND focus = GetFocus();
    const bool takesNoLetters = focus == Control(L::kButton1) || focus == Control(L::kRadioButton1) ||
                                focus == Control(L::kRadioButton2);
    if (message.message == WM_SYSCHAR || takesNoLetters) {
      HWND button = Control(L::kButton1);
      SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(kFirstControlId + L::kButton1, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
      return true;
    }
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && IsChild(hwnd_, message.hwnd) &&
      (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0)) {
    // Enter calculates only without a modifier; the edits have no use for it.
    const bool comboListShown = SendMessageW(Control(L::kComboBox1), CB_GETDROPPEDSTATE, 0, 0) != 0;
    if (!comboListShown) return true;
  }
  return IsDialogMessageW(hwnd_, &message) != FALSE;
}

LRESULT CALLBACK TForm1::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return form->Handle(hwnd, message, wParam, lParam);
}

LRESULT TForm1::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case DM_GETDEFID:
      return MAKELRESULT(kFirstControlId + L::kButton1, DC_HASDEFID);
    case kComboBoxPicked:
      logic_.ComboBox1Click();
      return 0;
    case WM_LBUTTONDBLCLK: {
      // Only the bare surface: labels take their own clicks, and a disabled
      // control, which gets none, still does not count as the surface.
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (ChildWindowFromPointEx(hwnd_, at, CWP_SKIPINVISIBLE) == hwnd_) {
        logic_.FormDblClick();
        TakeBackActivation();
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      auto* control = reinterpret_cast<HWND>(lParam);
      for (int i = 0; i < L::kControlCount; ++i) {
        if (controls_[static_cast<std::size_t>(i)] == control && L::kControls[i].navy) {
          auto* dc = reinterpret_cast<HDC>(wParam);
          SetTextColor(dc, RGB(L::kNavy.red, L::kNavy.green, L::kNavy.blue));
          SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
          return reinterpret_cast<LRESULT>(background_);
        }
      }
      break;
    }
    case WM_ACTIVATE:
      // The window keeps its focused control while another window is active.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) savedFocus_ = focus;
      } else if (HIWORD(wParam) == 0) {  // not minimised
        SetFocus(savedFocus_ != nullptr ? savedFocus_ : Control(L::kEdit1));
      }
      return 0;
    case WM_SETFOCUS:
      if (savedFocus_ != nullptr && IsWindowEnabled(savedFocus_)) SetFocus(savedFocus_);
      return 0;
    case WM_SETTINGCHANGE:
      if (lParam != 0 && std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0) {
        logic_.ReadDecimalSeparator();
      }
      break;
    case WM_DPICHANGED: {
      // Moved to a monitor of another density: the layout follows, in the
      // place the system suggests.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyDensity(HIWORD(wParam));
      return 0;
    }
    case WM_HELP:
      return TRUE;  // the "?" button has no help behind it
    case WM_CLOSE:
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      hwnd_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void TForm1::Command(int id, int code) {
  const int index = id - kFirstControlId;
  switch (index) {
    case L::kButton1:
      if (code == BN_CLICKED) {
        logic_.Button1Click();
        TakeBackActivation();
      }
      break;
    case L::kRadioButton1:
    case L::kRadioButton2:
      if (code == BN_CLICKED) RadioButtonClicked(static_cast<L::Control>(index));
      break;
    case L::kComboBox1:
      if (code == CBN_SELCHANGE) PostMessageW(hwnd_, kComboBoxPicked, 0, 0);
      break;
    default:
      break;  // IDCANCEL from Escape does nothing
  }
}

void TForm1::RadioButtonClicked(L::Control radio) {
  HWND button = Control(radio);
  // A click on the radio button that is already checked runs nothing.
  if (SendMessageW(button, BM_GETCHECK, 0, 0) != BST_CHECKED || button == checkedRadio_) return;
  checkedRadio_ = button;
  if (radio == L::kRadioButton1) {
    logic_.RadioButton1Click();
  } else {
    logic_.RadioButton2Click();
  }
}

void TForm1::TakeBackActivation() {
  // After a message box the window takes the keyboard back, keeping its
  // focused control, so typing goes on where it was.
  if (hwnd_ != nullptr && IsWindowVisible(hwnd_) && GetActiveWindow() != hwnd_) SetActiveWindow(hwnd_);
}

void TForm1::SetLabelCaption(L::Control label, std::string_view text) {
  SetWindowTextW(Control(label), Wide(text).c_str());
  FitLabel(Control(label));
}

std::string TForm1::ControlText(L::Control control) const { return Utf8(WindowText(Control(control))); }

void TForm1::FocusEdit1() {
  HWND edit = Control(L::kEdit1);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  savedFocus_ = edit;
}

void TForm1::ShowBox(std::string_view text, const char* caption, UINT type) {
  // No owner: the box stands in the middle of the screen, and task-modal it
  // keeps the window from taking input until it is closed.
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption).c_str(), type | MB_TASKMODAL);
}

int RunMessageLoop(TForm1& form) {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    if (form.Handle() != nullptr && form.TranslateDialogKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace ohmvist::win32
