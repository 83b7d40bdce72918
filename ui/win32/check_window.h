// The check window with the Windows API, built as the fit window is
// (ui/win32/sensor_window.h): its behaviour lives in CheckWindowLogic
// (ui/check_window.h); this class creates standard controls, each after the
// static text that names it, implements the view and turns window messages
// into handler calls. Enter in a single-line field presses Check, Escape and
// the close box hide the window and tell the sensor window. The deviations
// are drawn with GDI in a child window of their own, whose accessible
// description is the summary line.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/check_window.h"
#include "ui/win32/sensor_window.h"

namespace ohmvist::win32 {

class CheckWindow final : public PlotGridWindow, private CheckWindowView {
 public:
  enum Id : int { kPoints = 400, kOpen, kClass, kWire, kFilm, kA, kB, kCheck, kTable, kPlot, kSummary };

  // `subject` tells what the sensor window shows at each Check; `closed`
  // runs once the window has been hidden.
  CheckWindow(HINSTANCE instance, SensorWindowServices services, std::function<CheckSubject()> subject,
              std::function<void()> closed);

  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }
  const DeviationPlot& Plot() const { return plot_; }
  // Where the plot draws, in its client area: the frame, its rows and
  // numbers (the largest deviation each way), the band's two lines and each
  // point's marker (those outside the tolerance apart).
  struct PlotShape : PlotFrame {
    std::vector<POINT> upper, lower;
    std::vector<RECT> within, outside;
  };
  PlotShape Shape() const;
  // A file's bytes in place of the points, as Open and a drop do.
  void LoadFile(const std::wstring& path);

 protected:
  void Place(int unit) override;
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Command(int id, int code);
  // Runs a handler with the edit handlers off while it writes the fields.
  template <typename Handler>
  void Run(Handler handler);

  std::string PointsText() const override;
  void SetPointsText(std::string_view text) override;
  int ClassItem() const override;
  void SetClassItem(int item) override;
  bool FilmChecked() const override;
  void SetFilmChecked(bool film) override;
  void SetElementEnabled(bool enabled) override;
  std::string Text(CheckControl control) const override;
  void SetText(CheckControl control, std::string_view text) override;
  void SetToleranceEditable(bool editable) override;
  void SetRows(const std::vector<CheckRow>& rows) override;
  void SetPlot(const DeviationPlot& plot) override;
  void SetSummary(std::string_view text) override;
  void Focus(CheckControl control) override;
  void NotifyUser(std::string_view text) override;
  void Close();

  static int IdOf(CheckControl control);
  void PaintPlot(HDC dc, const RECT& client) const override;
  // The shape in a device context that has the window font selected.
  PlotShape ShapeIn(HDC dc, const RECT& client) const;
  // Each column as wide as its header and its widest cell, the spare width
  // shared out.
  void SizeColumns();
  // The width the table needs for its headers and the widest cells --check
  // writes for common points, at the current font.
  int TableWidth() const;

  SensorWindowServices services_;
  CheckWindowLogic logic_;
  std::function<void()> closed_;
  DeviationPlot plot_;
  // A virtual list, as the fit window's: it asks for each cell it shows.
  std::vector<std::array<std::wstring, 6>> cells_;
  std::array<HWND, 8> labels_{};
  bool filling_ = false;  // set while the logic writes the fields, so that no edit handler runs
};

}  // namespace ohmvist::win32
