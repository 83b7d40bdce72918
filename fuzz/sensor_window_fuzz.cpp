// libFuzzer target: the sensor, fit and check windows' logic given anything
// at all in their fields, as a user can type or paste it.
//
// Input: byte 0 sets the box of own values (bit 0), the direction (bit 1),
// the language (bit 2), the separator (bits 3-4: full stop, comma, U+066B)
// and the check window's element (bit 5); byte 1 its class box's item (mod
// 5); the rest is split at NUL bytes into the sensor's name, R0, A, B, C,
// the value, the leads, the check window's a and b and, with everything
// after, the points of the fit and check windows.
// Invariants:
//  - Calculate gives a result and no box, or exactly one box, no result and
//    the focus in one field;
//  - a result is a number with four decimals in the separator in effect;
//  - a fit gives R0, A and B and one table row a plotted point, and no box,
//    or exactly one box and nothing else;
//  - a check gives one table row a plotted point and the summary as the
//    plot's description, and no box, or exactly one box (then perhaps the
//    focus) and nothing shown.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/sensor_window/recording_views.h"
#include "text/number_text.h"

namespace {

using namespace ohmvist;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "invariant broken: %s\n\"%.*s\"\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  const int item = data[1] % static_cast<int>(kCheckClassCount);
  const char32_t separators[] = {U'.', U',', U'\u066B', U'.'};
  const char32_t separator = separators[(flags >> 3) & 3];
  const Language language = (flags & 4) != 0 ? Language::kRussian : Language::kEnglish;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::vector<std::string> fields;
  while (fields.size() < 9 && !rest.empty()) {
    const std::size_t end = rest.find('\0');
    fields.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  fields.resize(9);

  RecordingSensorView view;
  SensorWindowLogic logic(view, language, separator);
  logic.Start();
  view.texts[SensorControl::kSensor] = fields[0];
  logic.SensorChanged();
  view.own = (flags & 1) != 0;
  logic.OwnValuesClicked();
  const SensorControl own[] = {SensorControl::kR0, SensorControl::kA, SensorControl::kB, SensorControl::kC};
  for (std::size_t i = 0; i < 4; ++i) view.texts[own[i]] = fields[1 + i];
  logic.OwnValueEdited();
  view.toTemperature = (flags & 2) == 0;
  logic.DirectionChanged();
  view.log.clear();
  view.texts[SensorControl::kValue] = fields[5];
  view.texts[SensorControl::kLeads] = fields[6];
  logic.LeadsEdited();
  logic.Calculate();
  const std::string result = view.Text(SensorControl::kResult);
  if (result.empty()) {
    if (view.log.size() != 2 || !view.log[0].starts_with("box ") || !view.log[1].starts_with("focus ")) {
      Fail("no result without one box and the focus", fields[5]);
    }
  } else {
    if (!view.log.empty()) Fail("a result beside a box", result);
    const std::string point = EncodeUtf8(separator);
    const std::size_t at = result.find(point);
    if (at == std::string::npos || result.size() - at - point.size() != 4 || !ParseNumber(result, separator)) {
      Fail("a result that is no four-decimal number", result);
    }
  }

  RecordingFitView fitView;
  FitWindowLogic fit(fitView, language, separator, [](const FittedSensor&) {});
  fit.LoadPoints(rest);
  fit.Fit();
  if (fitView.log.empty()) {
    if (fitView.values[0].empty() || fitView.values[1].empty() || fitView.values[2].empty()) {
      Fail("a fit without R0, A and B", rest);
    }
    if (fitView.rows.size() != fitView.plot.points.size() || fitView.rows.empty()) {
      Fail("not one plotted point a row", rest);
    }
  } else if (fitView.log.size() != 1 || !fitView.rows.empty() || !fitView.values[0].empty()) {
    Fail("a refused fit with more than its box", rest);
  }

  RecordingCheckView checkView;
  CheckWindowLogic check(checkView, language, separator, [&] { return logic.Subject(); });
  check.Start();
  checkView.item = item;
  check.ClassChanged();
  checkView.film = (flags & 32) != 0;
  if (item == kOwnToleranceItem) {
    checkView.texts[CheckControl::kA] = fields[7];
    checkView.texts[CheckControl::kB] = fields[8];
  }
  check.LoadPoints(rest);
  check.Check();
  if (checkView.log.empty()) {
    if (checkView.rows.empty() || checkView.rows.size() != checkView.plot.points.size()) {
      Fail("not one plotted point a checked row", rest);
    }
    if (checkView.summary.empty() || checkView.plot.description != checkView.summary) {
      Fail("a check without its summary as the plot's description", checkView.summary);
    }
  } else if (checkView.log.size() > 2 || !checkView.log[0].starts_with("box ") ||
             (checkView.log.size() == 2 && !checkView.log[1].starts_with("focus ")) || !checkView.rows.empty() ||
             !checkView.plot.points.empty() || !checkView.summary.empty()) {
    Fail("a refused check with more than its box", rest);
  }
  return 0;
}
