// The whole chain, text in to text out, over 200,000 seeded inputs on every
// calibration in both directions: its digest must be the one the long double
// engine computes on the x87 unit. On arm64, on Windows and with a 64-bit long
// double this is the check that every digit and message is the same there.
#include <gtest/gtest.h>

#include "core/calibration_tables.h"
#include "core/conversions.h"
#include "tests/common/chain_cases.h"
#include "text/number_text.h"

namespace ohmvist {
namespace {

TEST(Chain, SameDigestAsTheX87Reference) {
  EXPECT_EQ(chain::Digest(chain::kDigestCases, ParseNumber, NarrowToSingle, ResistanceToTemperature,
                          TemperatureToResistance, FormatResult),
            chain::kX87Digest);
}

// The midpoint between two floats, typed in full: rounding the accumulated
// 21-digit integer to 64 bits decides which float it becomes, and with it the
// last digit shown. A wider or narrower format shows 37,4313.
TEST(Chain, AFloatMidpointTypedInFullRoundsAsTheX87UnitDoes) {
  BuildTemperatureGrids();
  const chain::Outcome o = chain::Calculate("58,0123081207275390625", U',', "50M", true, ParseNumber, NarrowToSingle,
                                            ResistanceToTemperature, TemperatureToResistance, FormatResult);
  EXPECT_EQ(o, (chain::Outcome{false, {}, "37,4314"}));
}

}  // namespace
}  // namespace ohmvist
