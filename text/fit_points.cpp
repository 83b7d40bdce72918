/*
 * Reads calibration points one line at a time and checks each one. It then fits a platinum curve
 * to them and writes the converter options and a table row per point, or else one fault with its
 * line. FitPoints builds a fresh FitReader, whose Run hands each line to Read. Read splits the
 * line, checks both numbers against the sensor ranges, refuses a repeated temperature, and keeps
 * the exact values and the written texts side by side. Fit runs only after the last line, so the
 * first bad line stops everything.
 */
#include "text/fit_points.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/platinum_fit.h"
#include "text/number_text.h"

namespace ohmvist {
namespace {

// R0, A, B, C and the fitted resistances are rounded to this many significant digits. Residuals
// get three decimals in millikelvin.
constexpr int kSignificantDigits = 12;
constexpr int kResidualDecimals = 3;

// The texts of a point as written, kept so the output can echo them unchanged, with the line they
// came from.
struct Point {
  std::uint64_t line;
  std::string celsiusText;
  std::string ohmsText;
};

// A line's fault, or the points' as a whole (line 0).
struct Fault {
  std::uint64_t line;
  std::string what;
};

// The number in `text` as the fit takes it, or what is wrong with it. The
// size is judged from the digits alone before any arithmetic, so a number of
// a million digits costs no more than reading it.
struct Reading {
  std::optional<ExactNumber> value;
  std::string fault;
};

// What a number of a point is called in messages, and the range it must lie in.
struct Quantity {
  std::string name;     // "the temperature"
  std::string outside;  // "the temperature must be from ... to ..."
};

Reading ReadNumber(std::string_view text, char32_t separator, const Quantity& what, const ExactNumber& low,
                   bool lowIncluded, const ExactNumber& high, Language language) {
  // A point is read as a value is: what ParseNumber refuses (a number beyond
  // the extended format) is refused here too.
  std::optional<ExactNumber> number = ReadDecimal(text, separator);
  if (!number || !ParseNumber(text, separator)) {
    return {std::nullopt, what.name + std::string(Say(language, " is not a number", " — не число"))};
  }
  const std::string& outside = what.outside;
  // A zero has no digits, so it skips the size checks and is judged by the range alone.
  if (!number->digits.empty()) {
    // Where the leading digit stands, and the decimals.
    const std::int64_t leading = static_cast<std::int64_t>(number->digits.size()) - 1 + number->exponent;
    if (leading > 7) return {std::nullopt, outside};
    // Trailing zeros are already gone, so -exponent counts the real decimals: "0.50" reads as
    // digits "5" with exponent -1, one decimal.
    if (-number->exponent > kFitDecimalsAtMost) {
      const std::string most = std::to_string(kFitDecimalsAtMost);
      return {std::nullopt, what.name + std::string(Say(language, " has more than " + most + " decimals",
                                                        ": больше " + most + " знаков после запятой"))};
    }
  }
  const int fromLow = Compare(*number, low);
  // Resistances pass lowIncluded false, so a resistance of exactly 0 is refused, while -273.15 is
  // a valid temperature.
  if (fromLow < 0 || (fromLow == 0 && !lowIncluded) || Compare(*number, high) > 0) return {std::nullopt, outside};
  return {std::move(number), {}};
}

// A temperature's value as a key: equal keys, equal temperatures (ReadDecimal
// leaves no leading or trailing zero and no sign on zero).
std::string Key(const ExactNumber& d) {
  // Example: 20, 20.0 and 2e1 all read as digits "2" with exponent 1 and share the key "2e1".
  // Every zero, whatever its sign, reads as the same default number.
  return (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
}

// `d` in plain notation: the whole part, and the separator with the
// decimals when it has any.
std::string PlainText(const RoundedDecimal& d, const std::string& separator) {
  std::string digits = std::to_string(d.digits);
  std::string text = d.negative && d.digits != 0 ? "-" : "";
  // A non-negative exponent appends zeros and no separator: digits 12 with exponent 2 give "1200".
  if (d.exponent >= 0) return text + digits + std::string(static_cast<std::size_t>(d.exponent), '0');
  const auto decimals = static_cast<std::size_t>(-d.exponent);
  // Pads so that at least one digit stands before the separator: digits 5 with exponent -3 become
  // "0005", written as 0.005.
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  return text + digits.substr(0, digits.size() - decimals) + separator + digits.substr(digits.size() - decimals);
}

// `d` (12 significant digits) as d.ddddddddddde+XX.
std::string ExponentText(const RoundedDecimal& d, const std::string& separator) {
  // Example with twelve digits: 390830000000 with exponent -14 moves to the first digit as -14 +
  // 11 = -3, giving 3.90830000000e-03. A zero is written as twelve zeros with exponent 0.
  const std::string digits = d.digits == 0 ? std::string(kSignificantDigits, '0') : std::to_string(d.digits);
  const int exponent = d.digits == 0 ? 0 : d.exponent + kSignificantDigits - 1;
  std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
  if (power.size() < 2) power = "0" + power;
  return std::string(d.negative ? "-" : "") + digits.substr(0, 1) + separator + digits.substr(1) +
         (exponent < 0 ? "e-" : "e+") + power;
}

RoundedDecimal Significant(const Fraction& f) {
  return RoundToSignificant(f.numerator, f.denominator, kSignificantDigits);
}

std::string ResidualText(const Fraction& f, const std::string& separator) {
  // The residual is rounded once to whole thousandths. Its sign comes from the rounded units, so a
  // residual that rounds to zero shows no minus. For example, -1234 units give -1.234 and 7 units
  // give 0.007.
  const BigInteger units = RoundToDecimals(f.numerator, f.denominator, kResidualDecimals);
  std::string digits = units.Abs().ToString();
  if (digits.size() <= kResidualDecimals) digits.insert(0, kResidualDecimals + 1 - digits.size(), '0');
  const std::size_t point = digits.size() - kResidualDecimals;
  return std::string(units.Sign() < 0 ? "-" : "") + digits.substr(0, point) + separator + digits.substr(point);
}

// Holds one run's state across lines: the exact points, their texts at the same indexes, and the
// first line of each temperature.
class FitReader {
 public:
  // The bounds are in ReadDecimal's form: digits 27315 with exponent -2 is -273.15, 1e3 is 1000
  // and 1e6 is the highest resistance. The default number is the zero below every resistance. The
  // range messages are built with the separator in effect.
  FitReader(char32_t separator, Language language)
      : language_(language),
        separator_(separator),
        separatorText_(EncodeUtf8(separator)),
        coldest_{true, "27315", -2},
        hottest_{false, "1", 3},
        lowestOhms_{},
        highestOhms_{false, "1", 6},
        celsius_{std::string(Say(language, "the temperature", "температура")),
                 std::string(Say(language, "the temperature must be from -273" + separatorText_ + "15 to 1000 °C",
                                 "температура должна быть от -273" + separatorText_ + "15 до 1000 °С"))},
        ohms_{std::string(Say(language, "the resistance", "сопротивление")),
              std::string(Say(language, "the resistance must be above 0 and at most 1000000 ohms",
                              "сопротивление должно быть больше 0 и не больше 1000000 Ом"))} {}

  // Blank and comment lines are counted too, so fault line numbers match the input. The byte-order
  // mark is skipped before the first Next(), as LineReader requires.
  FitOutcome Run(LineReader& lines) {
    std::uint64_t number = 0;
    lines.SkipByteOrderMark();
    while (const std::optional<LineReader::Line> line = lines.Next()) {
      ++number;
      if (line->tooLong) return Failed({number, std::string(Say(language_, "the line is too long", "слишком длинная строка"))});
      if (std::optional<Fault> fault = Read(line->text, number)) return Failed(*fault);
    }
    return Fit();
  }

 private:
  FitOutcome Failed(const Fault& fault) const {
    FitOutcome outcome;
    outcome.line = fault.line;
    outcome.fault = fault.what;
    return outcome;
  }

  std::optional<Fault> Read(std::string_view text, std::uint64_t line) {
    const PointFields fields = SplitPointLine(text, separator_, language_);
    if (fields.skip) return std::nullopt;
    if (!fields.fault.empty()) return Fault{line, fields.fault};
    Reading celsius = ReadNumber(fields.celsius, separator_, celsius_, coldest_, true, hottest_, language_);
    if (!celsius.value) return Fault{line, celsius.fault};
    Reading ohms = ReadNumber(fields.ohms, separator_, ohms_, lowestOhms_, false, highestOhms_, language_);
    if (!ohms.value) return Fault{line, ohms.fault};
    // The limit is checked only after both numbers pass, so a bad number is reported as itself,
    // not as one point too many.
    if (points_.size() == kFitPointsAtMost) {
      const std::string most = std::to_string(kFitPointsAtMost);
      return Fault{line, std::string(Say(language_, "more than " + most + " points; a calibration needs far fewer",
                                         "больше " + most + " точек; для градуировки нужно гораздо меньше"))};
    }
    // try_emplace keeps the first line number, so every later repeat names the first occurrence.
    const auto [seen, added] = firstLineOf_.try_emplace(Key(*celsius.value), line);
    if (!added) {
      const std::string first = std::to_string(seen->second);
      return Fault{line, std::string(Say(language_, "the same temperature as on line " + first,
                                         "та же температура, что в строке " + first))};
    }
    points_.push_back({std::move(*celsius.value), std::move(*ohms.value)});
    texts_.push_back({line, std::string(fields.celsius), std::string(fields.ohms)});
    return std::nullopt;
  }

  FitOutcome Fit() const {
    const PlatinumFit fit = FitPlatinum(points_);
    const bool ru = language_ == Language::kRussian;
    // The list of unknowns follows fit.withC, so the messages name C only when the fit includes
    // it.
    const std::string unknowns = fit.withC ? (ru ? "R0, A, B и C" : "R0, A, B and C") : (ru ? "R0, A и B" : "R0, A and B");
    const std::string count = std::to_string(points_.size());
    const std::string needed = std::to_string(fit.unknowns);
    switch (fit.status) {
      case PlatinumFit::Status::kTooFewPoints:
        return Failed({0, ru ? "точек: " + count + ", а для подбора " + unknowns + " нужно не меньше " + needed
                             : count + (points_.size() == 1 ? " point" : " points") + ", but fitting " + unknowns +
                                   " needs at least " + needed});
      case PlatinumFit::Status::kUndetermined:
        return Failed({0, ru ? "по этим точкам " + unknowns + " не определяются; добавьте точки при других температурах"
                             : "the points leave " + unknowns + " undetermined; add points at other temperatures"});
      case PlatinumFit::Status::kR0NotPositive:
        return Failed({0, std::string(Say(language_, "the fitted R0 is not above 0: the points fit no sensor",
                                          "подобранное R0 не больше 0: точки не подходят ни одному датчику"))});
      case PlatinumFit::Status::kFitted:
        break;
    }
    FitOutcome outcome;
    std::string& out = outcome.output;
    out = "--r0 " + PlainText(Significant(fit.r0), separatorText_);
    out += " --cvd-a " + ExponentText(Significant(fit.a), separatorText_);
    out += " --cvd-b " + ExponentText(Significant(fit.b), separatorText_);
    if (fit.withC) out += " --cvd-c " + ExponentText(Significant(fit.c), separatorText_);
    out += '\n';
    // The options are already written, but they are returned only if every point passes. A curve
    // whose slope is zero or falling at a point fails the whole fit at that point's line.
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const PointCheck check = Check(fit, points_[i]);
      if (check.slope.numerator.Sign() <= 0) {
        return Failed({texts_[i].line, std::string(Say(language_, "the fitted curve does not rise at this temperature",
                                                       "подобранная характеристика не возрастает при этой температуре"))});
      }
      out += texts_[i].celsiusText + '\t' + texts_[i].ohmsText + '\t' +
             PlainText(Significant(check.ohms), separatorText_) + '\t' +
             ResidualText(check.residualMillikelvin, separatorText_) + '\n';
    }
    outcome.fitted = true;
    return outcome;
  }

  Language language_;
  char32_t separator_;
  std::string separatorText_;
  ExactNumber coldest_, hottest_, lowestOhms_, highestOhms_;
  Quantity celsius_, ohms_;
  std::vector<CalibrationPoint> points_;
  std::vector<Point> texts_;
  std::unordered_map<std::string, std::uint64_t> firstLineOf_;  // by a temperature's key
};

}  // namespace

PointFields SplitPointLine(std::string_view text, char32_t decimalSeparator, Language language) {
  if (text.ends_with('\r')) text.remove_suffix(1);
  std::vector<std::string_view> fields;
  // The semicolon separates fields only when it is not the decimal separator. With ';' as the
  // separator, "-20;5" stays one field and the line is refused.
  const std::string_view between = decimalSeparator == U';' ? std::string_view(" \t") : std::string_view(" \t;");
  for (std::size_t at = 0;;) {
    const std::size_t start = text.find_first_not_of(between, at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(between, start), text.size());
    fields.push_back(text.substr(start, end - start));
    at = end;
    // Stops after a third field, since "more than two" already decides the fault, and the rest of
    // a long line is not split.
    if (fields.size() > 2) break;
  }
  PointFields point;
  // Only a '#' at the start of the first field makes a comment. "20 5 # note" has three fields and
  // is refused.
  if (fields.empty() || fields[0].starts_with('#')) {
    point.skip = true;
  } else if (fields.size() != 2) {
    point.fault = Say(language, "expected two numbers, the temperature in °C and the resistance in ohms",
                      "ожидались два числа: температура в °С и сопротивление в омах");
  } else {
    point.celsius = fields[0];
    point.ohms = fields[1];
  }
  return point;
}

FitOutcome FitPoints(LineReader& lines, char32_t decimalSeparator, Language language) {
  return FitReader(decimalSeparator, language).Run(lines);
}

// TextSource keeps only a view of the text, which is safe here because the reader and its source
// live only inside this call.
FitOutcome FitPointsText(std::string_view text, char32_t decimalSeparator, Language language) {
  LineReader lines(TextSource(text), kFitLineLength, kFitReadBlock);
  return FitPoints(lines, decimalSeparator, language);
}

std::string FitFileMessage(const FitOutcome& outcome, std::string_view name) {
  std::string message(name);
  message += ":";
  if (outcome.line != 0) message += std::to_string(outcome.line) + ":";
  return message + " " + outcome.fault;
}

std::string FitWindowMessage(const FitOutcome& outcome, Language language) {
  if (outcome.line == 0) return outcome.fault;
  return std::string(Say(language, "Line ", "Строка ")) + std::to_string(outcome.line) + ": " + outcome.fault;
}

}  // namespace ohmvist
