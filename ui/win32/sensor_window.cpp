/*
 * Builds the program's Win32 windows: a fixed-size sensor form, a fit window and a residual plot,
 * on a shared GridWindow base. GridWindow routes each window message through WindowProc to the
 * object's virtual Message, and LayOut makes a font for the current density, hands it to every
 * child and calls the derived Place with a size unit. SensorWindow turns control notifications
 * into SensorWindowLogic calls, setting filling_ while the logic writes fields so that the change
 * notifications it causes are ignored. The fit and check windows are owned through unique_ptr and
 * are released by messages they post when they close. RunMessageLoop offers each message to every
 * window's dialog navigation before dispatching it.
 */
#include "ui/win32/sensor_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cwchar>
#include <utility>

#include "ui/form1.h"
#include "ui/form1_layout.h"
#include "text/number_text.h"
#include "ui/win32/Unit1.h"
#include "ui/win32/check_window.h"

namespace ohmvist::win32 {
namespace {

// Posted to the sensor window: a pick from the list has landed in the field,
// the fit window and the check window have closed.
constexpr UINT kSensorPicked = WM_APP + 1;
constexpr UINT kFitClosed = WM_APP + 2;
constexpr UINT kCheckClosed = WM_APP + 3;

// No maximize box or sizing border: Place sets the window's size from its contents, and the user
// cannot resize it.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// WS_EX_CONTROLPARENT lets dialog navigation with Tab reach the controls inside this window.
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

// Files larger than this are not read as points: they hold no calibration.
constexpr DWORD kLargestPointsFile = DWORD{16} << 20;

// Windows' Dynamic Annotation, with the GUIDs of the SDK's oleacc.h (MinGW's
// libraries do not carry them).
constexpr GUID kAccPropServicesClass{0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kAccPropServicesInterface{
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID kDescriptionProperty{0x4d48dfe4, 0xbd3f, 0x491f, {0xa6, 0x48, 0x49, 0x2d, 0x6f, 0x20, 0xc5, 0x88}};

// A screen reader asks the window's accessible object for its description;
// the annotation service answers with `text` for it. One service for the
// process, made on the windows' thread; without it (no COM) nothing is said.
void DescribeToScreenReaders(HWND window, const std::wstring& text) {
  // A function-local static, so the lambda runs once, on the first call's thread.
  // RPC_E_CHANGED_MODE means COM was already set up on that thread in another mode, and it can
  // still be used. When COM or the service cannot be had, the pointer stays null and every later
  // call returns at once.
  static IAccPropServices* const service = [] {
    IAccPropServices* made = nullptr;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE) return made;
    if (FAILED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, kAccPropServicesInterface,
                                reinterpret_cast<void**>(&made)))) {
      made = nullptr;
    }
    return made;
  }();
  if (service == nullptr) return;
  const auto client = static_cast<DWORD>(OBJID_CLIENT);
  // An empty text removes any description set earlier, rather than setting an empty one.
  if (text.empty()) {
    service->ClearHwndProps(window, client, CHILDID_SELF, &kDescriptionProperty, 1);
  } else {
    service->SetHwndPropStr(window, client, CHILDID_SELF, kDescriptionProperty, text.c_str());
  }
}

}  // namespace

// One extra slot for the terminator GetWindowTextW writes. The resize then keeps only the
// characters it reports as copied, which drops that slot.
std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Puts a carriage return before each line feed that lacks one, because multiline edit controls
// break lines only at CR LF. For example "a\nb\r\nc" becomes "a\r\nb\r\nc". The reserve allows one
// inserted character for every 16.
std::wstring WithCrLf(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
    out += text[i];
  }
  return out;
}

// Writes `value` with `digits` significant digits in general format, then swaps the '.' for
// `separator`. For example AxisNumber(1234.5678, 6, U',') gives "1234.57", which becomes
// "1234,57". Text with no point, such as "0", is returned unchanged. On a conversion error the
// result is empty.
std::wstring AxisNumber(double value, int digits, char32_t separator) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  if (error != std::errc()) return std::wstring();
  const std::string_view written(text, static_cast<std::size_t>(end - text));
  const std::size_t point = written.find('.');
  if (point == std::string_view::npos) return Wide(written);
  return Wide(written.substr(0, point)) + Wide(EncodeUtf8(separator)) + Wide(written.substr(point + 1));
}

// Returns nullopt only when the file cannot be opened; FILE_SHARE_READ still lets others read it
// meanwhile.
std::optional<std::string> ReadPointsFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char block[65536];
  DWORD got = 0;
  // Reading stops at end of file (got == 0), when ReadFile fails, or once the text holds at least
  // kLargestPointsFile bytes. In each case the bytes read so far are returned.
  while (bytes.size() < kLargestPointsFile && ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) {
    bytes.append(block, got);
  }
  CloseHandle(file);
  return bytes;
}

// Returns nullopt when the user cancels or the dialog fails. OFN_NOCHANGEDIR keeps the process's
// current directory where it was.
std::optional<std::wstring> AskForPointsFile(HWND owner) {
  wchar_t path[MAX_PATH] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return std::wstring(path);
}

// Only the first dropped file is taken. DragFinish releases the drop handle on both paths, so the
// caller must not use `drop` after this returns.
std::optional<std::wstring> DroppedFile(HDROP drop) {
  wchar_t path[MAX_PATH] = {};
  const bool got = DragQueryFileW(drop, 0, path, MAX_PATH) > 0;
  DragFinish(drop);
  if (!got) return std::nullopt;
  return std::wstring(path);
}

// Width in pixels of `text` in the list view's current font.
int ListTextWidth(HWND list, const std::wstring& text) {
  return static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

// Padding added to every column: the width of two digits plus 4 pixels.
int ColumnMargin(HWND list) { return ListTextWidth(list, L"00") + 4; }

// Outer list width for columns totalling `columns` pixels. It adds room for a vertical scroll bar,
// a client edge on each side and 2 pixels. SetColumnWidths subtracts the same amount to find spare
// room.
int ListWidthFor(int columns) {
  return columns + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE) + 2;
}

// Columns before index `firstWords` are right-aligned for numbers, the rest left-aligned. The
// width of 100 lasts only until SetColumnWidths sets real widths.
void AddColumns(HWND list, std::span<const std::string_view> headers, std::size_t firstWords) {
  for (std::size_t i = 0; i < headers.size(); ++i) {
    std::wstring header = Wide(headers[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    // (The first column of a list view is always left-aligned.)
    column.fmt = i >= firstWords ? LVCFMT_LEFT : LVCFMT_RIGHT;
    column.cx = 100;
    column.pszText = header.data();
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
}

// The loop follows `widest`, so `headers` must have at least as many entries. Each column takes
// the wider of its header and its sample, plus ColumnMargin.
int TableWidthFor(HWND list, std::span<const std::string_view> headers, std::span<const std::wstring> widest) {
  int total = 0;
  for (std::size_t c = 0; c < widest.size(); ++c) {
    total += std::max(ListTextWidth(list, Wide(headers[c])), ListTextWidth(list, widest[c])) + ColumnMargin(list);
  }
  return ListWidthFor(total);
}

// Spare room, meaning the list's outer width beyond what the columns need, is spread over the
// columns from left to right. With widths {50, 60, 70} and 31 spare pixels, the shares are 31/3 =
// 10, then 21/2 = 10, then 11/1 = 11, so all 31 are used. When there is no spare room the widths
// are set unchanged.
void SetColumnWidths(HWND list, std::span<int> widths) {
  int total = 0;
  for (const int width : widths) total += width;
  RECT frame;
  GetWindowRect(list, &frame);
  int spare = (frame.right - frame.left) - ListWidthFor(total);
  for (std::size_t c = 0; c < widths.size() && spare > 0; ++c) {
    const int share = spare / static_cast<int>(widths.size() - c);
    widths[c] += share;
    spare -= share;
  }
  for (std::size_t c = 0; c < widths.size(); ++c) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), widths[c]);
  }
}

// WM_SETTINGCHANGE names the changed section in lParam; "intl" is the regional settings.
bool RegionalSettingsChanged(LPARAM lParam) {
  return lParam != 0 && std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0;
}

// Measures with the list's own font on a DC borrowed from the list. widths_ holds -1 for a
// character not yet measured. The destructor puts back the old font and returns the DC, so a meter
// must not outlive its list.
ListTextMeter::ListTextMeter(HWND list) : list_(list), dc_(GetDC(list)) {
  oldFont_ = SelectObject(dc_, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  widths_.fill(-1);
}

ListTextMeter::~ListTextMeter() {
  SelectObject(dc_, oldFont_);
  ReleaseDC(list_, dc_);
}

// Character codes below widths_.size() are cached in the array. Others are kept in a vector that
// is searched linearly and measured once each.
int ListTextMeter::CharacterWidth(wchar_t c) {
  const auto measure = [this](wchar_t one) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc_, &one, 1, &size);
    return static_cast<int>(size.cx);
  };
  if (static_cast<std::size_t>(c) < widths_.size()) {
    int& width = widths_[static_cast<std::size_t>(c)];
    if (width < 0) width = measure(c);
    return width;
  }
  for (const auto& [known, width] : others_) {
    if (known == c) return width;
  }
  others_.emplace_back(c, measure(c));
  return others_.back().second;
}

// The sum of single-character extents. This can differ slightly from measuring the whole string at
// once.
int ListTextMeter::Width(const std::wstring& text) {
  int width = 0;
  for (const wchar_t c : text) width += CharacterWidth(c);
  return width;
}

// Russian when the user's UI language is Russian in any variant, English otherwise.
Language UserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::kRussian : Language::kEnglish;
}

// MB_TASKMODAL with no owner disables the thread's top-level windows while the message box is up.
SensorWindowServices SystemSensorServices() {
  SensorWindowServices services;
  services.NotifyUser = [](std::string_view text) {
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(kApplicationTitle).c_str(), MB_OK | MB_TASKMODAL);
  };
  services.language = UserLanguage();
  services.readSeparator = UserDecimalSeparator;
  services.density = SystemDensityFunctions();
  services.describe = DescribeToScreenReaders;
  return services;
}

// ---------------------------------------------------------------------------

GridWindow::~GridWindow() {
  // Clearing the stored pointer first means WindowProc sends the messages DestroyWindow generates
  // to DefWindowProcW, not to this half-destroyed object.
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // The font is deleted only after the window and its children, which were using it, are gone.
  if (font_ != nullptr) DeleteObject(font_);
}

// The class is registered once per instance. `this` is passed as the creation parameter, and
// WindowProc stores it at WM_NCCREATE. That sets hwnd_ before CreateWindowExW returns, which is
// why its result is not kept and WindowDensity can use hwnd_ straight after. The 400 by 300 size
// is replaced by Place.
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

// Controls start at 10 by 10 in the corner, and Place moves them later. Their id goes in the menu
// slot; statics use -1.
HWND GridWindow::Add(const wchar_t* windowClass, std::string_view text, DWORD style, int id, DWORD exStyle) {
  HWND control = CreateWindowExW(exStyle, windowClass, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10,
                                 10, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  return control;
}

// No repaint here; LayOut invalidates the whole window once every control is placed.
void GridWindow::Move(HWND control, int left, int top, int width, int height) {
  MoveWindow(control, left, top, width, height, FALSE);
}

// Turns a client size into the outer window size for this style, keeping position and Z order.
void GridWindow::SizeClient(int width, int height) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Measures in font_, so the result is meaningful only after LayOut has made the font. Place, which
// calls this, runs only from LayOut.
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

// The order matters. The font is made for dpi_, its metrics give the unit, every child gets the
// font, and only then does Place measure texts and move controls. The old font is deleted before
// the children switch fonts and nothing is redrawn in between, because they are all given the new
// one below.
void GridWindow::LayOut() {
  if (font_ != nullptr) DeleteObject(font_);
  const double pixels = layout::WindowFontPixels(dpi_);
  // A negative height asks for a character height, not a cell height, in pixels, and is kept at
  // least 1.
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

// Only messages for this window or its descendants are considered. IsDialogMessageW then handles
// Tab, arrows and Enter, and returns true when it has processed the message.
bool GridWindow::TranslateDialogKey(MSG& message) {
  if (hwnd_ == nullptr || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd))) return false;
  return IsDialogMessageW(hwnd_, &message) != FALSE;
}

LRESULT GridWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DM_GETDEFID:
      // IsDialogMessageW asks for this to know which button Enter presses.
      return MAKELRESULT(defaultButton_, DC_HASDEFID);
    case 0x02E0: {  // WM_DPICHANGED: the window moved to a monitor of another density
      // The new density is the high word of wParam. After moving to the suggested rectangle,
      // LayOut resizes the window again to fit its contents at the new density; Place keeps the
      // position.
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

// Messages that arrive before WM_NCCREATE find no stored object and go to DefWindowProcW.
LRESULT CALLBACK GridWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<GridWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<GridWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = window->Message(message, wParam, lParam);
  // Clearing hwnd_ once the window is gone keeps the destructor from destroying it a second time.
  if (message == WM_NCDESTROY) window->hwnd_ = nullptr;
  return result;
}

// ---------------------------------------------------------------------------

PlotScale::PlotScale(HDC dc, const RECT& client, double largest, double lowCelsius, double highCelsius,
                     char32_t separator, int marginTenths, PlotFrame& shape)
    : largest_(largest), lowCelsius_(lowCelsius), highCelsius_(highCelsius) {
  // Axis text is laid out from the font selected in `dc`.
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int line = metrics.tmHeight;
  // Room on the left for about seven average characters of value numbers, plus 6 pixels.
  const int left = 7 * metrics.tmAveCharWidth + 6;
  // One text line above the frame for the value axis title, two below for the temperature numbers
  // and the axis title.
  shape.frame = RECT{client.left + left, client.top + line + 2, client.right - 6, client.bottom - 2 * line - 4};
  // The order is top, zero, bottom, low temperature, high temperature, and DrawAxes reads them by
  // these indices.
  shape.numbers = {AxisNumber(largest, 3, separator), L"0", L"-" + AxisNumber(largest, 3, separator),
                   AxisNumber(lowCelsius, 6, separator), AxisNumber(highCelsius, 6, separator)};
  radius_ = std::max(2, line / 5);
  const RECT& frame = shape.frame;
  // Inset by the marker radius and a little more, so markers at the ends of the range stay inside
  // the frame.
  x0_ = frame.left + radius_ + 2;
  x1_ = frame.right - radius_ - 3;
  // `marginTenths` shrinks the value span by that many tenths of the frame height at both top and
  // bottom.
  const double margin = (frame.bottom - frame.top) * marginTenths / 10.0;
  y0_ = frame.top + radius_ + 2 + margin;
  y1_ = frame.bottom - radius_ - 3 - margin;
  // The plot fits only if both spans are at least 4 pixels. When it does not, the rows in `shape`
  // are not set.
  fits_ = !(x1_ - x0_ < 4 || y1_ - y0_ < 4);
  if (!fits_) return;
  shape.topRow = static_cast<int>(std::lround(y0_));
  shape.zeroRow = static_cast<int>(std::lround((y0_ + y1_) / 2));
  shape.bottomRow = static_cast<int>(std::lround(y1_));
}

// Linear from lowCelsius at x0_ to highCelsius at x1_. With low -200, high 800, x0_ 10 and x1_
// 510, 300 °C gives 10 + 500 / 1000 × 500 = 260.
int PlotScale::X(double celsius) const {
  return static_cast<int>(std::lround(x0_ + (celsius - lowCelsius_) / (highCelsius_ - lowCelsius_) * (x1_ - x0_)));
}

// Zero sits halfway between y0_ and y1_, +largest_ at y0_ and -largest_ at y1_. With y0_ 20 and
// y1_ 120, half of largest_ gives 70 - 0.5 × 50 = 45.
int PlotScale::Y(double value) const {
  return static_cast<int>(std::lround((y0_ + y1_) / 2 - value / largest_ * (y1_ - y0_) / 2));
}

// A square of side 2 × radius + 1 centred on the point; right and bottom are exclusive, as Ellipse
// takes them.
RECT PlotScale::Marker(double celsius, double value) const {
  const int x = X(celsius), y = Y(value);
  return RECT{x - radius_, y - radius_, x + radius_ + 1, y + radius_ + 1};
}

// The plot class is registered once per instance. The object pointer is stored only after Add
// returns, so PlotProc skips painting for any WM_PAINT that comes before that.
HWND PlotGridWindow::AddPlot(const wchar_t* className, int id) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(instance_, className, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlotProc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
  }
  plotWindow_ = Add(className, "", 0, id, WS_EX_CLIENTEDGE);
  SetWindowLongPtrW(plotWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return plotWindow_;
}

LRESULT CALLBACK PlotGridWindow::PlotProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (auto* window = reinterpret_cast<PlotGridWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      window->Paint(hwnd, dc);
    }
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Clears to the window colour, then lets the derived PaintPlot draw in font_ with transparent
// text, and puts the font back afterwards.
void PlotGridWindow::Paint(HWND plot, HDC dc) const {
  RECT client;
  GetClientRect(plot, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  PaintPlot(dc, client);
  SelectObject(dc, oldFont);
}

// The same text becomes the plot window's text and its accessible description, and the plot is
// redrawn.
void PlotGridWindow::SetPlotDescription(const std::string& description, const SensorWindowServices& services) {
  SetWindowTextW(plotWindow_, Wide(description).c_str());
  if (services.describe) services.describe(plotWindow_, Wide(description));
  InvalidateRect(plotWindow_, nullptr, TRUE);
}

int PlotGridWindow::LineHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return metrics.tmHeight;
}

// Draws the frame outline (a null brush leaves the inside alone), a line at the zero row, the
// value numbers, the temperature range and both axis titles. The pen is made and deleted here on
// each call.
void PlotGridWindow::DrawAxes(HDC dc, const RECT& client, const PlotFrame& shape, std::string_view valueAxis,
                              std::string_view celsiusAxis) {
  const int line = LineHeight(dc);
  const RECT& area = shape.frame;
  const int left = area.left - client.left;
  const int zero = shape.zeroRow;
  HPEN frame = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  HGDIOBJ oldPen = SelectObject(dc, frame);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, area.left, area.top, area.right, area.bottom);
  MoveToEx(dc, area.left, zero, nullptr);
  LineTo(dc, area.right, zero);
  auto text = [&](const std::wstring& s, RECT r, UINT format) {
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, format | DT_SINGLELINE | DT_NOPREFIX);
  };
  // Each number on the value axis beside its row.
  const std::array<int, 3> rows{shape.topRow, zero, shape.bottomRow};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Each value number is right-aligned just left of the frame and centred on its row in a box
    // one line tall.
    text(shape.numbers[i], RECT{0, rows[i] - line / 2, left - 4, rows[i] + line / 2 + 1}, DT_RIGHT | DT_VCENTER);
  }
  text(Wide(valueAxis), RECT{2, 0, left + 40, line + 1}, DT_LEFT);
  text(shape.numbers[3], RECT{area.left, area.bottom + 2, area.right, area.bottom + 2 + line}, DT_LEFT);
  // The low and high temperatures share one box under the frame, aligned to its left and right
  // ends.
  text(shape.numbers[4], RECT{area.left, area.bottom + 2, area.right, area.bottom + 2 + line}, DT_RIGHT);
  text(Wide(celsiusAxis), RECT{area.left, area.bottom + 2 + line, area.right, area.bottom + 2 + 2 * line},
       DT_CENTER);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(frame);
}

// ---------------------------------------------------------------------------

SensorWindow::SensorWindow(HINSTANCE instance, SensorWindowServices services)
    : services_(std::move(services)),
      logic_(*this, services_.language, services_.readSeparator ? services_.readSeparator() : U'.') {
  // logic_ is already built from the initializer list, with the separator from the services or
  // '.', but it is not started until every control exists.
  const SensorWindowTexts& texts = SensorTextsIn(services_.language);
  Create(instance, L"OhmvistSensor", texts.caption, services_.density);
  // Each control after the static that names it, in Tab order.
  auto labelled = [&](std::string_view label, const wchar_t* windowClass, DWORD style, int id, DWORD exStyle = 0) {
    // labels_ is indexed by id minus kSensor. Controls made without a label keep a null entry
    // there, which Place's line skips.
    labels_[static_cast<std::size_t>(id - kSensor)] = Add(L"STATIC", label, SS_LEFT | SS_NOPREFIX, -1);
    return Add(windowClass, "", style, id, exStyle);
  };
  labelled(texts.sensor, L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, kSensor);
  Add(L"BUTTON", texts.ownValues, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, kOwnValues);
  const std::array<std::string_view, kOwnValueCount> names{texts.r0, texts.a, texts.b, texts.c};
  for (std::size_t i = 0; i < kOwnValueCount; ++i) {
    labelled(names[i], L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, kR0 + static_cast<int>(i), WS_EX_CLIENTEDGE);
  }
  labelled(texts.leads, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, kLeads, WS_EX_CLIENTEDGE);
  // WS_GROUP on the first radio button only, so the arrow keys move between the two buttons as one
  // group.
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
  Add(L"BUTTON", texts.check, BS_PUSHBUTTON | WS_TABSTOP, kCheck);
  defaultButton_ = kCalculate;

  // Start fills the fields under filling_, so the change notifications its writes cause do not
  // call back into the logic.
  filling_ = true;
  logic_.Start();
  filling_ = false;
  LayOut();
  SetFocus(Control(kValue));
}

// Both child windows are destroyed before the rest of this object and before GridWindow's
// destructor destroys the main window.
SensorWindow::~SensorWindow() {
  fit_.reset();
  check_.reset();
}

void SensorWindow::Place(int u) {
  // With u = 3: a row is 24, the gap 6, labels 54 wide, and fields at least 168 wide or wide
  // enough for Calculate and Fit side by side.
  const int row = 8 * u;
  const int gap = 2 * u;
  const int labelWidth = 18 * u;
  // The buttons fit their texts, Calculate and Fit side by side under the
  // fields, Check under Fit.
  const int calculateWidth = std::max(22 * u, TextWidth(Control(kCalculate)) + 6 * u);
  const int fitWidth = TextWidth(Control(kFit)) + 6 * u;
  const int checkWidth = TextWidth(Control(kCheck)) + 6 * u;
  const int fieldWidth = std::max({56 * u, calculateWidth + 2 * u + fitWidth, checkWidth});
  const int left = 2 * u;
  const int fieldLeft = left + labelWidth + gap;
  int top = 2 * u;
  auto line = [&](int id, int height = 0) {
    HWND label = labels_[static_cast<std::size_t>(id - kSensor)];
    // A label sits one unit lower and is one unit shorter than its field, to line its text up with
    // the field's text.
    if (label != nullptr) Move(label, left, top + u, labelWidth, row - u);
    Move(Control(id), fieldLeft, top, fieldWidth, height == 0 ? row - u : height);
    top += row + u;
  };
  // For a drop-down combo box the height includes its open list, here 20 rows.
  line(kSensor, 20 * row);
  line(kOwnValues);
  for (int id = kR0; id <= kLeads; ++id) line(id);
  Move(Control(kToTemperature), fieldLeft, top, fieldWidth / 2 - u, row - u);
  Move(Control(kToResistance), fieldLeft + fieldWidth / 2, top, fieldWidth / 2, row - u);
  top += row + u;
  line(kValue);
  line(kResult);
  // The range text runs under both labels and fields, two rows tall.
  Move(Control(kRange), left, top, labelWidth + gap + fieldWidth, 2 * row);
  top += 2 * row + u;
  Move(Control(kCalculate), fieldLeft, top, calculateWidth, row + u);
  Move(Control(kFit), fieldLeft + fieldWidth - fitWidth, top, fitWidth, row + u);
  top += row + 3 * u;
  Move(Control(kCheck), fieldLeft + fieldWidth - checkWidth, top, checkWidth, row + u);
  top += row + 3 * u;
  // The client area ends 2u right of the fields and just below the Check button.
  RECT frame{0, 0, fieldLeft + fieldWidth + 2 * u, top};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SensorWindow::Show(int showCommand) {
  ShowWindow(hwnd_, showCommand);
  UpdateWindow(hwnd_);
  // Focus goes to the value field each time the window is shown.
  SetFocus(Control(kValue));
}

// Runs a logic handler with filling_ set, so any field it writes does not raise another handler.
void SensorWindow::Run(void (SensorWindowLogic::*handler)()) {
  filling_ = true;
  (logic_.*handler)();
  filling_ = false;
}

void SensorWindow::Command(int id, int code) {
  switch (id) {
    case kSensor:
      // A pick from the list is posted rather than handled here: the combo box's edit field takes
      // the picked text only after this notification, and SensorChanged reads that field.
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
    case kLeads:
      if (code == EN_CHANGE && !filling_) Run(&SensorWindowLogic::LeadsEdited);
      break;
    case kToTemperature:
    case kToResistance:
      // Acts only when the clicked button is now the checked one.
      if (code == BN_CLICKED && SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        // These handlers do not run under filling_, so any edit-change notification they cause
        // reaches the handlers above.
        logic_.DirectionChanged();
      }
      break;
    case kCalculate:
      if (code == BN_CLICKED) logic_.Calculate();
      break;
    case kFit:
      if (code == BN_CLICKED) logic_.FitClicked();
      break;
    case kCheck:
      if (code == BN_CLICKED) logic_.CheckClicked();
      break;
    default:
      break;
  }
}

LRESULT SensorWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // IDCANCEL, which IsDialogMessageW sends for Escape, is swallowed so that Escape does not
      // act on the main form.
      if (LOWORD(wParam) == IDCANCEL) return 0;  // Escape does nothing here
      Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case kSensorPicked:
      Run(&SensorWindowLogic::SensorChanged);
      return 0;
    case kFitClosed:
      // The fit window posted this while handling its own close. Releasing it here, after that
      // handling has returned, avoids destroying the object while one of its methods is still
      // running.
      fit_.reset();
      return 0;
    case kCheckClosed:
      check_.reset();
      return 0;
    case WM_SETTINGCHANGE:
      if (RegionalSettingsChanged(lParam) && services_.readSeparator) {
        filling_ = true;
        logic_.SetDecimalSeparator(services_.readSeparator());
        filling_ = false;
      }
      return 0;
    case WM_DESTROY:
      // Closing the sensor window ends the program's message loop.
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
    case SensorControl::kLeads: return kLeads;
  }
  // Reached only for a value outside the enumeration; it falls back to the value field.
  return kValue;
}

void SensorWindow::SetSensorList(const std::vector<std::string>& names) {
  HWND combo = Control(kSensor);
  // The list is emptied, then filled in the given order, since the combo box has no CBS_SORT.
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : names) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
}

// Window text comes back converted to UTF-8.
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
    // Selects all of the field's text, so typing replaces it; the combo box uses its own selection
    // message for its edit field.
    SendMessageW(field, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
  } else {
    SendMessageW(field, EM_SETSEL, 0, -1);
  }
}

void SensorWindow::NotifyUser(std::string_view text) {
  if (services_.NotifyUser) services_.NotifyUser(text);
}

void SensorWindow::OpenFitWindow() {
  // Only one fit window exists at a time; asking again brings it to the front.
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

void SensorWindow::OpenCheckWindow() {
  if (check_) {
    SetForegroundWindow(check_->Handle());
    return;
  }
  HWND self = hwnd_;
  check_ = std::make_unique<CheckWindow>(
      instance_, services_, [this] { return logic_.Subject(); }, [self] { PostMessageW(self, kCheckClosed, 0, 0); });
  ShowWindow(check_->Handle(), SW_SHOWNORMAL);
  SetFocus(check_->Control(CheckWindow::kPoints));
}

// ---------------------------------------------------------------------------

FitWindow::FitWindow(HINSTANCE instance, SensorWindowServices services, std::function<void(const FittedSensor&)> use,
                     std::function<void()> closed)
    : services_(std::move(services)),
      logic_(*this, services_.language, services_.readSeparator ? services_.readSeparator() : U'.', std::move(use)),
      closed_(std::move(closed)) {
  const FitWindowTexts& texts = FitTextsIn(services_.language);
  Create(instance, L"OhmvistFit", texts.caption, services_.density);
  // Lets the window receive WM_DROPFILES for files dragged onto it.
  DragAcceptFiles(hwnd_, TRUE);
  std::size_t label = 0;
  // Labels go into labels_ in creation order: points, the four values, table, plot. Place reads
  // them back with its own counter in that same order, so the two must change together.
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
  // An owner-data list stores no text. It asks for each cell through WM_NOTIFY, answered from
  // cells_, and LVM_SETITEMCOUNT sets how many rows it has.
  HWND table = Add(WC_LISTVIEWW, "",
                   LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_GROUP, kTable,
                   WS_EX_CLIENTEDGE);
  SendMessageW(table, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  // firstWords equals the column count, so every column is numeric and right-aligned.
  AddColumns(table, texts.columns, texts.columns.size());
  named(texts.plot);
  AddPlot(L"OhmvistResidualPlot", kPlot);
  Add(L"BUTTON", texts.use, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, kUse);
  LayOut();
}

void FitWindow::Place(int u) {
  const int row = 8 * u;
  const int left = 2 * u;
  // At least 84 units wide, or wider when the sample numbers need more.
  const int width = std::max(84 * u, TableWidth());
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
  // Sized after the table has moved, because SetColumnWidths spreads spare room using the table's
  // current outer width.
  SizeColumns();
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

int FitWindow::TableWidth() const {
  HWND table = Control(kTable);
  const FitWindowTexts& texts = FitTextsIn(services_.language);
  // The widest numbers --fit writes for common points: a temperature and a
  // resistance as typed, the fitted resistance in 12 digits, a residual.
  const std::wstring point = Wide(EncodeUtf8(logic_.decimalSeparator()));
  const std::array<std::wstring, 4> widest{L"-200" + point + L"000", L"1000" + point + L"00000",
                                           L"1000" + point + L"00000000", L"-100" + point + L"000"};
  return TableWidthFor(table, texts.columns, widest);
}

// Each column takes the wider of its header and its widest cell, plus the margin; spare room is
// then spread by SetColumnWidths.
void FitWindow::SizeColumns() {
  HWND table = Control(kTable);
  const FitWindowTexts& texts = FitTextsIn(services_.language);
  const int margin = ColumnMargin(table);
  std::array<int, 4> widths{};
  for (std::size_t c = 0; c < widths.size(); ++c) {
    int widest = ListTextWidth(table, Wide(texts.columns[c]));
    for (const auto& row : cells_) widest = std::max(widest, ListTextWidth(table, row[c]));
    widths[c] = widest + margin;
  }
  SetColumnWidths(table, widths);
}

void FitWindow::LoadFile(const std::wstring& path) {
  const std::optional<std::string> bytes = ReadPointsFile(path);
  // Only a file that cannot be opened is reported here. Whatever bytes are read go to the logic,
  // which judges their contents.
  if (!bytes) {
    NotifyUser(Say(services_.language, "The file cannot be opened.", "Файл не открывается."));
    return;
  }
  logic_.LoadPoints(*bytes);
}

LRESULT FitWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDCANCEL:
          // Unlike in the sensor window, Escape (IDCANCEL) closes this one.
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
            if (const std::optional<std::wstring> path = AskForPointsFile(hwnd_)) LoadFile(*path);
          }
          break;
        default:
          break;
      }
      return 0;
    case WM_NOTIFY:
      // GiveCellText answers the table's requests for cell text from cells_; other notifications
      // go to the base.
      if (GiveCellText(lParam, kTable, cells_)) return 0;
      return GridWindow::Message(message, wParam, lParam);
    case WM_DROPFILES:
      if (const std::optional<std::wstring> path = DroppedFile(reinterpret_cast<HDROP>(wParam))) LoadFile(*path);
      return 0;
    case WM_SETTINGCHANGE:
      // The regional settings changed: the next fit reads and writes with
      // the separator they now give, and so do the plot's axes.
      if (RegionalSettingsChanged(lParam) && services_.readSeparator) {
        logic_.SetDecimalSeparator(services_.readSeparator());
        InvalidateRect(Control(kPlot), nullptr, TRUE);
      }
      return 0;
    case WM_CLOSE:
      // Closing only hides the window. The closed_ callback leads the sensor window to release
      // this object later.
      Close();
      return 0;
    default:
      return GridWindow::Message(message, wParam, lParam);
  }
}

std::string FitWindow::PointsText() const { return Utf8(TextOf(Control(kPoints))); }

void FitWindow::SetPointsText(std::string_view text) {
  // Newlines become CR LF so that the multiline edit control shows the line breaks.
  SetWindowTextW(Control(kPoints), WithCrLf(Wide(text)).c_str());
}

void FitWindow::SetFittedValues(const std::array<std::string, kOwnValueCount>& texts) {
  for (std::size_t i = 0; i < kOwnValueCount; ++i) {
    SetWindowTextW(Control(kR0 + static_cast<int>(i)), Wide(texts[i]).c_str());
  }
}

void FitWindow::SetResiduals(const std::vector<ResidualRow>& rows) {
  // Rebuilt from the logic's rows, one set of four wide strings per row, then the table gets its
  // new row count, new column widths and a redraw.
  cells_.clear();
  cells_.reserve(rows.size());
  for (const ResidualRow& row : rows) {
    cells_.push_back({Wide(row.celsius), Wide(row.ohms), Wide(row.fittedOhms), Wide(row.millikelvin)});
  }
  HWND table = Control(kTable);
  SendMessageW(table, LVM_SETITEMCOUNT, cells_.size(), 0);
  SizeColumns();
  InvalidateRect(table, nullptr, TRUE);
}

void FitWindow::SetPlot(const ResidualPlot& plot) {
  // The plot is kept here because every later paint draws from plot_.
  plot_ = plot;
  // Screen readers name the plot by the static before it, and take what it
  // shows from its accessible description, with its text as before.
  SetPlotDescription(plot.description, services_);
}

void FitWindow::NotifyUser(std::string_view text) {
  if (services_.NotifyUser) services_.NotifyUser(text);
}

void FitWindow::Close() {
  // Hidden before the callback, so the window disappears at once even though it is released later.
  ShowWindow(hwnd_, SW_HIDE);
  if (closed_) closed_();
}

FitWindow::PlotShape FitWindow::Shape() const {
  return MeasurePlot([this](HDC dc, const RECT& client) { return ShapeIn(dc, client); });
}

// Markers are added only when the plot fits, so empty markers mean no points or no room. The value
// span uses a margin of 0.
FitWindow::PlotShape FitWindow::ShapeIn(HDC dc, const RECT& client) const {
  PlotShape shape;
  const PlotScale scale(dc, client, plot_.largestMillikelvin, plot_.lowCelsius, plot_.highCelsius,
                        logic_.decimalSeparator(), 0, shape);
  if (!scale.Fits()) return shape;
  for (const ResidualPlot::Point& p : plot_.points) shape.markers.push_back(scale.Marker(p.celsius, p.millikelvin));
  return shape;
}

void FitWindow::PaintPlot(HDC dc, const RECT& client) const {
  // With no points, or no room for the markers, the plot shows only its background.
  if (plot_.points.empty()) return;
  const PlotShape shape = ShapeIn(dc, client);
  if (shape.markers.empty()) return;
  const FitWindowTexts& texts = FitTextsIn(services_.language);
  DrawAxes(dc, client, shape, texts.residualAxis, texts.celsiusAxis);
  // Markers are filled in the highlight colour with no outline, because the null pen is selected.
  HBRUSH dot = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  HGDIOBJ oldBrush = SelectObject(dc, dot);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  for (const RECT& m : shape.markers) Ellipse(dc, m.left, m.top, m.right, m.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(dot);
}

int RunMessageLoop(SensorWindow& window) {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    // GetMessageW returns -1 on error, and the loop then ends with exit code 1.
    if (got == -1) return 1;
    // The fit and check windows get their dialog keys before the main window. A message taken by
    // any of them is not dispatched again.
    if (FitWindow* fit = window.Fit(); fit != nullptr && fit->TranslateDialogKey(message)) continue;
    if (CheckWindow* check = window.Check(); check != nullptr && check->TranslateDialogKey(message)) continue;
    if (window.TranslateDialogKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // On WM_QUIT, wParam holds the code given to PostQuitMessage, which is 0 from WM_DESTROY.
  return static_cast<int>(message.wParam);
}

}  // namespace ohmvist::win32
