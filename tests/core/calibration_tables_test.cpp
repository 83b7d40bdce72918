/*
 * Checks that BuildTemperatureGrids fills the platinum grid from -200 in steps of 10 and the
 * copper grid from -50 in steps of 5, with exact float equality.
 */
#include "core/calibration_tables.h"

#include <gtest/gtest.h>

namespace ohmvist {
namespace {

TEST(BuildTemperatureGrids, FillsBothGridsNodeByNode) {
  BuildTemperatureGrids();
  for (std::size_t k = 0; k < kPlatinumNodes; ++k) {
    EXPECT_EQ(PlatinumTemperatures[k], -200.0f + 10.0f * static_cast<float>(k)) << "node " << k;
  }
  for (std::size_t k = 0; k < kCopperNodes; ++k) {
    EXPECT_EQ(CopperTemperatures[k], -50.0f + 5.0f * static_cast<float>(k)) << "node " << k;
  }
  EXPECT_EQ(PlatinumTemperatures[20], 0.0f);
  EXPECT_EQ(CopperTemperatures[10], 0.0f);
  // A second build must leave every node unchanged, for example -200 + 10 * 80 = 600.
  BuildTemperatureGrids();
  EXPECT_EQ(PlatinumTemperatures[80], 600.0f);
  EXPECT_EQ(CopperTemperatures[46], 180.0f);
}

}  // namespace
}  // namespace ohmvist
