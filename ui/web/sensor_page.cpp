// The sensor window, the fit window and the check window as a web page
// (sensor.html), in WebAssembly.
//
// Their behaviour lives in SensorWindowLogic (ui/sensor_window.h),
// FitWindowLogic (ui/fit_window.h) and CheckWindowLogic (ui/check_window.h).
// This file gives the page's elements their texts in the user's language,
// implements the three views on them by calling into sensor.js, and exports
// one function per event for sensor.js to call. The fit and check windows are
// regions of the same page, shown over the sensor window; each opening starts
// one empty with a new logic, as a new window would. A message box is a modal <dialog> that nothing behind takes input
// while it is open; NotifyUser returns at once, and a focus asked for after
// it (the field at fault) is given when the box has closed, as with the
// desktop's modal boxes.
#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/check_window.h"
#include "ui/fit_window.h"
#include "ui/sensor_window.h"
#include "ui/web/glue.h"

namespace {

using ohmvist::CheckControl;
using ohmvist::CheckWindowTexts;
using ohmvist::FitWindowTexts;
using ohmvist::Language;
using ohmvist::SensorControl;
using ohmvist::SensorWindowTexts;

// sensor.js: the page's side of each operation. Texts cross as UTF-8 pointers
// with their length; texts coming back are UTF-8 in memory from malloc, which
// the caller frees. Controls cross as their SensorControl number, or as the
// fit window's field number (the points, then R0, A, B, C), or as their
// CheckControl number.
EM_JS(void, JsSetLabel, (const char* id, const char* text, int length),
      { OhmvistSensor.setLabel(UTF8ToString(id), UTF8ToString(text, length)); });
EM_JS(void, JsSetDocument, (const char* title, int length, bool russian),
      { OhmvistSensor.setDocument(UTF8ToString(title, length), russian ? 'ru' : 'en'); });
// The accessible names of the range and of the plot, and the plot's axes.
EM_JS(void, JsSetNames, (const char* range, const char* plot, const char* celsius, const char* millikelvin), {
  OhmvistSensor.setNames(UTF8ToString(range), UTF8ToString(plot), UTF8ToString(celsius), UTF8ToString(millikelvin));
});
EM_JS(void, JsSetSensorList, (const char* text, int length),
      { OhmvistSensor.setSensorList(UTF8ToString(text, length)); });
EM_JS(void, JsSetSensorText, (int control, const char* text, int length),
      { OhmvistSensor.setSensorText(control, UTF8ToString(text, length)); });
EM_JS(void, JsSetEditable, (int control, bool editable), { OhmvistSensor.setEditable(control, editable); });
EM_JS(bool, JsOwnValuesChecked, (), { return OhmvistSensor.ownValuesChecked(); });
EM_JS(void, JsSetOwnValuesChecked, (bool checked), { OhmvistSensor.setOwnValuesChecked(checked); });
EM_JS(bool, JsToTemperatureChecked, (), { return OhmvistSensor.toTemperatureChecked(); });
EM_JS(void, JsSetRange, (const char* text, int length), { OhmvistSensor.setRange(UTF8ToString(text, length)); });
EM_JS(void, JsFocusSensorField, (int control), { OhmvistSensor.focusSensorField(control); });
EM_JS(void, JsOpenFit, (), { OhmvistSensor.openFit(); });
EM_JS(void, JsCloseFit, (), { OhmvistSensor.closeFit(); });
EM_JS(void, JsSetFitText, (int field, const char* text, int length),
      { OhmvistSensor.setFitText(field, UTF8ToString(text, length)); });
EM_JS(void, JsSetResiduals, (const char* text, int length),
      { OhmvistSensor.setResiduals(UTF8ToString(text, length)); });
// `values` holds `count` doubles: each point's temperature, then its residual.
EM_JS(void, JsSetPlot, (const double* values, int count, const char* description, int length), {
  OhmvistSensor.setPlot(Array.from(HEAPF64.subarray(values >> 3, (values >> 3) + count)),
                        UTF8ToString(description, length));
});
// The bytes of the file just opened or dropped, copied into memory from
// malloc that the caller frees; its size is written to `size`.
EM_JS(unsigned char*, JsTakeLoadedBytes, (int* size), {
  const bytes = OhmvistSensor.takeLoadedBytes() || new Uint8Array(0);
  const copy = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, copy);
  HEAP32[size >> 2] = bytes.length;
  return copy;
});
// The check window: the class box's items, the plot's name and axes.
EM_JS(void, JsSetCheckNames, (const char* classes, const char* plot, const char* celsius, const char* deviation), {
  OhmvistSensor.setCheckNames(UTF8ToString(classes).split('\n'), UTF8ToString(plot), UTF8ToString(celsius),
                              UTF8ToString(deviation));
});
EM_JS(void, JsOpenCheck, (), { OhmvistSensor.openCheck(); });
EM_JS(void, JsSetCheckText, (int control, const char* text, int length),
      { OhmvistSensor.setCheckText(control, UTF8ToString(text, length)); });
EM_JS(int, JsCheckClassItem, (), { return OhmvistSensor.checkClassItem(); });
EM_JS(void, JsSetCheckClassItem, (int item), { OhmvistSensor.setCheckClassItem(item); });
EM_JS(bool, JsFilmChecked, (), { return OhmvistSensor.filmChecked(); });
EM_JS(void, JsSetFilmChecked, (bool film), { OhmvistSensor.setFilmChecked(film); });
EM_JS(void, JsSetElementEnabled, (bool enabled), { OhmvistSensor.setElementEnabled(enabled); });
EM_JS(void, JsSetToleranceEditable, (bool editable), { OhmvistSensor.setToleranceEditable(editable); });
EM_JS(void, JsSetCheckRows, (const char* text, int length),
      { OhmvistSensor.setCheckRows(UTF8ToString(text, length)); });
// `values` holds `count` doubles: the axes' low and high temperature and
// largest deviation, the number of points, then each point's temperature,
// deviation and 1 where within (0 where not), then each band corner's
// temperature and half width.
EM_JS(void, JsSetCheckPlot, (const double* values, int count),
      { OhmvistSensor.setCheckPlot(HEAPF64.subarray(values >> 3, (values >> 3) + count).slice()); });
EM_JS(void, JsSetSummary, (const char* text, int length), { OhmvistSensor.setSummary(UTF8ToString(text, length)); });
EM_JS(void, JsFocusCheckField, (int control), { OhmvistSensor.focusCheckField(control); });
EM_JS(void, JsReady, (), { OhmvistSensor.ready(); });
EM_JS(void, JsShowBox, (const char* caption, const char* text, int length),
      { OhmvistSensor.showBox(UTF8ToString(caption), UTF8ToString(text, length)); });

using ohmvist::web::DecimalSeparator;
using ohmvist::web::Length;

void SetLabel(const char* id, std::string_view text) { JsSetLabel(id, text.data(), Length(text)); }

void ShowBox(std::string_view text) { JsShowBox(ohmvist::kApplicationTitle, text.data(), Length(text)); }

class SensorPageView final : public ohmvist::SensorWindowView {
 public:
  void SetSensorList(const std::vector<std::string>& names) override {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "\n") + name;
    JsSetSensorList(text.data(), Length(text));
  }
  std::string Text(SensorControl control) const override { return ohmvist::web::PageText(0, static_cast<int>(control)); }
  void SetText(SensorControl control, std::string_view text) override {
    JsSetSensorText(static_cast<int>(control), text.data(), Length(text));
  }
  void SetEditable(SensorControl control, bool editable) override {
    JsSetEditable(static_cast<int>(control), editable);
  }
  bool OwnValuesChecked() const override { return JsOwnValuesChecked(); }
  void SetOwnValuesChecked(bool checked) override { JsSetOwnValuesChecked(checked); }
  bool ToTemperatureChecked() const override { return JsToTemperatureChecked(); }
  void SetValueLabel(std::string_view text) override { SetLabel("value-label", text); }
  void SetResultLabel(std::string_view text) override { SetLabel("result-label", text); }
  void SetRangeText(std::string_view text) override { JsSetRange(text.data(), Length(text)); }
  void Focus(SensorControl control) override { JsFocusSensorField(static_cast<int>(control)); }
  void NotifyUser(std::string_view text) override { ShowBox(text); }
  void OpenFitWindow() override;
  void OpenCheckWindow() override;
};

class FitPageView final : public ohmvist::FitWindowView {
 public:
  std::string PointsText() const override { return ohmvist::web::PageText(1, 0); }
  void SetPointsText(std::string_view text) override { JsSetFitText(0, text.data(), Length(text)); }
  void SetFittedValues(const std::array<std::string, ohmvist::kOwnValueCount>& values) override {
    for (std::size_t i = 0; i < values.size(); ++i) {
      JsSetFitText(static_cast<int>(i) + 1, values[i].data(), Length(values[i]));
    }
  }
  void SetResiduals(const std::vector<ohmvist::ResidualRow>& rows) override {
    std::string text;
    for (const ohmvist::ResidualRow& r : rows) {
      text += r.celsius + '\t' + r.ohms + '\t' + r.fittedOhms + '\t' + r.millikelvin + '\n';
    }
    JsSetResiduals(text.data(), Length(text));
  }
  void SetPlot(const ohmvist::ResidualPlot& plot) override {
    std::vector<double> values;
    values.reserve(plot.points.size() * 2);
    for (const ohmvist::ResidualPlot::Point& p : plot.points) {
      values.push_back(p.celsius);
      values.push_back(p.millikelvin);
    }
    JsSetPlot(values.data(), static_cast<int>(values.size()), plot.description.data(), Length(plot.description));
  }
  void NotifyUser(std::string_view text) override { ShowBox(text); }
  void Close() override { JsCloseFit(); }
};

class CheckPageView final : public ohmvist::CheckWindowView {
 public:
  std::string PointsText() const override { return Text(CheckControl::kPoints); }
  void SetPointsText(std::string_view text) override { SetText(CheckControl::kPoints, text); }
  int ClassItem() const override { return JsCheckClassItem(); }
  void SetClassItem(int item) override { JsSetCheckClassItem(item); }
  bool FilmChecked() const override { return JsFilmChecked(); }
  void SetFilmChecked(bool film) override { JsSetFilmChecked(film); }
  void SetElementEnabled(bool enabled) override { JsSetElementEnabled(enabled); }
  std::string Text(CheckControl control) const override {
    return ohmvist::web::PageText(2, static_cast<int>(control));
  }
  void SetText(CheckControl control, std::string_view text) override {
    JsSetCheckText(static_cast<int>(control), text.data(), Length(text));
  }
  void SetToleranceEditable(bool editable) override { JsSetToleranceEditable(editable); }
  void SetRows(const std::vector<ohmvist::CheckRow>& rows) override {
    std::string text;
    for (const ohmvist::CheckRow& row : rows) {
      for (std::size_t i = 0; i < row.cells.size(); ++i) {
        text += row.cells[i] + (i + 1 < row.cells.size() ? '\t' : '\n');
      }
    }
    JsSetCheckRows(text.data(), Length(text));
  }
  void SetPlot(const ohmvist::DeviationPlot& plot) override {
    std::vector<double> values{plot.lowCelsius, plot.highCelsius, plot.largestDeviation,
                               static_cast<double>(plot.points.size())};
    values.reserve(values.size() + plot.points.size() * 3 + plot.band.size() * 2);
    for (const ohmvist::DeviationPlot::Point& p : plot.points) {
      values.insert(values.end(), {p.celsius, p.deviation, p.within ? 1.0 : 0.0});
    }
    for (const ohmvist::DeviationPlot::BandCorner& c : plot.band) values.insert(values.end(), {c.celsius, c.halfWidth});
    JsSetCheckPlot(values.data(), static_cast<int>(values.size()));
  }
  void SetSummary(std::string_view text) override { JsSetSummary(text.data(), Length(text)); }
  void Focus(CheckControl control) override { JsFocusCheckField(static_cast<int>(control)); }
  void NotifyUser(std::string_view text) override { ShowBox(text); }
};

SensorPageView sensorView;
FitPageView fitView;
CheckPageView checkView;
std::unique_ptr<ohmvist::SensorWindowLogic> sensorLogic;
std::unique_ptr<ohmvist::FitWindowLogic> fitLogic;
std::unique_ptr<ohmvist::CheckWindowLogic> checkLogic;

void SensorPageView::OpenFitWindow() {
  fitLogic = std::make_unique<ohmvist::FitWindowLogic>(
      fitView, sensorLogic->language(), sensorLogic->decimalSeparator(),
      [](const ohmvist::FittedSensor& fitted) { sensorLogic->UseFitted(fitted); });
  JsOpenFit();
}

void SensorPageView::OpenCheckWindow() {
  checkLogic = std::make_unique<ohmvist::CheckWindowLogic>(checkView, sensorLogic->language(),
                                                           sensorLogic->decimalSeparator(),
                                                           [] { return sensorLogic->Subject(); });
  JsOpenCheck();
  checkLogic->Start();
}

// The labels, buttons and captions of the three windows in `language`.
void SetTexts(Language language) {
  const SensorWindowTexts& s = ohmvist::SensorTextsIn(language);
  const FitWindowTexts& f = ohmvist::FitTextsIn(language);
  const CheckWindowTexts& k = ohmvist::CheckTextsIn(language);
  const std::pair<const char*, std::string_view> labels[] = {
      {"sensor-caption", s.caption}, {"sensor-name-label", s.sensor}, {"own-values-label", s.ownValues},
      {"own-r0-label", s.r0}, {"own-a-label", s.a}, {"own-b-label", s.b}, {"own-c-label", s.c},
      {"leads-label", s.leads}, {"to-temperature-label", s.toTemperature}, {"to-resistance-label", s.toResistance},
      {"calculate", s.calculate}, {"open-fit", s.fit}, {"open-check", s.check},
      {"fit-caption", f.caption}, {"points-label", f.points}, {"open-file-label", f.open},
      {"fit-points", f.fit}, {"fit-r0-label", f.r0}, {"fit-a-label", f.a}, {"fit-b-label", f.b},
      {"fit-c-label", f.c}, {"residuals-caption", f.table}, {"column-0", f.columns[0]},
      {"column-1", f.columns[1]}, {"column-2", f.columns[2]}, {"column-3", f.columns[3]}, {"use-fit", f.use},
      {"check-caption", k.caption}, {"check-points-label", k.points}, {"check-open-file-label", k.open},
      {"check-class-label", k.klass}, {"check-wire-label", k.wire}, {"check-film-label", k.film},
      {"check-a-label", k.a}, {"check-b-label", k.b}, {"check-points-button", k.check},
      {"check-results-caption", k.table}, {"check-column-0", k.columns[0]}, {"check-column-1", k.columns[1]},
      {"check-column-2", k.columns[2]}, {"check-column-3", k.columns[3]}, {"check-column-4", k.columns[4]},
      {"check-column-5", k.columns[5]}};
  for (const auto& [id, text] : labels) SetLabel(id, text);
  const std::string range(s.range), plot(f.plot), celsius(f.celsiusAxis), millikelvin(f.residualAxis);
  JsSetNames(range.c_str(), plot.c_str(), celsius.c_str(), millikelvin.c_str());
  std::string classes;
  for (const std::string_view name : k.classes) classes += (classes.empty() ? "" : "\n") + std::string(name);
  const std::string checkPlot(k.plot), checkCelsius(k.celsiusAxis), deviation(k.deviationAxis);
  JsSetCheckNames(classes.c_str(), checkPlot.c_str(), checkCelsius.c_str(), deviation.c_str());
  JsSetDocument(s.caption.data(), Length(s.caption), language == Language::kRussian);
}

}  // namespace

// The page's events, which sensor.js calls through ccall.
extern "C" {
EMSCRIPTEN_KEEPALIVE void ohmvist_sensor_changed() { sensorLogic->SensorChanged(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_sensor_own_values_clicked() { sensorLogic->OwnValuesClicked(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_sensor_own_value_edited() { sensorLogic->OwnValueEdited(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_sensor_direction_changed() { sensorLogic->DirectionChanged(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_sensor_calculate() { sensorLogic->Calculate(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_sensor_fit_clicked() { sensorLogic->FitClicked(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_sensor_leads_edited() { sensorLogic->LeadsEdited(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_sensor_check_clicked() { sensorLogic->CheckClicked(); }
EMSCRIPTEN_KEEPALIVE void ohmvist_sensor_read_decimal_separator() {
  sensorLogic->SetDecimalSeparator(DecimalSeparator());
  if (checkLogic) checkLogic->SetDecimalSeparator(DecimalSeparator());
}
EMSCRIPTEN_KEEPALIVE void ohmvist_fit_fit() {
  if (fitLogic) fitLogic->Fit();
}
EMSCRIPTEN_KEEPALIVE void ohmvist_fit_use() {
  if (fitLogic) fitLogic->Use();
}
EMSCRIPTEN_KEEPALIVE void ohmvist_fit_load_points() {
  int size = 0;
  unsigned char* bytes = JsTakeLoadedBytes(&size);
  if (fitLogic) {
    fitLogic->LoadPoints(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)));
  }
  std::free(bytes);
}
EMSCRIPTEN_KEEPALIVE void ohmvist_check_class_changed() {
  if (checkLogic) checkLogic->ClassChanged();
}
EMSCRIPTEN_KEEPALIVE void ohmvist_check_input_changed() {
  if (checkLogic) checkLogic->InputChanged();
}
EMSCRIPTEN_KEEPALIVE void ohmvist_check_check() {
  if (checkLogic) checkLogic->Check();
}
EMSCRIPTEN_KEEPALIVE void ohmvist_check_load_points() {
  int size = 0;
  unsigned char* bytes = JsTakeLoadedBytes(&size);
  if (checkLogic) {
    checkLogic->LoadPoints(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)));
  }
  std::free(bytes);
}
}

// Gives the page its texts, starts the sensor window and puts the focus in
// the value field, as the desktop window has it when it opens.
int main() {
  const Language language = JsRussian() ? Language::kRussian : Language::kEnglish;
  SetTexts(language);
  sensorLogic = std::make_unique<ohmvist::SensorWindowLogic>(sensorView, language, DecimalSeparator());
  sensorLogic->Start();
  JsFocusSensorField(static_cast<int>(SensorControl::kValue));
  JsReady();
  return 0;
}
