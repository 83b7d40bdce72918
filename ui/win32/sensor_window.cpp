#include "ui/win32/sensor_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cwchar>
#include <utility>

#include "ui/form1.h"
#include "ui/form1_layout.h"
#include "ui/win32/Unit1.h"

namespace ohmvist::win32 {
namespace {

// Posted to the sensor window: a pick from the list has landed in the field,
// and the fit window has closed.
constexpr UINT kSensorPicked = WM_APP + 1;
constexpr UINT kFitClosed = WM_APP + 2;

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

// Files larger than this are not read as points: they hold no calibration.
constexpr DWORD kLargestPointsFile = DWORD{16} << 20;

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A multi-line field shows "\r\n" as a line break; the points read with "\n".
std::wstring WithCrLf(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
    out += text[i];
  }
  return out;
}

// `value` with `digits` significant digits, the shortest way, for an axis.
std::wstring Number(double value, int digits) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  return error == std::errc() ? std::wstring(text, end) : std::wstring();
}

}  // namespace

Language UserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::kRussian : Language::kEnglish;
}

SensorWindowServices SystemSensorServices() {
  SensorWindowServices services;
  services.NotifyUser = [](std::string_view text) {
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(kApplicationTitle).c_str(), MB_OK | MB_TASKMODAL);
  };
  services.language = UserLanguage();
  services.readSeparator = UserDecimalSeparator;
  services.density = SystemDensityFunctions();
  return services;
}

// ---------------------------------------------------------------------------

GridWindow::~GridWindow() {
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

void GridWindow::Create(HINSTANCE instance, const wchar_t* className, std::string_view caption,
                        const DensityFunctions& density) {
  instance_ = instance;
  density_ = density;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExW(instance, className, &existing)) RegisterProgramWindowClass(instance, className, WindowProc, 0);
  CreateWindowExW(kExStyle, className, Wide(caption).c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300,
                  nullptr, nullptr, instance, this);
  dpi_ = WindowDensity(hwnd_, density_);
}

HWND GridWindow::Add(const wchar_t* windowClass, std::string_view text, DWORD style, int id, DWORD exStyle) {
  HWND control = CreateWindowExW(exStyle, windowClass, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10,
                                 10, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  return control;
}

void GridWindow::Move(HWND control, int left, int top, int width, int height) {
  MoveWindow(control, left, top, width, height, FALSE);
}

int GridWindow::TextWidth(HWND control) const {
  const std::wstring text = TextOf(control);
  SIZE size{0, 0};
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, font_);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return size.cx;
}

void GridWindow::LayOut() {
  if (font_ != nullptr) DeleteObject(font_);
  const double pixels = layout::WindowFontPixels(dpi_);
  font_ = CreateFontW(-std::max(1, static_cast<int>(std::lround(pixels))), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, Wide(layout::kFontFace).c_str());
  TEXTMETRICW metrics{};
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, font_);
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  // A row is at least the text's height and a half; an eighth of it is the
  // unit, rounded up so that a field always fits its text.
  Place(std::max(2, (static_cast<int>(metrics.tmHeight) * 3 + 15) / 16));
  InvalidateRect(hwnd_, nullptr, TRUE);
}

bool GridWindow::TranslateDialogKey(MSG& message) {
  if (hwnd_ == nullptr || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd))) return false;
  return IsDialogMessageW(hwnd_, &message) != FALSE;
}

LRESULT GridWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DM_GETDEFID:
      return MAKELRESULT(defaultButton_, DC_HASDEFID);
    case 0x02E0: {  // WM_DPICHANGED: the window moved to a monitor of another density
      dpi_ = HIWORD(wParam);
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      LayOut();
      return 0;
    }
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

LRESULT CALLBACK GridWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<GridWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<GridWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = window->Message(message, wParam, lParam);
  if (message == WM_NCDESTROY) window->hwnd_ = nullptr;
  return result;
}

// ---------------------------------------------------------------------------

SensorWindow::SensorWindow(HINSTANCE instance, SensorWindowServices services)
    : services_(std::move(services)),
      logic_(*this, services_.language, services_.readSeparator ? services_.readSeparator() : U'.') {
  const SensorWindowTexts& texts = SensorTextsIn(services_.language);
  Create(instance, L"OhmvistSensor", texts.caption, services_.density);
  // Each control after the static that names it, in Tab order.
  auto labelled = [&](std::string_view label, const wchar_t* windowClass, DWORD style, int id, DWORD exStyle = 0) {
    labels_[static_cast<std::size_t>(id - kSensor)] = Add(L"STATIC", label, SS_LEFT | SS_NOPREFIX, -1);
    return Add(windowClass, "", style, id, exStyle);
  };
  labelled(texts.sensor, L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, kSensor);
  Add(L"BUTTON", texts.ownValues, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, kOwnValues);
  const std::array<std::string_view, kOwnValueCount> names{texts.r0, texts.a, texts.b, texts.c};
  for (std::size_t i = 0; i < kOwnValueCount; ++i) {
    labelled(names[i], L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, kR0 + static_cast<int>(i), WS_EX_CLIENTEDGE);
  }
  Add(L"BUTTON", texts.toTemperature, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, kToTemperature);
  Add(L"BUTTON", texts.toResistance, BS_AUTORADIOBUTTON, kToResistance);
  SendMessageW(Control(kToTemperature), BM_SETCHECK, BST_CHECKED, 0);
  labelled(texts.ohms, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, kValue, WS_EX_CLIENTEDGE);
  valueLabel_ = labels_[kValue - kSensor];
  labelled(texts.celsius, L"EDIT", ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP | WS_GROUP, kResult, WS_EX_CLIENTEDGE);
  resultLabel_ = labels_[kResult - kSensor];
  labelled(texts.range, L"STATIC", SS_LEFT | SS_NOPREFIX, kRange);
  ShowWindow(labels_[kRange - kSensor], SW_HIDE);  // it names the range for screen readers only
  Add(L"BUTTON", texts.calculate, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, kCalculate);
  Add(L"BUTTON", texts.fit, BS_PUSHBUTTON | WS_TABSTOP, kFit);
  defaultButton_ = kCalculate;

  filling_ = true;
  logic_.Start();
  filling_ = false;
  LayOut();
  SetFocus(Control(kValue));
}

SensorWindow::~SensorWindow() { fit_.reset(); }

void SensorWindow::Place(int u) {
  const int row = 8 * u;
  const int gap = 2 * u;
  const int labelWidth = 18 * u;
  // The buttons fit their texts, side by side under the fields.
  const int calculateWidth = std::max(22 * u, TextWidth(Control(kCalculate)) + 6 * u);
  const int fitWidth = TextWidth(Control(kFit)) + 6 * u;
  const int fieldWidth = std::max(56 * u, calculateWidth + 2 * u + fitWidth);
  const int left = 2 * u;
  const int fieldLeft = left + labelWidth + gap;
  int top = 2 * u;
  auto line = [&](int id, int height = 0) {
    HWND label = labels_[static_cast<std::size_t>(id - kSensor)];
    if (label != nullptr) Move(label, left, top + u, labelWidth, row - u);
    Move(Control(id), fieldLeft, top, fieldWidth, height == 0 ? row - u : height);
    top += row + u;
  };
  line(kSensor, 20 * row);
  line(kOwnValues);
  for (int id = kR0; id <= kC; ++id) line(id);
  Move(Control(kToTemperature), fieldLeft, top, fieldWidth / 2 - u, row - u);
  Move(Control(kToResistance), fieldLeft + fieldWidth / 2, top, fieldWidth / 2, row - u);
  top += row + u;
  line(kValue);
  line(kResult);
  Move(Control(kRange), left, top, labelWidth + gap + fieldWidth, 2 * row);
  top += 2 * row + u;
  Move(Control(kCalculate), fieldLeft, top, calculateWidth, row + u);
  Move(Control(kFit), fieldLeft + fieldWidth - fitWidth, top, fitWidth, row + u);
  top += row + 3 * u;
  RECT frame{0, 0, fieldLeft + fieldWidth + 2 * u, top};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SensorWindow::Show(int showCommand) {
  ShowWindow(hwnd_, showCommand);
  UpdateWindow(hwnd_);
  SetFocus(Control(kValue));
}

void SensorWindow::Run(void (SensorWindowLogic::*handler)()) {
  filling_ = true;
  (logic_.*handler)();
  filling_ = false;
}

void SensorWindow::Command(int id, int code) {
  switch (id) {
    case kSensor:
      if (code == CBN_EDITCHANGE && !filling_) Run(&SensorWindowLogic::SensorChanged);
      if (code == CBN_SELCHANGE && !filling_) PostMessageW(hwnd_, kSensorPicked, 0, 0);
      break;
    case kOwnValues:
      if (code == BN_CLICKED) Run(&SensorWindowLogic::OwnValuesClicked);
      break;
    case kR0:
    case kA:
    case kB:
    case kC:
      if (code == EN_CHANGE && !filling_) Run(&SensorWindowLogic::OwnValueEdited);
      break;
    case kToTemperature:
    case kToResistance:
      if (code == BN_CLICKED && SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        logic_.DirectionChanged();
      }
      break;
    case kCalculate:
      if (code == BN_CLICKED) logic_.Calculate();
      break;
    case kFit:
      if (code == BN_CLICKED) logic_.FitClicked();
      break;
    default:
      break;
  }
}

LRESULT SensorWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) return 0;  // Escape does nothing here
      Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case kSensorPicked:
      Run(&SensorWindowLogic::SensorChanged);
      return 0;
    case kFitClosed:
      fit_.reset();
      return 0;
    case WM_SETTINGCHANGE:
      if (lParam != 0 && std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0 &&
          services_.readSeparator) {
        filling_ = true;
        logic_.SetDecimalSeparator(services_.readSeparator());
        filling_ = false;
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return GridWindow::Message(message, wParam, lParam);
  }
}

int SensorWindow::IdOf(SensorControl control) {
  switch (control) {
    case SensorControl::kSensor: return kSensor;
    case SensorControl::kR0: return kR0;
    case SensorControl::kA: return kA;
    case SensorControl::kB: return kB;
    case SensorControl::kC: return kC;
    case SensorControl::kValue: return kValue;
    case SensorControl::kResult: return kResult;
  }
  return kValue;
}

void SensorWindow::SetSensorList(const std::vector<std::string>& names) {
  HWND combo = Control(kSensor);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : names) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
}

std::string SensorWindow::Text(SensorControl control) const { return Utf8(TextOf(Control(IdOf(control)))); }

void SensorWindow::SetText(SensorControl control, std::string_view text) {
  SetWindowTextW(Control(IdOf(control)), Wide(text).c_str());
}

void SensorWindow::SetEditable(SensorControl control, bool editable) {
  SendMessageW(Control(IdOf(control)), EM_SETREADONLY, editable ? FALSE : TRUE, 0);
}

bool SensorWindow::OwnValuesChecked() const {
  return SendMessageW(Control(kOwnValues), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SensorWindow::SetOwnValuesChecked(bool checked) {
  SendMessageW(Control(kOwnValues), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool SensorWindow::ToTemperatureChecked() const {
  return SendMessageW(Control(kToTemperature), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SensorWindow::SetValueLabel(std::string_view text) { SetWindowTextW(valueLabel_, Wide(text).c_str()); }
void SensorWindow::SetResultLabel(std::string_view text) { SetWindowTextW(resultLabel_, Wide(text).c_str()); }
void SensorWindow::SetRangeText(std::string_view text) { SetWindowTextW(Control(kRange), Wide(text).c_str()); }

void SensorWindow::Focus(SensorControl control) {
  HWND field = Control(IdOf(control));
  SetFocus(field);
  if (control == SensorControl::kSensor) {
    SendMessageW(field, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
  } else {
    SendMessageW(field, EM_SETSEL, 0, -1);
  }
}

void SensorWindow::NotifyUser(std::string_view text) {
  if (services_.NotifyUser) services_.NotifyUser(text);
}

void SensorWindow::OpenFitWindow() {
  if (fit_) {
    SetForegroundWindow(fit_->Handle());
    return;
  }
  HWND self = hwnd_;
  fit_ = std::make_unique<FitWindow>(
      instance_, services_,
      [this](const FittedSensor& fitted) {
        filling_ = true;
        logic_.UseFitted(fitted);
        filling_ = false;
      },
      [self] { PostMessageW(self, kFitClosed, 0, 0); });
  ShowWindow(fit_->Handle(), SW_SHOWNORMAL);
  SetFocus(fit_->Control(FitWindow::kPoints));
}

// ---------------------------------------------------------------------------

FitWindow::FitWindow(HINSTANCE instance, SensorWindowServices services, std::function<void(const FittedSensor&)> use,
                     std::function<void()> closed)
    : services_(std::move(services)),
      logic_(*this, services_.language, services_.readSeparator ? services_.readSeparator() : U'.', std::move(use)),
      closed_(std::move(closed)) {
  const FitWindowTexts& texts = FitTextsIn(services_.language);
  Create(instance, L"OhmvistFit", texts.caption, services_.density);
  DragAcceptFiles(hwnd_, TRUE);
  std::size_t label = 0;
  auto named = [&](std::string_view text) { labels_[label++] = Add(L"STATIC", text, SS_LEFT | SS_NOPREFIX, -1); };
  named(texts.points);
  Add(L"EDIT", "", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, kPoints,
      WS_EX_CLIENTEDGE);
  SendMessageW(Control(kPoints), EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
  Add(L"BUTTON", texts.open, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, kOpen);
  Add(L"BUTTON", texts.fit, BS_DEFPUSHBUTTON | WS_TABSTOP, kFit);
  defaultButton_ = kFit;
  const std::array<std::string_view, kOwnValueCount> names{texts.r0, texts.a, texts.b, texts.c};
  for (std::size_t i = 0; i < kOwnValueCount; ++i) {
    named(names[i]);
    Add(L"EDIT", "", ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP | WS_GROUP, kR0 + static_cast<int>(i), WS_EX_CLIENTEDGE);
  }
  named(texts.table);
  HWND table = Add(WC_LISTVIEWW, "",
                   LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_GROUP, kTable,
                   WS_EX_CLIENTEDGE);
  SendMessageW(table, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (std::size_t i = 0; i < texts.columns.size(); ++i) {
    std::wstring header = Wide(texts.columns[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_RIGHT;
    column.cx = 100;
    column.pszText = header.data();
    SendMessageW(table, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  named(texts.plot);
  static const ATOM plotClass = [instance] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlotProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = L"OhmvistResidualPlot";
    return RegisterClassExW(&wc);
  }();
  (void)plotClass;
  HWND plot = Add(L"OhmvistResidualPlot", "", 0, kPlot, WS_EX_CLIENTEDGE);
  SetWindowLongPtrW(plot, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  Add(L"BUTTON", texts.use, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, kUse);
  LayOut();
}

void FitWindow::Place(int u) {
  const int row = 8 * u;
  const int left = 2 * u;
  const int width = 84 * u;
  const int labelWidth = 18 * u;
  int top = 2 * u;
  std::size_t label = 0;
  auto title = [&] {
    Move(labels_[label++], left, top, width, row - u);
    top += row;
  };
  title();
  Move(Control(kPoints), left, top, width, 4 * row);
  top += 4 * row + 2 * u;
  Move(Control(kOpen), left, top, 26 * u, row + u);
  Move(Control(kFit), left + 28 * u, top, 22 * u, row + u);
  top += row + 3 * u;
  for (int id = kR0; id <= kC; ++id) {
    Move(labels_[label++], left, top + u, labelWidth, row - u);
    Move(Control(id), left + labelWidth + 2 * u, top, width - labelWidth - 2 * u, row - u);
    top += row + u;
  }
  title();
  Move(Control(kTable), left, top, width, 5 * row);
  const int column = (width - 4 * u) / 4;
  for (int c = 0; c < 4; ++c) SendMessageW(Control(kTable), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), column);
  top += 5 * row + 2 * u;
  title();
  Move(Control(kPlot), left, top, width, 7 * row);
  top += 7 * row + 2 * u;
  Move(Control(kUse), left + width - 34 * u, top, 34 * u, row + u);
  top += row + 3 * u;
  RECT frame{0, 0, left + width + 2 * u, top};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FitWindow::LoadFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    NotifyUser(Say(services_.language, "The file cannot be opened.", "Файл не открывается."));
    return;
  }
  std::string bytes;
  char block[65536];
  DWORD got = 0;
  while (bytes.size() < kLargestPointsFile && ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) {
    bytes.append(block, got);
  }
  CloseHandle(file);
  logic_.LoadPoints(bytes);
}

LRESULT FitWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDCANCEL:
          Close();
          break;
        case kFit:
          if (HIWORD(wParam) == BN_CLICKED) logic_.Fit();
          break;
        case kUse:
          if (HIWORD(wParam) == BN_CLICKED) logic_.Use();
          break;
        case kOpen:
          if (HIWORD(wParam) == BN_CLICKED) {
            wchar_t path[MAX_PATH] = {};
            OPENFILENAMEW dialog{};
            dialog.lStructSize = sizeof dialog;
            dialog.hwndOwner = hwnd_;
            dialog.lpstrFile = path;
            dialog.nMaxFile = MAX_PATH;
            dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
            if (GetOpenFileNameW(&dialog)) LoadFile(path);
          }
          break;
        default:
          break;
      }
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->idFrom == static_cast<UINT_PTR>(kTable) && header->code == LVN_GETDISPINFOW) {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
        const auto row = static_cast<std::size_t>(item.iItem);
        const auto column = static_cast<std::size_t>(item.iSubItem);
        if ((item.mask & LVIF_TEXT) != 0 && row < cells_.size() && column < 4 && item.cchTextMax > 0) {
          const std::wstring& text = cells_[row][column];
          const std::size_t n = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
          text.copy(item.pszText, n);
          item.pszText[n] = L'\0';
        }
        return 0;
      }
      return GridWindow::Message(message, wParam, lParam);
    }
    case WM_DROPFILES: {
      auto drop = reinterpret_cast<HDROP>(wParam);
      wchar_t path[MAX_PATH] = {};
      if (DragQueryFileW(drop, 0, path, MAX_PATH) > 0) LoadFile(path);
      DragFinish(drop);
      return 0;
    }
    case WM_CLOSE:
      Close();
      return 0;
    default:
      return GridWindow::Message(message, wParam, lParam);
  }
}

std::string FitWindow::PointsText() const { return Utf8(TextOf(Control(kPoints))); }

void FitWindow::SetPointsText(std::string_view text) {
  SetWindowTextW(Control(kPoints), WithCrLf(Wide(text)).c_str());
}

void FitWindow::SetFittedValues(const std::array<std::string, kOwnValueCount>& texts) {
  for (std::size_t i = 0; i < kOwnValueCount; ++i) {
    SetWindowTextW(Control(kR0 + static_cast<int>(i)), Wide(texts[i]).c_str());
  }
}

void FitWindow::SetResiduals(const std::vector<ResidualRow>& rows) {
  cells_.clear();
  cells_.reserve(rows.size());
  for (const ResidualRow& row : rows) {
    cells_.push_back({Wide(row.celsius), Wide(row.ohms), Wide(row.fittedOhms), Wide(row.millikelvin)});
  }
  HWND table = Control(kTable);
  SendMessageW(table, LVM_SETITEMCOUNT, cells_.size(), 0);
  InvalidateRect(table, nullptr, TRUE);
}

void FitWindow::SetPlot(const ResidualPlot& plot) {
  plot_ = plot;
  // Screen readers name the plot by the static before it, and read its text
  // as what it shows.
  SetWindowTextW(Control(kPlot), Wide(plot.description).c_str());
  InvalidateRect(Control(kPlot), nullptr, TRUE);
}

void FitWindow::NotifyUser(std::string_view text) {
  if (services_.NotifyUser) services_.NotifyUser(text);
}

void FitWindow::Close() {
  ShowWindow(hwnd_, SW_HIDE);
  if (closed_) closed_();
}

LRESULT CALLBACK FitWindow::PlotProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (auto* window = reinterpret_cast<FitWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) window->PaintPlot(hwnd, dc);
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void FitWindow::PaintPlot(HWND plot, HDC dc) const {
  RECT client;
  GetClientRect(plot, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  if (plot_.points.empty()) return;
  HGDIOBJ oldFont = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int line = metrics.tmHeight;
  const int left = 7 * metrics.tmAveCharWidth + 6;
  const RECT area{client.left + left, client.top + line + 2, client.right - 6, client.bottom - 2 * line - 4};
  if (area.right - area.left < 10 || area.bottom - area.top < 10) {
    SelectObject(dc, oldFont);
    return;
  }
  const double lowT = plot_.lowCelsius, highT = plot_.highCelsius, largest = plot_.largestMillikelvin;
  const double width = area.right - area.left;
  const double middle = (area.top + area.bottom) / 2.0;
  const double half = (area.bottom - area.top) / 2.0;
  auto x = [&](double t) { return static_cast<int>(std::lround(area.left + (t - lowT) / (highT - lowT) * width)); };
  auto y = [&](double mk) { return static_cast<int>(std::lround(middle - mk / largest * half)); };
  HPEN frame = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  HGDIOBJ oldPen = SelectObject(dc, frame);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, area.left, area.top, area.right, area.bottom);
  MoveToEx(dc, area.left, y(0), nullptr);
  LineTo(dc, area.right, y(0));
  auto text = [&](const std::wstring& s, RECT r, UINT format) {
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, format | DT_SINGLELINE | DT_NOPREFIX);
  };
  const std::wstring number = Number(largest, 3);
  text(number, RECT{0, area.top - line / 2, left - 4, area.top + line / 2 + 1}, DT_RIGHT | DT_VCENTER);
  text(L"0", RECT{0, y(0) - line / 2, left - 4, y(0) + line / 2 + 1}, DT_RIGHT | DT_VCENTER);
  text(std::wstring(L"-") + number, RECT{0, area.bottom - line / 2, left - 4, area.bottom + line / 2 + 1},
       DT_RIGHT | DT_VCENTER);
  text(Wide(FitTextsIn(services_.language).residualAxis), RECT{2, 0, left + 40, line + 1}, DT_LEFT);
  text(Number(lowT, 6), RECT{area.left, area.bottom + 2, area.right, area.bottom + 2 + line}, DT_LEFT);
  text(Number(highT, 6), RECT{area.left, area.bottom + 2, area.right, area.bottom + 2 + line}, DT_RIGHT);
  text(Wide(FitTextsIn(services_.language).celsiusAxis),
       RECT{area.left, area.bottom + 2 + line, area.right, area.bottom + 2 + 2 * line}, DT_CENTER);
  HBRUSH dot = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  SelectObject(dc, dot);
  SelectObject(dc, GetStockObject(NULL_PEN));
  const int r = std::max(2, line / 5);
  for (const ResidualPlot::Point& p : plot_.points) {
    Ellipse(dc, x(p.celsius) - r, y(p.millikelvin) - r, x(p.celsius) + r + 1, y(p.millikelvin) + r + 1);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(dot);
  DeleteObject(frame);
}

int RunMessageLoop(SensorWindow& window) {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    if (FitWindow* fit = window.Fit(); fit != nullptr && fit->TranslateDialogKey(message)) continue;
    if (window.TranslateDialogKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace ohmvist::win32
