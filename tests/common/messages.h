// The messages the calculator shows, written out in full, as the tests of its
// handlers and windows expect them.
#pragma once

#include <string>

namespace ohmvist::messages {

inline const std::string kInput = "Ошибка!\nПроверьте правильность ввода.";
inline const std::string kUnknownCrLf = "Ошибка!\r\nПроверьте правильность выбора градуировки.";
inline const std::string kUnknownLf = "Ошибка!\nПроверьте правильность выбора градуировки.";
inline const std::string kPt100Ohms = "Ошибка!\r\nЗначение вне диапазона [18.53, 313.65) Ом";
inline const std::string kPlatinumCelsius = "Ошибка!\nПроверьте соответствие диапазону [-200, 600) °С";

}  // namespace ohmvist::messages
