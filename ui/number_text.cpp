/*
 * Each parse or narrowing here yields no value, and each formatted result is empty.
 */
#include "ui/number_text.h"

namespace ohmvist {

std::optional<long double> ParseNumber(std::string_view, char32_t) { return std::nullopt; }
std::optional<float> NarrowToSingle(long double) { return std::nullopt; }
std::string FormatResult(float, char32_t) { return {}; }

}  // namespace ohmvist
