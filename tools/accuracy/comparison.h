// Ohmvist's conversions against a standard's equation, driven through the
// engine itself (ohmvist::ResistanceToTemperature and TemperatureToResistance
// with 32-bit float inputs, as the calculator calls them).
//
// Every difference is Ohmvist minus the equation: in degC for resistance to
// temperature (Ohmvist's temperature for R minus the equation's temperature for
// R), in ohms for temperature to resistance (Ohmvist's resistance at t minus
// the equation's resistance at t).
//
// Inside one table interval Ohmvist is a straight line and the equation a
// smooth curve that bends one way only, so the difference there peaks either
// at one of the two nodes or at the single temperature where the equation's
// slope equals the interval's. The comparison evaluates the engine at every
// node, at that temperature, and at evenly spaced points between the nodes;
// it checks that no spaced point beats the peak it found, and throws
// std::runtime_error if one does or if the engine reports a failure.
//
// The last node of each table is outside Ohmvist's range (it takes inputs up
// to just below it); its difference is taken from the table, as the limit the
// engine's results approach.
//
// BuildTemperatureGrids must have run first.
#pragma once

#include <cstddef>
#include <vector>

#include "core/calibration_tables.h"
#include "tools/accuracy/standard_curves.h"

namespace ohmvist::accuracy {

// One point of comparison. For resistance to temperature `ohms` is the input
// and `celsius` the equation's temperature for it; for temperature to
// resistance `celsius` is the input and `ohms` the equation's resistance.
struct Point {
  double ohms;
  double celsius;
  double difference;  // Ohmvist minus equation: degC or ohms, by direction
  bool node;          // a table node
};

struct Range {
  double from;  // degC
  double to;
};

struct NodeDifference {
  double celsius;
  double table;     // ohms, scaled for "100П" and "100M"
  double equation;  // ohms
  double inCelsius;  // the node's temperature minus the equation's temperature for the table value
};

struct Comparison {
  const Calibration* calibration;
  const Reference* reference;
  Point largestInCelsius;  // resistance to temperature, largest |difference|
  Point largestInOhms;     // temperature to resistance, largest |difference|
  std::vector<NodeDifference> nodesOff;  // nodes where |table - equation| > kNodeLimit
  // Platinum only: where the resistance-to-temperature difference exceeds the
  // tolerance of class A and of class B, by the equation's temperature.
  std::vector<Range> beyondClassA;
  std::vector<Range> beyondClassB;
  std::size_t pointsPerDirection;  // engine calls and nodes looked at, each way
};

inline constexpr double kNodeLimit = 0.02;  // ohms

// Evenly spaced steps per table interval: the points compared are the nodes,
// stepsPerInterval - 1 points between each pair, and each interval's peak.
inline constexpr int kStepsPerInterval = 200;

Comparison Compare(const Calibration& calibration, const Reference& reference,
                   int stepsPerInterval = kStepsPerInterval);

// The resistance-to-temperature differences in increasing resistance, with
// stepsPerInterval steps per interval, each interval's peak and every node
// (the last from the table): the curve to draw.
std::vector<Point> ResistanceToTemperatureCurve(const Calibration& calibration, const Reference& reference,
                                                int stepsPerInterval);

}  // namespace ohmvist::accuracy
