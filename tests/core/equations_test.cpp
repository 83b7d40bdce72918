#include "core/equations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/calibration_tables.h"
#include "tests/core/exact_reference.h"

namespace ohmvist {
namespace {

using exact::Big;
using exact::Fraction;

struct Shown {
  std::vector<std::string> texts;
};

// A plain decimal text ("-12.5", "10.264177832") as the extended value the
// parser gives for it: all digits as one integer, divided once by a power of ten.
Extended Typed(std::string_view text) {
  std::int64_t digits = 0;
  int decimals = -1;
  bool negative = false;
  for (const char c : text) {
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      decimals = 0;
    } else {
      digits = digits * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    }
  }
  const Extended value = Extended::FromInt(negative ? -digits : digits) / PowerOfTen(decimals < 0 ? 0 : decimals);
  return value;
}

std::string Text(const std::optional<FourDecimals>& r) {
  if (!r) return "(none)";
  std::string fraction = std::to_string(r->tenThousandths % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  return (r->negative ? "-" : "") + std::to_string(r->tenThousandths / 10000) + "." + fraction;
}

// The curve of the sensor `name` stands for, built once per name.
const Curve& CurveNamed(std::string_view name) {
  static std::map<std::string, Curve, std::less<>> curves;
  auto found = curves.find(name);
  if (found == curves.end()) {
    const std::optional<Sensor> sensor = SensorNamed(name);
    if (!sensor) throw std::logic_error("no sensor " + std::string(name));
    found = curves.emplace(std::string(name), Curve(*sensor)).first;
  }
  return found->second;
}

// A value outside the range gives no result; `shown` records which range it
// missed, in the words the tests below expect.
constexpr const char* kOutsideOhms = "outside the range in ohms";
constexpr const char* kOutsideCelsius = "outside the range in degC";

std::string ToTemperature(std::string_view name, std::string_view ohms, Shown& shown) {
  const std::optional<FourDecimals> result = EquationToTemperature(CurveNamed(name), Typed(ohms));
  if (!result) shown.texts.emplace_back(kOutsideOhms);
  return Text(result);
}
std::string ToResistance(std::string_view name, std::string_view celsius, Shown& shown) {
  const std::optional<FourDecimals> result = EquationToResistance(CurveNamed(name), Typed(celsius));
  if (!result) shown.texts.emplace_back(kOutsideCelsius);
  return Text(result);
}

// Values of the standards' tables, which print resistances to 0.01 ohm: the
// equation's resistance at each node rounds to them, and the printed value
// converts back to within 0.02 degC of the node (the slopes are 0.35 to 0.45
// ohm per degC there).
TEST(Equations, GiveTheStandardsTables) {
  struct Row {
    const char* name;
    const char* celsius;
    double ohms;
  };
  const Row rows[] = {
      // IEC 60751, Pt100.
      {"Pt100", "-200", 18.52}, {"Pt100", "-100", 60.26}, {"Pt100", "-50", 80.31}, {"Pt100", "0", 100.00},
      {"Pt100", "50", 119.40}, {"Pt100", "100", 138.51}, {"Pt100", "200", 175.86}, {"Pt100", "300", 212.05},
      {"Pt100", "400", 247.09}, {"Pt100", "500", 280.98}, {"Pt100", "600", 313.71}, {"Pt100", "700", 345.28},
      {"Pt100", "800", 375.70}, {"Pt100", "850", 390.48},
      // GOST 6651-2009, W100 = 1.3910.
      {"100\u041F", "-200", 17.24}, {"100\u041F", "-100", 59.64}, {"100\u041F", "-50", 80.00},
      {"100\u041F", "100", 139.11}, {"100\u041F", "200", 177.04}, {"100\u041F", "400", 249.41},
      {"100\u041F", "600", 317.11}, {"100\u041F", "850", 395.16},
      // GOST 6651-2009, W100 = 1.4280.
      {"100M", "-180", 20.53}, {"100M", "-100", 56.54}, {"100M", "-50", 78.46}, {"100M", "50", 121.40},
      {"100M", "100", 142.80}, {"100M", "200", 185.60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " at " + row.celsius);
    Shown shown;
    const std::string ohms = ToResistance(row.name, row.celsius, shown);
    ASSERT_NE(ohms, "(none)") << (shown.texts.empty() ? "" : shown.texts[0]);
    EXPECT_NEAR(std::stod(ohms), row.ohms, 0.005 + 1e-9);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.2f", row.ohms);
    const std::string celsius = ToTemperature(row.name, printed, shown);
    if (celsius == "(none)") {
      // 18.52 and 17.24 lie just below the curves' -200 degC.
      EXPECT_EQ(std::string(row.celsius), "-200");
      EXPECT_EQ(shown.texts.size(), 1U);
      continue;
    }
    EXPECT_NEAR(std::stod(celsius), std::stod(row.celsius), 0.02);
    EXPECT_TRUE(shown.texts.empty());
  }
}

// Both ends of each range are inside it, the resistances at the ends being the
// exact decimals; one unit further in the last digit is outside, with a
// message naming the range.
TEST(Equations, RangeEndsAreIncludedAndExact) {
  struct Row {
    const char* name;
    const char* low;
    const char* high;
    const char* lowOhms;
    const char* highOhms;
    const char* belowLowOhms;
    const char* aboveHighOhms;
    const char* lowRounded;  // the resistances at the ends, to four decimals
    const char* highRounded;
  };
  const Row rows[] = {
      {"Pt100", "-200", "850", "18.52008", "390.481125", "18.5200799999", "390.4811250001", "18.5201", "390.4811"},
      {"50\u041F", "-200", "850", "8.6222", "197.5818875", "8.62219999999", "197.58188750001", "8.6222", "197.5819"},
      {"100\u041F", "-200", "850", "17.2444", "395.163775", "17.2443999999", "395.1637750001", "17.2444", "395.1638"},
      {"50M", "-180", "200", "10.264177832", "92.8", "10.264177831", "92.80000000001", "10.2642", "92.8000"},
      {"100M", "-180", "200", "20.528355664", "185.6", "20.528355663", "185.60000000001", "20.5284", "185.6000"},
      {"53M", "-50", "180", "41.711", "93.6404", "41.7109999999", "93.6404000001", "41.7110", "93.6404"},
      {"Pt1000", "-200", "850", "185.2008", "3904.81125", "185.2007999999", "3904.8112500001", "185.2008",
       "3904.8113"},
      {"Pt10000", "-200", "850", "1852.008", "39048.1125", "1852.0079999999", "39048.1125000001", "1852.0080",
       "39048.1125"},
      {"Pt1", "-200", "850", "0.1852008", "3.90481125", "0.1852007999", "3.9048112501", "0.1852", "3.9048"},
      {"500\u041F", "-200", "850", "86.222", "1975.818875", "86.2219999999", "1975.8188750001", "86.2220",
       "1975.8189"},
      {"10M", "-180", "200", "2.0528355664", "18.56", "2.0528355663", "18.5600000001", "2.0528", "18.5600"},
      {"10\u041C", "-180", "200", "2.0528355664", "18.56", "2.0528355663", "18.5600000001", "2.0528", "18.5600"},
      {"100\u041D", "-60", "180", "69.454216", "223.20628768", "69.4542159999", "223.2062876801", "69.4542",
       "223.2063"},
      {"1000\u041D", "-60", "180", "694.54216", "2232.0628768", "694.5421599999", "2232.0628768001", "694.5422",
       "2232.0629"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string ohmsMessage = kOutsideOhms;
    const std::string celsiusMessage = kOutsideCelsius;
    Shown shown;
    EXPECT_EQ(ToTemperature(row.name, row.lowOhms, shown), std::string(row.low) + ".0000");
    EXPECT_EQ(ToTemperature(row.name, row.highOhms, shown), std::string(row.high) + ".0000");
    EXPECT_EQ(ToResistance(row.name, row.low, shown), row.lowRounded);
    EXPECT_EQ(ToResistance(row.name, row.high, shown), row.highRounded);
    EXPECT_TRUE(shown.texts.empty());
    EXPECT_EQ(ToTemperature(row.name, row.belowLowOhms, shown), "(none)");
    EXPECT_EQ(ToTemperature(row.name, row.aboveHighOhms, shown), "(none)");
    shown.texts.clear();
    const std::string belowLow = std::string("-") + std::to_string(-std::stoi(row.low)) + ".00000001";
    const std::string aboveHigh = std::string(row.high) + ".00000001";
    EXPECT_EQ(ToResistance(row.name, belowLow, shown), "(none)");
    EXPECT_EQ(ToResistance(row.name, aboveHigh, shown), "(none)");
    EXPECT_EQ(shown.texts, (std::vector<std::string>{celsiusMessage, celsiusMessage}));
    shown.texts.clear();
    ToTemperature(row.name, row.belowLowOhms, shown);
    EXPECT_EQ(shown.texts, std::vector<std::string>{ohmsMessage});
  }
}

// A typed resistance decides the range check only within a hair of an end,
// where its extended value cannot: a decimal 10^-22 outside an end reads as
// the end's own extended value and still gets the message; a millionth of an
// ohm further in, or R0, the extended value decides alone.
TEST(Equations, TypedOhmsDecideOnlyNearTheRangeEnds) {
  struct Row {
    const char* name;
    ExactNumber typed;
    bool atLowEnd;  // its extended value is the rounded end's, low or high
    bool inside;
  };
  const Row rows[] = {
      {"Pt100", {false, "1852007999999999999999999", -23}, true, false},
      {"Pt100", {false, "18520080000000000000000001", -24}, true, true},
      {"Pt100", {false, "3904811250000000000000001", -22}, false, false},
      {"Pt100", {false, "3904811249999999999999999", -22}, false, true},
      {"100\u041D", {false, "694542159999999999999999", -22}, true, false},
      {"100\u041D", {false, "22320628768000000000000001", -23}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " " + row.typed.digits);
    const Curve& curve = CurveNamed(row.name);
    const Extended ohms = row.atLowEnd ? curve.lowOhms() : curve.highOhms();
    EXPECT_TRUE(curve.OhmsNearRangeEnd(ohms));
    EXPECT_EQ(EquationToTemperature(curve, ohms, &row.typed).has_value(), row.inside);
  }
  const Curve& pt = CurveNamed("Pt100");
  const Extended millionth = Extended::FromInt(1) / PowerOfTen(6);
  for (const Extended ohms : {pt.lowOhms() + millionth, pt.highOhms() - millionth, Extended::FromInt(100),
                              pt.highOhms() + millionth, Extended::FromBits(0x7FFF, 0xC000000000000000ULL)}) {
    EXPECT_FALSE(pt.OhmsNearRangeEnd(ohms));
  }
}

// The names: a family's symbol with R0 from 1 to 10000, the six names of the
// tables among them with their own R0, and nothing else.
TEST(Equations, SensorNames) {
  struct Row {
    const char* name;
    const char* symbol;  // of the family, or nullptr for no sensor
    std::int64_t r0;
  };
  const Row rows[] = {
      {"Pt100", "Pt", 100},          {"50\u041F", "\u041F", 50}, {"100\u041F", "\u041F", 100},
      {"50M", "M", 50},              {"100M", "M", 100},           {"53M", "53M", 53},
      {"53\u041C", "53M", 53},       {"Pt1", "Pt", 1},             {"Pt1000", "Pt", 1000},
      {"Pt10000", "Pt", 10000},      {"10\u041F", "\u041F", 10}, {"10M", "M", 10},
      {"100\u041C", "M", 100},       {"100\u041D", "\u041D", 100}, {"54M", "M", 54},
      {"Pt10001", nullptr, 0},       {"Pt0", nullptr, 0},          {"Pt0100", nullptr, 0},
      {"pt100", nullptr, 0},         {"Pt 100", nullptr, 0},       {"Pt+100", nullptr, 0},
      {"Pt", nullptr, 0},            {"\u041F", nullptr, 0},       {"100H", nullptr, 0},
      {"100Pt", nullptr, 0},         {"", nullptr, 0},             {"Pt100 ", nullptr, 0},
      {"100\u041F\u041F", nullptr, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<Sensor> sensor = SensorNamed(row.name);
    ASSERT_EQ(sensor.has_value(), row.symbol != nullptr);
    if (!sensor) continue;
    EXPECT_EQ(sensor->family->symbol, row.symbol);
    EXPECT_EQ(ToExtended(sensor->r0), Extended::FromInt(row.r0));
    EXPECT_EQ(ToExtended(sensor->a), ToExtended(sensor->family->a));
  }
  // Each table's name stands for a sensor.
  for (const Calibration& c : Calibrations) EXPECT_TRUE(SensorNamed(c.name)) << c.name;
}

// One conversion and its four-decimal result, shown without any message.
struct ResultRow {
  const char* name;
  bool toResistance;
  const char* input;
  const char* result;
  const char* why;
  std::optional<Decimal> ownC = std::nullopt;  // a sensor's own C in place of its family's
};

void ExpectResults(std::span<const ResultRow> rows) {
  for (const ResultRow& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " " + row.input + ": " + row.why);
    Shown shown;
    if (row.ownC) {
      Sensor sensor = *SensorNamed(row.name);
      sensor.c = *row.ownC;
      const Curve curve(sensor);
      EXPECT_EQ(Text(row.toResistance ? EquationToResistance(curve, Typed(row.input))
                                      : EquationToTemperature(curve, Typed(row.input))),
                row.result);
    } else {
      EXPECT_EQ(row.toResistance ? ToResistance(row.name, row.input, shown) : ToTemperature(row.name, row.input, shown),
                row.result);
    }
    EXPECT_TRUE(shown.texts.empty());
  }
}

// Results checked by hand: exact decimals at whole temperatures, and the
// sign of a negative result that rounds to zero.
TEST(Equations, KnownResults) {
  const ResultRow rows[] = {
      {"50\u041F", true, "-30", "44.0195", "44.019455585 by hand, the C term in"},
      {"50\u041F", false, "44.14", "-29.3981", "the table's node at -30 degC"},
      {"Pt100", true, "50", "119.3971", "119.397125 rounds down"},
      {"Pt100", false, "100", "0.0000", "R0 is 0 degC exactly"},
      {"Pt100", false, "99.99999", "-0.0000", "just below R0 keeps its minus sign"},
      {"Pt100", false, "100.00001", "0.0000", "just above R0"},
      {"100M", true, "-6.7", "97.1324", "97.132374389: the B term vanishes at -6.7"},
      {"53M", true, "0.5", "53.1129", "53.112890: linear"},
      {"53M", false, "53", "0.0000", "R0"},
      {"50M", true, "184.225", "89.4242", "89.42415 exactly: a decimal half rounds away from zero"},
      {"53M", true, "-27.5", "46.7911", "46.79105 exactly"},
      {"50M", false, "50.0000107", "0.0001", "0.00005 degC exactly"},
      {"50M", false, "49.9999893", "-0.0001", "-0.000050048 degC: the B term takes it past the half"},
      {"100\u041D", true, "100", "161.7186", "W100 = 1.617186 exactly"},
      {"100\u041D", false, "161.7186", "100.0000", "the branches meet at 100 degC"},
      {"100\u041D", true, "150", "198.6796", "198.679645 by hand, the C term in"},
      {"Pt1000", true, "50", "1193.9713", "1193.97125: ten Pt100s, the half away from zero"},
      // A C that all but flattens the curve at -200 degC (R there 42.094 ohms):
      // the slice's cubic is far off, and only the bound on the first Newton
      // step sends these to the bracket (the step taken gives -198.6594).
      {"Pt100", false, "42.1", "-198.8146", "the step's bound: near the flat end", Decimal{9405, -14}},
      {"Pt100", false, "42.2", "-193.8275", "the step's bound: further in", Decimal{9405, -14}},
  };
  ExpectResults(rows);
}

// Results whose exact value lies 1e-12 to 1e-11 from a half-way point, on
// either side of it, for positive and negative results: outside the band in
// which the error bound lets either neighbour come out, so each has one right
// answer. And negative results a hair below a decimal half in size, which
// round away from zero as the decimal half does. The inputs carry 18
// significant digits; the results are the exact values' four-decimal
// roundings, found with 60-digit arithmetic.
TEST(Equations, ResultsNearAHalfFollowTheExactValue) {
  const ResultRow rows[] = {
      {"53M", true, "10.0002214545043848", "55.2578", "55.25784999999800 ohm, 2.0e-12 short of the half"},
      {"53M", false, "55.25781128899954844", "10.0000", "10.00004999999800 degC, 2.0e-12 short of the half"},
      {"53M", false, "50.742188711", "-10.0001", "-10.00005 degC exactly"},
      {"Pt100", false, "115.318999863684184", "39.4258", "2.7e-12 beyond the half"},
      {"Pt100", false, "132.779969017720894", "84.9387", "3.6e-12 short of the half"},
      {"Pt100", false, "96.9972905532116301", "-7.6742", "6.7e-12 beyond the half"},
      {"Pt100", false, "92.0934256153790280", "-20.1690", "3.1e-12 short of the half"},
      {"Pt100", true, "82.7773145345726645", "131.9562", "7.2e-12 beyond the half"},
      {"Pt100", true, "106.341944526553794", "140.9085", "5.5e-12 short of the half"},
      {"Pt100", true, "-161.549528310671318", "34.8932", "6.9e-12 beyond the half"},
      {"Pt100", true, "-24.8481238449669358", "90.2521", "6.6e-12 short of the half"},
      {"Pt100", false, "91.6336625127194672", "-21.3381", "3e-14 below the half: taken for it"},
      {"50\u041F", false, "78.6165348651283577", "147.3976", "1.9e-12 beyond the half"},
      {"50\u041F", false, "60.2706886332047619", "52.1548", "2.5e-12 short of the half"},
      {"50\u041F", false, "40.1183457387550343", "-49.4152", "5.1e-12 beyond the half"},
      {"50\u041F", false, "34.0352979381987974", "-79.4206", "3.5e-12 short of the half"},
      {"50\u041F", true, "160.193010252418902", "81.0409", "4.9e-12 beyond the half"},
      {"50\u041F", true, "60.3600586943718723", "61.8720", "4.5e-12 short of the half"},
      {"50\u041F", true, "-15.0207923954422599", "47.0125", "5.0e-12 beyond the half"},
      {"50\u041F", true, "-36.5497209174230874", "42.7062", "3.4e-12 short of the half"},
      {"50\u041F", false, "16.3207668499800551", "-164.4486", "3e-14 below the half: taken for it"},
      {"53M", true, "10.0002214545128887", "55.2579", "8e-14 short of the half: taken for it"},
      {"53M", true, "10.0002214545123572", "55.2578", "2e-13 short: beyond the 2^-43 taken for the half"},
      {"53M", false, "50.7421887110000181", "-10.0001", "8e-14 short of the half: taken for it"},
      {"53M", false, "50.7421887110000452", "-10.0000", "2e-13 short: beyond the 2^-43 taken for the half"},
      {"100\u041F", false, "155.831897647039125", "143.7093", "3.5e-12 beyond the half"},
      {"100\u041F", false, "117.219213341877055", "43.6648", "3.0e-12 short of the half"},
      {"100\u041F", false, "27.1652374286362095", "-177.2051", "8.9e-12 beyond the half"},
      {"100\u041F", false, "55.2795819073119591", "-110.5647", "4.3e-12 short of the half"},
      {"100\u041F", true, "30.9958858959385457", "112.2462", "8.1e-12 beyond the half"},
      {"100\u041F", true, "50.7152498255229955", "119.9786", "3.7e-12 short of the half"},
      {"100\u041F", true, "-21.1880290046441942", "91.5638", "1.5e-12 beyond the half"},
      {"100\u041F", true, "-167.516373820632011", "31.3291", "7.3e-12 short of the half"},
      {"100\u041F", false, "44.6468375845010434", "-136.0891", "3e-14 below the half: taken for it"},
      {"50M", false, "59.2432057000015622", "43.1926", "7.3e-12 beyond the half"},
      {"50M", false, "80.7189402999996576", "143.5464", "1.6e-12 short of the half"},
      {"50M", false, "45.7243032886714192", "-19.9401", "2.8e-12 beyond the half"},
      {"50M", false, "44.7331229126797094", "-24.5451", "4.7e-12 short of the half"},
      {"50M", true, "165.140887850476636", "85.3402", "2.0e-12 beyond the half"},
      {"50M", true, "7.31892523360747664", "51.5662", "8.0e-12 short of the half"},
      {"50M", true, "-130.019431059918369", "21.5850", "1.8e-12 beyond the half"},
      {"50M", true, "-171.863580988812684", "12.1246", "5.4e-12 short of the half"},
      {"50M", false, "42.7612761719066557", "-33.6865", "3e-14 below the half: taken for it"},
      {"100M", false, "130.464590600002739", "71.1790", "6.4e-12 beyond the half"},
      {"100M", false, "111.280860199998074", "26.3571", "4.5e-12 short of the half"},
      {"100M", false, "77.8593824627362005", "-51.3709", "2.7e-12 beyond the half"},
      {"100M", false, "66.1404909922143341", "-78.2053", "8.6e-12 short of the half"},
      {"100M", true, "100.228621495343925", "142.8979", "7.2e-12 beyond the half"},
      {"100M", true, "125.005490654196495", "153.5023", "3.9e-12 short of the half"},
      {"100M", true, "-163.509816356013648", "28.0551", "2.7e-12 beyond the half"},
      {"100M", true, "-76.3390050946771040", "66.9592", "5.3e-12 short of the half"},
      {"100M", false, "84.0202231685810376", "-37.1617", "3e-14 below the half: taken for it"},
      {"53M", false, "53.5537367390004967", "2.4526", "2.2e-12 beyond the half"},
      {"53M", false, "75.7160757589988485", "100.6115", "5.1e-12 short of the half"},
      {"53M", false, "46.9586577829993904", "-26.7577", "2.7e-12 beyond the half"},
      {"53M", false, "51.6574330970016934", "-5.9463", "7.5e-12 short of the half"},
      {"53M", true, "55.0166090885034104", "65.4217", "2.3e-12 beyond the half"},
      {"53M", true, "141.558375409674462", "84.9610", "3.7e-12 short of the half"},
      {"53M", true, "-18.4814864026862432", "48.8273", "1.5e-12 beyond the half"},
      {"53M", true, "-3.34595624061741518", "52.2445", "6.6e-12 short of the half"},
      {"53M", false, "42.6174954110000068", "-45.9851", "3e-14 below the half: taken for it"},
  };
  ExpectResults(rows);
}

// Rounding to four decimals decides on the exact binary value: values that
// are exact halves in binary round away from zero, and one unit in the last
// place either side decides the other way or the same.
TEST(Equations, FourDecimalsRoundHalvesAwayFromZero) {
  struct Row {
    Extended x;
    bool negative;
    std::uint64_t tenThousandths;
    const char* why;
  };
  const Extended half = Extended::FromInt(1) / Extended::FromInt(32);  // 0.03125
  const Extended below = Extended::FromBits(0x3FF9, 0xFFFFFFFFFFFFFFFFULL);  // just under 0.03125
  const Row rows[] = {
      {half, false, 313, "0.03125 is a half: up"},
      {-half, true, 313, "-0.03125: away from zero"},
      {below, false, 312, "one unit in the last place below the half"},
      {Extended::FromInt(850) + half, false, 8500313, "the half above 850"},
      {Extended::FromInt(12345) / Extended::FromInt(10000), false, 12345, "1.2345, not exact in binary"},
      {Extended::FromBits(0x3FEE, 0x8000000000000000ULL), false, 0, "2^-17 is below half a unit"},
      {Extended::FromBits(0x0001, 0x8000000000000000ULL), false, 0, "the smallest normal"},
      {-Extended(), true, 0, "negative zero keeps its sign"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const FourDecimals r = RoundToFourDecimals(row.x);
    EXPECT_EQ(r.negative, row.negative);
    EXPECT_EQ(r.tenThousandths, row.tenThousandths);
  }
}

// Round trips T -> R -> T in the extended format, across every branch, close
// to where the branches meet and beyond the range on the iterated side: back
// to within 1e-12 degC.
TEST(Equations, RoundTrips) {
  std::mt19937_64 random(17);
  for (const char* name : {"Pt100", "50\u041F", "100\u041F", "50M", "100M", "53M", "Pt10000", "Pt1", "100\u041D",
                           "1000\u041D"}) {
    SCOPED_TRACE(name);
    const Curve& curve = CurveNamed(name);
    std::vector<Extended> temperatures = {Extended::FromInt(curve.lowCelsius()), Extended::FromInt(curve.highCelsius()),
                                          Typed("-0.000001"), Typed("0.000001"), -Extended::FromInt(1) / PowerOfTen(15),
                                          Extended(), Typed("99.999999"), Typed("100.000001"), Typed("100")};
    // Beyond the end of the iterated side, where the families' curves still
    // invert (up to 60 degC): resistances in the slices' next power-of-two
    // interval and further, which no slice holds.
    const bool nickel = curve.sensor().family->form == Form::kNickel;
    if (curve.sensor().family->form != Form::kLinear) {
      for (const char* beyond : {"0.05", "0.5", "2", "10", "59.5"}) {
        temperatures.push_back(nickel ? Extended::FromInt(curve.highCelsius()) + Typed(beyond)
                                      : Extended::FromInt(curve.lowCelsius()) - Typed(beyond));
      }
    }
    for (int i = 0; i < 1000; ++i) {
      const auto span = static_cast<std::uint64_t>(curve.highCelsius() - curve.lowCelsius()) * 1000000;
      temperatures.push_back(Extended::FromInt(static_cast<std::int64_t>(random() % (span + 1))) / PowerOfTen(6) +
                             Extended::FromInt(curve.lowCelsius()));
    }
    const Extended limit = Typed("0.000000000001");
    for (const Extended t : temperatures) {
      const Extended back = curve.Temperature(curve.Resistance(t));
      ASSERT_TRUE(Abs(back - t) <= limit) << std::hex << t.SignAndExponent() << ":" << t.Significand();
    }
  }
}

// The next extended value above a normal, non-zero x.
Extended NextUp(Extended x) {
  const std::uint64_t m = x.Significand();
  const auto word = x.SignAndExponent();
  if (!x.SignBit()) {
    return m == ~0ULL ? Extended::FromBits(static_cast<std::uint16_t>(word + 1), 1ULL << 63)
                      : Extended::FromBits(word, m + 1);
  }
  return m == 1ULL << 63 ? Extended::FromBits(static_cast<std::uint16_t>(word - 1), ~0ULL)
                         : Extended::FromBits(word, m - 1);
}

// The iteration itself, not only its result: on the iterated side of every
// form (below 0 degC for platinum and copper, from 100 degC for nickel) it
// ends with a bracket of neighbouring values with the computed R - ohms <= 0
// at the lower end and >= 0 at the upper, after a few evaluations. Each end
// lies within 1.5e-15 degC of the root, and so does the temperature returned,
// whether one step found it or the bracket. The closed-form side has no
// bracket.
TEST(Equations, IterationEndsWithANeighbouringBracket) {
  Sensor own = *SensorNamed("Pt100");
  own.a = {39092, -7};
  own.c = {-42735, -16};
  const Curve curves[] = {CurveNamed("Pt100"), CurveNamed("50\u041F"), CurveNamed("100M"), CurveNamed("Pt10000"),
                          CurveNamed("100\u041D"), CurveNamed("1000\u041D"), Curve(own)};
  int mostSteps = 0;
  int allSteps = 0;
  int brackets = 0;
  for (const Curve& curve : curves) {
    const bool nickel = curve.sensor().family->form == Form::kNickel;
    const Extended from = nickel ? curve.Resistance(Extended::FromInt(100)) : curve.lowOhms();
    const Extended to = nickel ? curve.highOhms() : ToExtended(curve.sensor().r0);
    std::vector<Extended> inputs = {from, to};
    for (int i = 1; i < 400; ++i) inputs.push_back(from + (to - from) * Extended::FromInt(i) / Extended::FromInt(400));
    if (!nickel) inputs.back() = to - Extended::FromInt(1) / PowerOfTen(12);
    for (const Extended ohms : inputs) {
      SCOPED_TRACE(std::string(curve.sensor().family->symbol) + " " + Text(RoundToFourDecimals(ohms)));
      const std::optional<Curve::Bracket> b = curve.RootBracket(ohms);
      if (!nickel && ohms == to) {
        EXPECT_FALSE(b);  // R0 itself: 0 degC, the closed form
        continue;
      }
      ASSERT_TRUE(b);
      if (b->low == b->high) {
        EXPECT_TRUE(b->fLow.IsZero());
      } else {
        EXPECT_EQ(NextUp(b->low), b->high);
      }
      EXPECT_LE(b->fLow, Extended());
      EXPECT_GE(b->fHigh, Extended());
      const Extended nearer = Abs(b->fLow) <= Abs(b->fHigh) ? b->low : b->high;
      EXPECT_LE(Abs(curve.Temperature(ohms) - nearer), Typed("0.000000000000003"));
      mostSteps = std::max(mostSteps, b->steps);
      allSteps += b->steps;
      ++brackets;
    }
    // The other side.
    EXPECT_FALSE(curve.RootBracket(nickel ? curve.lowOhms() : curve.highOhms()));
  }
  EXPECT_LE(mostSteps, 8);
  // Inside the range the start and its stand-in for 1 / slope are close
  // enough for one step to reach the last place: 2.39 evaluations on average,
  // the same on every platform (a far start takes about 4, a cruder 1 / slope
  // 2.7).
  EXPECT_LE(2 * allSteps, 5 * brackets);
  std::printf("the iteration evaluated the curve at most %d times, %.2f on average\n", mostSteps,
              static_cast<double>(allSteps) / brackets);
}

// --- The differential test against exact arithmetic ----------------------

// The curves again, from the standards' coefficients and a few sensors' own,
// in the integers of tests/core/exact_reference.h, each beside the product's
// sensor: a name and the values that replace the family's.
struct Reference {
  const char* name;
  std::optional<Decimal> r0;
  std::optional<Decimal> a;
  std::optional<Decimal> b;
  std::optional<Decimal> c;
  exact::Curve curve;
};
using RefForm = exact::Curve::Form;
constexpr exact::Dec kPtA{39083, -7}, kPtB{-5775, -10}, kPtC{-4183, -15};
constexpr exact::Dec kPA{39690, -7}, kPB{-5841, -10}, kPC{-4330, -15};
constexpr exact::Dec kMA{428, -5}, kMB{-62032, -11}, kMC{85154, -14};
constexpr exact::Dec kNA{54963, -7}, kNB{67556, -10}, kNC{92004, -13};
const Reference kReferences[] = {
    {"Pt100", {}, {}, {}, {}, {RefForm::kPlatinum, {100, 0}, kPtA, kPtB, kPtC}},
    {"50\u041F", {}, {}, {}, {}, {RefForm::kPlatinum, {50, 0}, kPA, kPB, kPC}},
    {"100\u041F", {}, {}, {}, {}, {RefForm::kPlatinum, {100, 0}, kPA, kPB, kPC}},
    {"50M", {}, {}, {}, {}, {RefForm::kCopper, {50, 0}, kMA, kMB, kMC}},
    {"100M", {}, {}, {}, {}, {RefForm::kCopper, {100, 0}, kMA, kMB, kMC}},
    {"53M", {}, {}, {}, {}, {RefForm::kLinear, {53, 0}, {426, -5}, {0, 0}, {0, 0}}},
    {"Pt1000", {}, {}, {}, {}, {RefForm::kPlatinum, {1000, 0}, kPtA, kPtB, kPtC}},
    {"Pt10000", {}, {}, {}, {}, {RefForm::kPlatinum, {10000, 0}, kPtA, kPtB, kPtC}},
    {"Pt1", {}, {}, {}, {}, {RefForm::kPlatinum, {1, 0}, kPtA, kPtB, kPtC}},
    {"500\u041F", {}, {}, {}, {}, {RefForm::kPlatinum, {500, 0}, kPA, kPB, kPC}},
    {"10M", {}, {}, {}, {}, {RefForm::kCopper, {10, 0}, kMA, kMB, kMC}},
    {"100\u041D", {}, {}, {}, {}, {RefForm::kNickel, {100, 0}, kNA, kNB, kNC}},
    {"1000\u041D", {}, {}, {}, {}, {RefForm::kNickel, {1000, 0}, kNA, kNB, kNC}},
    {"10\u041D", {}, {}, {}, {}, {RefForm::kNickel, {10, 0}, kNA, kNB, kNC}},
    // Measured R0s.
    {"Pt100", Decimal{1000123, -4}, {}, {}, {}, {RefForm::kPlatinum, {1000123, -4}, kPtA, kPtB, kPtC}},
    {"100\u041D", Decimal{9987, -2}, {}, {}, {}, {RefForm::kNickel, {9987, -2}, kNA, kNB, kNC}},
    // A certificate's coefficients, and twelve digits of each as a fit gives them.
    {"Pt100",
     Decimal{999876, -4},
     Decimal{39092, -7},
     Decimal{-58021, -11},
     Decimal{-42735, -16},
     {RefForm::kPlatinum, {999876, -4}, {39092, -7}, {-58021, -11}, {-42735, -16}}},
    {"Pt1000",
     Decimal{100001234567, -8},
     Decimal{390831234567, -14},
     Decimal{-577512345678, -18},
     Decimal{-418312345678, -23},
     {RefForm::kPlatinum, {100001234567, -8}, {390831234567, -14}, {-577512345678, -18}, {-418312345678, -23}}},
};

Curve ProductCurve(const Reference& r) {
  Sensor sensor = *SensorNamed(r.name);
  sensor.r0 = r.r0.value_or(sensor.r0);
  sensor.a = r.a.value_or(sensor.a);
  sensor.b = r.b.value_or(sensor.b);
  sensor.c = r.c.value_or(sensor.c);
  return Curve(sensor);
}

// An extended value in 10^-9, rounded towards the inside of a range by one
// more unit: the range's ends for picking inputs.
std::int64_t Nano(Extended x, bool low) {
  const double magnitude = std::ldexp(static_cast<double>(x.Significand()), (x.SignAndExponent() & 0x7FFF) - 16383 - 63);
  const double nano = (x.SignBit() ? -magnitude : magnitude) * 1e9;
  return low ? static_cast<std::int64_t>(std::ceil(nano)) + 1 : static_cast<std::int64_t>(std::floor(nano)) - 1;
}

Big TenToEight() { return Big(100000000); }

Fraction OfExtended(Extended x) {
  if (x.IsZero()) return {0, 1};
  std::uint64_t m = x.Significand();
  int exponent = (x.SignAndExponent() & 0x7FFF) - 16383 - 63;
  while (m != 0 && (m & 1U) == 0 && exponent < 0) {
    m >>= 1;
    ++exponent;
  }
  Big n = Big::Unsigned(m);
  if (x.SignBit()) n = -n;
  if (exponent >= 0) return {n.Shifted(exponent), 1};
  return {n, Big(1).Shifted(-exponent)};
}

// How a four-decimal result compares with the exact one.
enum class Verdict { kRight, kNearHalf, kWrong };

// n / 10^4, halves away from zero, against the exact R at `celsius`.
Verdict CheckResistance(const Reference& r, const Fraction& celsius, const FourDecimals& result) {
  if (result.negative) return Verdict::kWrong;
  const Fraction exact = Resistance(r.curve, celsius);
  const Big n = Big::Unsigned(result.tenThousandths);
  // 2 10^4 R against (2n -+ 1): inside, or within 2e-8 of an end (1e-12 ohm).
  const Big twice = Big(20000) * exact.numerator;
  const Big lower = (Big(2) * n - Big(1)) * exact.denominator;
  const Big upper = (Big(2) * n + Big(1)) * exact.denominator;
  if (Compare(lower, twice) <= 0 && Compare(twice, upper) <= 0) return Verdict::kRight;
  const Big scaled = twice * TenToEight();
  const Big slack = Big(2) * exact.denominator;
  for (const Big& end : {lower, upper}) {
    const Big gap = scaled - end * TenToEight();
    if (Compare(gap, slack) <= 0 && Compare(-slack, gap) <= 0) return Verdict::kNearHalf;
  }
  return Verdict::kWrong;
}

// The exact temperature t for `ohms` lies within half a unit of the result
// exactly when R(n - 1/2) <= ohms <= R(n + 1/2) (in 10^-4 degC), R rising.
Verdict CheckTemperature(const Reference& r, const Fraction& ohms, const FourDecimals& result) {
  const Fraction r0{Big(r.curve.r0.digits), exact::TenTo(-r.curve.r0.exponent)};
  const int sign = Compare(ohms, r0);
  if (result.negative != (sign < 0)) return Verdict::kWrong;
  const auto k = static_cast<std::int64_t>(result.tenThousandths);
  const std::int64_t n = result.negative ? -k : k;
  const Fraction lower{Big(2 * n - 1), 20000};
  const Fraction upper{Big(2 * n + 1), 20000};
  if (Compare(Resistance(r.curve, lower), ohms) <= 0 && Compare(ohms, Resistance(r.curve, upper)) <= 0) {
    return Verdict::kRight;
  }
  // Within 1e-12 degC of either half-way point.
  for (const std::int64_t h : {2 * n - 1, 2 * n + 1}) {
    const Fraction below{Big(h) * TenToEight() - Big(2), Big(2) * exact::TenTo(12)};
    const Fraction above{Big(h) * TenToEight() + Big(2), Big(2) * exact::TenTo(12)};
    if (Compare(Resistance(r.curve, below), ohms) <= 0 && Compare(ohms, Resistance(r.curve, above)) <= 0) {
      return Verdict::kNearHalf;
    }
  }
  return Verdict::kWrong;
}

// How many inputs the differential test checks in all: a million by default,
// fewer where OHMVIST_EQUATION_CASES says so (the emulated builds).
std::uint64_t CaseCount() {
  const char* text = std::getenv("OHMVIST_EQUATION_CASES");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 1000000;
}

std::int64_t Uniform(std::mt19937_64& random, std::int64_t low, std::int64_t high) {
  return low + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(high - low + 1));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && a < 0) ? 1 : 0); }

// Every calibration, both directions, three kinds of input: typed decimals
// with 0 to 9 decimals, uniform over the range (what a user types); and inputs
// whose exact result lies 1e-11 to 2e-10 from a half-way point, found through
// the product's inverse and judged only by the exact arithmetic. A result is
// right when it is the four-decimal rounding of the exact value; within
// 1e-12 of a half-way point either neighbour would do, and none may be
// wrong.
TEST(Equations, MatchExactArithmetic) {
  const std::uint64_t total = CaseCount();
  const std::uint64_t perStream = total / (2 * std::size(kReferences));
  std::mt19937_64 random(20260101);
  std::uint64_t checked = 0;
  std::uint64_t nearHalf = 0;
  int wrong = 0;
  for (const Reference& r : kReferences) {
    const Curve curve = ProductCurve(r);
    const std::string label = std::string(r.name) + (r.r0 ? " R0 " + DecimalText(*r.r0) : "") + (r.a ? " own A, B, C" : "");
    const int low = curve.lowCelsius();
    const int high = curve.highCelsius();
    const std::int64_t lowOhms9 = Nano(curve.lowOhms(), true);
    const std::int64_t highOhms9 = Nano(curve.highOhms(), false);
    for (const bool toResistance : {true, false}) {
      for (std::uint64_t i = 0; i < perStream && wrong < 10; ++i) {
        const int decimals = static_cast<int>(random() % 10);
        std::int64_t power = 1;
        for (int d = 0; d < decimals; ++d) power *= 10;
        Extended input;
        Fraction exactInput;
        if (i % 4 != 3) {
          std::int64_t p = 0;
          if (toResistance) {
            p = Uniform(random, low * power, high * power);
          } else {
            const std::int64_t unit = 1000000000 / power;
            p = Uniform(random, -FloorDiv(-lowOhms9, unit), FloorDiv(highOhms9, unit));
          }
          input = Extended::FromInt(p) / PowerOfTen(decimals);
          exactInput = {Big(p), exact::TenTo(decimals)};
        } else {
          // A result a little off a half-way point: (n + 1/2) / 10^4 + k 1e-11.
          const std::int64_t k = Uniform(random, 1, 20) * (random() % 2 == 0 ? 1 : -1);
          std::int64_t n = 0;
          if (toResistance) {
            n = Uniform(random, FloorDiv(lowOhms9, 100000), FloorDiv(highOhms9, 100000) - 1);
          } else {
            n = Uniform(random, std::int64_t{low} * 10000, std::int64_t{high} * 10000 - 1);
          }
          const Extended target = Extended::FromInt(2 * n + 1) / Extended::FromInt(20000) +
                                  Extended::FromInt(k) / PowerOfTen(11);
          input = toResistance ? curve.Temperature(target) : curve.Resistance(target);
          exactInput = OfExtended(input);
        }
        const std::optional<FourDecimals> result =
            toResistance ? EquationToResistance(curve, input) : EquationToTemperature(curve, input);
        if (!result) {
          // Only an input found near a range end may fall outside.
          EXPECT_EQ(i % 4, 3U) << label;
          continue;
        }
        const Verdict v = toResistance ? CheckResistance(r, exactInput, *result)
                                       : CheckTemperature(r, exactInput, *result);
        ++checked;
        if (v == Verdict::kNearHalf) ++nearHalf;
        if (v == Verdict::kWrong) {
          ++wrong;
          ADD_FAILURE() << label << (toResistance ? " to resistance" : " to temperature") << ": input "
                        << Text(RoundToFourDecimals(input)) << " (bits " << std::hex << input.SignAndExponent()
                        << ":" << input.Significand() << std::dec << ") gave " << Text(result);
        }
      }
    }
  }
  EXPECT_GE(checked, total - total / 100);
  std::printf("checked %llu inputs against exact arithmetic, %llu of them within 1e-12 of a half-way point\n",
              static_cast<unsigned long long>(checked), static_cast<unsigned long long>(nearHalf));
}

// The square root the closed forms use, against exact integers: the result q
// (in units of its last place) has (q - 1/2)^2 <= x <= (q + 1/2)^2.
TEST(Equations, SquareRootIsCorrectlyRounded) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 20000; ++i) {
    const auto field = static_cast<std::uint16_t>(0x3FF0 + random() % 32);
    const Extended x = Extended::FromBits(field, random() | (1ULL << 63));
    const Extended root = Sqrt(x);
    const Fraction exactX = OfExtended(x);
    const Fraction exactRoot = OfExtended(root);
    // Half a unit in the last place of the root: 2^(exponent - 64).
    const int exponent = (root.SignAndExponent() & 0x7FFF) - 16383;
    const Fraction halfUnit = exponent - 64 >= 0 ? Fraction{Big(1).Shifted(exponent - 64), 1}
                                                 : Fraction{1, Big(1).Shifted(64 - exponent)};
    const Fraction low{exactRoot.numerator * halfUnit.denominator - halfUnit.numerator * exactRoot.denominator,
                       exactRoot.denominator * halfUnit.denominator};
    const Fraction high{exactRoot.numerator * halfUnit.denominator + halfUnit.numerator * exactRoot.denominator,
                        exactRoot.denominator * halfUnit.denominator};
    const Fraction lowSquared{low.numerator * low.numerator, low.denominator * low.denominator};
    const Fraction highSquared{high.numerator * high.numerator, high.denominator * high.denominator};
    ASSERT_TRUE(Compare(lowSquared, exactX) <= 0 && Compare(exactX, highSquared) <= 0)
        << std::hex << x.SignAndExponent() << ":" << x.Significand();
  }
  EXPECT_EQ(Sqrt(Extended::FromInt(144)), Extended::FromInt(12));
  EXPECT_TRUE(Sqrt(-Extended()).SignBit());
  EXPECT_TRUE(Sqrt(Extended::FromInt(-1)).IsNaN());
}

}  // namespace
}  // namespace ohmvist
