// The sensor window and the fit window with the Windows API.
//
// Their behaviour lives in SensorWindowLogic (ui/sensor_window.h) and
// FitWindowLogic (ui/fit_window.h); these classes create standard controls,
// each after the static text that names it (screen readers take a control's
// name from the static just before it), implement the views and turn window
// messages into handler calls. The dialog manager (IsDialogMessageW, through
// TranslateDialogKey) moves the focus on Tab and presses the default button
// on Enter; the points field keeps Enter for a new line. Escape closes the
// fit window and does nothing in the sensor window. The residuals are drawn
// with GDI in a child window of their own.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversions.h"
#include "ui/fit_window.h"
#include "ui/sensor_window.h"
#include "ui/win32/density.h"

namespace ohmvist::win32 {

// Russian where the user's interface language is, English otherwise.
Language UserLanguage();

struct SensorWindowServices {
  // A modal box captioned "Ohmvist" with one OK; tests record instead.
  NotifyUserFn NotifyUser;
  Language language = Language::kEnglish;
  std::function<char32_t()> readSeparator;
  DensityFunctions density{};
  // Gives `window` `text` as its accessible description; tests record instead.
  std::function<void(HWND window, const std::wstring& text)> describe;
};
// Message boxes, the user's language and separator, this system's density,
// descriptions through Windows' Dynamic Annotation (IAccPropServices).
SensorWindowServices SystemSensorServices();

class FitWindow;
class CheckWindow;

// Parts the windows share.
std::wstring TextOf(HWND hwnd);
// A multi-line field shows "\r\n" as a line break; the points read with "\n".
std::wstring WithCrLf(const std::wstring& text);
// `value` with `digits` significant digits, the shortest way, for an axis,
// with the separator the fields use.
std::wstring AxisNumber(double value, int digits, char32_t separator);
// A points file's bytes (the first 16 MiB at most: a larger file holds no
// calibration), or nothing when it cannot be opened.
std::optional<std::string> ReadPointsFile(const std::wstring& path);
// The file the user picks in the system's Open dialog, if any.
std::optional<std::wstring> AskForPointsFile(HWND owner);
// The first file of a drop; finishes the drop.
std::optional<std::wstring> DroppedFile(HDROP drop);
// A text in a list view's font, in pixels.
int ListTextWidth(HWND list, const std::wstring& text);
// What a column needs besides its text: the list's margins on either side
// of a cell's and of a header's text.
int ColumnMargin(HWND list);
// The width a list with columns this wide in all takes, with its frame and
// a vertical scroll bar.
int ListWidthFor(int columns);
// Adds a column to a report list for each header: numbers right-aligned,
// the columns from `firstWords` on, which hold words, from the left.
void AddColumns(HWND list, std::span<const std::string_view> headers, std::size_t firstWords);
// The width a list takes whose columns are as wide as their header and the
// widest text each holds, `widest`.
int TableWidthFor(HWND list, std::span<const std::string_view> headers, std::span<const std::wstring> widest);
// Makes the columns of a list `widths` wide, with the spare width of the
// list, if any, shared out, so that the columns fill it.
void SetColumnWidths(HWND list, std::span<int> widths);
// Answers a WM_NOTIFY that asks for the text of a cell of the virtual list
// `listId` from `cells`; false when the message is another.
template <std::size_t Columns>
bool GiveCellText(LPARAM notification, int listId, const std::vector<std::array<std::wstring, Columns>>& cells) {
  const auto* header = reinterpret_cast<const NMHDR*>(notification);
  if (header->idFrom != static_cast<UINT_PTR>(listId) || header->code != LVN_GETDISPINFOW) return false;
  LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(notification)->item;
  const auto row = static_cast<std::size_t>(item.iItem);
  const auto column = static_cast<std::size_t>(item.iSubItem);
  if ((item.mask & LVIF_TEXT) != 0 && row < cells.size() && column < Columns && item.cchTextMax > 0) {
    const std::wstring& text = cells[row][column];
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    text.copy(item.pszText, n);
    item.pszText[n] = L'\0';
  }
  return true;
}

// True when a WM_SETTINGCHANGE's `lParam` tells that the regional settings
// changed.
bool RegionalSettingsChanged(LPARAM lParam);

// Measures many texts in a list view's font as ListTextWidth does, with one
// device context and each character measured once: GDI sets glyphs side by
// side without kerning, so a text is as wide as its characters together.
// A thousand rows cost a message each way otherwise.
class ListTextMeter {
 public:
  explicit ListTextMeter(HWND list);
  ~ListTextMeter();
  ListTextMeter(const ListTextMeter&) = delete;
  ListTextMeter& operator=(const ListTextMeter&) = delete;
  int Width(const std::wstring& text);

 private:
  int CharacterWidth(wchar_t c);

  HWND list_;
  HDC dc_;
  HGDIOBJ oldFont_;
  std::array<int, 0x500> widths_;  // Latin and Cyrillic; -1 until measured
  std::vector<std::pair<wchar_t, int>> others_;
};

// A top-level window laid out on a grid of rows, at the density of its
// monitor; the base of both windows.
class GridWindow {
 public:
  virtual ~GridWindow();
  GridWindow(const GridWindow&) = delete;
  GridWindow& operator=(const GridWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  unsigned Density() const { return dpi_; }
  // The dialog keys of this window: true when `message` has been handled.
  bool TranslateDialogKey(MSG& message);

 protected:
  GridWindow() = default;
  // Registers `className` once and creates the window, hidden.
  void Create(HINSTANCE instance, const wchar_t* className, std::string_view caption, const DensityFunctions& density);
  HWND Add(const wchar_t* windowClass, std::string_view text, DWORD style, int id, DWORD exStyle = 0);
  // Places every control again for the current density.
  void LayOut();
  virtual void Place(int unit) = 0;  // `unit`: one eighth of a row's height, in pixels
  virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
  void Move(HWND control, int left, int top, int width, int height);
  // Sizes the window so that its client area is `width` by `height`.
  void SizeClient(int width, int height);
  // The width of `control`'s text in the window font, in pixels.
  int TextWidth(HWND control) const;

  HINSTANCE instance_ = nullptr;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  unsigned dpi_ = 96;
  DensityFunctions density_{};
  int defaultButton_ = 0;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// What a plot draws besides its points, in its client area: the frame, the
// rows of the largest value each way and of zero, and the numbers on the
// axes (largest, 0, -largest, the lowest and the highest temperature).
struct PlotFrame {
  RECT frame{};
  int topRow = 0, zeroRow = 0, bottomRow = 0;
  std::vector<std::wstring> numbers;
};

// Where a plot of values from -largest to largest over a range of
// temperatures draws, in a device context that has the window font selected.
// The points keep off the frame by their own size and its line, so that a
// point at the end of either axis is drawn whole, inside the frame.
class PlotScale {
 public:
  // Fills in `shape`'s frame and numbers, and its rows when the plot fits.
  // `marginTenths`: how many tenths of the frame's height the largest value
  // keeps off it besides.
  PlotScale(HDC dc, const RECT& client, double largest, double lowCelsius, double highCelsius, char32_t separator,
            int marginTenths, PlotFrame& shape);
  // False when the frame is too small to draw in (the rows are then 0).
  bool Fits() const { return fits_; }
  int X(double celsius) const;
  int Y(double value) const;
  // A point's marker, as wide as high, centred on the point.
  RECT Marker(double celsius, double value) const;

 private:
  double largest_, lowCelsius_, highCelsius_;
  double x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
  int radius_ = 2;
  bool fits_ = false;
};

// A grid window with a plot in a child window of its own, painted with GDI:
// the base of the fit and the check window. The window draws what it plots;
// this draws the frame and the axes.
class PlotGridWindow : public GridWindow {
 protected:
  PlotGridWindow() = default;
  // Registers the plot's window class `className` once and adds the plot as
  // control `id`.
  HWND AddPlot(const wchar_t* className, int id);
  // `measure(dc, client)` on the plot's client area, in a device context
  // that has the window font selected.
  template <typename Measure>
  auto MeasurePlot(Measure measure) const {
    RECT client;
    GetClientRect(plotWindow_, &client);
    HDC dc = GetDC(plotWindow_);
    HGDIOBJ oldFont = SelectObject(dc, font_);
    auto result = measure(dc, client);
    SelectObject(dc, oldFont);
    ReleaseDC(plotWindow_, dc);
    return result;
  }
  // Paints on the cleared plot, with the window font selected, the text in
  // the window text colour and on a transparent background.
  virtual void PaintPlot(HDC dc, const RECT& client) const = 0;
  // The frame, the zero row, each number beside its row or under an end of
  // the temperature axis, and the titles of both axes.
  static void DrawAxes(HDC dc, const RECT& client, const PlotFrame& shape, std::string_view valueAxis,
                       std::string_view celsiusAxis);
  // The height of a line of text in `dc`'s font.
  static int LineHeight(HDC dc);
  // Gives the plot `description` as its text and, for screen readers, as
  // its accessible description, and draws it again.
  void SetPlotDescription(const std::string& description, const SensorWindowServices& services);

 private:
  static LRESULT CALLBACK PlotProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HWND plot, HDC dc) const;

  HWND plotWindow_ = nullptr;
};

class SensorWindow final : public GridWindow, private SensorWindowView {
 public:
  enum Id : int {
    kSensor = 200,
    kOwnValues,
    kR0,
    kA,
    kB,
    kC,
    kLeads,
    kToTemperature,
    kToResistance,
    kValue,
    kResult,
    kRange,
    kCalculate,
    kFit,
    kCheck,
  };

  SensorWindow(HINSTANCE instance, SensorWindowServices services);
  ~SensorWindow() override;

  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }
  // The label before the value and the result fields.
  HWND ValueLabel() const { return valueLabel_; }
  HWND ResultLabel() const { return resultLabel_; }
  FitWindow* Fit() const { return fit_.get(); }
  CheckWindow* Check() const { return check_.get(); }
  void Show(int showCommand);

 protected:
  void Place(int unit) override;
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Command(int id, int code);
  void Run(void (SensorWindowLogic::*handler)());

  void SetSensorList(const std::vector<std::string>& names) override;
  std::string Text(SensorControl control) const override;
  void SetText(SensorControl control, std::string_view text) override;
  void SetEditable(SensorControl control, bool editable) override;
  bool OwnValuesChecked() const override;
  void SetOwnValuesChecked(bool checked) override;
  bool ToTemperatureChecked() const override;
  void SetValueLabel(std::string_view text) override;
  void SetResultLabel(std::string_view text) override;
  void SetRangeText(std::string_view text) override;
  void Focus(SensorControl control) override;
  void NotifyUser(std::string_view text) override;
  void OpenFitWindow() override;
  void OpenCheckWindow() override;

  static int IdOf(SensorControl control);

  SensorWindowServices services_;
  SensorWindowLogic logic_;
  std::array<HWND, kCheck - kSensor + 1> labels_{};
  HWND valueLabel_ = nullptr;
  HWND resultLabel_ = nullptr;
  std::unique_ptr<FitWindow> fit_;
  std::unique_ptr<CheckWindow> check_;
  bool filling_ = false;  // set while the logic writes the fields, so that no edit handler runs
};

class FitWindow final : public PlotGridWindow, private FitWindowView {
 public:
  enum Id : int { kPoints = 300, kOpen, kFit, kR0, kA, kB, kC, kTable, kPlot, kUse };

  FitWindow(HINSTANCE instance, SensorWindowServices services, std::function<void(const FittedSensor&)> use,
            std::function<void()> closed);

  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }
  const ResidualPlot& Plot() const { return plot_; }
  // Where the plot draws, in its client area: the frame around the points,
  // its rows and numbers (the largest residual each way), and each point's
  // marker.
  struct PlotShape : PlotFrame {
    std::vector<RECT> markers;
  };
  PlotShape Shape() const;
  // A file's bytes in place of the points, as Open and a drop do.
  void LoadFile(const std::wstring& path);

 protected:
  void Place(int unit) override;
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::string PointsText() const override;
  void SetPointsText(std::string_view text) override;
  void SetFittedValues(const std::array<std::string, kOwnValueCount>& texts) override;
  void SetResiduals(const std::vector<ResidualRow>& rows) override;
  void SetPlot(const ResidualPlot& plot) override;
  void NotifyUser(std::string_view text) override;
  void Close() override;

  void PaintPlot(HDC dc, const RECT& client) const override;
  // The shape in a device context that has the window font selected.
  PlotShape ShapeIn(HDC dc, const RECT& client) const;
  // Each column as wide as its header and its widest cell, the spare width
  // shared out.
  void SizeColumns();
  // The width the table needs for its headers and numbers as --fit writes
  // them, at the current font.
  int TableWidth() const;

  SensorWindowServices services_;
  FitWindowLogic logic_;
  std::function<void()> closed_;
  ResidualPlot plot_;
  // The list asks for each cell it shows (a virtual list): filling it is
  // one message however many points there are.
  std::vector<std::array<std::wstring, 4>> cells_;
  std::array<HWND, 16> labels_{};
};

// Runs the message loop until the sensor window is closed, handing each
// message to the dialog keys of the window it is for.
int RunMessageLoop(SensorWindow& window);

}  // namespace ohmvist::win32
