// The points the fit benchmarks take: 1,000 of a Pt100 from -200 to 850 degC,
// temperature and resistance with 2 and 5 decimals, off the curve by up to
// about a millikelvin's worth.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace ohmvist::bench {

// One point a line, the two numbers separated by `between`.
inline std::string ThousandPoints(char between = ' ') {
  std::string points;
  char line[64];
  for (int i = 0; i < 1000; ++i) {
    const double t = -200 + i * 1.05;
    const double r = 100 * (1 + 3.9083e-3 * t - 5.775e-7 * t * t) + 0.0004 * std::sin(i * 0.7);
    std::snprintf(line, sizeof line, "%.2f%c%.5f\n", t, between, r);
    points += line;
  }
  return points;
}

}  // namespace ohmvist::bench
