#include "core/conversions.h"

#include <array>
#include <cstddef>

#include "core/calibration_tables.h"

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

// Smallest k with x < values[k] * scale, or values.size() when there is none
// (x at or above the last value, or NaN). The product is exact in long double.
std::size_t FirstNodeAbove(long double x, std::span<const float> values, int scale) {
  const long double s = scale;
  std::size_t k = 0;
  while (k < values.size() && !(x < s * values[k])) {
    ++k;
  }
  return k;
}

}  // namespace

float ResistanceToTemperature(std::string_view name, float resistance, const NotifyUserFn& notifyUser) {
  const Calibration* c = FindCalibration(name);
  if (c == nullptr) {
    notifyUser(kUnknownNameCrLf);
    return 0.0f;
  }
  const std::span<const float> g = c->temperatures;
  const std::span<const float> q = c->resistances;
  const long double r = resistance;
  const std::size_t k = FirstNodeAbove(r, q, c->scale);
  if (k == 0 || k == q.size()) {
    notifyUser(kResistanceRange[IndexOf(*c)]);
    return 0.0f;
  }
  const long double g0 = g[k - 1];
  const long double g1 = g[k];
  const long double q0 = q[k - 1];
  const long double q1 = q[k];
  long double t;
  if (c->scale == 1) {
    t = g0 + (r - q0) / (q1 - q0) * (g1 - g0);
  } else {
    t = g0 + (r - 2.0L * q0) / ((q1 - q0) * 2.0L) * (g1 - g0);
  }
  return static_cast<float>(t);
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
  const std::span<const float> q = c->resistances;
  const long double t = temperature;
  const std::size_t k = FirstNodeAbove(t, g, 1);
  if (k == 0 || k == g.size()) {
    notifyUser(g.size() == kPlatinumNodes ? kPlatinumTemperatureRange : kCopperTemperatureRange);
    return 0.0f;
  }
  const long double g0 = g[k - 1];
  const long double g1 = g[k];
  const long double q0 = q[k - 1];
  const long double q1 = q[k];
  long double r;
  if (c->scale == 1) {
    r = q0 + (t - g0) / (g1 - g0) * (q1 - q0);
  } else {
    r = (t - g0) / (g1 - g0) * ((q1 - q0) * 2.0L) + 2.0L * q0;
  }
  return static_cast<float>(r);
}

}  // namespace ohmvist
