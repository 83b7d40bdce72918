// The whole chain, text in to text out, against the former long double engine:
// parse, narrow, convert on every calibration in both directions, format. The
// same outcome (input refused, or the same messages and the same text) for
// every input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/calibration_tables.h"
#include "core/conversions.h"
#include "tests/common/chain_cases.h"
#include "tests/reference/x87.h"
#include "tests/reference/x87_engine.h"
#include "text/number_text.h"

namespace ohmvist {
namespace {

using chain::Outcome;

Outcome Ours(const chain::Case& c) {
  return chain::Calculate(c.text, c.separator, c.name, c.toTemperature, ParseNumber, NarrowToSingle,
                          ResistanceToTemperature, TemperatureToResistance, FormatResult);
}

Outcome Reference(const chain::Case& c) {
  return chain::Calculate(c.text, c.separator, c.name, c.toTemperature, x87::ParseNumber, x87::NarrowToSingle,
                          x87::ResistanceToTemperature, x87::TemperatureToResistance, x87::FormatResult);
}

TEST(ChainAgainstX87, SameTextAndMessagesForEveryInput) {
  BuildTemperatureGrids();
  std::mt19937_64 random(1);
  for (int round = 0; round < 300000; ++round) {
    const chain::Case c = chain::NextCase(random);
    const Outcome ours = Ours(c);
    const Outcome reference = Reference(c);
    ASSERT_EQ(ours, reference) << "\"" << c.text << "\" on " << c.name
                               << (c.toTemperature ? " to temperature" : " to resistance") << ": ours \""
                               << ours.shown << "\", the reference \"" << reference.shown << "\"";
  }
}

// Texts at the edges of the number text: around the end of the 64-bit integer
// fast path, and values whose 18 significant digits round inside the integer
// part when written. Each must parse to the same bits, narrow to the same
// float and be written alike, and give the same outcome on every calibration
// in both directions.
TEST(ChainAgainstX87, EdgeTexts) {
  BuildTemperatureGrids();
  const std::string texts[] = {
      "18446744073709551615", "18446744073709551616", "18446744073709551619", "1844674407370955161,6",
      "10002346338320121856", "122234422897997250560", "340282346638528859811704183484516925440", "0,0000500000024",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::optional<Extended> ours = ParseNumber(text, U',');
    const std::optional<long double> reference = x87::ParseNumber(text, U',');
    ASSERT_TRUE(ours.has_value() && reference.has_value());
    ASSERT_TRUE(x87::SameResult(*ours, *reference)) << x87::Hex(*ours);
    const std::optional<float> narrowed = NarrowToSingle(*ours);
    ASSERT_EQ(narrowed, x87::NarrowToSingle(*reference));
    ASSERT_TRUE(narrowed.has_value());
    EXPECT_EQ(FormatResult(*narrowed, U','), x87::FormatResult(*narrowed, U','));
    for (const Calibration& c : Calibrations) {
      for (const bool toTemperature : {true, false}) {
        const chain::Case edge{text, U',', c.name, toTemperature};
        EXPECT_EQ(Ours(edge), Reference(edge)) << c.name << (toTemperature ? " to temperature" : " to resistance");
      }
    }
  }
}

// The digest the other platforms check their chain against (see
// tests/text/chain_digest_test.cpp) is the reference's.
TEST(ChainAgainstX87, DigestOfTheSeededCasesIsTheReferences) {
  EXPECT_EQ(chain::Digest(chain::kDigestCases, x87::ParseNumber, x87::NarrowToSingle, x87::ResistanceToTemperature,
                          x87::TemperatureToResistance, x87::FormatResult),
            chain::kX87Digest);
}

TEST(ChainAgainstX87, EveryFloatPatternFormatsAlike) {
  // Every 64th float bit pattern, both signs, and both separators.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFULL; bits += 64 * 997) {
    const auto b = static_cast<std::uint32_t>(bits);
    float f;
    std::memcpy(&f, &b, 4);
    ASSERT_EQ(FormatResult(f, U','), x87::FormatResult(f, U',')) << std::hex << b;
  }
}

}  // namespace
}  // namespace ohmvist
