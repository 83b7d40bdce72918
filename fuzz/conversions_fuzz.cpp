// libFuzzer target: both conversions on arbitrary names and float bit patterns.
//
// Input: one byte choosing the direction, four bytes of float bits (NaN and
// infinities included), then the calibration name.
// Invariants:
//  - the result and the messages are exactly those of the former long double
//    engine;
//  - at most one message from resistance to temperature, at most two from
//    temperature to resistance;
//  - the result is 0 whenever a message was shown, and never NaN;
//  - without a message the result lies within the calibration's range;
//  - a NaN input ends in a message and 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/calibration_tables.h"
#include "core/conversions.h"
#include "tests/reference/x87_engine.h"

namespace {

using namespace ohmvist;

[[noreturn]] void Fail(const char* what, std::string_view name, float input, float result, int messages) {
  std::fprintf(stderr, "invariant broken: %s\nname \"%.*s\", input %a, result %a, messages %d\n", what,
               static_cast<int>(name.size()), name.data(), static_cast<double>(input),
               static_cast<double>(result), messages);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  BuildTemperatureGrids();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const bool toTemperature = (data[0] & 1) == 0;
  float input;
  std::memcpy(&input, data + 1, sizeof input);
  const std::string_view name(reinterpret_cast<const char*>(data) + 5, size - 5);

  int messages = 0;
  const NotifyUserFn count = [&](std::string_view) { ++messages; };
  const float result = toTemperature ? ResistanceToTemperature(name, input, count)
                                     : TemperatureToResistance(name, input, count);

  std::vector<std::string> shown;
  std::vector<std::string> shownByReference;
  const NotifyUserFn record = [&](std::string_view m) { shown.emplace_back(m); };
  const NotifyUserFn recordReference = [&](std::string_view m) { shownByReference.emplace_back(m); };
  const float again = toTemperature ? ResistanceToTemperature(name, input, record)
                                    : TemperatureToResistance(name, input, record);
  const float reference = toTemperature ? x87::ResistanceToTemperature(name, input, recordReference)
                                        : x87::TemperatureToResistance(name, input, recordReference);
  if (std::memcmp(&again, &reference, sizeof(float)) != 0 || shown != shownByReference) {
    Fail("differs from the long double reference", name, input, reference, static_cast<int>(shownByReference.size()));
  }

  if (messages > (toTemperature ? 1 : 2)) Fail("too many messages", name, input, result, messages);
  if (std::isnan(result)) Fail("NaN result", name, input, result, messages);
  if (messages > 0 && result != 0.0f) Fail("a message but a non-zero result", name, input, result, messages);
  if (std::isnan(input) && messages == 0) Fail("NaN input without a message", name, input, result, messages);
  if (messages > 0) return 0;

  const Calibration* c = FindCalibration(name);
  if (c == nullptr) Fail("unknown name without a message", name, input, result, messages);
  const float scale = static_cast<float>(c->scale);
  const float low = toTemperature ? c->temperatures.front() : scale * c->resistances.front();
  const float high = toTemperature ? c->temperatures.back() : scale * c->resistances.back();
  if (!(result >= low && result <= high)) Fail("result outside the range", name, input, result, messages);
  return 0;
}
