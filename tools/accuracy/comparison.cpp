#include "tools/accuracy/comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/conversions.h"

namespace ohmvist::accuracy {
namespace {

// The engine seen from one direction: inputs are ohms (resistance to
// temperature) or degC (temperature to resistance), points carry both.
class Probe {
 public:
  Probe(const Calibration& calibration, const StandardCurve& curve, bool toTemperature)
      : calibration_(calibration), curve_(curve), toTemperature_(toTemperature) {}

  std::size_t Nodes() const { return calibration_.temperatures.size(); }

  // The table's value at node k, scaled: the node's input in this direction.
  double NodeInput(std::size_t k) const { return toTemperature_ ? TableOhms(k) : calibration_.temperatures[k]; }

  // Node k as the table has it. Every node but the last is also checked
  // against the engine, which must return it exactly.
  Point AtNode(std::size_t k) const {
    const double celsius = calibration_.temperatures[k];
    const double ohms = TableOhms(k);
    Point p = toTemperature_ ? Point{ohms, TemperatureAt(curve_, ohms), 0, true}
                             : Point{ResistanceAt(curve_, celsius), celsius, 0, true};
    p.difference = toTemperature_ ? celsius - p.celsius : ohms - p.ohms;
    const float expected = static_cast<float>(toTemperature_ ? celsius : ohms);
    if (k + 1 < Nodes() && Engine(static_cast<float>(NodeInput(k))) != expected) {
      throw std::runtime_error(std::string(calibration_.name) + ": the engine misses node " + std::to_string(k));
    }
    return p;
  }

  // The engine at `input` rounded to float; the last node from the table.
  Point At(double input) const {
    const float x = static_cast<float>(input);
    const std::size_t last = Nodes() - 1;
    if (x == static_cast<float>(NodeInput(last))) {
      return AtNode(last);
    }
    const double result = Engine(x);
    if (toTemperature_) {
      const double celsius = TemperatureAt(curve_, x);
      return {x, celsius, result - celsius, false};
    }
    const double ohms = ResistanceAt(curve_, x);
    return {ohms, x, result - ohms, false};
  }

  // The input at which this direction meets the equation's temperature `celsius`.
  double InputAt(double celsius) const { return toTemperature_ ? ResistanceAt(curve_, celsius) : celsius; }

  // Two units in the last place of the engine's larger result in interval k:
  // how far rounding to float can move one difference against another.
  double Noise(std::size_t k) const {
    const float larger = static_cast<float>(toTemperature_ ? std::max(std::fabs(calibration_.temperatures[k - 1]),
                                                                      std::fabs(calibration_.temperatures[k]))
                                                           : TableOhms(k));
    return 2.0 * (std::nextafter(larger, std::numeric_limits<float>::infinity()) - larger);
  }

 private:
  double TableOhms(std::size_t k) const {
    return static_cast<double>(calibration_.scale) * calibration_.resistances[k];
  }

  float Engine(float x) const {
    std::string shown;
    const NotifyUserFn notify = [&shown](std::string_view text) { shown = text; };
    const float result = toTemperature_ ? ResistanceToTemperature(calibration_.name, x, notify)
                                        : TemperatureToResistance(calibration_.name, x, notify);
    if (!shown.empty()) {
      throw std::runtime_error(std::string(calibration_.name) + " at " + std::to_string(x) + ": " + shown);
    }
    return result;
  }

  const Calibration& calibration_;
  const StandardCurve& curve_;
  bool toTemperature_;
};

// The temperature inside (from, to) where the curve's slope equals the
// table's between the two nodes, if there is one. The slope is sampled just
// inside the ends, so a change of branch at a node (0 degC) does not count.
bool PeakTemperature(const StandardCurve& curve, double from, double to, double tableSlope, double& peak) {
  const double inset = (to - from) * 1e-9;
  double low = from + inset;
  double high = to - inset;
  const double atLow = SlopeAt(curve, low) - tableSlope;
  const double atHigh = SlopeAt(curve, high) - tableSlope;
  if (!(atLow < 0 && atHigh > 0) && !(atLow > 0 && atHigh < 0)) {
    return false;
  }
  for (;;) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) {
      break;
    }
    const double atMiddle = SlopeAt(curve, middle) - tableSlope;
    ((atMiddle < 0) == (atLow < 0) ? low : high) = middle;
  }
  peak = low + (high - low) / 2;
  return true;
}

struct Scan {
  std::vector<Point> points;  // in increasing input
  Point largest;
};

bool Larger(const Point& a, const Point& b) { return std::fabs(a.difference) > std::fabs(b.difference); }

Scan ScanDirection(const Calibration& calibration, const StandardCurve& curve, bool toTemperature, int steps) {
  if (steps < 1) {
    throw std::invalid_argument("steps per interval must be positive");
  }
  const Probe probe(calibration, curve, toTemperature);
  Scan scan;
  scan.points.push_back(probe.AtNode(0));
  scan.largest = scan.points.back();
  for (std::size_t k = 1; k < probe.Nodes(); ++k) {
    const Point low = scan.points.back();
    const Point high = probe.AtNode(k);
    Point peak = Larger(high, low) ? high : low;

    const double t0 = calibration.temperatures[k - 1];
    const double t1 = calibration.temperatures[k];
    const double scale = calibration.scale;
    const double tableSlope =
        scale * (static_cast<double>(calibration.resistances[k]) - calibration.resistances[k - 1]) / (t1 - t0);
    double peakCelsius = 0;
    if (PeakTemperature(curve, t0, t1, tableSlope, peakCelsius)) {
      const Point inside = probe.At(probe.InputAt(peakCelsius));
      scan.points.push_back(inside);
      if (Larger(inside, peak)) {
        peak = inside;
      }
    }

    const double x0 = probe.NodeInput(k - 1);
    const double x1 = probe.NodeInput(k);
    const double noise = probe.Noise(k);
    for (int i = 1; i < steps; ++i) {
      const Point p = probe.At(x0 + (x1 - x0) * i / steps);
      if (std::fabs(p.difference) > std::fabs(peak.difference) + noise) {
        throw std::runtime_error(std::string(calibration.name) + ": a point between nodes " + std::to_string(k - 1) +
                                 " and " + std::to_string(k) + " exceeds the interval's peak");
      }
      scan.points.push_back(p);
    }
    scan.points.push_back(high);
    if (Larger(peak, scan.largest)) {
      scan.largest = peak;
    }
  }
  std::stable_sort(scan.points.begin(), scan.points.end(), [toTemperature](const Point& a, const Point& b) {
    return toTemperature ? a.ohms < b.ohms : a.celsius < b.celsius;
  });
  return scan;
}

// Where |difference| exceeds the tolerance class, by the equation's
// temperature, from resistance-to-temperature points in increasing resistance.
// Each edge is found by bisection between the two points around it.
std::vector<Range> BeyondTolerance(const Calibration& calibration, const StandardCurve& curve,
                                   const std::vector<Point>& points, const ToleranceClass& tolerance) {
  const Probe probe(calibration, curve, true);
  const auto beyond = [&tolerance](const Point& p) {
    return std::fabs(p.difference) > ToleranceAt(tolerance, p.celsius);
  };
  const auto edge = [&](const Point& outside, const Point& inside) {
    double out = outside.ohms;
    double in = inside.ohms;
    for (int i = 0; i < 80; ++i) {
      const double middle = out + (in - out) / 2;
      (beyond(probe.At(middle)) ? in : out) = middle;
    }
    return probe.At(out + (in - out) / 2).celsius;
  };
  std::vector<Range> ranges;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!beyond(points[i])) {
      continue;
    }
    const double from = i == 0 ? points[i].celsius : edge(points[i - 1], points[i]);
    std::size_t j = i;
    while (j + 1 < points.size() && beyond(points[j + 1])) {
      ++j;
    }
    const double to = j + 1 == points.size() ? points[j].celsius : edge(points[j + 1], points[j]);
    ranges.push_back({from, to});
    i = j;
  }
  return ranges;
}

}  // namespace

Comparison Compare(const Calibration& calibration, const Reference& reference, int stepsPerInterval) {
  const Scan toCelsius = ScanDirection(calibration, reference.curve, true, stepsPerInterval);
  const Scan toOhms = ScanDirection(calibration, reference.curve, false, stepsPerInterval);
  Comparison result{&calibration, &reference, toCelsius.largest, toOhms.largest, {}, {}, {}, toCelsius.points.size()};
  if (reference.platinum) {
    result.beyondClassA = BeyondTolerance(calibration, reference.curve, toCelsius.points, kClassA);
    result.beyondClassB = BeyondTolerance(calibration, reference.curve, toCelsius.points, kClassB);
  }
  for (std::size_t k = 0; k < calibration.temperatures.size(); ++k) {
    const double celsius = calibration.temperatures[k];
    const double table = static_cast<double>(calibration.scale) * calibration.resistances[k];
    const double equation = ResistanceAt(reference.curve, celsius);
    if (std::fabs(table - equation) > kNodeLimit) {
      result.nodesOff.push_back({celsius, table, equation, celsius - TemperatureAt(reference.curve, table)});
    }
  }
  return result;
}

std::vector<Point> ResistanceToTemperatureCurve(const Calibration& calibration, const Reference& reference,
                                                int stepsPerInterval) {
  return ScanDirection(calibration, reference.curve, true, stepsPerInterval).points;
}

}  // namespace ohmvist::accuracy
