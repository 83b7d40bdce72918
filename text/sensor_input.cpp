/*
 * Reads a sensor the user typed, converts one value by its standard's equation, and builds the
 * messages and texts these steps show. ReadSensor hands the entry to a one-use EntryReader, which
 * checks the name first and then each own value in R0, A, B, C order. It then builds the curve
 * with the accepted values and refuses the first fault it meets. MessagesFor makes a curve's three
 * messages once, and CalculateByEquation picks one of them whenever it refuses a value.
 * FourDecimalsText, WithSeparator and OneLine shape the numbers and messages that the other
 * functions print.
 */
#include "text/sensor_input.h"

#include <charconv>

#include "text/number_text.h"

namespace ohmvist {

// Indexed by OwnValue, so kOwnValueOptions[i] names the option that SensorEntry::own[i] came from.
const std::array<std::string_view, kOwnValueCount> kOwnValueOptions{"--r0", "--cvd-a", "--cvd-b", "--cvd-c"};

// Each own value that is present replaces the family's value, and each absent one keeps it; an
// unknown name gives nullopt before any value is looked at.
std::optional<Sensor> SensorOf(std::string_view name, const OwnValues& own) {
  std::optional<Sensor> sensor = SensorNamed(name);
  if (!sensor) return std::nullopt;
  sensor->r0 = own.r0.value_or(sensor->r0);
  sensor->a = own.a.value_or(sensor->a);
  sensor->b = own.b.value_or(sensor->b);
  sensor->c = own.c.value_or(sensor->c);
  return sensor;
}

std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only bytes below 0x20 and 0x7F are replaced, so bytes of 0x80 and above pass through and
    // UTF-8 text such as "100П" stays whole.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

// The range of whole ohms comes from kLowestNameR0 and kHighestNameR0, so the message follows
// those constants.
std::string UnknownSensorMessage(std::string_view name, Language language) {
  const std::string quoted = Printable(name);
  const std::string low = std::to_string(kLowestNameR0);
  const std::string high = std::to_string(kHighestNameR0);
  if (language == Language::kRussian) {
    return "неизвестный датчик «" + quoted + "»: укажите обозначение семейства и R0 в целых омах от " + low +
           " до " + high + " (Pt100, Pt1000, 100П, 50M, 100Н) или 53M";
  }
  return "unknown sensor '" + quoted + "': give a family's symbol with R0 in whole ohms from " + low + " to " + high +
         " (Pt100, Pt1000, 100П, 50M, 100Н) or 53M";
}

std::string WithSeparator(std::string text, char32_t decimalSeparator) {
  // Only the first full stop is replaced: with ',' in effect, "18.52008" becomes "18,52008". A
  // text with no full stop comes back unchanged.
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
    text.replace(dot, 1, EncodeUtf8(decimalSeparator));
  }
  return text;
}

namespace {

// "-200 to 850 °C" / "от -200 до 850 °С".
std::string CelsiusRange(const Curve& curve, Language language) {
  const std::string low = std::to_string(curve.lowCelsius());
  const std::string high = std::to_string(curve.highCelsius());
  return language == Language::kRussian ? "от " + low + " до " + high + " °С" : low + " to " + high + " °C";
}

// Between the two ends of a range in brackets: a comma, or a semicolon where
// the comma is the decimal separator.
std::string_view ListSeparator(char32_t decimalSeparator) { return decimalSeparator == U',' ? "; " : ", "; }

// Holds a reference to the entry, so it must not outlive it; each ReadSensor call builds one and
// calls Read once.
class EntryReader {
 public:
  EntryReader(const SensorEntry& entry, char32_t separator, Language language)
      : entry_(entry), separator_(separator), language_(language) {}

  SensorReading Read() {
    SensorReading reading;
    const std::optional<Sensor> named = SensorNamed(entry_.name);
    if (!named) {
      // aboutName is true, so the caller points at the name; OwnValue::kR0 is only the struct's
      // default here.
      reading.refusal = SensorRefusal{true, OwnValue::kR0, UnknownSensorMessage(entry_.name, language_)};
      return reading;
    }
    std::array<std::optional<Decimal>, kOwnValueCount> values;
    std::string given;  // the coefficients given, for a message
    std::optional<OwnValue> firstCoefficient;
    for (std::size_t i = 0; i < kOwnValueCount; ++i) {
      if (!entry_.own[i]) continue;
      const auto which = static_cast<OwnValue>(i);
      const std::string& text = *entry_.own[i];
      const std::string option(kOwnValueOptions[i]);
      const std::string quoted = Printable(text);
      values[i] = ParseDecimal(text, separator_);
      if (!values[i]) {
        // ParseDecimal has failed. ParseNumber then tells input that is no number at all apart
        // from a number that is too long or too large for a Decimal, so each case gets its own
        // message.
        if (!ParseNumber(text, separator_)) {
          return Refuse(which, Say(language_, "option '" + option + "': '" + quoted + "' is not a number",
                                   "параметр «" + option + "»: «" + quoted + "» — не число"));
        }
        const std::string digits = std::to_string(kDecimalDigits);
        const std::string power = "1e" + std::to_string(kDecimalExponent);
        return Refuse(which, Say(language_,
                                 "option '" + option + "': '" + quoted + "' has more than " + digits +
                                     " significant digits or a power of ten beyond " + power,
                                 "параметр «" + option + "»: в «" + quoted + "» больше " + digits +
                                     " значащих цифр или степень десяти за пределами " + power));
      }
      if (which == OwnValue::kR0) {
        const Decimal r0 = *values[i];
        // The limit is compared in the extended format, so R0 = 1000000 is accepted and 1000000.1
        // is refused.
        if (r0.digits <= 0 || ToExtended(r0) > Extended::FromInt(kLargestOwnR0)) {
          const std::string largest = std::to_string(kLargestOwnR0);
          return Refuse(which, Say(language_,
                                   "option '" + option + "': '" + quoted +
                                       "' is no resistance at 0 °C: give a number of ohms above 0 and at most " +
                                       largest,
                                   "параметр «" + option + "»: «" + quoted +
                                       "» — не сопротивление при 0 °С: укажите число ом больше 0 и не больше " +
                                       largest));
        }
      } else {
        if (named->family->form != Form::kPlatinum) {
          const std::string name = Printable(entry_.name);
          return Refuse(which, Say(language_,
                                   "option '" + option + "' is for the platinum families (Pt, П), not '" + name + "'",
                                   "параметр «" + option + "» — только для платиновых семейств (Pt, П), не для «" +
                                       name + "»"));
        }
        // Collects the coefficient options given, e.g. "--cvd-a, --cvd-b", to name them all in the
        // rising-curve message.
        given.append(given.empty() ? "" : ", ").append(option);
        if (!firstCoefficient) firstCoefficient = which;
      }
    }
    // Stored in enum order, matching OwnValues' fields r0, a, b, c.
    reading.own = {values[0], values[1], values[2], values[3]};
    // SensorOf looks up the same name that SensorNamed accepted above, so sensor holds a value and
    // dereferencing it is sound.
    const std::optional<Sensor> sensor = SensorOf(entry_.name, reading.own);
    const Curve curve(*sensor);
    const std::string range = CelsiusRange(curve, language_);
    // The rise is checked only when a coefficient was given; an own R0 alone never triggers this
    // refusal.
    if (firstCoefficient && !curve.Rises()) {
      // A comma in `given` means two or more options were joined, which picks the plural wording.
      const bool several = given.find(',') != std::string::npos;
      return Refuse(*firstCoefficient,
                    Say(language_,
                        std::string(several ? "options " : "option ") + given +
                            ": under these coefficients the curve does not rise over the whole range, " + range +
                            ", which converting a resistance needs",
                        std::string(several ? "параметры " : "параметр ") + given +
                            ": при этих коэффициентах характеристика возрастает не на всём диапазоне, " + range +
                            ", а для пересчёта сопротивления это нужно"));
    }
    const Extended largest = Extended::FromInt(kLargestOwnOhms);
    // Both range ends are checked by size, so a large negative resistance at the low end is
    // refused as well.
    if (Abs(curve.lowOhms()) > largest || Abs(curve.highOhms()) > largest) {
      const std::string limit = std::to_string(kLargestOwnOhms);
      // The R0 field is the one to mend when it was given; else the first
      // coefficient.
      const OwnValue fault = entry_.own[0] ? OwnValue::kR0 : firstCoefficient.value_or(OwnValue::kR0);
      return Refuse(fault, Say(language_,
                               "options --r0 and --cvd-*: the sensor's resistance would pass " + limit +
                                   " ohms within " + range,
                               "параметры --r0 и --cvd-*: сопротивление датчика превысило бы " + limit + " Ом в " +
                                   "диапазоне " + range));
    }
    reading.sensor = sensor;
    return reading;
  }

 private:
  // Every refusal made here concerns an own value, so aboutName is false.
  static SensorReading Refuse(OwnValue value, std::string_view message) {
    SensorReading reading;
    reading.refusal = SensorRefusal{false, value, std::string(message)};
    return reading;
  }

  const SensorEntry& entry_;
  char32_t separator_;
  Language language_;
};

}  // namespace

SensorReading ReadSensor(const SensorEntry& entry, char32_t decimalSeparator, Language language) {
  return EntryReader(entry, decimalSeparator, language).Read();
}

// The ohms-range message uses "\r\n" while the other two use "\n"; OneLine turns both into "; ".
EquationMessages MessagesFor(const Curve& curve, char32_t decimalSeparator, Language language) {
  const std::string low = WithSeparator(curve.lowOhmsText(), decimalSeparator);
  const std::string high = WithSeparator(curve.highOhmsText(), decimalSeparator);
  const std::string between(ListSeparator(decimalSeparator));
  // Appended piece by piece: GCC 12's optimiser warns of an overlapping copy,
  // wrongly, in a chain of + that starts with a literal.
  std::string ohms = "[";
  ohms.append(low).append(between).append(high).append("]");
  std::string celsius = "[";
  celsius.append(std::to_string(curve.lowCelsius())).append(between).append(std::to_string(curve.highCelsius()));
  celsius.append("]");
  if (language == Language::kRussian) {
    return {kInputMessage, "Ошибка!\r\nЗначение вне диапазона " + ohms + " Ом",
            "Ошибка!\nПроверьте соответствие диапазону " + celsius + " °С"};
  }
  return {"Error!\nCheck the input.", "Error!\r\nThe value is outside the range " + ohms + " ohms",
          "Error!\nThe value is outside the range " + celsius + " °C"};
}

std::string RangeText(const Curve& curve, char32_t decimalSeparator, Language language) {
  const std::string low = WithSeparator(curve.lowOhmsText(), decimalSeparator);
  const std::string high = WithSeparator(curve.highOhmsText(), decimalSeparator);
  if (language == Language::kRussian) return CelsiusRange(curve, language) + ", от " + low + " до " + high + " Ом";
  return CelsiusRange(curve, language) + ", " + low + " to " + high + " Ω";
}

// A temperature is converted directly. A resistance that lies near a range end is also read as an
// exact decimal, so a value typed as exactly "18.52008" is held against the end as typed. Each
// failure notifies once and returns nullopt.
std::optional<std::string> CalculateByEquation(std::string_view input, const Curve& curve,
                                               const EquationMessages& messages, Direction direction,
                                               char32_t decimalSeparator, const NotifyUserFn& notifyUser) {
  try {
    if (const std::optional<Extended> value = ParseNumber(input, decimalSeparator)) {
      if (direction == Direction::kToResistance) {
        const std::optional<FourDecimals> result = EquationToResistance(curve, *value);
        if (result) return FourDecimalsText(*result, decimalSeparator);
        notifyUser(messages.celsiusRange);
        return std::nullopt;
      }
      // The range ends in ohms are exact decimals, and so is the value typed:
      // near an end, the two are compared as they are.
      const std::optional<ExactNumber> typed =
          curve.OhmsNearRangeEnd(*value) ? ReadDecimal(input, decimalSeparator) : std::nullopt;
      const std::optional<FourDecimals> result = EquationToTemperature(curve, *value, typed ? &*typed : nullptr);
      if (result) return FourDecimalsText(*result, decimalSeparator);
      notifyUser(messages.ohmsRange);
      return std::nullopt;
    }
  } catch (...) {
    // Anything raised on the way is reported as bad input below.
  }
  notifyUser(messages.input);
  return std::nullopt;
}

std::string FourDecimalsText(FourDecimals value, char32_t decimalSeparator) {
  char digits[24];
  // The whole part is value.tenThousandths / 10000: 1234567 gives "123". Twenty-four bytes hold
  // any 64-bit integer's digits.
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value.tenThousandths / 10000);
  char fraction[4];
  std::uint64_t rest = value.tenThousandths % 10000;
  // The fraction is filled from its last digit leftwards, so it always has four digits: a
  // remainder of 5 gives "0005", and 1234567 prints as "123.4567".
  for (int i = 3; i >= 0; --i) {
    fraction[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  std::string text = value.negative ? "-" : "";
  text.append(digits, end).append(EncodeUtf8(decimalSeparator)).append(fraction, 4);
  return text;
}

std::vector<std::string> ListedSensorNames() {
  std::vector<std::string> names;
  // First pass: families without a fixed R0, each of its listed nominal values in order.
  for (const Family& f : Families) {
    if (f.fixedR0 != 0) continue;
    std::string_view list = f.nominalOhms;
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      std::string_view r0 = list.substr(0, comma);
      while (r0.starts_with(' ')) r0.remove_prefix(1);
      // The platinum "Pt" family puts its symbol first ("Pt100"); every other family puts R0 first
      // ("100П", "50M").
      names.push_back(f.form == Form::kPlatinum && f.symbol == "Pt" ? "Pt" + std::string(r0)
                                                                     : std::string(r0) + std::string(f.symbol));
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
  }
  // Second pass: the fixed-R0 families go last, named by their symbol alone.
  for (const Family& f : Families) {
    if (f.fixedR0 != 0) names.emplace_back(f.symbol);
  }
  return names;
}

std::string OneLine(std::string_view message) {
  std::string line;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c == '\r' || c == '\n') {
      // A "\r\n" pair is skipped as one break, so "a\r\nb" gives "a; b" and not "a; ; b".
      if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
      line += "; ";
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace ohmvist
