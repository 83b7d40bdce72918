#include "core/conversions.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/calibration_tables.h"
#include "core/extended.h"

namespace ohmvist {
namespace {

constexpr std::string_view kUnknownNameCrLf =
    "Ошибка!\r\nПроверьте правильность выбора градуировки.";
constexpr std::string_view kUnknownNameLf = "Ошибка!\nПроверьте правильность выбора градуировки.";
constexpr std::string_view kPlatinumTemperatureRange =
    "Ошибка!\nПроверьте соответствие диапазону [-200, 600) °С";
constexpr std::string_view kCopperTemperatureRange =
    "Ошибка!\nПроверьте соответствие диапазону [-50, 180) °С";

// Resistance range messages, in the order of Calibrations. The "100П" and
// "100M" texts have no blank after the comma, and the "100П" lower bound reads
// 17.307; both are the published texts.
constexpr std::array<std::string_view, 6> kResistanceRange{
    "Ошибка!\r\nЗначение вне диапазона [18.53, 313.65) Ом",
    "Ошибка!\r\nЗначение вне диапазона [8.654, 158.48) Ом",
    "Ошибка!\r\nЗначение вне диапазона [17.307,316.96) Ом",
    "Ошибка!\r\nЗначение вне диапазона [39.24, 88.513) Ом",
    "Ошибка!\r\nЗначение вне диапазона [78.48,177.026) Ом",
    "Ошибка!\r\nЗначение вне диапазона [41.71, 93.64) Ом",
};
static_assert(kResistanceRange.size() == Calibrations.size());

std::size_t IndexOf(const Calibration& c) {
  return static_cast<std::size_t>(&c - Calibrations.data());
}

Extended W(float value) { return Extended::FromFloat(value); }

// W(a) - W(b), the same bits, without widening both first: the
// interpolation's differences are all of two floats.
Extended D(float a, float b) { return FloatDifference(a, b); }

// A table value times the calibration's scale, 1 or 2, as a float. Doubling
// adds one to the exponent field and is exact: the tables hold positive
// normal floats far below the largest.
float Scaled(float value, int scale) {
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) + (scale == 2 ? 0x00800000U : 0U));
}

// Floats ordered by their bits: for floats that are not NaN and not negative
// zero, a < b exactly when OrderKey(a) < OrderKey(b) as signed integers (the
// negative ones have their magnitude bits flipped, so that they count down).
// Negative zero's key is -1, just below zero's 0 and above every negative
// float's, so it compares rightly as the node side (no float lies between it
// and zero); the value looked up is made +0 first.
std::int32_t OrderKey(std::uint32_t bits) {
  const auto i = static_cast<std::int32_t>(bits);
  return i ^ ((i >> 31) & 0x7FFFFFFF);
}

// Smallest k with x < values[k] * scale, or values.size() when there is none
// (x at or above the last value, or NaN). Every value involved is a float and
// the product is exact (see Scaled), so comparing bit patterns decides exactly
// as the extended comparison would. The tables and grids strictly increase,
// so halving the range finds the same node as a scan from the first one would.
std::size_t FirstNodeAbove(float x, std::span<const float> values, int scale) {
  auto bits = std::bit_cast<std::uint32_t>(x);
  if ((bits & 0x7FFFFFFFU) > 0x7F800000U) return values.size();  // NaN
  if (bits == 0x80000000U) bits = 0;                               // -0 looks up as +0
  const std::int32_t key = OrderKey(bits);
  std::size_t low = 0;
  std::size_t high = values.size();
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (key < OrderKey(std::bit_cast<std::uint32_t>(Scaled(values[middle], scale)))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// The nodes k - 1 and k: temperatures g0, g1 and resistances q0, q1, the
// resistances scaled. For a scale-2 table, doubling the floats first gives
// the bits that doubling after widening gives: a widened table value and the
// difference of two of them are exact, and so are their doubles. Both kinds of
// table then take the same steps.
struct Nodes {
  float g0;
  float g1;
  float q0;
  float q1;
};

Nodes NodesAround(const Calibration& c, std::size_t k) {
  return {c.temperatures[k - 1], c.temperatures[k], Scaled(c.resistances[k - 1], c.scale),
          Scaled(c.resistances[k], c.scale)};
}

}  // namespace

float ResistanceToTemperature(std::string_view name, float resistance, const NotifyUserFn& notifyUser) {
  const Calibration* c = FindCalibration(name);
  if (c == nullptr) {
    notifyUser(kUnknownNameCrLf);
    return 0.0f;
  }
  const std::span<const float> q = c->resistances;
  const std::size_t k = FirstNodeAbove(resistance, q, c->scale);
  if (k == 0 || k == q.size()) {
    notifyUser(kResistanceRange[IndexOf(*c)]);
    return 0.0f;
  }
  const auto [g0, g1, q0, q1] = NodesAround(*c, k);
  return (W(g0) + D(resistance, q0) / D(q1, q0) * D(g1, g0)).ToFloat();
}

float TemperatureToResistance(std::string_view name, float temperature, const NotifyUserFn& notifyUser) {
  const Calibration* c = FindCalibration(name);
  if (c == nullptr) {
    // The node search and the value each check the name on their own.
    notifyUser(kUnknownNameLf);
    notifyUser(kUnknownNameLf);
    return 0.0f;
  }
  const std::span<const float> g = c->temperatures;
  const std::size_t k = FirstNodeAbove(temperature, g, 1);
  if (k == 0 || k == g.size()) {
    notifyUser(g.size() == kPlatinumNodes ? kPlatinumTemperatureRange : kCopperTemperatureRange);
    return 0.0f;
  }
  const auto [g0, g1, q0, q1] = NodesAround(*c, k);
  return (W(q0) + D(temperature, g0) / D(g1, g0) * D(q1, q0)).ToFloat();
}

}  // namespace ohmvist
