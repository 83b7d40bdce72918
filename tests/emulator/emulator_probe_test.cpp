// Failures the emulator must pass on to CTest. Both tests are disabled: they
// fail on purpose, and only the checks in CMakeLists.txt run them, one at a time.
#include <gtest/gtest.h>

namespace {

TEST(EmulatorProbe, DISABLED_FailedExpectation) {
  EXPECT_EQ(1 + 1, 3);
}

// A crash that no handler of the test framework catches (run with
// --gtest_catch_exceptions=0): on Windows an unhandled access violation.
TEST(EmulatorProbe, DISABLED_Crash) {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

}  // namespace
