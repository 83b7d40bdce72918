// A sensor in its installation: the resistance of its lead wires, taken off a
// reading or added to a resistance worked out, and a check of calibration
// points against a tolerance class. Shared by the converter (--leads,
// --cable, --check) and the windows; every number is worked out in exact
// decimal arithmetic from the digits typed to the digits printed, and every
// refusal is a message in the asked language with the separator in effect.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/equations.h"
#include "text/calculate.h"
#include "text/line_reader.h"
#include "text/sensor_input.h"

namespace ohmvist {

// The most a lead resistance may be in size, in ohms, and the most decimals
// any number given here may have.
inline constexpr int kLargestLeadOhms = 1000;
inline constexpr int kCheckDecimalsAtMost = 50;

// An option's value read, or what is wrong with it.
struct LeadsReading {
  std::optional<ExactNumber> ohms;
  std::string fault;
};

// --leads=OHMS: any decimal, |OHMS| <= kLargestLeadOhms, possibly negative.
LeadsReading ReadLeads(std::string_view text, char32_t decimalSeparator, Language language);

// --cable=METRES:MM2[:DEGC]: both copper leads of a 2-wire cable,
//   2 * METRES / MM2 / 58 * (234.5 + DEGC) / 254.5 ohms
// (DEGC 20 when left out), rounded once to six decimals, halves away from zero.
LeadsReading ReadCable(std::string_view text, char32_t decimalSeparator, Language language);

// Converts `input` through `convert` (one Calculate or CalculateByEquation,
// which tells its own messages and gives nullopt after one) with `leads` in
// series: a resistance in has the leads taken off, exactly, before it is
// converted as if typed; a resistance out has them added to its four-decimal
// text, rounded once to four decimals, halves away from zero. An input that
// is no number goes to `convert` as it is, to get its own message.
using ConvertFn = std::function<std::optional<std::string>(std::string_view input)>;
std::optional<std::string> ConvertWithLeads(std::string_view input, Direction direction, const ExactNumber& leads,
                                            char32_t decimalSeparator, const ConvertFn& convert);

// A tolerance: +-(a + b|t|) degC over [lowCelsius, highCelsius].
struct Tolerance {
  std::string name;  // what the summary calls it: "class B (wire-wound)"
  ExactNumber a;
  ExactNumber b;
  ExactNumber lowCelsius;
  ExactNumber highCelsius;
};

enum class Element { kWire, kFilm };

// The class `name` (AA, A, B, C; the Cyrillic А, В, С as A, B, C) for the
// `element`, or nullopt for an unknown name.
std::optional<Tolerance> ClassTolerance(std::string_view name, Element element, Language language);

// --tolerance=a+b over [low, high] degC, or nullopt when `text` is not two
// decimals >= 0 joined by '+'.
std::optional<Tolerance> OwnTolerance(std::string_view text, int lowCelsius, int highCelsius,
                                      char32_t decimalSeparator, Language language);

// The tolerance a check holds the points of the sensor `sensorName` against,
// or the message for what is wrong: the class `className` for `element`
// (platinum sensors only), or the own tolerance `text` ("a+b") over the
// sensor's whole range.
struct ToleranceChoice {
  std::optional<Tolerance> tolerance;
  std::string fault;
};
ToleranceChoice ChooseClass(std::string_view sensorName, std::string_view className, Element element,
                            Language language);
ToleranceChoice ChooseOwnTolerance(std::string_view sensorName, std::string_view text, char32_t decimalSeparator,
                                   Language language);

struct CheckOutcome {
  bool read = false;        // every point read and converted
  bool allWithin = false;   // and every point within
  std::string output;       // when read: a line a point and the summary line
  std::uint64_t line = 0;   // otherwise the line at fault (0: the points as a whole)
  std::string fault;        // and what is wrong, one line
};

// Checks the points `lines` gives (the lines --fit reads: t in degC and the
// resistance R read there) against `tolerance`. `toTemperature` converts a
// resistance as written (the leads already in it) to the temperature text
// the conversion prints, or gives nullopt and sets its message.
using CheckConvertFn = std::function<std::optional<std::string>(std::string_view ohms, std::string& message)>;
CheckOutcome CheckPoints(LineReader& lines, const Tolerance& tolerance, const CheckConvertFn& toTemperature,
                         char32_t decimalSeparator, Language language);
// A CheckConvertFn for a sensor: by its standard's equation (`curve`), or
// by the table `calibration` when there is no curve, with `leads` taken off
// each reading. Its messages are one line each.
class CheckConversion {
 public:
  CheckConversion(std::optional<Curve> curve, std::string calibration, std::optional<ExactNumber> leads,
                   char32_t decimalSeparator, Language language);
  std::optional<std::string> operator()(std::string_view ohms, std::string& message) const;

 private:
  std::optional<Curve> curve_;
  std::string calibration_;
  std::optional<ExactNumber> leads_;
  char32_t separator_;
  EquationMessages messages_;
};

CheckOutcome CheckPointsText(std::string_view text, const Tolerance& tolerance, const CheckConvertFn& toTemperature,
                             char32_t decimalSeparator, Language language);

}  // namespace ohmvist
