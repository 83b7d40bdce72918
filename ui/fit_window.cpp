/*
 * Runs the fit window. Fit passes the points text to FitPointsText and splits the printed output
 * into the R0, A, B, C texts and residual rows. From these it builds the plot's points, axis reach
 * and largest-residual sentence, and keeps a FittedSensor. That kept fit is the state the handlers
 * share: Fit sets it, Clear resets it and blanks the values, table and plot, and Use hands it on
 * only when it is set. Clear runs on a refused fit, on loaded points and on a separator change
 * while a fit is shown.
 */
#include "ui/fit_window.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "text/fit_points.h"
#include "text/number_text.h"

namespace ohmvist {
namespace {

constexpr FitWindowTexts kRussianTexts{
    "Подбор по точкам", "Точки: t, °C и R, Ом", "Открыть файл…", "Подобрать", "R0, Ом", "A", "B", "C",
    "Отклонения", {"t, °C", "R, Ом", "R по кривой, Ом", "Отклонение, мК"}, "График отклонений", "t, °C", "мК",
    "Применить"};
constexpr FitWindowTexts kEnglishTexts{
    "Fit to points", "Points: t, °C and R, Ω", "Open file…", "Fit", "R0, Ω", "A", "B", "C",
    "Residuals", {"t, °C", "R, Ω", "Fitted R, Ω", "Residual, mK"}, "Residual plot", "t, °C", "mK",
    "Use these values"};

}  // namespace

const FitWindowTexts& FitTextsIn(Language language) {
  return language == Language::kRussian ? kRussianTexts : kEnglishTexts;
}

// `bytes` as text a field can hold: NUL bytes and bytes that are not UTF-8
// become U+FFFD, which no number contains.
std::string FieldText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    // A NUL, or a byte DecodeUtf8 gives length 0, is replaced on its own and decoding resumes at
    // the next byte, so each such byte yields one U+FFFD.
    const std::size_t n = bytes[0] == '\0' ? 0 : DecodeUtf8(bytes).length;
    if (n == 0) {
      text += "\xEF\xBF\xBD";
      bytes.remove_prefix(1);
    } else {
      text.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
    }
  }
  return text;
}

// Empty text gives no parts and a trailing separator adds no empty part, but separators in a row
// do: "a,,b," split at ',' gives "a", "", "b".
std::vector<std::string_view> SplitAt(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(at);
    parts.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return parts;
}

double PlotNumber(std::string_view text, char32_t separator) {
  const std::optional<Extended> value = ParseNumber(text, separator);
  return value ? static_cast<double>(value->ToFloat()) : 0.0;
}

FitParts SplitFitOutput(std::string_view output) {
  FitParts parts;
  const std::vector<std::string_view> lines = SplitAt(output, '\n');
  if (lines.empty()) return parts;
  // The first line holds option and value pairs separated by spaces; a value is kept only when its
  // option is one of kOwnValueOptions, unknown pairs are skipped whole, and a lone last word is
  // ignored.
  const std::vector<std::string_view> options = SplitAt(lines[0], ' ');
  for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
    for (std::size_t k = 0; k < kOwnValueCount; ++k) {
      if (options[i] == kOwnValueOptions[k]) parts.values[k] = options[i + 1];
    }
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> cells = SplitAt(lines[i], '\t');
    // A later line without exactly four tab-separated cells is not a residual row and is dropped.
    if (cells.size() != 4) continue;
    parts.rows.push_back({std::string(cells[0]), std::string(cells[1]), std::string(cells[2]),
                          std::string(cells[3])});
  }
  return parts;
}

std::string FittedSensorName(std::string_view r0Text, char32_t separator) {
  const std::optional<ExactNumber> r0 = ReadDecimal(r0Text, separator);
  long long whole = 1;
  if (r0 && !r0->negative && !r0->digits.empty()) {
    // The number is its digits times ten to the exponent, so 99.5 read as digits 995 and exponent
    // -1 gives place 2.
    const long long place = static_cast<long long>(r0->digits.size()) + r0->exponent;  // digits before the point
    if (place > 5) {
      whole = kHighestNameR0;
    } else if (place >= 0) {
      // With place 2, whole takes the digits 9 and 9, then the third digit 5 rounds it up to 100;
      // digits past the end count as 0, so digits 1 with exponent 2 give 100.
      whole = 0;
      for (long long i = 0; i < place; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        whole = whole * 10 + (at < r0->digits.size() ? r0->digits[at] - '0' : 0);
      }
      const auto next = static_cast<std::size_t>(place);
      if (next < r0->digits.size() && r0->digits[next] >= '5') ++whole;
    }
  }
  // A negative, empty or unreadable R0, or one whose place is negative, leaves whole at 1 before
  // this clamp.
  if (whole < kLowestNameR0) whole = kLowestNameR0;
  if (whole > kHighestNameR0) whole = kHighestNameR0;
  return "Pt" + std::to_string(whole);
}

FitWindowLogic::FitWindowLogic(FitWindowView& view, Language language, char32_t decimalSeparator,
                               std::function<void(const FittedSensor&)> use)
    : view_(view), language_(language), separator_(decimalSeparator), use_(std::move(use)) {}

void FitWindowLogic::SetDecimalSeparator(char32_t separator) {
  if (separator == separator_) return;
  separator_ = separator;
  if (fitted_) Clear();
}

void FitWindowLogic::Clear() {
  fitted_.reset();
  view_.SetFittedValues({});
  view_.SetResiduals({});
  view_.SetPlot({});
}

void FitWindowLogic::Fit() {
  const FitOutcome outcome = FitPointsText(view_.PointsText(), separator_, language_);
  if (!outcome.fitted) {
    Clear();
    view_.NotifyUser(FitWindowMessage(outcome, language_));
    return;
  }
  FitParts parts = SplitFitOutput(outcome.output);
  ResidualPlot plot;
  const ResidualRow* largest = nullptr;
  // Starting at -1 makes the first row the largest even when every residual is 0; with the strict
  // comparison the first of equal sizes stays.
  double largestSize = -1;
  for (const ResidualRow& row : parts.rows) {
    const double millikelvin = PlotNumber(row.millikelvin, separator_);
    plot.points.push_back({PlotNumber(row.celsius, separator_), millikelvin});
    if (std::fabs(millikelvin) > largestSize) {
      largestSize = std::fabs(millikelvin);
      largest = &row;
    }
  }
  if (!plot.points.empty()) {
    plot.lowCelsius = plot.highCelsius = plot.points.front().celsius;
    plot.largestMillikelvin = 0;
    for (const ResidualPlot::Point& p : plot.points) {
      plot.lowCelsius = std::min(plot.lowCelsius, p.celsius);
      plot.highCelsius = std::max(plot.highCelsius, p.celsius);
      plot.largestMillikelvin = std::max(plot.largestMillikelvin, std::fabs(p.millikelvin));
    }
    if (plot.highCelsius == plot.lowCelsius) plot.highCelsius = plot.lowCelsius + 1;
    if (plot.largestMillikelvin == 0) plot.largestMillikelvin = 1;
  }
  if (largest != nullptr) {
    // The sentence quotes the row's residual and temperature as printed, not the doubles parsed
    // for drawing.
    plot.description = language_ == Language::kRussian
                           ? "Наибольшее отклонение: " + largest->millikelvin + " мК при " + largest->celsius + " °С"
                           : "Largest residual: " + largest->millikelvin + " mK at " + largest->celsius + " °C";
  }
  // R0's text is read with the separator the output was written with, so the name follows the
  // value shown.
  fitted_ = FittedSensor{FittedSensorName(parts.values[0], separator_), parts.values};
  view_.SetFittedValues(parts.values);
  view_.SetResiduals(parts.rows);
  view_.SetPlot(plot);
}

void FitWindowLogic::LoadPoints(std::string_view bytes) {
  view_.SetPointsText(FieldText(bytes));
  // Clearing after the text changes keeps a shown fit from outliving the points it came from.
  Clear();
}

void FitWindowLogic::Use() {
  if (!fitted_) {
    view_.NotifyUser(Say(language_, "Fit the points first.", "Сначала подберите кривую по точкам."));
    return;
  }
  // Copied out so use_ receives a local value, not a reference into fitted_, after Close has run.
  const FittedSensor fitted = *fitted_;
  view_.Close();
  use_(fitted);
}

}  // namespace ohmvist
