/*
 * Checks Calculate, which turns one input text, a calibration name, a direction and a decimal
 * separator into an optional result text, and passes each message it shows to a callback. Each
 * table row gives the expected result and the messages in the order they are shown. A range
 * message still comes with a result of zero, while input that cannot be read gives no result at
 * all. Each test builds the temperature grids before calling Calculate.
 */
#include "text/calculate.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/calibration_tables.h"
#include "tests/common/messages.h"

namespace ohmvist {
namespace {

using namespace messages;

using Texts = std::vector<std::string>;

// Short aliases keep each table row on one line.
constexpr Direction T = Direction::kToTemperature;
constexpr Direction R = Direction::kToResistance;

struct Row {
  const char* input;
  const char* name;
  Direction direction;
  char32_t separator;
  // Empty when Calculate gives no result, as for input it cannot read.
  std::optional<std::string> result;
  Texts messages;
  const char* why;
};

const Row kRows[] = {
    {"50,0", "Pt100", T, U',', "-124,9635", {}, "the window's first Calculate"},
    {" 50,0 ", "Pt100", T, U',', "-124,9635", {}, "blanks around the number"},
    {"50", "Pt100", R, U',', "119,4000", {}, "a node in resistance mode"},
    {"-50", "53M", R, U'.', "41.7100", {}, "a negative input; the result takes the separator"},
    {"0", "100\u041F", R, U'.', "100.0000", {}, "a scale-2 calibration"},
    {"99,99999", "Pt100", T, U',', "-0,0000", {}, "a tiny negative result keeps its sign"},
    {"100", "Pt100", T, U',', "0,0000", {}, "zero has no sign"},
    {"50\u066B0", "Pt100", T, U'\u066B', "-124\u066B9635", {}, "a separator of two bytes"},
    {",", "Pt100", T, U',', "0,0000", {kPt100Ohms}, "a lone separator reads as 0, out of range"},
    {"600", "Pt100", R, U',', "0,0000", {kPlatinumCelsius}, "the upper bound is excluded"},
    {"50", "Pt 100", T, U',', "0,0000", {kUnknownCrLf}, "unknown name, temperature mode: one message"},
    {"50", "Pt 100", R, U',', "0,0000", {kUnknownLf, kUnknownLf}, "unknown name, resistance mode: two"},
    {"50.0", "Pt100", T, U',', std::nullopt, {kInput}, "a point where the separator is a comma"},
    {"", "Pt100", T, U',', std::nullopt, {kInput}, "empty input"},
    {"1E39", "Pt 100", T, U',', std::nullopt, {kInput}, "too large for a float; the name is never read"},
};

TEST(Calculate, ResultsAndMessages) {
  BuildTemperatureGrids();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.why);
    Texts shown;
    // The callback appends each message text, so comparing the vectors checks the count and order
    // of the messages as well as their text.
    const std::optional<std::string> result = Calculate(
        row.input, row.name, row.direction, row.separator, [&](std::string_view t) { shown.emplace_back(t); });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(shown, row.messages);
  }
}

// Bytes the window never gets from its edit box but a file may hold.
TEST(Calculate, HostileBytesGiveTheInputMessage) {
  BuildTemperatureGrids();
  // The two NUL strings are built with an explicit length, since a literal alone would end at the
  // NUL and that byte would never reach Calculate.
  const std::string texts[] = {std::string("5\0", 2), std::string("\0", 1), "5\xff", "\xd9", "5\xd9\xab", "50\r"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    Texts shown;
    EXPECT_EQ(Calculate(text, "Pt100", T, U'.', [&](std::string_view t) { shown.emplace_back(t); }),
              std::nullopt);
    EXPECT_EQ(shown, Texts{kInput});
  }
}

// A failure raised on the way, here by the message callback itself, is
// reported as bad input, as the window's catch-all does.
TEST(Calculate, AnythingRaisedBecomesTheInputMessage) {
  BuildTemperatureGrids();
  Texts shown;
  const auto throwOnRange = [&](std::string_view t) {
    shown.emplace_back(t);
    // Throwing only on messages other than kInput lets the input message that follows be recorded.
    if (t != kInput) throw std::runtime_error("box failed");
  };
  EXPECT_EQ(Calculate("10", "Pt100", T, U'.', throwOnRange), std::nullopt);
  // The range message is shown first, then its throw becomes the input message, and no result is
  // returned.
  EXPECT_EQ(shown, (Texts{kPt100Ohms, kInput}));
}

}  // namespace
}  // namespace ohmvist
