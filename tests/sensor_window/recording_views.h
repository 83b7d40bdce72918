// Recording stand-ins for the sensor, fit and check windows: they keep their
// controls' state, and log the focus, every box and the fit window opening.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "ui/check_window.h"
#include "ui/fit_window.h"
#include "ui/sensor_window.h"

namespace ohmvist {

using Log = std::vector<std::string>;

// The lowercase names used in "focus <name>" log entries, such as "focus value"; "?" is returned
// for a value outside the listed controls.
inline const char* Name(SensorControl c) {
  switch (c) {
    case SensorControl::kSensor: return "sensor";
    case SensorControl::kR0: return "R0";
    case SensorControl::kA: return "A";
    case SensorControl::kB: return "B";
    case SensorControl::kC: return "C";
    case SensorControl::kLeads: return "leads";
    case SensorControl::kValue: return "value";
    case SensorControl::kResult: return "result";
  }
  return "?";
}

// A sensor window that keeps its controls' state and records the focus and
// every box, in order.
class RecordingSensorView : public SensorWindowView {
 public:
  std::vector<std::string> list;
  // A control never set reads as "" through Text, not as a missing entry.
  std::map<SensorControl, std::string> texts;
  std::map<SensorControl, bool> editable;
  bool own = false;
  bool toTemperature = true;
  std::string valueLabel, resultLabel, range;
  Log log;  // boxes, focus and the fit window

  void SetSensorList(const std::vector<std::string>& names) override { list = names; }
  std::string Text(SensorControl c) const override {
    const auto found = texts.find(c);
    return found == texts.end() ? "" : found->second;
  }
  void SetText(SensorControl c, std::string_view text) override { texts[c] = text; }
  void SetEditable(SensorControl c, bool on) override { editable[c] = on; }
  bool OwnValuesChecked() const override { return own; }
  void SetOwnValuesChecked(bool checked) override { own = checked; }
  bool ToTemperatureChecked() const override { return toTemperature; }
  void SetValueLabel(std::string_view text) override { valueLabel = text; }
  void SetResultLabel(std::string_view text) override { resultLabel = text; }
  void SetRangeText(std::string_view text) override { range = text; }
  // Each call becomes one log entry, in call order: "focus <name>", "box <text>", "fit window" or
  // "check window". The tests compare whole logs with these strings.
  void Focus(SensorControl c) override { log.push_back(std::string("focus ") + Name(c)); }
  void NotifyUser(std::string_view text) override { log.push_back("box " + std::string(text)); }
  void OpenFitWindow() override { log.push_back("fit window"); }
  void OpenCheckWindow() override { log.push_back("check window"); }

  // One character for each of R0, A, B and C, in that order: '+' only when the last SetEditable
  // for that field was true. A field never set counts as '-'. For example, only R0 editable gives
  // "+---".
  std::string Editable() const {
    std::string out;
    for (const SensorControl c : {SensorControl::kR0, SensorControl::kA, SensorControl::kB, SensorControl::kC}) {
      const auto found = editable.find(c);
      out += found != editable.end() && found->second ? '+' : '-';
    }
    return out;
  }
  // The four fields joined by single spaces, so empty fields leave runs of spaces: 53M's R0 and A
  // with B and C empty give "53 4.26e-3  ".
  std::string Own() const {
    return Text(SensorControl::kR0) + " " + Text(SensorControl::kA) + " " + Text(SensorControl::kB) + " " +
           Text(SensorControl::kC);
  }
};

class RecordingFitView : public FitWindowView {
 public:
  std::string points;
  // Set only through SetFittedValues, which replaces all of them at once.
  std::array<std::string, kOwnValueCount> values;
  std::vector<ResidualRow> rows;
  ResidualPlot plot;
  Log log;

  std::string PointsText() const override { return points; }
  void SetPointsText(std::string_view text) override { points = text; }
  void SetFittedValues(const std::array<std::string, kOwnValueCount>& v) override { values = v; }
  void SetResiduals(const std::vector<ResidualRow>& r) override { rows = r; }
  void SetPlot(const ResidualPlot& p) override { plot = p; }
  void NotifyUser(std::string_view text) override { log.push_back("box " + std::string(text)); }
  // Closing is logged as "close" so a test can see that Use closed the window.
  void Close() override { log.push_back("close"); }
};

inline const char* Name(CheckControl c) {
  switch (c) {
    case CheckControl::kPoints: return "points";
    case CheckControl::kClass: return "class";
    case CheckControl::kA: return "a";
    case CheckControl::kB: return "b";
  }
  return "?";
}

class RecordingCheckView : public CheckWindowView {
 public:
  std::string points;
  // -1 until the logic calls SetClassItem, or until a test sets it.
  int item = -1;
  bool film = false;
  bool elementEnabled = false;
  // Starts editable, so a test that expects false shows that the logic turned it off.
  bool toleranceEditable = true;
  std::map<CheckControl, std::string> texts;
  std::vector<CheckRow> rows;
  DeviationPlot plot;
  std::string summary;
  Log log;  // boxes and focus

  std::string PointsText() const override { return points; }
  void SetPointsText(std::string_view text) override { points = text; }
  int ClassItem() const override { return item; }
  void SetClassItem(int i) override { item = i; }
  bool FilmChecked() const override { return film; }
  void SetFilmChecked(bool on) override { film = on; }
  void SetElementEnabled(bool on) override { elementEnabled = on; }
  std::string Text(CheckControl c) const override {
    const auto found = texts.find(c);
    return found == texts.end() ? "" : found->second;
  }
  void SetText(CheckControl c, std::string_view text) override { texts[c] = text; }
  void SetToleranceEditable(bool on) override { toleranceEditable = on; }
  void SetRows(const std::vector<CheckRow>& r) override { rows = r; }
  void SetPlot(const DeviationPlot& p) override { plot = p; }
  void SetSummary(std::string_view text) override { summary = text; }
  void Focus(CheckControl c) override { log.push_back(std::string("focus ") + Name(c)); }
  void NotifyUser(std::string_view text) override { log.push_back("box " + std::string(text)); }

  // The rows and the summary as --check prints them.
  std::string Output() const {
    // Cells are joined by tabs, with a newline after each row's last cell; a row with no cells
    // adds nothing. A non-empty summary follows as one more line. For example, rows {"0","100"}
    // and summary "s" give "0\t100\ns\n".
    std::string out;
    for (const CheckRow& row : rows) {
      for (std::size_t i = 0; i < row.cells.size(); ++i) out += row.cells[i] + (i + 1 < row.cells.size() ? "\t" : "\n");
    }
    return summary.empty() ? out : out + summary + "\n";
  }
};

}  // namespace ohmvist
