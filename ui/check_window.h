// The check window's behaviour, apart from any window toolkit: calibration
// points (a reference temperature and the resistance read there) pasted,
// typed or opened from a file, checked against a tolerance class exactly as
// `ohmvist-convert --check` checks them (text/sensor_check.h) for the sensor
// and leads the sensor window shows, and shown as the same lines: a table,
// a plot of the deviations with the tolerance band, and the summary line.
//
// Each toolkit creates the controls with the texts of CheckWindowTexts,
// implements CheckWindowView and forwards its events: a pick in the class
// box to ClassChanged, a radio button that has just become checked, an edit
// of a, b or the points to InputChanged, Check to Check, a file opened or
// dropped on the points to LoadPoints.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/sensor_input.h"
#include "ui/sensor_window.h"

namespace ohmvist {

// The class box's items: the four classes, then the own tolerance.
inline constexpr std::size_t kCheckClassCount = 5;
inline constexpr int kOwnToleranceItem = 4;

struct CheckWindowTexts {
  std::string_view caption;   // "Check against a class"
  std::string_view points;    // the points field's label
  std::string_view open;      // "Open file…"
  std::string_view klass;     // "Class": the class box's label
  std::array<std::string_view, kCheckClassCount> classes;  // AA, A, B, C, "Own tolerance"
  std::string_view wire;      // "Wire-wound"
  std::string_view film;      // "Film"
  std::string_view a;         // "a, °C"
  std::string_view b;         // "b"
  std::string_view check;     // "Check": the default button
  std::string_view table;     // "Results"
  // t, R, the sensor's temperature, the deviation, the tolerance, the verdict.
  std::array<std::string_view, 6> columns;
  std::string_view plot;          // "Deviation plot": the plot's accessible name
  std::string_view celsiusAxis;   // "t, °C"
  std::string_view deviationAxis; // "Δt, °C"
};
const CheckWindowTexts& CheckTextsIn(Language language);

// The controls the logic reads, writes or sends the focus to.
enum class CheckControl { kPoints, kClass, kA, kB };

// One point as --check prints it.
struct CheckRow {
  std::array<std::string, 6> cells;  // t, R, T, Δt, tolerance, verdict
  bool within = false;
};

// What the plot shows: each point's deviation against its reference
// temperature, the tolerance band, and the summary line for screen readers.
struct DeviationPlot {
  struct Point {
    double celsius;
    double deviation;  // degC
    bool within;       // drawn apart when not
  };
  std::vector<Point> points;
  // The band's half width +-(a + b|t|) at its corners, temperatures
  // ascending: the band is drawn as two broken lines through (t, +w) and
  // (t, -w). Empty when the class's range lies outside the axes.
  struct BandCorner {
    double celsius;
    double halfWidth;
  };
  std::vector<BandCorner> band;
  std::string description;
  // The axes' reach: the points' temperatures (never empty: a single one
  // spans a degree from it), and the largest size of a deviation or of the
  // band over that span (never 0).
  double lowCelsius = 0;
  double highCelsius = 1;
  double largestDeviation = 1;
};

class CheckWindowView {
 public:
  virtual ~CheckWindowView() = default;

  virtual std::string PointsText() const = 0;
  virtual void SetPointsText(std::string_view text) = 0;
  // The class box's item, 0 to kCheckClassCount - 1.
  virtual int ClassItem() const = 0;
  // Sets the box without calling ClassChanged.
  virtual void SetClassItem(int item) = 0;
  virtual bool FilmChecked() const = 0;
  // Sets the radio buttons without calling InputChanged.
  virtual void SetFilmChecked(bool film) = 0;
  // The element's radio buttons take clicks only for a class.
  virtual void SetElementEnabled(bool enabled) = 0;
  // a and b.
  virtual std::string Text(CheckControl control) const = 0;
  virtual void SetText(CheckControl control, std::string_view text) = 0;
  // Whether a and b take typing (read-only otherwise, still focusable).
  virtual void SetToleranceEditable(bool editable) = 0;
  // The table's rows; none to clear.
  virtual void SetRows(const std::vector<CheckRow>& rows) = 0;
  // No points: no plot.
  virtual void SetPlot(const DeviationPlot& plot) = 0;
  virtual void SetSummary(std::string_view text) = 0;
  // Gives `control` the keyboard focus with its whole text selected.
  virtual void Focus(CheckControl control) = 0;
  // A modal box captioned "Ohmvist", no icon, one OK button.
  virtual void NotifyUser(std::string_view text) = 0;
};

class CheckWindowLogic {
 public:
  // `subject` tells, at each Check, what the sensor window shows.
  CheckWindowLogic(CheckWindowView& view, Language language, char32_t decimalSeparator,
                   std::function<CheckSubject()> subject);

  // Before the window is first shown: class AA, wire-wound, a and b its own.
  void Start();
  // A class picked: a and b show its formula, read-only; the own tolerance
  // makes them editable with what they show.
  void ClassChanged();
  // The element, a, b or the points edited: the results shown go.
  void InputChanged();
  // Checks the points: the rows, the plot and the summary, or one refusal
  // in a box with nothing shown.
  void Check();
  // A file's bytes in place of the points.
  void LoadPoints(std::string_view bytes);
  // The regional settings changed: numbers are read and written anew.
  void SetDecimalSeparator(char32_t separator);

  Language language() const { return language_; }
  char32_t decimalSeparator() const { return separator_; }

 private:
  void Clear();
  void ShowClassFormula();

  CheckWindowView& view_;
  Language language_;
  char32_t separator_;
  std::function<CheckSubject()> subject_;
};

// A --check output split into its rows and its summary line. Exposed for the
// tests.
struct CheckParts {
  std::vector<CheckRow> rows;
  std::string summary;
};
CheckParts SplitCheckOutput(std::string_view output, Language language);

}  // namespace ohmvist
