/*
 * Tests ResistanceToTemperature and TemperatureToResistance. Each conversion takes a calibration
 * name, a float value and a NotifyUserFn callback. The tests check the values returned, including
 * interpolation between nodes and scaled tables. They also check the exact messages a conversion
 * passes to the callback when a value is out of range or a name is unknown, in which case 0 is
 * returned. The fixture builds the temperature grids before each test, because the expected
 * temperatures are read from the Calibrations' temperature columns.
 */
#include "core/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/calibration_tables.h"

namespace ohmvist {
namespace {

using Texts = std::vector<std::string>;

// Records every message a conversion shows.
struct Shown {
  // Messages in the order they were shown. An empty list means the conversion passed nothing to
  // the callback.
  Texts texts;
  NotifyUserFn recorder() {
    // The lambda captures this, so the Shown must outlive every call made through the returned
    // function.
    return [this](std::string_view text) { texts.emplace_back(text); };
  }
};

// The unknown-name message breaks its line with CR LF when converting to temperature and with LF
// alone when converting to resistance.
const std::string kUnknownCrLf = "Ошибка!\r\nПроверьте правильность выбора градуировки.";
const std::string kUnknownLf = "Ошибка!\nПроверьте правильность выбора градуировки.";
// The out-of-range messages for temperatures come per family, platinum or copper, not per
// calibration.
const std::string kPlatinumT = "Ошибка!\nПроверьте соответствие диапазону [-200, 600) °С";
const std::string kCopperT = "Ошибка!\nПроверьте соответствие диапазону [-50, 180) °С";

class Conversions : public ::testing::Test {
 protected:
  void SetUp() override { BuildTemperatureGrids(); }
};

// Every node of every calibration converts exactly, both ways. The last node
// is the excluded upper bound and is checked with the range rows below.
TEST_F(Conversions, TableNodesAreExactBothWays) {
  for (const Calibration& c : Calibrations) {
    // The k + 1 bound stops before the last node, which lies outside the half-open range.
    for (std::size_t k = 0; k + 1 < c.resistances.size(); ++k) {
      SCOPED_TRACE(std::string(c.name) + " node " + std::to_string(k));
      // Stored resistances are multiplied by the calibration's scale, so a scaled table must
      // convert exactly at the product.
      const float ohms = static_cast<float>(c.scale) * c.resistances[k];
      Shown shown;
      // EXPECT_EQ compares floats exactly, so each node must return its grid value bit for bit in
      // both directions.
      EXPECT_EQ(ResistanceToTemperature(c.name, ohms, shown.recorder()), c.temperatures[k]);
      EXPECT_EQ(TemperatureToResistance(c.name, c.temperatures[k], shown.recorder()), ohms);
      EXPECT_EQ(shown.texts, Texts{});
    }
  }
}

struct Case {
  const char* name;
  float in;
  float out;
  const char* why;
};

TEST_F(Conversions, ResistanceToTemperatureValues) {
  // Hex float literals pin the exact expected bits, which decimal literals could not guarantee.
  const Case cases[] = {
      {"Pt100", 100.0f, 0.0f, "0 degC node gives an unsigned zero"},
      {"Pt100", 18.53f, -200.0f, "lower bound is included"},
      // Expected values below are -130 + (50 - 47.93) / (52.04 - 47.93) * 10 and
      // the like, evaluated by the x87 unit in 80-bit precision and rounded to float.
      {"Pt100", 50.0f, -0x1.f3daa2p+6f, "inside the -130..-120 interval"},
      {"100\u041F", 2 * 8.654f, -200.0f, "lower bound of a doubled table"},
      {"100\u041F", 2 * 156.847f, 590.0f, "last inner node of a doubled table"},
      {"100M", 100.0f, 0.0f, "twice the 50M value at 0 degC"},
      {"53M", 81.32f, 125.0f, "the odd 81.32 node is used as listed"},
      {"50\u041F", 43.0f, -0x1.1abc94p+5f, "interpolates towards the odd 44.14 node"},
      {"100M", 101.0f, 0x1.2b10c4p+1f, "doubling happens in the difference, not in a stored table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.why);
    Shown shown;
    EXPECT_EQ(ResistanceToTemperature(c.name, c.in, shown.recorder()), c.out);
    EXPECT_EQ(shown.texts, Texts{});
  }
}

TEST_F(Conversions, TemperatureToResistanceValues) {
  const Case cases[] = {
      {"Pt100", -200.0f, 18.53f, "lower bound is included"},
      {"Pt100", 50.0f, 119.4f, "a node"},
      {"50\u041F", -30.0f, 44.14f, "the odd node is used as listed"},
      {"50\u041F", -35.0f, 0x1.58958p+5f, "interpolates towards the odd node"},
      {"53M", 125.0f, 81.32f, "the odd copper node"},
      {"100M", -50.0f, 2 * 39.24f, "doubled lower bound"},
      {"100\u041F", 595.0f, 0x1.3b53b6p+8f, "doubled interpolation in the last interval"},
      {"Pt100", -0.0f, 100.0f, "negative zero lands on the 0 degC node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.why);
    Shown shown;
    EXPECT_EQ(TemperatureToResistance(c.name, c.in, shown.recorder()), c.out);
    EXPECT_EQ(shown.texts, Texts{});
  }
}

struct RangeCase {
  const char* name;
  float ohmsBelow;  // largest value rejected below the range
  float ohmsTop;    // excluded upper bound
  const char* message;
};

TEST_F(Conversions, ResistanceOutOfRangeShowsTheCalibrationsMessage) {
  // Messages are compared byte for byte, including the spacing inside the brackets.
  const RangeCase cases[] = {
      {"Pt100", std::nextafter(18.53f, 0.0f), 313.65f,
       "Ошибка!\r\nЗначение вне диапазона [18.53, 313.65) Ом"},
      {"50\u041F", std::nextafter(8.654f, 0.0f), 158.48f,
       "Ошибка!\r\nЗначение вне диапазона [8.654, 158.48) Ом"},
      {"100\u041F", 17.307f, 2 * 158.48f, "Ошибка!\r\nЗначение вне диапазона [17.307,316.96) Ом"},
      {"50M", std::nextafter(39.24f, 0.0f), 88.513f,
       "Ошибка!\r\nЗначение вне диапазона [39.24, 88.513) Ом"},
      {"100M", std::nextafter(2 * 39.24f, 0.0f), 2 * 88.513f,
       "Ошибка!\r\nЗначение вне диапазона [78.48,177.026) Ом"},
      {"53M", std::nextafter(41.71f, 0.0f), 93.64f,
       "Ошибка!\r\nЗначение вне диапазона [41.71, 93.64) Ом"},
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const RangeCase& c : cases) {
    // These inputs are the largest value below the range, the excluded top, the next float above
    // it, both infinities and NaN. Each must be rejected with one message.
    for (float ohms : {c.ohmsBelow, c.ohmsTop, std::nextafter(c.ohmsTop, inf), -inf, inf, nan}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ohms));
      Shown shown;
      const float t = ResistanceToTemperature(c.name, ohms, shown.recorder());
      EXPECT_EQ(t, 0.0f);
      // The result must be positive zero, not -0.
      EXPECT_FALSE(std::signbit(t));
      EXPECT_EQ(shown.texts, Texts{c.message});
    }
    // The float just below the top is still inside.
    Shown shown;
    // nextafter towards 0 gives the largest float below the top, which must still convert
    // silently.
    const float t = ResistanceToTemperature(c.name, std::nextafter(c.ohmsTop, 0.0f), shown.recorder());
    EXPECT_EQ(shown.texts, Texts{}) << c.name;
    // Names with an ASCII 'M' (50M, 100M, 53M) use the copper limit of 180; the others use 600.
    EXPECT_LT(t, static_cast<std::string_view>(c.name).find('M') != std::string_view::npos ? 180.0f : 600.0f);
  }
}

TEST_F(Conversions, TemperatureOutOfRangeShowsTheFamilysMessage) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Calibration& c : Calibrations) {
    // The family is told apart by the length of its temperature column.
    const bool platinum = c.temperatures.size() == kPlatinumNodes;
    const float first = platinum ? -200.0f : -50.0f;
    const float last = platinum ? 600.0f : 180.0f;
    // The lower bound is included, so only the float just below it is rejected, while the upper
    // bound itself is rejected.
    for (float t : {std::nextafter(first, -inf), last, std::nextafter(last, inf), -inf, inf, nan}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(t));
      Shown shown;
      EXPECT_EQ(TemperatureToResistance(c.name, t, shown.recorder()), 0.0f);
      EXPECT_EQ(shown.texts, Texts{platinum ? kPlatinumT : kCopperT});
    }
    Shown shown;
    // The largest float below the upper bound is inside the range, so it must give a positive
    // resistance and no message.
    EXPECT_GT(TemperatureToResistance(c.name, std::nextafter(last, 0.0f), shown.recorder()), 0.0f);
    EXPECT_EQ(shown.texts, Texts{}) << c.name;
  }
}

// Names compare byte for byte: no trimming, no case folding, and look-alike
// letters from the other script name nothing.
TEST_F(Conversions, UnknownNamesShowOneBoxOneWayAndTwoTheOther) {
  using namespace std::string_view_literals;
  // The sv literals keep embedded bytes, so "Pt100\0x" is seven bytes long and does not match
  // Pt100. "50\xCF" is a lone byte, not a valid UTF-8 letter.
  const std::string_view names[] = {
      ""sv,         "pt100"sv, "PT100"sv,     "Pt100 "sv,      " Pt100"sv, "Pt 100"sv,
      "50\u041C"sv, "50P"sv,   "100\u043F"sv, "50\xCF"sv,      "53m"sv,    "100\u041C"sv,
      "Pt100\0x"sv, "Pt10"sv,  "100\u041F\u041F"sv,
  };
  for (const std::string_view name : names) {
    SCOPED_TRACE("name \"" + std::string(name) + "\"");
    // The value plays no part: even NaN or an in-range number gives only the unknown-name result.
    for (float value : {0.0f, 100.0f, std::numeric_limits<float>::quiet_NaN()}) {
      Shown toTemperature;
      EXPECT_EQ(ResistanceToTemperature(name, value, toTemperature.recorder()), 0.0f);
      EXPECT_EQ(toTemperature.texts, Texts{kUnknownCrLf});
      Shown toResistance;
      EXPECT_EQ(TemperatureToResistance(name, value, toResistance.recorder()), 0.0f);
      // TemperatureToResistance shows the same message twice per call, while
      // ResistanceToTemperature shows it once.
      EXPECT_EQ(toResistance.texts, (Texts{kUnknownLf, kUnknownLf}));
    }
  }
}

}  // namespace
}  // namespace ohmvist
