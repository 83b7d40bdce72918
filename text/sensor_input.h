// A sensor as the user gives it (a name, and perhaps the R0, A, B and C of
// its certificate) and one value converted by its standard's equation: the
// checks and the messages the converter (-e, --r0, --cvd-*) and the sensor
// window share. Every refusal is a message in the asked language, with
// numbers written with the separator in effect; the converter prints it with
// its name and the value's place, a window shows it in a box.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversions.h"
#include "core/equations.h"
#include "text/calculate.h"

namespace ohmvist {

enum class Language { kEnglish, kRussian };

// `english` or `russian`, as `language` asks.
inline std::string_view Say(Language language, std::string_view english, std::string_view russian) {
  return language == Language::kRussian ? russian : english;
}

// An individual sensor's own values; each one given replaces the family's.
struct OwnValues {
  std::optional<Decimal> r0;
  std::optional<Decimal> a;
  std::optional<Decimal> b;
  std::optional<Decimal> c;
};

// The sensor `name` stands for (core/equations.h, SensorNamed) with `own`
// values in place of the family's, or nullopt for an unknown name.
std::optional<Sensor> SensorOf(std::string_view name, const OwnValues& own);

// The four own values, in this order wherever they come as a list.
enum class OwnValue { kR0, kA, kB, kC };
inline constexpr std::size_t kOwnValueCount = 4;
// How the converter spells each: "--r0", "--cvd-a", "--cvd-b", "--cvd-c".
extern const std::array<std::string_view, kOwnValueCount> kOwnValueOptions;

// A sensor as typed: its name and the own values given (nullopt: not given).
struct SensorEntry {
  std::string name;
  std::array<std::optional<std::string>, kOwnValueCount> own;
};

// What is wrong with a SensorEntry, and which part of it is at fault: the
// name, or the own value `value` (for a curve that does not rise under
// several coefficients, the first of them).
struct SensorRefusal {
  bool aboutName = false;
  OwnValue value = OwnValue::kR0;
  std::string message;
};

struct SensorReading {
  std::optional<Sensor> sensor;  // the sensor with its own values, when accepted
  OwnValues own;                 // the own values read, when accepted
  std::optional<SensorRefusal> refusal;
};

// Reads and checks `entry` with `decimalSeparator`: the name must stand for
// a sensor (SensorNamed); each own value must be a number of at most
// kDecimalDigits significant digits, R0 above 0 and at most kLargestOwnR0,
// A, B and C only for a platinum family; under own coefficients the curve
// must rise over the whole range; and no resistance of the range may exceed
// kLargestOwnOhms in size. The first fault met, in that order, is refused.
inline constexpr std::int64_t kLargestOwnR0 = 1000000;
inline constexpr std::int64_t kLargestOwnOhms = 1000000000;
SensorReading ReadSensor(const SensorEntry& entry, char32_t decimalSeparator, Language language);

// What an unknown name is told: what a sensor's name is made of.
std::string UnknownSensorMessage(std::string_view name, Language language);

// `text` for quoting in a one-line message: control characters become '?'.
std::string Printable(std::string_view text);

// The messages of a conversion by equation, made once for a curve: a value
// that is not a number, and a value outside the range in ohms or in degC
// (naming the range, with the separator in effect).
struct EquationMessages {
  std::string input;
  std::string ohmsRange;
  std::string celsiusRange;
};
EquationMessages MessagesFor(const Curve& curve, char32_t decimalSeparator, Language language);

// The curve's range: "-200 to 850 °C, 18.52008 to 390.481125 Ω" (Russian:
// "от -200 до 850 °С, от 18,52008 до 390,481125 Ом").
std::string RangeText(const Curve& curve, char32_t decimalSeparator, Language language);

// `message` as one line: each "\r\n", "\n" or lone "\r" becomes "; ".
std::string OneLine(std::string_view message);

// An exact decimal text with `decimalSeparator` in place of its full stop.
std::string WithSeparator(std::string text, char32_t decimalSeparator);

// Parses `input` with `decimalSeparator` into the extended format and uses it
// as it is (no narrowing to a float: the equation has no table of floats
// behind it); converts it by `curve`, telling a value out of range through
// `notifyUser` (a resistance is held against the range as the decimal
// typed, exactly); and writes the result rounded once to four decimals,
// halves away from zero (core/equations.h says how exact that is), with the
// same separator. A negative result that rounds to zero reads "-0.0000".
//
// Returns that text, or nullopt after one message of `messages`. When the
// input does not parse, or any step throws, it shows messages.input.
std::optional<std::string> CalculateByEquation(std::string_view input, const Curve& curve,
                                               const EquationMessages& messages, Direction direction,
                                               char32_t decimalSeparator, const NotifyUserFn& notifyUser);

// `value` as text: an optional minus sign, the whole part, the separator and
// four decimals.
std::string FourDecimalsText(FourDecimals value, char32_t decimalSeparator);

// The names a list of sensors offers: each family at each R0 its standard
// lists, in the order of the families' table, R0 ascending, the fixed-R0
// curve ("53M") last.
std::vector<std::string> ListedSensorNames();

}  // namespace ohmvist
