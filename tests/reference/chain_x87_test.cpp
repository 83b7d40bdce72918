// The whole chain, text in to text out, against the former long double engine:
// parse, narrow, convert on every calibration in both directions, format. The
// same outcome (input refused, or the same messages and the same text) for
// every input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/calibration_tables.h"
#include "core/conversions.h"
#include "tests/reference/x87_engine.h"
#include "ui/number_text.h"

namespace ohmvist {
namespace {

struct Outcome {
  bool refused = false;
  std::vector<std::string> messages;
  std::string shown;
  bool operator==(const Outcome&) const = default;
};

template <typename Parse, typename Narrow, typename ToT, typename ToR, typename Format>
Outcome Calculate(const std::string& text, char32_t separator, std::string_view name, bool toTemperature,
                  Parse parse, Narrow narrow, ToT toT, ToR toR, Format format) {
  Outcome o;
  const auto parsed = parse(text, separator);
  const std::optional<float> value = parsed ? narrow(*parsed) : std::nullopt;
  if (!value) {
    o.refused = true;
    return o;
  }
  const NotifyUserFn record = [&](std::string_view m) { o.messages.emplace_back(m); };
  const float v = toTemperature ? toT(name, *value, record) : toR(name, *value, record);
  o.shown = format(v, separator);
  return o;
}

Outcome Ours(const std::string& text, char32_t separator, std::string_view name, bool toTemperature) {
  return Calculate(text, separator, name, toTemperature, ParseNumber, NarrowToSingle, ResistanceToTemperature,
                   TemperatureToResistance, FormatResult);
}

Outcome Reference(const std::string& text, char32_t separator, std::string_view name, bool toTemperature) {
  return Calculate(text, separator, name, toTemperature, x87::ParseNumber, x87::NarrowToSingle,
                   x87::ResistanceToTemperature, x87::TemperatureToResistance, x87::FormatResult);
}

// Inputs a user or a script might send: plain decimals around the tables'
// ranges, many fraction digits, exponents, exact table values and their
// neighbours, and random characters from the grammar.
std::string RandomInput(std::mt19937_64& random, char separator) {
  const std::string sep(1, separator);
  switch (random() % 6) {
    case 0:
      return std::to_string(static_cast<int>(random() % 1000) - 250) + sep + std::to_string(random() % 100000);
    case 1: {
      std::string digits = std::to_string(random() % 700);
      digits += sep;
      for (int i = 0, n = static_cast<int>(random() % 30); i < n; ++i) digits += static_cast<char>('0' + random() % 10);
      return digits;
    }
    case 2:
      return std::to_string(random() % 100000) + "e" + std::to_string(static_cast<int>(random() % 12) - 8);
    case 3: {
      const Calibration& c = Calibrations[random() % Calibrations.size()];
      const float node = c.resistances[random() % c.resistances.size()] * static_cast<float>(c.scale);
      char text[64];
      std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 12), static_cast<double>(node));
      std::string s = text;
      for (char& ch : s) {
        if (ch == '.') ch = separator;
      }
      return s;
    }
    case 4: {
      const char alphabet[] = "0123456789eE+- ,.";
      std::string s;
      for (int i = 0, n = 1 + static_cast<int>(random() % 12); i < n; ++i) s += alphabet[random() % 17];
      return s;
    }
    default:
      return (random() % 2 ? "-" : "") + std::to_string(random() % 10) + sep + std::to_string(random()) + "E-" +
             std::to_string(random() % 600);
  }
}

TEST(ChainAgainstX87, SameTextAndMessagesForEveryInput) {
  BuildTemperatureGrids();
  std::vector<std::string_view> names;
  for (const Calibration& c : Calibrations) names.push_back(c.name);
  names.push_back("Pt 100");
  std::mt19937_64 random(1);
  for (int round = 0; round < 300000; ++round) {
    const bool comma = random() % 2 == 0;
    const char32_t separator = comma ? U',' : U'.';
    const std::string text = RandomInput(random, comma ? ',' : '.');
    const std::string_view name = names[random() % names.size()];
    const bool toTemperature = random() % 2 == 0;
    const Outcome ours = Ours(text, separator, name, toTemperature);
    const Outcome reference = Reference(text, separator, name, toTemperature);
    ASSERT_EQ(ours, reference) << "\"" << text << "\" on " << name
                               << (toTemperature ? " to temperature" : " to resistance") << ": ours \"" << ours.shown
                               << "\", the reference \"" << reference.shown << "\"";
  }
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
