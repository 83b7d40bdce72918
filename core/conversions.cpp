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

// The whole part floor(x) of a float x below 2^23 in size, from its bits; a
// NaN or a larger value gives kNoWholePart.
constexpr std::int32_t kNoWholePart = -(1 << 30);
std::int32_t WholePart(float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const bool negative = (bits >> 31) != 0;
  const std::int32_t field = static_cast<std::int32_t>((bits >> 23) & 0xFFU);
  if (field >= 127 + 23) return kNoWholePart;
  if ((bits << 1) == 0) return 0;           // either zero
  if (field < 127) return negative ? -1 : 0;  // 0 < |x| < 1
  const std::uint32_t significand = (bits & 0x7FFFFFU) | 0x800000U;
  const int fraction = 150 - field;  // places below the point, 1 to 23
  const auto whole = static_cast<std::int32_t>(significand >> fraction);
  const bool inexact = (significand & ((1U << fraction) - 1U)) != 0;
  return negative ? -whole - (inexact ? 1 : 0) : whole;
}

// FirstNodeAbove(temperature, c.temperatures, 1), found by the node above the
// temperature's whole part (the grids' nodes are whole degrees), checked
// against the nodes on either side. Where the check fails, or the whole part
// lies outside the grid (or the grids are not yet filled), the search decides.
std::size_t TemperatureNodeAbove(const Calibration& c, float temperature) {
  const std::span<const float> g = c.temperatures;
  const std::int32_t offset = WholePart(temperature) - c.firstCelsius;
  if (offset >= 0 && static_cast<std::size_t>(offset) < c.nodeAboveWhole.size()) {
    const std::size_t k = c.nodeAboveWhole[static_cast<std::size_t>(offset)];
    auto bits = std::bit_cast<std::uint32_t>(temperature);
    if (bits == 0x80000000U) bits = 0;  // -0 looks up as +0
    const std::int32_t key = OrderKey(bits);
    if (k > 0 && k < g.size() && !(key < OrderKey(std::bit_cast<std::uint32_t>(g[k - 1]))) &&
        key < OrderKey(std::bit_cast<std::uint32_t>(g[k]))) {
      return k;
    }
  }
  return FirstNodeAbove(temperature, g, 1);
}

// For a scale-2 table, doubling the floats first gives the bits that doubling
// after widening gives: a widened table value and the difference of two of
// them are exact, and so are their doubles. Both kinds of table then take the
// same steps.

// A calibration's resistances, scaled, widened, and each one's difference
// from the one before (D(q1, q0) for the interval ending there), the same
// bits the interpolation would form from the floats, the differences ready
// to divide by. The tables are constants, so these are worked out once; the
// grids' steps come with the grids (BuildTemperatureGrids).
struct ResistanceNode {
  Extended value;
  PreparedDivisor step;
};
using ResistanceNodes = std::array<ResistanceNode, kPlatinumNodes>;

using AllResistanceNodes = std::array<ResistanceNodes, Calibrations.size()>;

AllResistanceNodes BuildResistanceNodes() {
  AllResistanceNodes all{};
  for (std::size_t i = 0; i < Calibrations.size(); ++i) {
    const Calibration& calibration = Calibrations[i];
    for (std::size_t k = 0; k < calibration.resistances.size(); ++k) {
      const float q1 = Scaled(calibration.resistances[k], calibration.scale);
      all[i][k].value = W(q1);
      if (k > 0) all[i][k].step = PreparedDivisor(D(q1, Scaled(calibration.resistances[k - 1], calibration.scale)));
    }
  }
  return all;
}

// Built as the program starts: the tables it reads are constants, in place
// before any code runs. (A function's static would be checked on every call.)
const AllResistanceNodes kResistanceNodes = BuildResistanceNodes();

const ResistanceNodes& ResistanceNodesOf(const Calibration& c) { return kResistanceNodes[IndexOf(c)]; }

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
  const float g0 = c->temperatures[k - 1];
  const float q0 = Scaled(q[k - 1], c->scale);
  return (W(g0) + D(resistance, q0) / ResistanceNodesOf(*c)[k].step * c->temperatureSteps[k].value()).ToFloat();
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
  const std::size_t k = TemperatureNodeAbove(*c, temperature);
  if (k == 0 || k == g.size()) {
    notifyUser(g.size() == kPlatinumNodes ? kPlatinumTemperatureRange : kCopperTemperatureRange);
    return 0.0f;
  }
  const ResistanceNodes& q = ResistanceNodesOf(*c);
  return (q[k - 1].value + D(temperature, c->temperatures[k - 1]) / c->temperatureSteps[k] * q[k].step.value()).ToFloat();
}

}  // namespace ohmvist
