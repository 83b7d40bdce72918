#include "convert/fit_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/platinum_fit.h"
#include "ui/number_text.h"

namespace ohmvist {
namespace {

constexpr int kSignificantDigits = 12;
constexpr int kResidualDecimals = 3;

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

Reading ReadNumber(std::string_view text, char32_t separator, const char* what, const ExactNumber& low,
                   bool lowIncluded, const ExactNumber& high, const std::string& range) {
  // A point is read as a value is: what ParseNumber refuses (a number beyond
  // the extended format) is refused here too.
  std::optional<ExactNumber> number = ReadDecimal(text, separator);
  if (!number || !ParseNumber(text, separator)) return {std::nullopt, std::string(what) + " is not a number"};
  const std::string outside = std::string(what) + " must be " + range;
  if (!number->digits.empty()) {
    // Where the leading digit stands, and the decimals.
    const std::int64_t leading = static_cast<std::int64_t>(number->digits.size()) - 1 + number->exponent;
    if (leading > 7) return {std::nullopt, outside};
    if (-number->exponent > kFitDecimalsAtMost) {
      return {std::nullopt, std::string(what) + " has more than " + std::to_string(kFitDecimalsAtMost) + " decimals"};
    }
  }
  const int fromLow = Compare(*number, low);
  if (fromLow < 0 || (fromLow == 0 && !lowIncluded) || Compare(*number, high) > 0) return {std::nullopt, outside};
  return {std::move(number), {}};
}

// A temperature's value as a key: equal keys, equal temperatures (ReadDecimal
// leaves no leading or trailing zero and no sign on zero).
std::string Key(const ExactNumber& d) {
  return (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
}

// `d` in plain notation: the whole part, and the separator with the
// decimals when it has any.
std::string PlainText(const RoundedDecimal& d, const std::string& separator) {
  std::string digits = std::to_string(d.digits);
  std::string text = d.negative && d.digits != 0 ? "-" : "";
  if (d.exponent >= 0) return text + digits + std::string(static_cast<std::size_t>(d.exponent), '0');
  const auto decimals = static_cast<std::size_t>(-d.exponent);
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  return text + digits.substr(0, digits.size() - decimals) + separator + digits.substr(digits.size() - decimals);
}

// `d` (12 significant digits) as d.ddddddddddde+XX.
std::string ExponentText(const RoundedDecimal& d, const std::string& separator) {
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
  const BigInteger units = RoundToDecimals(f.numerator, f.denominator, kResidualDecimals);
  std::string digits = units.Abs().ToString();
  if (digits.size() <= kResidualDecimals) digits.insert(0, kResidualDecimals + 1 - digits.size(), '0');
  const std::size_t point = digits.size() - kResidualDecimals;
  return std::string(units.Sign() < 0 ? "-" : "") + digits.substr(0, point) + separator + digits.substr(point);
}

class FitReader {
 public:
  FitReader(std::string_view name, char32_t separator)
      : name_(name),
        separator_(separator),
        separatorText_(EncodeUtf8(separator)),
        coldest_{true, "27315", -2},
        hottest_{false, "1", 3},
        lowestOhms_{},
        highestOhms_{false, "1", 6},
        celsiusRange_("from -273" + separatorText_ + "15 to 1000 °C"),
        ohmsRange_("above 0 and at most 1000000 ohms") {}

  FitOutcome Run(LineReader& lines) {
    std::uint64_t number = 0;
    while (const std::optional<LineReader::Line> line = lines.Next()) {
      ++number;
      if (line->tooLong) return Failed({number, "the line is too long"});
      if (std::optional<Fault> fault = Read(line->text, number)) return Failed(*fault);
    }
    return Fit();
  }

 private:
  FitOutcome Failed(const Fault& fault) const {
    FitOutcome outcome;
    outcome.message = std::string(name_) + ":";
    if (fault.line != 0) outcome.message += std::to_string(fault.line) + ":";
    outcome.message += " " + fault.what;
    return outcome;
  }

  std::optional<Fault> Read(std::string_view text, std::uint64_t line) {
    if (text.ends_with('\r')) text.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
      const std::size_t start = text.find_first_not_of(" \t", at);
      if (start == std::string_view::npos) break;
      const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
      fields.push_back(text.substr(start, end - start));
      at = end;
      if (fields.size() > 2) break;
    }
    if (fields.empty() || fields[0].starts_with('#')) return std::nullopt;
    if (fields.size() != 2) {
      return Fault{line, "expected two numbers, the temperature in °C and the resistance in ohms"};
    }
    Reading celsius = ReadNumber(fields[0], separator_, "the temperature", coldest_, true, hottest_, celsiusRange_);
    if (!celsius.value) return Fault{line, celsius.fault};
    Reading ohms = ReadNumber(fields[1], separator_, "the resistance", lowestOhms_, false, highestOhms_, ohmsRange_);
    if (!ohms.value) return Fault{line, ohms.fault};
    const auto [seen, added] = firstLineOf_.try_emplace(Key(*celsius.value), line);
    if (!added) return Fault{line, "the same temperature as on line " + std::to_string(seen->second)};
    points_.push_back({std::move(*celsius.value), std::move(*ohms.value)});
    texts_.push_back({line, std::string(fields[0]), std::string(fields[1])});
    return std::nullopt;
  }

  FitOutcome Fit() const {
    const PlatinumFit fit = FitPlatinum(points_);
    const std::string unknowns = fit.withC ? "R0, A, B and C" : "R0, A and B";
    switch (fit.status) {
      case PlatinumFit::Status::kTooFewPoints:
        return Failed({0, std::to_string(points_.size()) + (points_.size() == 1 ? " point" : " points") +
                              ", but fitting " + unknowns + " needs at least " + std::to_string(fit.unknowns)});
      case PlatinumFit::Status::kUndetermined:
        return Failed({0, "the points leave " + unknowns + " undetermined; add points at other temperatures"});
      case PlatinumFit::Status::kR0NotPositive:
        return Failed({0, "the fitted R0 is not above 0: the points fit no sensor"});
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
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const PointCheck check = Check(fit, points_[i]);
      if (check.slope.numerator.Sign() <= 0) {
        return Failed({texts_[i].line, "the fitted curve does not rise at this temperature"});
      }
      out += texts_[i].celsiusText + '\t' + texts_[i].ohmsText + '\t' +
             PlainText(Significant(check.ohms), separatorText_) + '\t' +
             ResidualText(check.residualMillikelvin, separatorText_) + '\n';
    }
    outcome.fitted = true;
    return outcome;
  }

  std::string_view name_;
  char32_t separator_;
  std::string separatorText_;
  ExactNumber coldest_, hottest_, lowestOhms_, highestOhms_;
  std::string celsiusRange_, ohmsRange_;
  std::vector<CalibrationPoint> points_;
  std::vector<Point> texts_;
  std::unordered_map<std::string, std::uint64_t> firstLineOf_;  // by a temperature's key
};

}  // namespace

FitOutcome FitFile(LineReader& lines, std::string_view name, char32_t decimalSeparator) {
  return FitReader(name, decimalSeparator).Run(lines);
}

}  // namespace ohmvist
