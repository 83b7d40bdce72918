// libFuzzer target: the extended arithmetic against the x87 unit on arbitrary
// bit patterns.
//
// Input: up to eight operands of ten bytes each (significand, then the sign
// and exponent word). The integer bit follows the exponent field, as the
// format requires; encodings the x87 unit rejects as invalid are not made.
// Every ordered pair goes through +, -, *, /, the comparisons and the rounding
// to float, and each result must have the x87 unit's bits (any NaN for a NaN).
// Each input runs up to 64 pairs, so a campaign of a few million inputs checks
// hundreds of millions of operations.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/reference/x87.h"

namespace {

using namespace ohmvist;

[[noreturn]] void Fail(const char* op, Extended a, Extended b, const std::string& ours, const std::string& theirs) {
  std::fprintf(stderr, "%s %s %s: ours %s, the x87 unit %s\n", x87::Hex(a).c_str(), op, x87::Hex(b).c_str(),
               ours.c_str(), theirs.c_str());
  std::abort();
}

std::uint64_t operations = 0;

void Check(const char* op, Extended a, Extended b, Extended ours, long double theirs) {
  ++operations;
  if (!x87::SameResult(ours, theirs)) Fail(op, a, b, x87::Hex(ours), x87::Hex(x87::FromLongDouble(theirs)));
}

std::uint32_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit([] {
    std::fprintf(stderr, "extended_fuzz: %llu operations agreed with the x87 unit\n",
                 static_cast<unsigned long long>(operations));
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Extended> operands;
  for (std::size_t at = 0; at + 10 <= size && operands.size() < 8; at += 10) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, data + at, 8);
    std::memcpy(&signAndExponent, data + at + 8, 2);
    operands.push_back(Extended::FromBits(signAndExponent, significand));
  }
  for (Extended a : operands) {
    const long double x = x87::ToLongDouble(a);
    ++operations;
    const float ours = a.ToFloat();
    const auto theirs = static_cast<float>(x);
    if (FloatBits(ours) != FloatBits(theirs) && !(ours != ours && theirs != theirs)) {
      Fail("to float", a, a, std::to_string(FloatBits(ours)), std::to_string(FloatBits(theirs)));
    }
    for (Extended b : operands) {
      const long double y = x87::ToLongDouble(b);
      Check("+", a, b, a + b, x + y);
      Check("-", a, b, a - b, x - y);
      Check("*", a, b, a * b, x * y);
      Check("/", a, b, a / b, x / y);
      ++operations;
      if ((a < b) != (x < y) || (a == b) != (x == y) || (a > b) != (x > y)) Fail("compared with", a, b, "", "");
    }
  }
  return 0;
}
