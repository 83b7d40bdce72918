// The accuracy page (docs/accuracy.md), the README's paragraph about it, and
// the curve data the figure is drawn from: all written from a fresh
// comparison of the engine with the standards' equations.
#pragma once

#include <string>
#include <vector>

#include "tools/accuracy/comparison.h"

namespace ohmvist::accuracy {

// Builds the temperature grids and compares all six calibrations, in the order
// of ohmvist::Calibrations.
std::vector<Comparison> CompareAll();

// docs/accuracy.md, in full.
std::string AccuracyPage(const std::vector<Comparison>& comparisons);

// The README's paragraph with the headline figures and the link to the page,
// without the markers around it.
std::string ReadmeParagraph(const std::vector<Comparison>& comparisons);

// Tab-separated curves for the figure, every calibration's resistance-to-
// temperature differences with stepsPerInterval steps per table interval. A
// line starting with "#" opens a calibration: name, family ("platinum" or
// "copper") and the curve compared with. The lines after it hold the
// resistance (ohms), the equation's temperature (degC), the difference
// (degC), and the class A and B tolerances there (degC; "nan" for copper).
std::string CurveData(int stepsPerInterval);

// The markers around the README's paragraph.
inline constexpr const char* kReadmeBegin = "<!-- accuracy: begin (written by scripts/accuracy) -->";
inline constexpr const char* kReadmeEnd = "<!-- accuracy: end -->";

}  // namespace ohmvist::accuracy
