/*
 * Reads the numbers that set the lead resistance and the tolerance, takes the leads off a reading
 * or adds them to a result around a conversion, and checks a text of temperature and resistance
 * points against a tolerance. Every number is read exactly with ReadDecimal as an ExactNumber. Two
 * numbers are brought to a common power of ten and added or subtracted as whole numbers: in
 * std::int64_t when each fits in 17 digits, otherwise as BigInteger. Rounding happens once, to
 * four decimals, and only for what is written. ReadLeads or ReadCable yields the leads that
 * CheckConversion applies through ConvertWithLeads. ChooseClass or ChooseOwnTolerance yields the
 * Tolerance. CheckPoints runs the conversion on each line, stops at the first faulty line and
 * otherwise writes a table and a summary.
 */
#include "text/sensor_check.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/big_integer.h"
#include "text/fit_points.h"
#include "text/number_text.h"

namespace ohmvist {
namespace {

// The decimals a reading may have for the leads to be taken off it: far more
// than any instrument shows, few enough to keep the arithmetic small.
constexpr int kReadingDecimalsAtMost = 10000;
// Beyond this power of ten a reading is out of every range, or no number of
// the extended format, with the leads or without: it goes on as typed.
constexpr std::int64_t kReadingLeadingAtMost = 4000;

int DecimalsOf(const ExactNumber& x) { return x.digits.empty() ? 0 : std::max(0, -x.exponent); }

// The power of ten of x's leading digit. For example 1234.5 (digits "12345", exponent -1) gives 5
// - 1 - 1 = 3, and 0.05 gives -2. Zero gives 0, so zero passes every size check done with this
// value.
std::int64_t LeadingOf(const ExactNumber& x) {
  return x.digits.empty() ? 0 : static_cast<std::int64_t>(x.digits.size()) - 1 + x.exponent;
}

// x * 10^scale as an integer; x has at most `scale` decimals.
BigInteger Scaled(const ExactNumber& x, int scale) {
  // The exponent plus the scale is never negative when the precondition holds. For example 1.25 at
  // scale 4 is 125 * 10^2 = 12500.
  BigInteger n = BigInteger::FromDigits(x.digits) * BigInteger::PowerOfTen(x.exponent + scale);
  return x.negative ? -n : n;
}

// The whole number `digits` (with a minus sign when `negative`) times
// 10^-decimals, with `separator`; no separator when decimals is 0.
std::string PointText(bool negative, std::string digits, int decimals, const std::string& separator) {
  // For example digits "5" with 3 decimals is padded to "0005" and written "0.005", with one zero
  // before the point. Digits "12345" with 2 decimals becomes "123.45".
  const std::string sign = negative ? "-" : "";
  if (decimals == 0) return sign + digits;
  const auto places = static_cast<std::size_t>(decimals);
  // Pads so that at least one digit stays before the separator.
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  const std::size_t point = digits.size() - places;
  return sign + digits.substr(0, point) + separator + digits.substr(point);
}

// units * 10^-decimals with `separator`; no separator when decimals is 0.
std::string FixedText(const BigInteger& units, int decimals, const std::string& separator) {
  // The sign is taken apart from the digits, so -0.05 at 2 decimals is written "-0.05" and not
  // "0.0-5".
  return PointText(units.Sign() < 0, units.Abs().ToString(), decimals, separator);
}

// x * 10^scale, when that is a whole number of at most 17 digits: the
// readings and leads of every day, worked out without a BigInteger.
std::optional<std::int64_t> SmallScaled(const ExactNumber& x, int scale) {
  // Each factor of ten in the shift is one more digit of the result, so 17 digits in all stays far
  // below the std::int64_t limit of about 9.2 * 10^18. A shift below zero would need a division,
  // so that case is refused.
  const int shift = x.exponent + scale;
  if (shift < 0 || static_cast<int>(x.digits.size()) + shift > 17) return std::nullopt;
  std::int64_t n = 0;
  for (const char digit : x.digits) n = n * 10 + (digit - '0');
  for (int i = 0; i < shift; ++i) n *= 10;
  return x.negative ? -n : n;
}

// Only used with values from SmallScaled or ReadSmallDecimal and their sums or differences, which
// stay far from the most negative std::int64_t, so negating is in range.
std::string SmallFixedText(std::int64_t units, int decimals, const std::string& separator) {
  return PointText(units < 0, std::to_string(units < 0 ? -units : units), decimals, separator);
}

// A reading typed the everyday way, an optional minus sign, digits and
// perhaps `separator` and more digits, 17 digits at most: units * 10^-decimals.
struct SmallDecimal {
  // The typed value times 10^decimals, with the sign already applied; for "-12.50" this is -1250.
  std::int64_t units;
  // Count of digits after the separator as typed, trailing zeros included; 0 when there is no
  // separator.
  int decimals;
  // Every digit typed, leading zeros included. The caller uses this count to know how far units
  // can still be scaled within 17 digits.
  int digits;
};
// This fast path refuses anything else: a plus sign, blanks, an exponent, "12." or ".5". Those
// texts fall through to the slower exact path. A minus sign is only allowed first.
std::optional<SmallDecimal> ReadSmallDecimal(std::string_view text, std::string_view separator) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  std::int64_t units = 0;
  int digits = 0;
  // -1 means no separator has been read. After the separator this is the count of fraction digits,
  // so 0 right after it means a separator with nothing behind it.
  int decimals = -1;  // no separator yet
  while (!text.empty()) {
    const char c = text.front();
    if (c >= '0' && c <= '9') {
      if (++digits > 17) return std::nullopt;
      units = units * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
      text.remove_prefix(1);
    } else if (decimals < 0 && digits > 0 && text.starts_with(separator)) {
      decimals = 0;
      text.remove_prefix(separator.size());
    } else {
      return std::nullopt;
    }
  }
  // Refuses a text with no digits and a text that ends with the separator. For example "-12.50"
  // becomes {-1250, 2, 4}, and "7" becomes {7, 0, 1}.
  if (digits == 0 || decimals == 0) return std::nullopt;
  return SmallDecimal{negative ? -units : units, std::max(decimals, 0), digits};
}

// numerator / 10^scale rounded once to four decimals, halves away from zero.
std::string FourDecimalsOf(const BigInteger& numerator, int scale, const std::string& separator) {
  // For example numerator 12345 at scale 3 (12.345) is written "12.3450". Numerator 5 at scale 5
  // (0.00005) rounds away from zero to "0.0001".
  return FixedText(RoundToDecimals(numerator, BigInteger::PowerOfTen(scale), 4), 4, separator);
}

// Only for texts known to be numbers with a full stop: literals, integers from std::to_string, and
// FixedText with ".". Any other text would dereference an empty optional.
ExactNumber Exact(std::string_view text) { return *ReadDecimal(text, U'.'); }

// A number of an option or a point, read exactly: nullopt when it is no
// number (or none the extended format holds).
std::optional<ExactNumber> ReadNumberText(std::string_view text, char32_t separator) {
  // ReadDecimal alone accepts values the extended format overflows on. Asking ParseNumber as well
  // keeps only numbers that the conversions can also read.
  std::optional<ExactNumber> number = ReadDecimal(text, separator);
  if (!number || !ParseNumber(text, separator)) return std::nullopt;
  return number;
}

std::string OptionPrefix(std::string_view option, Language language) {
  return language == Language::kRussian ? "параметр «" + std::string(option) + "»: "
                                        : "option '" + std::string(option) + "': ";
}

std::string Quoted(std::string_view text, Language language) {
  return language == Language::kRussian ? "«" + Printable(text) + "»" : "'" + Printable(text) + "'";
}

// A number of an option with at most kCheckDecimalsAtMost decimals and at
// most 10^8 in size, or the fault (empty `fault` and no value: none).
LeadsReading ReadOptionNumber(std::string_view option, std::string_view text, char32_t separator, Language language) {
  // Exactly one of fault and ohms is set on return.
  LeadsReading reading;
  // A number too large for the extended format is still a number: its size
  // is what is wrong with it.
  std::optional<ExactNumber> number = ReadDecimal(text, separator);
  // Only a number below 10^8 is turned into "not a number" when ParseNumber refuses it. A larger
  // one is kept, so that the caller's size check reports it as too large instead.
  if (number && LeadingOf(*number) <= 7 && !ParseNumber(text, separator)) number.reset();
  const std::string prefix = OptionPrefix(option, language);
  if (!number) {
    reading.fault = prefix + Quoted(text, language) + std::string(Say(language, " is not a number", " — не число"));
  } else if (DecimalsOf(*number) > kCheckDecimalsAtMost) {
    const std::string most = std::to_string(kCheckDecimalsAtMost);
    reading.fault = prefix + std::string(Say(language, "", "в ")) + Quoted(text, language) +
                    std::string(Say(language, " has more than " + most + " decimals",
                                    " больше " + most + " знаков после запятой"));
  } else {
    reading.ohms = std::move(number);
  }
  return reading;
}

// The limit in the message is kLargestLeadOhms in both languages.
std::string TooManyOhms(std::string_view option, Language language) {
  const std::string most = std::to_string(kLargestLeadOhms);
  return OptionPrefix(option, language) +
         std::string(Say(language, "the leads must be at most " + most + " ohms in size",
                         "сопротивление линии должно быть по модулю не больше " + most + " Ом"));
}

}  // namespace

// Negative leads are accepted; only their magnitude is limited. For example "-12.5" keeps -12.5,
// while "1000.01" or "2e5" is refused with TooManyOhms.
LeadsReading ReadLeads(std::string_view text, char32_t decimalSeparator, Language language) {
  LeadsReading reading = ReadOptionNumber("--leads", text, decimalSeparator, language);
  if (reading.ohms) {
    ExactNumber size = *reading.ohms;
    size.negative = false;
    // LeadingOf above 4 means at least 10^5 and settles huge values without an exact comparison.
    // Only the remaining ones are compared with 1000.
    if (LeadingOf(size) > 4 || Compare(size, Exact("1000")) > 0) {
      reading.ohms.reset();
      reading.fault = TooManyOhms("--leads", language);
    }
  } else if (reading.fault.empty()) {
    reading.fault = TooManyOhms("--leads", language);
  }
  return reading;
}

// Works out the resistance of both conductors from length in metres, cross-section in mm² and,
// optionally, cable temperature, defaulting to 20 °C. The result is exact to six decimals, and the
// faults are written in the user's language.
LeadsReading ReadCable(std::string_view text, char32_t decimalSeparator, Language language) {
  const std::string option = "--cable";
  const std::string prefix = OptionPrefix(option, language);
  std::vector<std::string_view> parts;
  // Splits on every colon and keeps empty pieces. "10:1.5" gives two parts, "10:1.5:" gives three
  // with an empty last part that then fails as not a number, and "10" gives one.
  for (std::size_t at = 0;;) {
    const std::size_t colon = text.find(':', at);
    parts.push_back(text.substr(at, colon == std::string_view::npos ? std::string_view::npos : colon - at));
    if (colon == std::string_view::npos) break;
    at = colon + 1;
  }
  LeadsReading refused;
  if (parts.size() < 2 || parts.size() > 3) {
    refused.fault = prefix + Quoted(text, language) +
                    std::string(Say(language, " is not METRES:MM2 or METRES:MM2:°C",
                                    " — не МЕТРЫ:ММ2 или МЕТРЫ:ММ2:°С"));
    return refused;
  }
  // The third value is preset to 20 °C, so with two parts the temperature factor below is exactly
  // 1.
  std::array<ExactNumber, 3> values{ExactNumber{}, ExactNumber{}, Exact("20")};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    LeadsReading part = ReadOptionNumber(option, parts[i], decimalSeparator, language);
    if (!part.ohms) return part;
    // Each value must be below 10^8, which keeps the BigInteger products below small.
    if (LeadingOf(*part.ohms) > 7) {
      refused.fault = prefix + Quoted(parts[i], language) +
                      std::string(Say(language, " is too large", " — слишком большое число"));
      return refused;
    }
    values[i] = *part.ohms;
  }
  const auto& [metres, mm2, celsius] = values;
  // Zero length is accepted and gives 0 ohms.
  if (metres.negative) {
    refused.fault = prefix + std::string(Say(language, "the length must not be negative",
                                             "длина не может быть отрицательной"));
    return refused;
  }
  // Empty digits means zero, which would divide by zero below.
  if (mm2.negative || mm2.digits.empty()) {
    refused.fault = prefix + std::string(Say(language, "the cross-section must be above 0 mm²",
                                             "сечение должно быть больше 0 мм²"));
    return refused;
  }
  // This range also keeps 2345 + 10 t at or above 345, so the result is never negative.
  if (Compare(celsius, Exact("-200")) < 0 || Compare(celsius, Exact("400")) > 0) {
    refused.fault = prefix + std::string(Say(language, "the cable's temperature must be from -200 to 400 °C",
                                             "температура кабеля должна быть от -200 до 400 °С"));
    return refused;
  }
  // 2 L / S / 58 * (234.5 + t) / 254.5 = 2 L (2345 + 10 t) / (S * 58 * 2545),
  // all three numbers scaled by the same power of ten.
  const int scale = kCheckDecimalsAtMost;
  // All three carry the same factor 10^scale. That factor goes squared into both numerator and
  // denominator and cancels, so the quotient is unchanged.
  const BigInteger l = Scaled(metres, scale);
  const BigInteger s = Scaled(mm2, scale);
  const BigInteger t = Scaled(celsius, scale);
  // For t = 20, 2345 + 200 = 2545 matches the 2545 in the denominator, so the factor is 1.
  const BigInteger numerator = BigInteger(2) * l * (BigInteger(2345) * BigInteger::PowerOfTen(scale) + BigInteger(10) * t);
  const BigInteger denominator = s * BigInteger(58 * 2545) * BigInteger::PowerOfTen(scale);
  // For example 10 m of 1.5 mm² at 20 °C gives 2 * 10 / (1.5 * 58) = 20 / 87 = 0.22988505...,
  // stored as 229885 millionths.
  const BigInteger micro = RoundToDecimals(numerator, denominator, 6);
  // Only checked from above, since the range checks already keep micro at 0 or more.
  if (micro > BigInteger(kLargestLeadOhms) * BigInteger(1000000)) {
    refused.fault = TooManyOhms(option, language);
    return refused;
  }
  LeadsReading reading;
  // Written with a full stop and read back with one, whatever the user's separator is.
  reading.ohms = ReadDecimal(FixedText(micro, 6, "."), U'.');
  return reading;
}

// For kToTemperature the leads are subtracted from the typed reading before conversion. For the
// other direction they are added to the converted result. Both are done exactly at the larger
// number of decimals of the two values.
std::optional<std::string> ConvertWithLeads(std::string_view input, Direction direction, const ExactNumber& leads,
                                            char32_t decimalSeparator, const ConvertFn& convert) {
  const std::string separator = EncodeUtf8(decimalSeparator);
  if (direction == Direction::kToTemperature) {
    // For example input "100.5" with leads 0.25: units 1005, 1 decimal and 4 digits. At scale 2
    // the units become 10050 and the leads 25, so "100.25" is converted.
    if (const std::optional<SmallDecimal> small = ReadSmallDecimal(input, separator)) {
      const int scale = std::max(small->decimals, DecimalsOf(leads));
      const std::optional<std::int64_t> smallLeads = SmallScaled(leads, scale);
      // Scaling units from decimals up to scale adds scale - decimals digits, and the total must
      // stay within 17.
      if (smallLeads && small->digits + scale - small->decimals <= 17) {
        std::int64_t units = small->units;
        for (int i = small->decimals; i < scale; ++i) units *= 10;
        return convert(SmallFixedText(units - *smallLeads, scale, separator));
      }
    }
    const std::optional<ExactNumber> reading = ReadDecimal(input, decimalSeparator);
    // Texts that are no number, or too large for this subtraction to matter, go to convert
    // unchanged. That way the converter itself reports or handles them.
    if (!reading || !ParseNumber(input, decimalSeparator) || LeadingOf(*reading) > kReadingLeadingAtMost) {
      return convert(input);
    }
    // Readings with this many decimals are not worked out. The converter gets "?", a text that is
    // not of ParseNumber's form, in their place.
    if (DecimalsOf(*reading) > kReadingDecimalsAtMost) return convert("?");
    const int scale = std::max(DecimalsOf(*reading), DecimalsOf(leads));
    const std::optional<std::int64_t> small = SmallScaled(*reading, scale);
    const std::optional<std::int64_t> smallLeads = SmallScaled(leads, scale);
    // The exact BigInteger path below is only taken when either value is too long for
    // std::int64_t.
    if (small && smallLeads) return convert(SmallFixedText(*small - *smallLeads, scale, separator));
    return convert(FixedText(Scaled(*reading, scale) - Scaled(leads, scale), scale, separator));
  }
  // Nothing is added to a failed result.
  const std::optional<std::string> result = convert(input);
  if (!result) return result;
  const std::optional<ExactNumber> ohms = ReadDecimal(*result, decimalSeparator);
  // A result that is no decimal number, such as "NAN" or "INF", is returned as it is.
  if (!ohms) return result;
  // At least four decimals, so adding leads with more decimals loses nothing before the one
  // rounding to four.
  const int scale = std::max(4, DecimalsOf(leads));
  const std::optional<std::int64_t> small = SmallScaled(*ohms, scale);
  const std::optional<std::int64_t> smallLeads = SmallScaled(leads, scale);
  // With leads of at most four decimals the sum is already exact at four places. For example
  // "100.0000" plus 0.5 gives 1000000 + 5000 = 1005000, written "100.5000".
  if (scale == 4 && small && smallLeads) return SmallFixedText(*small + *smallLeads, 4, separator);
  return FourDecimalsOf(Scaled(*ohms, scale) + Scaled(leads, scale), scale, separator);
}

namespace {

// The classes of platinum sensors: tolerance +-(a + b|t|) degC, and the
// range each holds in for a wire-wound and a film element.
struct ClassRow {
  std::string_view name;
  std::string_view a;
  std::string_view b;
  int wireLow, wireHigh;
  int filmLow, filmHigh;
};
// The tolerances and ranges in degrees Celsius; a and b are texts so that Exact reads them without
// binary rounding.
constexpr std::array<ClassRow, 4> kClasses{{
    {"AA", "0.10", "0.0017", -50, 250, 0, 150},
    {"A", "0.15", "0.002", -100, 450, -30, 300},
    {"B", "0.30", "0.005", -196, 600, -50, 500},
    {"C", "0.60", "0.01", -196, 600, -50, 600},
}};

// The Cyrillic capitals typed for the Latin ones they look like.
std::string LatinClassName(std::string_view name) {
  // For example Cyrillic "АА" becomes "AA". Lowercase letters are kept as typed, so "a" matches no
  // class.
  std::string latin;
  for (std::size_t at = 0; at < name.size();) {
    const Utf8Character c = DecodeUtf8(name.substr(at));
    if (c.length == 0) return {};
    at += c.length;
    // Malformed UTF-8 and any other non-ASCII character return an empty name, which matches no row
    // of kClasses.
    switch (c.c) {
      case U'А': latin += 'A'; break;
      case U'В': latin += 'B'; break;
      case U'С': latin += 'C'; break;
      default:
        if (c.c > 0x7F) return {};
        latin += static_cast<char>(c.c);
    }
  }
  return latin;
}

}  // namespace

// Matches the name against kClasses after LatinClassName. Any element other than kFilm takes the
// wire-wound range.
std::optional<Tolerance> ClassTolerance(std::string_view name, Element element, Language language) {
  const std::string latin = LatinClassName(name);
  for (const ClassRow& row : kClasses) {
    if (row.name != latin) continue;
    const bool film = element == Element::kFilm;
    Tolerance tolerance;
    tolerance.name = std::string(Say(language, "class ", "класс ")) + std::string(row.name) +
                     std::string(film ? Say(language, " (film)", " (плёночный)")
                                      : Say(language, " (wire-wound)", " (проволочный)"));
    tolerance.a = Exact(row.a);
    tolerance.b = Exact(row.b);
    tolerance.lowCelsius = Exact(std::to_string(film ? row.filmLow : row.wireLow));
    tolerance.highCelsius = Exact(std::to_string(film ? row.filmHigh : row.wireHigh));
    return tolerance;
  }
  return std::nullopt;
}

// Reads "a+b" for ±(a + b|t|) °C, valid over lowCelsius to highCelsius. The name is written out
// plainly, so "1.5e-1+0.002" is named "±(0.15 + 0.002|t|) °C".
std::optional<Tolerance> OwnTolerance(std::string_view text, int lowCelsius, int highCelsius,
                                      char32_t decimalSeparator, Language language) {
  const std::size_t plus = text.find('+');
  // The text is split at its first plus sign. A missing one, or one at the very start, leaves no
  // a.
  if (plus == std::string_view::npos || plus == 0) return std::nullopt;
  const std::string_view aText = text.substr(0, plus);
  const std::string_view bText = text.substr(plus + 1);
  // Blanks may trail a but may not lead b. A sign cannot lead b either, so "0.1+-0.2", "0.1++0.2"
  // and "0.1+ 0.2" are all refused, while "0.1 +0.2" is read.
  if (aText.find_first_not_of(' ') == std::string_view::npos || bText.empty() || bText.front() == ' ' ||
      bText.front() == '+' || bText.front() == '-') {
    return std::nullopt;
  }
  const std::optional<ExactNumber> a = ReadNumberText(aText, decimalSeparator);
  const std::optional<ExactNumber> b = ReadNumberText(bText, decimalSeparator);
  // Both must be numbers of at least 0, with at most kCheckDecimalsAtMost decimals and below 10^8.
  if (!a || !b || a->negative || b->negative) return std::nullopt;
  if (DecimalsOf(*a) > kCheckDecimalsAtMost || DecimalsOf(*b) > kCheckDecimalsAtMost) return std::nullopt;
  if (LeadingOf(*a) > 7 || LeadingOf(*b) > 7) return std::nullopt;
  Tolerance tolerance;
  const std::string separator = EncodeUtf8(decimalSeparator);
  // Scaling each value by its own decimals writes it in full digits, so an exponent form such as
  // 1.5e-1 appears as 0.15.
  const std::string formula = "±(" + FixedText(Scaled(*a, DecimalsOf(*a)), DecimalsOf(*a), separator) + " + " +
                              FixedText(Scaled(*b, DecimalsOf(*b)), DecimalsOf(*b), separator) + "|t|) °C";
  tolerance.name = std::string(Say(language, "tolerance ", "допуск ")) + formula;
  tolerance.a = *a;
  tolerance.b = *b;
  tolerance.lowCelsius = Exact(std::to_string(lowCelsius));
  tolerance.highCelsius = Exact(std::to_string(highCelsius));
  return tolerance;
}

// A sensor name that SensorNamed does not know is not refused here; the class is looked up all the
// same.
ToleranceChoice ChooseClass(std::string_view sensorName, std::string_view className, Element element,
                            Language language) {
  ToleranceChoice choice;
  // The classes are platinum's; copper and nickel take their own tolerance.
  const std::optional<Sensor> sensor = SensorNamed(sensorName);
  // Only a known sensor of a form other than platinum is refused, and the message points to
  // --tolerance.
  if (sensor && sensor->family->form != Form::kPlatinum) {
    const std::string name = Printable(sensorName);
    choice.fault = Say(language, "option '--class' is for the platinum families (Pt, П), not '" + name +
                                     "': give --tolerance=a+b",
                       "параметр «--class» — только для платиновых семейств (Pt, П), не для «" + name +
                           "»: укажите --tolerance=a+b");
    return choice;
  }
  choice.tolerance = ClassTolerance(className, element, language);
  if (!choice.tolerance) {
    const std::string quoted = Printable(className);
    choice.fault = Say(language, "unknown class '" + quoted + "'; the classes are AA, A, B and C",
                       "неизвестный класс «" + quoted + "»; классы: AA, A, B и C");
  }
  return choice;
}

// Takes the valid range of the own tolerance from the named sensor's curve. For a name SensorNamed
// does not know, it falls back to -273 to 1000 °C.
ToleranceChoice ChooseOwnTolerance(std::string_view sensorName, std::string_view text, char32_t decimalSeparator,
                                   Language language) {
  int low = -273;
  int high = 1000;
  if (const std::optional<Sensor> sensor = SensorNamed(sensorName)) {
    const Curve curve(*sensor);
    low = curve.lowCelsius();
    high = curve.highCelsius();
  }
  ToleranceChoice choice;
  choice.tolerance = OwnTolerance(text, low, high, decimalSeparator, language);
  if (!choice.tolerance) {
    const std::string quoted = Printable(text);
    choice.fault = Say(language, "invalid tolerance '" + quoted + "': give a+b, two numbers of at least 0, for ±(a + b|t|) °C",
                       "неверный допуск «" + quoted + "»: укажите a+b, два числа не меньше 0, для ±(a + b|t|) °С");
  }
  return choice;
}

CheckConversion::CheckConversion(std::optional<Curve> curve, std::string calibration,
                                 std::optional<ExactNumber> leads, char32_t decimalSeparator, Language language)
    : curve_(std::move(curve)),
      calibration_(std::move(calibration)),
      leads_(std::move(leads)),
      separator_(decimalSeparator) {
  // messages_ is only needed by CalculateByEquation, which is only used when there is a curve.
  // Without a curve the conversion goes through the calibration text.
  if (curve_) messages_ = MessagesFor(*curve_, decimalSeparator, language);
}

// Converts ohms to a temperature, taking the leads off first when they are set. On failure message
// gets the first notice as one line.
std::optional<std::string> CheckConversion::operator()(std::string_view ohms, std::string& message) const {
  std::string said;
  // Keeps only the first message; later ones are dropped.
  const NotifyUserFn notify = [&](std::string_view m) {
    if (said.empty()) said = m;
  };
  const ConvertFn convert = [&](std::string_view value) {
    const std::optional<std::string> result =
        curve_ ? CalculateByEquation(value, *curve_, messages_, Direction::kToTemperature, separator_, notify)
               : Calculate(value, calibration_, Direction::kToTemperature, separator_, notify);
    // Any notice fails the value, even when a result was produced with it.
    return said.empty() ? result : std::nullopt;
  };
  const std::optional<std::string> result =
      leads_ ? ConvertWithLeads(ohms, Direction::kToTemperature, *leads_, separator_, convert) : convert(ohms);
  if (!result) message = OneLine(said);
  return result;
}

namespace {

// Whether x * 10^-xScale > y * 10^-yScale.
bool Larger(const BigInteger& x, int xScale, const BigInteger& y, int yScale) {
  const int scale = std::max(xScale, yScale);
  return x * BigInteger::PowerOfTen(scale - xScale) > y * BigInteger::PowerOfTen(scale - yScale);
}

// Reads the point lines one at a time and collects the output table and the largest deviation as
// it goes. Run must be called once. It holds references to the tolerance and the conversion, so
// both must outlive it.
class Checker {
 public:
  Checker(const Tolerance& tolerance, const CheckConvertFn& toTemperature, char32_t separator, Language language)
      : tolerance_(tolerance),
        toTemperature_(toTemperature),
        separator_(separator),
        separatorText_(EncodeUtf8(separator)),
        language_(language),
        toleranceDecimals_(std::max(DecimalsOf(tolerance.a), DecimalsOf(tolerance.b))) {}

  // Lines are numbered from 1, and skipped lines still count toward that number. The first faulty
  // line ends the whole run, and its number and fault are returned.
  CheckOutcome Run(LineReader& lines) {
    std::uint64_t number = 0;
    lines.SkipByteOrderMark();
    while (const std::optional<LineReader::Line> line = lines.Next()) {
      ++number;
      if (line->tooLong) return Failed(number, std::string(Say(language_, "the line is too long", "слишком длинная строка")));
      if (std::optional<std::string> fault = Read(line->text)) return Failed(number, *fault);
    }
    return Summed();
  }

 private:
  // The outcome stays unread, so the caller sees only the line and the fault.
  CheckOutcome Failed(std::uint64_t line, std::string fault) const {
    CheckOutcome outcome;
    outcome.line = line;
    outcome.fault = std::move(fault);
    return outcome;
  }

  // Returns the fault of the line, or nullopt when the point was added or the line is skipped.
  std::optional<std::string> Read(std::string_view text) {
    const PointFields fields = SplitPointLine(text, separator_, language_);
    if (fields.skip) return std::nullopt;
    if (!fields.fault.empty()) return fields.fault;
    const std::optional<ExactNumber> t = ReadNumberText(fields.celsius, separator_);
    if (!t) return std::string(Say(language_, "the temperature is not a number", "температура — не число"));
    // The LeadingOf test settles very large values before the exact comparisons. The limits are
    // written with the user's separator by joining the message around separatorText_.
    if (LeadingOf(*t) > 7 || Compare(*t, Exact("-273.15")) < 0 || Compare(*t, Exact("1000")) > 0) {
      return std::string(Say(language_, "the temperature must be from -273", "температура должна быть от -273")) +
             separatorText_ + std::string(Say(language_, "15 to 1000 °C", "15 до 1000 °С"));
    }
    if (DecimalsOf(*t) > kCheckDecimalsAtMost) {
      const std::string most = std::to_string(kCheckDecimalsAtMost);
      return std::string(Say(language_, "the temperature has more than " + most + " decimals",
                             "температура: больше " + most + " знаков после запятой"));
    }
    std::string message;
    const std::optional<std::string> converted = toTemperature_(fields.ohms, message);
    if (!converted) return message;
    // converted is the temperature from the conversion, read exactly in the user's separator.
    const std::optional<ExactNumber> measured = ReadDecimal(*converted, separator_);
    if (!measured) return std::string(Say(language_, "the resistance is not a number", "сопротивление — не число"));

    // Every number here as a whole number of 10^-scale: exact, and no
    // larger than this point's own decimals need.
    const int scale = std::max({toleranceDecimals_, DecimalsOf(*t), DecimalsOf(*measured)});
    const BigInteger unit = BigInteger::PowerOfTen(scale);
    const BigInteger tScaled = Scaled(*t, scale);
    // For example class A (a 0.15, b 0.002), t 100 and measured 100.3 at scale 3: tScaled is
    // 100000 and delta is 300.
    const BigInteger delta = Scaled(*measured, scale) - tScaled;
    // a + b|t| at twice the scale, as b times t is.
    const BigInteger allowed = Scaled(tolerance_.a, scale) * unit + Scaled(tolerance_.b, scale) * tScaled.Abs();
    // The deviation raised to twice the scale to match allowed. In the example 300 * 1000 =
    // 300000, and allowed is 150 * 1000 + 2 * 100000 = 350000, that is 0.35, so the point is
    // within.
    const BigInteger size = delta.Abs() * unit;
    // Both ends are inclusive. A point outside the range never counts as within, whatever its
    // deviation.
    const bool inRange = Compare(tolerance_.lowCelsius, *t) <= 0 && Compare(*t, tolerance_.highCelsius) <= 0;
    const bool within = inRange && size <= allowed;
    const std::string deltaText = FourDecimalsOf(delta, scale, separatorText_);
    // allowed is at twice the scale, so it is divided by 10^(2 * scale).
    const std::string allowedText = FourDecimalsOf(allowed, 2 * scale, separatorText_);
    output_ += std::string(fields.celsius) + '\t' + std::string(fields.ohms) + '\t' + *converted + '\t' + deltaText +
               '\t' + allowedText + '\t' +
               std::string(!inRange ? Say(language_, "outside the class's range", "вне диапазона класса")
                           : within ? Say(language_, "within", "в допуске")
                                    : Say(language_, "outside", "вне допуска")) +
               '\n';
    ++points_;
    if (within) ++within_;
    // Compared exactly across scales with Larger. A tie keeps the earlier point, and points
    // outside the range take part as well.
    if (points_ == 1 || Larger(delta.Abs(), scale, largest_, largestScale_)) {
      largest_ = delta.Abs();
      largestScale_ = scale;
      largestText_ = FourDecimalsOf(delta.Abs(), scale, separatorText_);
      largestAt_ = std::string(fields.celsius);
      largestAllowed_ = allowedText;
    }
    return std::nullopt;
  }

  CheckOutcome Summed() const {
    if (points_ == 0) {
      return Failed(0, std::string(Say(language_, "no points to check", "нет точек для проверки")));
    }
    CheckOutcome outcome;
    outcome.read = true;
    // True only when every point read was within its tolerance and range.
    outcome.allWithin = within_ == points_;
    const std::string count = std::to_string(points_);
    const std::string within = std::to_string(within_);
    outcome.output = output_ + tolerance_.name + ": ";
    if (language_ == Language::kRussian) {
      outcome.output += "в допуске " + within + " из " + count + "; наибольшее отклонение " + largestText_ +
                        " °C при " + largestAt_ + " °C (допуск ±" + largestAllowed_ + " °C)\n";
    } else {
      outcome.output += within + " of " + count + " within; largest deviation " + largestText_ + " °C at " +
                        largestAt_ + " °C (tolerance ±" + largestAllowed_ + " °C)\n";
    }
    return outcome;
  }

  // Borrowed from the caller of CheckPoints; not owned.
  const Tolerance& tolerance_;
  const CheckConvertFn& toTemperature_;
  char32_t separator_;
  std::string separatorText_;
  Language language_;
  int toleranceDecimals_;
  std::string output_;
  // points_ counts the points read, within_ those within tolerance.
  std::uint64_t points_ = 0;
  std::uint64_t within_ = 0;
  // The largest |delta| so far as a whole number of 10^-largestScale_. It stays exact so that
  // later points compare correctly.
  BigInteger largest_;
  int largestScale_ = 0;
  std::string largestText_, largestAt_, largestAllowed_;
};

}  // namespace

// The Checker lives only for this call, so the references it holds stay valid while it runs.
CheckOutcome CheckPoints(LineReader& lines, const Tolerance& tolerance, const CheckConvertFn& toTemperature,
                         char32_t decimalSeparator, Language language) {
  return Checker(tolerance, toTemperature, decimalSeparator, language).Run(lines);
}

CheckOutcome CheckPointsText(std::string_view text, const Tolerance& tolerance, const CheckConvertFn& toTemperature,
                             char32_t decimalSeparator, Language language) {
  // Reads the text line by line with the same line length and block size limits as the fit points.
  LineReader lines(TextSource(text), kFitLineLength, kFitReadBlock);
  return CheckPoints(lines, tolerance, toTemperature, decimalSeparator, language);
}

}  // namespace ohmvist
