// The fit window's behaviour, apart from any window toolkit: calibration
// points pasted, typed or opened from a file, fitted exactly as
// `ohmvist-convert --fit` fits them (text/fit_points.h), shown as the same
// numbers, a table and a plot of the residuals, and handed to the sensor
// window on "Use these values".
//
// Each toolkit creates the controls with the texts of FitWindowTexts,
// implements FitWindowView and forwards its events: Fit to Fit, a file
// opened or dropped on the points to LoadPoints, "Use these values" to Use.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/sensor_input.h"
#include "ui/sensor_window.h"

namespace ohmvist {

struct FitWindowTexts {
  std::string_view caption;   // "Fit to points"
  std::string_view points;    // the points field's label
  std::string_view open;      // "Open file…"
  std::string_view fit;       // "Fit"
  std::string_view r0, a, b, c;
  std::string_view table;     // the residuals' table
  std::array<std::string_view, 4> columns;  // t, R, the fitted R, the residual
  std::string_view plot;      // the plot's accessible name
  std::string_view celsiusAxis;   // "t, °C"
  std::string_view residualAxis;  // "mK"
  std::string_view use;       // "Use these values"
};
const FitWindowTexts& FitTextsIn(Language language);

// One point as --fit prints it.
struct ResidualRow {
  std::string celsius;      // as written
  std::string ohms;         // as written
  std::string fittedOhms;   // 12 significant digits
  std::string millikelvin;  // three decimals
};

// What the plot shows: each point's residual against its temperature, and
// a sentence on the largest residual for screen readers.
struct ResidualPlot {
  struct Point {
    double celsius;
    double millikelvin;
  };
  std::vector<Point> points;
  std::string description;
  // The axes' reach, for drawing: the temperatures' span (never empty: a
  // single temperature spans a degree from it) and the largest residual's
  // size (1 mK when all are zero).
  double lowCelsius = 0;
  double highCelsius = 1;
  double largestMillikelvin = 1;
};

class FitWindowView {
 public:
  virtual ~FitWindowView() = default;

  virtual std::string PointsText() const = 0;
  virtual void SetPointsText(std::string_view text) = 0;
  // R0, A, B, C as --fit prints them; all empty to clear.
  virtual void SetFittedValues(const std::array<std::string, kOwnValueCount>& values) = 0;
  virtual void SetResiduals(const std::vector<ResidualRow>& rows) = 0;
  // No points: no plot.
  virtual void SetPlot(const ResidualPlot& plot) = 0;
  virtual void NotifyUser(std::string_view text) = 0;
  virtual void Close() = 0;
};

class FitWindowLogic {
 public:
  // `use` receives the fitted sensor when the user takes it.
  FitWindowLogic(FitWindowView& view, Language language, char32_t decimalSeparator,
                 std::function<void(const FittedSensor&)> use);

  void Fit();
  // A file's bytes in place of the points.
  void LoadPoints(std::string_view bytes);
  // Hands the last fit to the sensor window and closes; without one, a
  // message says to fit first.
  void Use();
  // The regional settings changed: the next Fit reads and writes numbers
  // with `separator`. A fit shown with the old one is cleared, so that Use
  // never hands over numbers the sensor window would read another way.
  void SetDecimalSeparator(char32_t separator);
  char32_t decimalSeparator() const { return separator_; }

 private:
  void Clear();

  FitWindowView& view_;
  Language language_;
  char32_t separator_;
  std::function<void(const FittedSensor&)> use_;
  std::optional<FittedSensor> fitted_;
};

// A --fit output split into its parts: R0, A, B, C (C empty when not fitted)
// and the rows. Exposed for the tests.
struct FitParts {
  std::array<std::string, kOwnValueCount> values;
  std::vector<ResidualRow> rows;
};
FitParts SplitFitOutput(std::string_view output);

// `text` in the parts between each `at`, none after a last one.
std::vector<std::string_view> SplitAt(std::string_view text, char at);

// A number's text with `separator` as a double, for drawing (0 when it is
// no number).
double PlotNumber(std::string_view text, char32_t separator);

// `bytes` as text a field can hold: NUL bytes and bytes that are not UTF-8
// become U+FFFD, which no number contains.
std::string FieldText(std::string_view bytes);

// "Pt" and R0 rounded to whole ohms, from 1 to 10000: the sensor name a fit
// is used under.
std::string FittedSensorName(std::string_view r0Text, char32_t separator);

}  // namespace ohmvist
