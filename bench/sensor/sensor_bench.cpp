// The sensor, fit and check windows' logic without a toolkit: one Calculate
// (reading the sensor and its own values, building its curve, converting and
// writing the result), one fit of 1,000 calibration points with its table and
// plot data, and one check of 1,000 points against a class. Views that keep their texts stand in for the windows.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/sensor/thousand_points.h"
#include "ui/check_window.h"
#include "ui/fit_window.h"
#include "ui/sensor_window.h"

namespace ohmvist {
namespace {

class SensorView : public SensorWindowView {
 public:
  std::map<SensorControl, std::string> texts;
  bool own = false;
  bool toTemperature = true;
  void SetSensorList(const std::vector<std::string>&) override {}
  std::string Text(SensorControl c) const override {
    const auto found = texts.find(c);
    return found == texts.end() ? std::string() : found->second;
  }
  void SetText(SensorControl c, std::string_view text) override { texts[c] = text; }
  void SetEditable(SensorControl, bool) override {}
  bool OwnValuesChecked() const override { return own; }
  void SetOwnValuesChecked(bool checked) override { own = checked; }
  bool ToTemperatureChecked() const override { return toTemperature; }
  void SetValueLabel(std::string_view) override {}
  void SetResultLabel(std::string_view) override {}
  void SetRangeText(std::string_view) override {}
  void Focus(SensorControl) override {}
  void NotifyUser(std::string_view) override { std::abort(); }
  void OpenFitWindow() override {}
  void OpenCheckWindow() override {}
};

class FitView : public FitWindowView {
 public:
  std::string points;
  std::size_t rows = 0;
  std::string PointsText() const override { return points; }
  void SetPointsText(std::string_view text) override { points = text; }
  void SetFittedValues(const std::array<std::string, kOwnValueCount>&) override {}
  void SetResiduals(const std::vector<ResidualRow>& r) override { rows = r.size(); }
  void SetPlot(const ResidualPlot&) override {}
  void NotifyUser(std::string_view) override { std::abort(); }
  void Close() override {}
};

class CheckView : public CheckWindowView {
 public:
  std::string points;
  int item = 0;
  std::map<CheckControl, std::string> texts;
  std::size_t rows = 0;
  std::size_t plotted = 0;
  std::string PointsText() const override { return points; }
  void SetPointsText(std::string_view text) override { points = text; }
  int ClassItem() const override { return item; }
  void SetClassItem(int i) override { item = i; }
  bool FilmChecked() const override { return false; }
  void SetFilmChecked(bool) override {}
  void SetElementEnabled(bool) override {}
  std::string Text(CheckControl c) const override { return texts.at(c); }
  void SetText(CheckControl c, std::string_view text) override { texts[c] = text; }
  void SetToleranceEditable(bool) override {}
  void SetRows(const std::vector<CheckRow>& r) override { rows = r.size(); }
  void SetPlot(const DeviationPlot& p) override { plotted = p.points.size(); }
  void SetSummary(std::string_view) override {}
  void Focus(CheckControl) override {}
  void NotifyUser(std::string_view) override { std::abort(); }
};

// A sensor, own values or not, and a value, as typed.
void BM_SensorCalculate(benchmark::State& state, const char* sensor, bool own, bool toTemperature,
                        const char* value) {
  SensorView view;
  SensorWindowLogic logic(view, Language::kRussian, U',');
  logic.Start();
  view.texts[SensorControl::kSensor] = sensor;
  logic.SensorChanged();
  view.own = own;
  logic.OwnValuesClicked();
  if (own) {
    view.texts[SensorControl::kR0] = "1000,12";
    view.texts[SensorControl::kA] = "3,9092e-3";
  }
  view.toTemperature = toTemperature;
  view.texts[SensorControl::kValue] = value;
  for (auto _ : state) {
    logic.Calculate();
    benchmark::DoNotOptimize(view.texts[SensorControl::kResult]);
  }
}
BENCHMARK_CAPTURE(BM_SensorCalculate, pt1000_below_zero, "Pt1000", false, true, "842,7")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SensorCalculate, certificate, "Pt1000", true, true, "1385,4")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SensorCalculate, nickel_to_ohms, "100Н", false, false, "150,5")->Unit(benchmark::kMicrosecond);

// The points with semicolons and decimal commas, as a spreadsheet writes them.
std::string SpreadsheetPoints() {
  std::string points = bench::ThousandPoints(';');
  for (char& c : points) {
    if (c == '.') c = ',';
  }
  return points;
}

void BM_FitThousandPoints(benchmark::State& state) {
  FitView view;
  FitWindowLogic logic(view, Language::kRussian, U',', [](const FittedSensor&) {});
  logic.LoadPoints(SpreadsheetPoints());
  for (auto _ : state) {
    logic.Fit();
    benchmark::DoNotOptimize(view.rows);
  }
  if (view.rows != 1000) state.SkipWithError("the points did not fit");
}
BENCHMARK(BM_FitThousandPoints)->Unit(benchmark::kMillisecond);

// The same points checked against class C with 0,7 ohm of leads: each point
// read, its reading less the leads converted, and the table's, the plot's
// and the summary's data made.
void BM_CheckThousandPoints(benchmark::State& state) {
  SensorView sensorView;
  SensorWindowLogic sensorLogic(sensorView, Language::kRussian, U',');
  sensorLogic.Start();
  sensorView.texts[SensorControl::kLeads] = "0,7";
  CheckView view;
  CheckWindowLogic logic(view, Language::kRussian, U',', [&] { return sensorLogic.Subject(); });
  logic.Start();
  view.item = 3;
  logic.ClassChanged();
  logic.LoadPoints(SpreadsheetPoints());
  for (auto _ : state) {
    logic.Check();
    benchmark::DoNotOptimize(view.rows);
  }
  if (view.rows != 1000 || view.plotted != 1000) state.SkipWithError("the points were not checked");
}
BENCHMARK(BM_CheckThousandPoints)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ohmvist

BENCHMARK_MAIN();
