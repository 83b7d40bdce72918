/*
 * Turns the comparisons into Markdown and text: the accuracy page, the README paragraph, and
 * tab-separated curve data for the figure. CompareAll and CurveData each build the temperature
 * grids first and then pair Calibrations[i] with References[i]. AccuracyPage writes one summary
 * row for each comparison and then one section for each, in the same order. ReadmeParagraph merges
 * neighbouring calibrations that share a figure and a place into one clause and wraps the whole
 * sentence to 80 columns. The small number formatters fix units and precision for every figure,
 * and drop the sign of any value that rounds to zero.
 */
#include "tools/accuracy/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ohmvist::accuracy {
namespace {

using Form = StandardCurve::Form;

// Number texts. Negative numbers carry an ASCII hyphen-minus, so the page can
// be searched and parsed; a value that rounds to zero carries no sign.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // With 4 decimals, -0.00001 prints as "-0.0000". Every character is then one of "-0.", so the
  // minus is erased and "0.0000" is returned.
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') {
    s.erase(0, 1);
  }
  return s;
}

std::string Signed(double value, int decimals) {
  std::string s = Fixed(value, decimals);
  // The plus is added only when a nonzero digit is shown. So 0.5 becomes "+0.5000", while 0.00003
  // stays "0.0000", with no sign.
  if (s[0] != '-' && s.find_first_not_of("0.") != std::string::npos) {
    s.insert(0, "+");
  }
  return s;
}

// Fixed, without trailing zeros: table values and node temperatures as
// published (44.14, -30).
std::string Trimmed(double value, int decimals) {
  std::string s = Fixed(value, decimals);
  // Zeros are trimmed only after a decimal point, so "100" from 0 decimals keeps its zeros.
  // "44.140" becomes "44.14", and "-30.000" loses its zeros and then its point, becoming "-30".
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
      s.pop_back();
    }
  }
  return s;
}

// The shortest text that reads back as `value`, in e-notation: 3.9083e-3.
std::string Scientific(double value) {
  char text[64];
  // Tries 0 to 16 digits after the point and stops at the first text that strtod reads back
  // exactly. The last try, "%.16e", gives 17 significant digits, which is enough for any double.
  for (int digits = 0; digits < 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits, value);
    if (std::strtod(text, nullptr) == value) {
      break;
    }
  }
  std::string s = text;
  const std::size_t e = s.find('e');
  std::string exponent = s.substr(e + 1);
  const bool negative = exponent[0] == '-';
  // The exponent "-03" is noted as negative and stripped to "3". The exponent "+00" strips to
  // empty and is written as "0".
  exponent.erase(0, exponent.find_first_not_of("+-0"));
  return s.substr(0, e) + "e" + (negative ? "-" : "") + (exponent.empty() ? "0" : exponent);
}

// Units and precision: differences in degC to 4 decimals and in ohms to 5;
// temperatures to 4 decimals and resistances to 5, unless they are a table's
// own values.
std::string Celsius(double value) { return Fixed(value, 4) + " °C"; }
std::string Ohms(double value) { return Fixed(value, 5) + " Ω"; }
std::string CelsiusDifference(double value) { return Signed(value, 4) + " °C"; }
std::string OhmsDifference(double value) { return Signed(value, 5) + " Ω"; }
std::string NodeCelsius(double value) { return Trimmed(value, 0) + " °C"; }
std::string TableOhms(double value) { return Trimmed(value, 3) + " Ω"; }

// Words filled into lines of at most 80 columns (counted in code points).
std::string Wrapped(const std::string& text) {
  const auto columns = [](std::string_view s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). This makes "°" and "Ω"
    // one column each, although each takes two bytes.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
  };
  std::string out;
  std::size_t used = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string_view word(text.data() + at, end - at);
    // A break comes only when the line already holds words, so a word longer than 80 columns is
    // kept whole on a line of its own.
    if (used > 0 && used + 1 + columns(word) > 80) {
      out += '\n';
      used = 0;
    } else if (used > 0) {
      out += ' ';
      ++used;
    }
    out += word;
    used += columns(word);
    // Moving past the space; after the last word this passes the end of the text and ends the
    // loop.
    at = end + 1;
  }
  return out + "\n";
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::string Family(const Reference& reference) { return reference.platinum ? "platinum" : "copper"; }

std::string CurveLabel(const Reference& reference) {
  return std::string(reference.standard) + ", W100 = " + Fixed(reference.curve.w100, 4);
}

// The equation and its constants, as Markdown lines.
std::string Equation(const StandardCurve& curve) {
  // Scientific gives the constants as the shortest text that reads back exactly, so the page shows
  // them without padding digits.
  const std::string a = "A = " + Scientific(curve.a) + " °C⁻¹";
  switch (curve.form) {
    case Form::kPlatinum:
      return "- R = R0 · (1 + A·t + B·t²) for t ≥ 0 °C\n"
             "- R = R0 · (1 + A·t + B·t² + C·(t − 100 °C)·t³) for t < 0 °C\n"
             "- " + a + ", B = " + Scientific(curve.b) + " °C⁻², C = " + Scientific(curve.c) + " °C⁻⁴\n";
    case Form::kCopper:
      return "- R = R0 · (1 + A·t) for t ≥ 0 °C\n"
             "- R = R0 · (1 + A·t + B·t·(t + 6.7 °C) + C·t³) for t < 0 °C\n"
             "- " + a + ", B = " + Scientific(curve.b) + " °C⁻², C = " + Scientific(curve.c) + " °C⁻³\n";
    case Form::kLinear:
      return "- R = R0 · (1 + A·t)\n- " + a + "\n";
  }
  // Reached only if form holds none of the three listed values.
  return {};
}

// Where the largest resistance-to-temperature difference lies.
std::string WhereInCelsius(const Point& p) {
  // The difference is Ohmvist minus the equation, so adding it back to the equation's temperature
  // gives Ohmvist's own reading.
  const double ohmvist = p.celsius + p.difference;
  if (p.node) {
    // At a node the resistance is the table's, shown as published. Ohmvist's temperature is shown
    // as a whole node temperature, rounded to 0 decimals.
    return TableOhms(p.ohms) + ", a table value: the equation gives " + Celsius(p.celsius) + ", Ohmvist " +
           NodeCelsius(ohmvist);
  }
  return Ohms(p.ohms) + ": the equation gives " + Celsius(p.celsius) + ", Ohmvist " + Celsius(ohmvist);
}

// Where the largest temperature-to-resistance difference lies.
std::string WhereInOhms(const Point& p) {
  const std::string at = p.node ? NodeCelsius(p.celsius) + ", a table node" : Celsius(p.celsius);
  // The equation's resistance plus the difference gives Ohmvist's resistance. At a node this is
  // the table's own value, shown trimmed.
  const std::string ohmvist = p.node ? TableOhms(p.ohms + p.difference) : Ohms(p.ohms + p.difference);
  return at + ": the equation gives " + Ohms(p.ohms) + ", Ohmvist " + ohmvist;
}

std::string Ranges(const std::vector<Range>& ranges) {
  std::string s;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    // Separators build "a", "a and b", and "a, b and c".
    s += i == 0 ? "" : (i + 1 == ranges.size() ? " and " : ", ");
    s += "from " + Fixed(ranges[i].from, 1) + " to " + Fixed(ranges[i].to, 1) + " °C";
  }
  return s;
}

std::string Section(const Comparison& c) {
  const Reference& r = *c.reference;
  const Calibration& cal = *c.calibration;
  std::string s = "## " + Quoted(cal.name) + "\n\n";
  // R0 is trimmed with 0 decimals, so 100 is shown as "100".
  s += "Compared with " + std::string(r.standard) + ": " + Family(r) + ", W100 = " + Fixed(r.curve.w100, 4) +
       ", R0 = " + Trimmed(r.curve.r0, 0) + " Ω.";
  if (!r.note.empty()) {
    s += " " + std::string(r.note);
  }
  s += "\n\n" + Equation(r.curve) + "\n";
  s += "| Direction | Largest difference | Where |\n|---|---|---|\n";
  s += "| resistance → temperature | " + CelsiusDifference(c.largestInCelsius.difference) + " | " +
       WhereInCelsius(c.largestInCelsius) + " |\n";
  s += "| temperature → resistance | " + OhmsDifference(c.largestInOhms.difference) + " | " +
       WhereInOhms(c.largestInOhms) + " |\n\n";
  if (r.platinum) {
    if (c.beyondClassA.empty()) {
      s += "The difference stays within the class A tolerance, and so within class B, over the whole table.\n\n";
    } else {
      s += "The difference exceeds the class A tolerance " + Ranges(c.beyondClassA) +
           (c.beyondClassB.empty() ? ", but stays within class B"
                                   : ", and the class B tolerance " + Ranges(c.beyondClassB)) +
           " (temperatures by the equation).\n\n";
    }
  }
  // pointsPerDirection counts the resistance-to-temperature points: the nodes, the spaced points
  // and the peaks found.
  s += "Compared at " + std::to_string(c.pointsPerDirection) + " points in each direction.\n\n";
  const std::size_t nodes = cal.temperatures.size();
  if (c.nodesOff.empty()) {
    // The 0.02 Ω here and in the heading below is written out rather than taken from kNodeLimit,
    // so the text and the constant must change together.
    s += "No table node differs from the equation by more than 0.02 Ω.\n";
    return s;
  }
  s += "Table nodes that differ from the equation by more than 0.02 Ω (" + std::to_string(c.nodesOff.size()) + " of " +
       std::to_string(nodes) + "); the last column is the same difference as a temperature, the node's minus "
       "the equation's temperature for the table's resistance:\n\n";
  s += "| Node | Table | Equation | Difference | As a temperature |\n|---|---|---|---|---|\n";
  for (const NodeDifference& n : c.nodesOff) {
    s += "| " + NodeCelsius(n.celsius) + " | " + TableOhms(n.table) + " | " + Ohms(n.equation) + " | " +
         OhmsDifference(n.table - n.equation) + " | " + CelsiusDifference(n.inCelsius) + " |\n";
  }
  return s;
}

std::string SummaryRow(const Comparison& c) {
  const Point& t = c.largestInCelsius;
  const Point& o = c.largestInOhms;
  // Node points show the table resistance as published; other points show five decimals. The
  // equation's temperature follows in parentheses.
  const std::string tWhere = (t.node ? TableOhms(t.ohms) : Ohms(t.ohms)) + " (" + Celsius(t.celsius) + ")";
  const std::string oWhere = o.node ? NodeCelsius(o.celsius) : Celsius(o.celsius);
  return "| " + Quoted(c.calibration->name) + " | " + CurveLabel(*c.reference) + " | " +
         CelsiusDifference(t.difference) + " | " + tWhere + " | " + OhmsDifference(o.difference) + " | " + oWhere +
         " | " + std::to_string(c.nodesOff.size()) + " of " + std::to_string(c.calibration->temperatures.size()) +
         " |\n";
}

}  // namespace

std::vector<Comparison> CompareAll() {
  // Compare needs the grids built first.
  BuildTemperatureGrids();
  std::vector<Comparison> all;
  // The two arrays are paired by index, so References needs an entry for each calibration.
  for (std::size_t i = 0; i < Calibrations.size(); ++i) {
    all.push_back(Compare(Calibrations[i], References[i]));
  }
  return all;
}

std::string AccuracyPage(const std::vector<Comparison>& comparisons) {
  // The "kStepsPerInterval - 1" figure is the number of spaced points inside each interval: 199
  // for 200 steps. The tolerance figures are read from kClassA and kClassB, so the page follows
  // any change to them.
  std::string s =
      "# How far the tables are from today's standards\n"
      "\n"
      "Ohmvist converts by linear interpolation in the published calibration tables it\n"
      "was built on, kept digit for digit, and its arithmetic is exact. Those tables are\n"
      "older than today's standards, and in places they differ from them by more than a\n"
      "sensor's tolerance. This page shows by how much: Ohmvist's own results, from its\n"
      "engine, against the equation of the standard for each calibration. It is\n"
      "information, not a correction; Ohmvist keeps giving the tables' values.\n"
      "\n"
      "The page is written by `scripts/accuracy`, and a test fails when a figure on it\n"
      "no longer matches what the engine computes.\n"
      "\n"
      "![Ohmvist minus the standard's equation, resistance to temperature, one panel per "
      "calibration](accuracy.svg)\n"
      "\n"
      "Each panel shows, for one calibration, the temperature Ohmvist gives for a\n"
      "resistance minus the temperature the standard's equation gives for it, against\n"
      "the latter. On the platinum panels the shaded bands are the tolerances of\n"
      "classes A and B. The same figure as a PNG: [accuracy.png](accuracy.png).\n"
      "\n"
      "## How the differences are measured\n"
      "\n"
      "- A difference is always Ohmvist minus the equation. Resistance to temperature:\n"
      "  for a resistance R, the temperature Ohmvist gives minus the temperature at\n"
      "  which the equation gives R, in °C; a positive difference means Ohmvist reads\n"
      "  warmer than the standard. Temperature to resistance: the resistance Ohmvist\n"
      "  gives at a temperature t minus the equation's resistance at t, in Ω.\n"
      "- Ohmvist's side comes from its engine, called with 32-bit float inputs as\n"
      "  the calculator calls it, in both directions: at every table node, at " +
      std::to_string(kStepsPerInterval - 1) +
      "\n"
      "  evenly spaced points inside every table interval, and at the temperature\n"
      "  inside each interval where the equation's slope equals the table's. Inside\n"
      "  an interval Ohmvist is a straight line and the equation bends one way only,\n"
      "  so the difference peaks at that temperature or at one of the two nodes; the\n"
      "  evenly spaced points confirm it.\n"
      "- The equation is inverted exactly, not fitted: in closed form where it is\n"
      "  linear or quadratic (from 0 °C up, and all of \"53M\"), by bisection to the\n"
      "  last bit of an 80-bit float below 0 °C.\n"
      "- The last node of each table (600 °C, 180 °C) is just outside the range\n"
      "  Ohmvist accepts; its difference is taken from the table, as the limit of the\n"
      "  results just below it.\n"
      "- Tolerance classes of platinum sensors (IEC 60751): class A ±(" +
      Fixed(kClassA.fixed, 2) + " + " + Fixed(kClassA.perDegree, 3) + "·|t|) °C,\n  class B ±(" +
      Fixed(kClassB.fixed, 2) + " + " + Fixed(kClassB.perDegree, 3) +
      "·|t|) °C. They are drawn over the whole table range; the\n"
      "  standard limits the range over which each class may be claimed, by the\n"
      "  sensor's construction.\n"
      "\n"
      "## Summary\n"
      "\n"
      "| Calibration | Compared with | Largest difference, resistance → temperature | "
      "At (the equation's temperature) | Largest difference, temperature → resistance | At | "
      "Nodes off by more than 0.02 Ω |\n"
      "|---|---|---|---|---|---|---|\n";
  // All the summary rows come first, so the table is contiguous. The per-calibration sections
  // follow it.
  for (const Comparison& c : comparisons) {
    s += SummaryRow(c);
  }
  for (const Comparison& c : comparisons) {
    s += "\n" + Section(c);
  }
  return s;
}

std::string ReadmeParagraph(const std::vector<Comparison>& comparisons) {
  // Calibrations with the same figure at the same temperature share a clause.
  std::vector<std::pair<std::string, std::string>> clauses;  // figure, names
  for (const Comparison& c : comparisons) {
    const Point& p = c.largestInCelsius;
    // The figure is the absolute difference to two decimals: -0.1234 gives "0.12 °C for ".
    std::string figure = Fixed(std::fabs(p.difference), 2) + " °C for ";
    std::string where = " (at " + Fixed(p.celsius, 1) + " °C";
    where += !c.beyondClassB.empty() ? ", beyond the class B tolerance)"
             : !c.beyondClassA.empty() ? ", beyond the class A tolerance)"
                                       : ")";
    // Merges only with the previous clause, so equal figures from calibrations that are not next
    // to each other stay separate. Matching on the suffix checks both the temperature and the
    // class wording. The new name goes in before that suffix: "\"X\" (at 600.0 °C)" becomes "\"X\"
    // and \"Y\" (at 600.0 °C)".
    if (!clauses.empty() && clauses.back().first == figure && clauses.back().second.ends_with(where)) {
      clauses.back().second.insert(clauses.back().second.size() - where.size(), " and " + Quoted(c.calibration->name));
    } else {
      clauses.emplace_back(figure, Quoted(c.calibration->name) + where);
    }
  }
  std::string list;
  for (std::size_t i = 0; i < clauses.size(); ++i) {
    // The same separators as Ranges: commas, then "and" before the last clause.
    list += i == 0 ? "" : (i + 1 == clauses.size() ? " and " : ", ");
    list += clauses[i].first + clauses[i].second;
  }
  return Wrapped(
      "The tables are older than today's standards, and Ohmvist keeps them as published. Against the standards' "
      "equations (IEC 60751:2008, GOST 6651-2009; for \"53M\" the older linear copper curve, which GOST 6651-2009 no "
      "longer lists) the temperature Ohmvist gives for a resistance is off by at most " +
      list +
      ". [The accuracy page](docs/accuracy.md) gives the figures in both directions and the table nodes that differ, "
      "with [a plot](docs/accuracy.svg) against the tolerance classes.");
}

std::string CurveData(int stepsPerInterval) {
  // Built here as well, since the data command calls CurveData without going through CompareAll.
  BuildTemperatureGrids();
  std::string s;
  char line[160];
  for (std::size_t i = 0; i < Calibrations.size(); ++i) {
    const Reference& r = References[i];
    // A header line starting with "#\t" opens each calibration's block, and that block's point
    // lines follow it.
    s += "#\t" + std::string(Calibrations[i].name) + "\t" + Family(r) + "\t" + CurveLabel(r) + "\n";
    for (const Point& p : ResistanceToTemperatureCurve(Calibrations[i], r, stepsPerInterval)) {
      // Copper has no tolerance classes, so both tolerance columns get NaN; printf's %f prints
      // this as nan.
      const double a = r.platinum ? ToleranceAt(kClassA, p.celsius) : NAN;
      const double b = r.platinum ? ToleranceAt(kClassB, p.celsius) : NAN;
      // The columns are resistance, the equation's temperature, the difference, then the class A
      // and class B tolerances at that temperature.
      std::snprintf(line, sizeof line, "%.6f\t%.6f\t%.7f\t%.5f\t%.5f\n", p.ohms, p.celsius, p.difference, a, b);
      s += line;
    }
  }
  return s;
}

}  // namespace ohmvist::accuracy
