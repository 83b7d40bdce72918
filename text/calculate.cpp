/*
 * Parses the text, narrows it to a float, converts it in the chosen direction and formats the
 * result. A parse failure, a narrowing failure or any throw ends in the one input message.
 */
#include "text/calculate.h"

#include "text/number_text.h"

namespace ohmvist {

std::optional<std::string> Calculate(std::string_view input, std::string_view name, Direction direction,
                                     char32_t decimalSeparator, const NotifyUserFn& notifyUser) {
  try {
    const auto parsed = ParseNumber(input, decimalSeparator);
    // A number that parses but lies beyond float's range narrows to nullopt and so also gets the
    // input message.
    const std::optional<float> value = parsed ? NarrowToSingle(*parsed) : std::nullopt;
    if (value) {
      const float result = direction == Direction::kToTemperature
                               ? ResistanceToTemperature(name, *value, notifyUser)
                               : TemperatureToResistance(name, *value, notifyUser);
      return FormatResult(result, decimalSeparator);
    }
  } catch (...) {
    // Anything raised on the way is reported as bad input below.
  }
  notifyUser(kInputMessage);
  return std::nullopt;
}

}  // namespace ohmvist
