#include "ui/check_window.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "text/fit_points.h"
#include "text/number_text.h"
#include "ui/fit_window.h"

namespace ohmvist {
namespace {

constexpr CheckWindowTexts kRussianTexts{
    "Проверка по классу", "Точки: t, °C и R, Ом", "Открыть файл…", "Класс",
    {"AA", "A", "B", "C", "Свой допуск"}, "Проволочный", "Плёночный", "a, °C", "b", "Проверить", "Результаты",
    {"t, °C", "R, Ом", "T датчика, °C", "Δt, °C", "Допуск, °C", "Вывод"}, "График отклонений", "t, °C", "Δt, °C"};
constexpr CheckWindowTexts kEnglishTexts{
    "Check against a class", "Points: t, °C and R, Ω", "Open file…", "Class",
    {"AA", "A", "B", "C", "Own tolerance"}, "Wire-wound", "Film", "a, °C", "b", "Check", "Results",
    {"t, °C", "R, Ω", "Sensor's T, °C", "Δt, °C", "Tolerance, °C", "Verdict"}, "Deviation plot", "t, °C",
    "Δt, °C"};

// An exact number as plain text with `separator`, with at least
// `leastDecimals` decimals.
std::string PlainText(const ExactNumber& x, char32_t separator, int leastDecimals = 0) {
  std::string digits = x.digits.empty() ? "0" : x.digits;
  const std::string text = x.negative ? "-" : "";
  const int exponent = std::min(x.exponent, -leastDecimals);
  digits += std::string(static_cast<std::size_t>(x.exponent - exponent), '0');
  if (exponent >= 0) return text + digits;
  const auto decimals = static_cast<std::size_t>(-exponent);
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  const std::size_t point = digits.size() - decimals;
  return text + digits.substr(0, point) + EncodeUtf8(separator) + digits.substr(point);
}

double Approximately(const ExactNumber& x) { return PlotNumber(PlainText(x, U'.'), U'.'); }

DeviationPlot PlotOf(const CheckParts& parts, const Tolerance& tolerance, char32_t separator) {
  DeviationPlot plot;
  plot.description = parts.summary;
  for (const CheckRow& row : parts.rows) {
    plot.points.push_back({PlotNumber(row.cells[0], separator), PlotNumber(row.cells[3], separator),
                           row.within});
  }
  if (plot.points.empty()) return plot;
  plot.lowCelsius = plot.highCelsius = plot.points.front().celsius;
  plot.largestDeviation = 0;
  for (const DeviationPlot::Point& p : plot.points) {
    plot.lowCelsius = std::min(plot.lowCelsius, p.celsius);
    plot.highCelsius = std::max(plot.highCelsius, p.celsius);
    plot.largestDeviation = std::max(plot.largestDeviation, std::fabs(p.deviation));
  }
  if (plot.highCelsius == plot.lowCelsius) plot.highCelsius = plot.lowCelsius + 1;

  const double a = Approximately(tolerance.a);
  const double b = Approximately(tolerance.b);
  const double low = std::max(plot.lowCelsius, Approximately(tolerance.lowCelsius));
  const double high = std::min(plot.highCelsius, Approximately(tolerance.highCelsius));
  if (low <= high) {
    const auto corner = [&](double t) {
      plot.band.push_back({t, a + b * std::fabs(t)});
      plot.largestDeviation = std::max(plot.largestDeviation, plot.band.back().halfWidth);
    };
    corner(low);
    if (low < 0 && 0 < high) corner(0);
    if (high > low) corner(high);
  }
  if (plot.largestDeviation == 0) plot.largestDeviation = 1;
  return plot;
}

}  // namespace

const CheckWindowTexts& CheckTextsIn(Language language) {
  return language == Language::kRussian ? kRussianTexts : kEnglishTexts;
}

CheckParts SplitCheckOutput(std::string_view output, Language language) {
  CheckParts parts;
  const std::string_view within = Say(language, "within", "в допуске");
  for (const std::string_view line : SplitAt(output, '\n')) {
    const std::vector<std::string_view> cells = SplitAt(line, '\t');
    if (cells.size() != 6) {
      parts.summary = std::string(line);
      continue;
    }
    CheckRow row;
    for (std::size_t i = 0; i < cells.size(); ++i) row.cells[i] = std::string(cells[i]);
    row.within = cells[5] == within;
    parts.rows.push_back(std::move(row));
  }
  return parts;
}

CheckWindowLogic::CheckWindowLogic(CheckWindowView& view, Language language, char32_t decimalSeparator,
                                   std::function<CheckSubject()> subject)
    : view_(view), language_(language), separator_(decimalSeparator), subject_(std::move(subject)) {}

void CheckWindowLogic::Start() {
  view_.SetClassItem(0);
  view_.SetFilmChecked(false);
  ClassChanged();
}

void CheckWindowLogic::ShowClassFormula() {
  const int item = view_.ClassItem();
  if (item < 0 || item >= kOwnToleranceItem) return;
  const std::optional<Tolerance> tolerance =
      ClassTolerance(CheckTextsIn(language_).classes[static_cast<std::size_t>(item)], Element::kWire, language_);
  // a as the classes' table writes it, with two decimals.
  view_.SetText(CheckControl::kA, PlainText(tolerance->a, separator_, 2));
  view_.SetText(CheckControl::kB, PlainText(tolerance->b, separator_));
}

void CheckWindowLogic::ClassChanged() {
  const bool own = view_.ClassItem() == kOwnToleranceItem;
  ShowClassFormula();
  view_.SetToleranceEditable(own);
  view_.SetElementEnabled(!own);
  Clear();
}

void CheckWindowLogic::InputChanged() { Clear(); }

void CheckWindowLogic::Clear() {
  view_.SetRows({});
  view_.SetPlot({});
  view_.SetSummary("");
}

void CheckWindowLogic::Check() {
  const auto refuse = [&](std::string_view message, std::optional<CheckControl> focus) {
    Clear();
    view_.NotifyUser(message);
    if (focus) view_.Focus(*focus);
  };
  const CheckSubject subject = subject_();
  if (!subject.sensor) {
    refuse(subject.refusal, std::nullopt);
    return;
  }
  const int item = view_.ClassItem();
  ToleranceChoice choice;
  CheckControl fault = CheckControl::kClass;
  if (item == kOwnToleranceItem) {
    const std::string a = view_.Text(CheckControl::kA);
    const std::string b = view_.Text(CheckControl::kB);
    choice = ChooseOwnTolerance(subject.name, a + "+" + b, separator_, language_);
    // The field at fault: a when it alone is no tolerance's a, b otherwise.
    const std::optional<ExactNumber> aRead = ReadDecimal(a, separator_);
    fault = !aRead || aRead->negative || !ChooseOwnTolerance(subject.name, a + "+0", separator_, language_).tolerance
                ? CheckControl::kA
                : CheckControl::kB;
  } else {
    const std::size_t at = static_cast<std::size_t>(std::clamp(item, 0, kOwnToleranceItem - 1));
    choice = ChooseClass(subject.name, CheckTextsIn(language_).classes[at],
                         view_.FilmChecked() ? Element::kFilm : Element::kWire, language_);
  }
  if (!choice.tolerance) {
    refuse(choice.fault, fault);
    return;
  }
  const CheckConversion conversion(Curve(*subject.sensor), subject.name, subject.leads, separator_, language_);
  const CheckOutcome outcome =
      CheckPointsText(view_.PointsText(), *choice.tolerance, std::cref(conversion), separator_, language_);
  if (!outcome.read) {
    FitOutcome failed;
    failed.line = outcome.line;
    failed.fault = outcome.fault;
    refuse(FitWindowMessage(failed, language_), CheckControl::kPoints);
    return;
  }
  const CheckParts parts = SplitCheckOutput(outcome.output, language_);
  view_.SetRows(parts.rows);
  view_.SetPlot(PlotOf(parts, *choice.tolerance, separator_));
  view_.SetSummary(parts.summary);
}

void CheckWindowLogic::LoadPoints(std::string_view bytes) {
  view_.SetPointsText(FieldText(bytes));
  Clear();
}

void CheckWindowLogic::SetDecimalSeparator(char32_t separator) {
  if (separator == separator_) return;
  separator_ = separator;
  ShowClassFormula();
  Clear();
}

}  // namespace ohmvist
