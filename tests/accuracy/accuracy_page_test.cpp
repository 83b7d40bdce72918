#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/accuracy/report.h"

namespace ohmvist::accuracy {
namespace {

std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(std::string(OHMVIST_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where two texts part, for a failure message that shows it.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected);
  std::istringstream a(actual);
  std::string el;
  std::string al;
  for (int line = 1;; ++line) {
    const bool he = static_cast<bool>(std::getline(e, el));
    const bool ha = static_cast<bool>(std::getline(a, al));
    if (!he && !ha) {
      return "no difference";
    }
    if (!he || !ha || el != al) {
      return "line " + std::to_string(line) + ":\n  the engine gives: " + (he ? el : "(end)") +
             "\n  the file says:    " + (ha ? al : "(end)");
    }
  }
}

class AccuracyReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { comparisons_ = new std::vector<Comparison>(CompareAll()); }
  static void TearDownTestSuite() {
    delete comparisons_;
    comparisons_ = nullptr;
  }
  static std::vector<Comparison>* comparisons_;
};

std::vector<Comparison>* AccuracyReport::comparisons_ = nullptr;

// The figure the page was first checked with by hand: 44.14 ohms, "50П"'s
// table value at -30 degC, lies at -29.398 degC on the GOST curve, so Ohmvist
// reads 0.602 degC low there, and its 44.14 ohms at -30 degC is 0.1205 ohm
// above the curve's 44.0195 ohms.
TEST_F(AccuracyReport, FiftyPIsFurthestOffAtMinusThirty) {
  const Comparison& c = (*comparisons_)[1];
  EXPECT_TRUE(c.largestInCelsius.node);
  EXPECT_EQ(c.largestInCelsius.ohms, static_cast<double>(44.14f));
  EXPECT_NEAR(c.largestInCelsius.celsius, -29.3981, 1e-4);
  EXPECT_NEAR(c.largestInCelsius.difference, -0.6019, 1e-4);
  EXPECT_EQ(c.largestInOhms.celsius, -30);
  EXPECT_NEAR(c.largestInOhms.difference, static_cast<double>(44.14f) - 44.019455585, 1e-9);
  EXPECT_FALSE(c.beyondClassB.empty());
}

// Where the largest difference lies between nodes it is the top of a smooth
// curve: no point near it shows a larger one.
TEST_F(AccuracyReport, PeaksBetweenNodesAreMaxima) {
  const Comparison& c = (*comparisons_)[0];
  ASSERT_FALSE(c.largestInCelsius.node);
  const auto curve = ResistanceToTemperatureCurve(*c.calibration, *c.reference, 2000);
  for (const Point& p : curve) {
    EXPECT_LE(std::fabs(p.difference), std::fabs(c.largestInCelsius.difference) + 3e-5) << p.ohms;
  }
}

TEST_F(AccuracyReport, PageMatchesTheEngine) {
  const std::string expected = AccuracyPage(*comparisons_);
  const std::string actual = ReadSourceFile("docs/accuracy.md");
  EXPECT_TRUE(expected == actual) << "docs/accuracy.md is out of date (scripts/accuracy renews it); "
                                  << "first difference at " << FirstDifference(expected, actual);
}

TEST_F(AccuracyReport, ReadmeParagraphMatchesTheEngine) {
  const std::string readme = ReadSourceFile("README.md");
  const std::size_t begin = readme.find(std::string(kReadmeBegin) + "\n");
  const std::size_t end = readme.find(kReadmeEnd);
  ASSERT_NE(begin, std::string::npos) << "README.md has no accuracy paragraph";
  ASSERT_NE(end, std::string::npos) << "README.md has no end to its accuracy paragraph";
  const std::size_t from = begin + std::string(kReadmeBegin).size() + 1;
  ASSERT_LE(from, end);
  const std::string actual = readme.substr(from, end - from);
  const std::string expected = ReadmeParagraph(*comparisons_);
  EXPECT_TRUE(expected == actual) << "the README's accuracy paragraph is out of date (scripts/accuracy renews it); "
                                  << FirstDifference(expected, actual);
}

}  // namespace
}  // namespace ohmvist::accuracy
