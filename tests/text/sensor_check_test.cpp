// Lead wires and the check against a tolerance class, in-process.
#include "text/sensor_check.h"

#include <gtest/gtest.h>

#include "text/number_text.h"

namespace ohmvist {
namespace {

// Renders a leads reading as sign, significant digits and power of ten, so "0.5" (digits 5,
// exponent -1) prints "5e-1" and "1000" prints "1e3". An empty digit string is zero and prints
// "0"; a refused text prints "! " and its fault.
std::string Leads(std::string_view text, char32_t separator = U'.', Language language = Language::kEnglish) {
  const LeadsReading r = ReadLeads(text, separator, language);
  if (!r.ohms) return "! " + r.fault;
  if (r.ohms->digits.empty()) return "0";
  return (r.ohms->negative ? "-" : "") + r.ohms->digits + "e" + std::to_string(r.ohms->exponent);
}

// Same rendering for ReadCable, whose text is METRES:MM2 with an optional °C. A zero length gives
// empty digits, so "0:1.5" prints "0".
std::string Cable(std::string_view text, char32_t separator = U'.', Language language = Language::kEnglish) {
  const LeadsReading r = ReadCable(text, separator, language);
  if (!r.ohms) return "! " + r.fault;
  if (r.ohms->digits.empty()) return "0";
  return (r.ohms->negative ? "-" : "") + r.ohms->digits + "e" + std::to_string(r.ohms->exponent);
}

TEST(LeadsTest, ReadsOrRefuses) {
  struct Row {
    std::string text;
    char32_t separator;
    Language language;
    std::string expected;
  };
  // 5000 digits. The rows expect it refused for its size rather than as unreadable, with either
  // sign.
  const std::string longNumber(5000, '7');
  // 1000 is accepted and 1000.0000001 is not, so the limit holds at exactly 1000 ohms either way
  // round. The separator decides what reads as a number, so "1.5" fails under a comma. 60 decimals
  // are refused against a limit of 50.
  const Row rows[] = {
      {"0.5", U'.', Language::kEnglish, "5e-1"},
      {"-1,25", U',', Language::kRussian, "-125e-2"},
      {"1000", U'.', Language::kEnglish, "1e3"},
      {"-1000", U'.', Language::kEnglish, "-1e3"},
      {"1000.0000001", U'.', Language::kEnglish, "! option '--leads': the leads must be at most 1000 ohms in size"},
      {"-1000,0001", U',', Language::kRussian,
       "! параметр «--leads»: сопротивление линии должно быть по модулю не больше 1000 Ом"},
      {"abc", U'.', Language::kEnglish, "! option '--leads': 'abc' is not a number"},
      {"1.5", U',', Language::kRussian, "! параметр «--leads»: «1.5» — не число"},
      {longNumber, U'.', Language::kEnglish, "! option '--leads': the leads must be at most 1000 ohms in size"},
      {"-" + longNumber, U'.', Language::kRussian,
       "! параметр «--leads»: сопротивление линии должно быть по модулю не больше 1000 Ом"},
      {"0." + std::string(60, '1'), U'.', Language::kEnglish,
       "! option '--leads': '0." + std::string(60, '1') + "' has more than 50 decimals"},
  };
  // Streaming the row's text names the failing row in the test output.
  for (const Row& row : rows) EXPECT_EQ(Leads(row.text, row.separator, row.language), row.expected) << row.text;
}

TEST(LeadsTest, CableFormula) {
  struct Row {
    std::string text;
    char32_t separator;
    Language language;
    std::string expected;
  };
  // Giving 20 °C is the same as giving no temperature. 100000 m of 0.5 mm² comes to about 6896.55
  // ohms, so it is refused by the leads' 1000-ohm limit and not by a cable rule. "1e400" has its
  // own "too large" fault.
  const Row rows[] = {
      // 2 * 100 / 1.5 / 58 = 2.298851 at 20 degC
      {"100:1.5", U'.', Language::kEnglish, "2298851e-6"},
      {"100:1.5:20", U'.', Language::kEnglish, "2298851e-6"},
      // * (234.5 - 10) / 254.5 = 2.027866...; * 294.5 / 254.5 = 2.660163...
      {"100:1,5:-10", U',', Language::kRussian, "2027866e-6"},
      {"100:1.5:60", U'.', Language::kEnglish, "2660163e-6"},
      {"0:1.5", U'.', Language::kEnglish, "0"},
      {"100:0", U'.', Language::kEnglish, "! option '--cable': the cross-section must be above 0 mm²"},
      {"100:-1", U'.', Language::kRussian, "! параметр «--cable»: сечение должно быть больше 0 мм²"},
      {"-1:1", U'.', Language::kEnglish, "! option '--cable': the length must not be negative"},
      {"100", U'.', Language::kEnglish, "! option '--cable': '100' is not METRES:MM2 or METRES:MM2:°C"},
      {"100:1:20:1", U'.', Language::kRussian, "! параметр «--cable»: «100:1:20:1» — не МЕТРЫ:ММ2 или МЕТРЫ:ММ2:°С"},
      {"100:1.5:401", U'.', Language::kEnglish, "! option '--cable': the cable's temperature must be from -200 to 400 °C"},
      {"100:x", U'.', Language::kEnglish, "! option '--cable': 'x' is not a number"},
      {"1e400:1", U'.', Language::kEnglish, "! option '--cable': '1e400' is too large"},
      {"100000:0.5", U'.', Language::kEnglish, "! option '--cable': the leads must be at most 1000 ohms in size"},
  };
  for (const Row& row : rows) EXPECT_EQ(Cable(row.text, row.separator, row.language), row.expected) << row.text;
}

}  // namespace
}  // namespace ohmvist

namespace ohmvist {
namespace {

// Only for texts ReadLeads accepts: the reading's ohms are dereferenced without a check.
ExactNumber LeadsOf(std::string_view text) { return *ReadLeads(text, U'.', Language::kEnglish).ohms; }

// One value through a table, or through Pt100's equation, with leads, as the
// converter does it: the result, or "! " and the message.
std::string WithLeads(std::string_view input, Direction direction, std::string_view leads, bool equation,
                      char32_t separator = U'.') {
  // Holds whatever the conversion last reported; a non-empty message is what marks a value as
  // failed.
  std::string message;
  const NotifyUserFn notify = [&](std::string_view m) { message = m; };
  const Curve curve(*SensorOf("Pt100", {}));
  const EquationMessages messages = MessagesFor(curve, separator, Language::kEnglish);
  // The callback turns any notification into nullopt, even when the conversion returned text. That
  // way a reported error ends the call instead of printing a result.
  const std::optional<std::string> result = ConvertWithLeads(
      input, direction, LeadsOf(leads), separator, [&](std::string_view value) -> std::optional<std::string> {
        std::optional<std::string> r = equation ? CalculateByEquation(value, curve, messages, direction, separator, notify)
                                                : Calculate(value, "Pt100", direction, separator, notify);
        if (!message.empty()) return std::nullopt;
        return r;
      });
  // A failure comes back as "! " and the message on one line, so rows can compare failures as
  // plain strings.
  return result ? *result : "! " + OneLine(message);
}

// Towards temperature the leads are taken off the reading; towards resistance they are added to
// the result. For example, 138.5055 + 1.23456 = 139.74006 prints 139.7401. A result that goes
// negative is printed, not refused: 138.5055 - 138.5056 gives -0.0001.
TEST(LeadsTest, TakenOffAReadingAddedToAResistance) {
  struct Row {
    std::string input;
    Direction direction;
    std::string leads;
    bool equation;
    std::string expected;
  };
  const Direction toT = Direction::kToTemperature;
  const Direction toR = Direction::kToResistance;
  const Row rows[] = {
      // 138.5055 - 0.5 as if typed: the same as typing 138.0055.
      {"138.5055", toT, "0.5", false, WithLeads("138.0055", toT, "0", false)},
      {"138.5055", toT, "0.5", true, WithLeads("138.0055", toT, "0", true)},
      {"137.5055", toT, "-0.5", true, WithLeads("138.0055", toT, "0", true)},
      // 18.52008 is the range's low end: 18.52009 with 0.00001 of leads is on it, 18.52008 is not.
      {"18.52009", toT, "0.00001", true, "-200.0000"},
      {"18.52008", toT, "0.00001", true, "! Error!; The value is outside the range [18.52008, 390.481125] ohms"},
      // 100 degC gives 138.5055 by the equation; plus leads, rounded once.
      {"100", toR, "0", true, "138.5055"},
      {"100", toR, "1.23456", true, "139.7401"},
      {"100", toR, "-0.00005", true, "138.5055"},
      {"100", toR, "0.00005", true, "138.5056"},
      {"100", toR, "-138.5056", true, "-0.0001"},
      {"x", toT, "1", true, "! Error!; Check the input."},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(WithLeads(row.input, row.direction, row.leads, row.equation), row.expected) << row.input << " " << row.leads;
  }
  // The leads are always read with '.', since LeadsOf fixes it. Only the reading here uses the
  // comma.
  EXPECT_EQ(WithLeads("138,5055", toT, "0.5", true, U','), WithLeads("138,0055", toT, "0", true, U','));
}

// The text a reading less its leads is converted as: readings typed the
// everyday way and every other way of writing a number give the same digits.
TEST(LeadsTest, TheReadingLessTheLeadsAsText) {
  // The conversion returns its text untouched, so each row sees the exact text ConvertWithLeads
  // hands on.
  struct Row {
    const char* input;
    const char* leads;
    char32_t separator;
    const char* converted;
  };
  // The result keeps the larger count of decimals: 139.19 less 0.689655 has six, and 0139.19 less
  // 0.19 is "139.00". Exponent forms come out as plain decimals. A reading that is not a number
  // under the separator, such as "139.19" with ',', is passed on unchanged.
  const Row rows[] = {
      {"139.19", "0.689655", U'.', "138.500345"},
      {"139,19", "0.689655", U',', "138,500345"},
      {"0.5", "0.7", U'.', "-0.2"},
      {"-0", "0.7", U'.', "-0.7"},
      {"-5", "-0.25", U'.', "-4.75"},
      {"100.123456789", "1", U'.', "99.123456789"},
      {"12345678901234567", "0.5", U'.', "12345678901234566.5"},  // past 17 digits at the common scale
      {"99999999999999999", "1000", U'.', "99999999999998999"},
      {"9999999999999999999", "1", U'.', "9999999999999999998"},  // past a 64-bit integer
      {"1.5e2", "0.5", U'.', "149.5"},
      {"0139.19", "0.19", U'.', "139.00"},
      {"139.", "1", U'.', "138"},
      {"139.19", "1", U',', "139.19"},
  };
  for (const Row& row : rows) {
    const std::optional<std::string> converted =
        ConvertWithLeads(row.input, Direction::kToTemperature, LeadsOf(row.leads), row.separator,
                         [](std::string_view text) { return std::optional<std::string>(text); });
    // value_or("nothing") keeps a nullopt apart from any text a row could expect.
    EXPECT_EQ(converted.value_or("nothing"), row.converted) << row.input << " less " << row.leads;
  }
}

}  // namespace
}  // namespace ohmvist

namespace ohmvist {
namespace {

// The check with a stand-in conversion: the resistance's text is the
// temperature to print, "bad" has no conversion.
CheckOutcome Check(std::string_view points, const Tolerance& tolerance, char32_t separator = U'.',
                   Language language = Language::kEnglish) {
  // The conversion hands back the resistance's text as the measured temperature. So the deviation
  // is R minus t: "-50;-50.1850" gives -0.1850.
  return CheckPointsText(
      points, tolerance,
      [](std::string_view ohms, std::string& message) -> std::optional<std::string> {
        // Lets FaultsNameTheirLine see a failing conversion reported with its line number.
        if (ohms == "bad") {
          message = "no such resistance";
          return std::nullopt;
        }
        return std::string(ohms);
      },
      separator, language);
}

// Needs a non-empty text ending in '\n' and returns the line before that newline. For "a\nbc\n":
// end is 4, the earlier newline is at 1, so the result is substr(2, 2) = "bc". With no earlier
// newline, npos + 1 wraps to 0 and the length wraps to end.
std::string LastLine(const std::string& text) {
  const std::size_t end = text.size() - 1;
  return text.substr(text.rfind('\n', end - 1) + 1, end - text.rfind('\n', end - 1) - 1);
}

TEST(CheckTest, ClassesAndTheirRanges) {
  struct Row {
    std::string_view className;
    Element element;
    std::string point;  // "t;R"
    std::string line;   // the point's line, without the points' texts
  };
  const Element wire = Element::kWire;
  const Element film = Element::kFilm;
  // Each line holds t, R, the measured temperature, the deviation to four decimals, the tolerance
  // and the verdict. "outside the class's range" means t is outside the class's range, whatever
  // the deviation. The verdict uses the exact deviation, not the printed one: 603.30001 prints
  // 3.3000 against 3.3000, yet is "outside".
  const Row rows[] = {
      // At each end of each range, and just past it.
      {"AA", wire, "-50;-50.1850", "-50.1850\t-0.1850\t0.1850\twithin"},
      {"AA", wire, "-50.0001;-50", "-50\t0.0001\t0.1850\toutside the class's range"},
      {"AA", wire, "250;250.5250", "250.5250\t0.5250\t0.5250\twithin"},
      {"AA", wire, "250.0001;250", "250\t-0.0001\t0.5250\toutside the class's range"},
      {"AA", film, "0;0.1", "0.1\t0.1000\t0.1000\twithin"},
      {"AA", film, "-0.0001;0", "0\t0.0001\t0.1000\toutside the class's range"},
      {"AA", film, "150;150", "150\t0.0000\t0.3550\twithin"},
      {"AA", film, "150.0001;150", "150\t-0.0001\t0.3550\toutside the class's range"},
      {"A", wire, "-100;-100.35", "-100.35\t-0.3500\t0.3500\twithin"},
      {"A", wire, "-100.0001;-100", "-100\t0.0001\t0.3500\toutside the class's range"},
      {"A", wire, "450;451.05", "451.05\t1.0500\t1.0500\twithin"},
      {"A", wire, "450.0001;450", "450\t-0.0001\t1.0500\toutside the class's range"},
      {"A", film, "-30;-30", "-30\t0.0000\t0.2100\twithin"},
      {"A", film, "-30.0001;-30", "-30\t0.0001\t0.2100\toutside the class's range"},
      {"A", film, "300;300", "300\t0.0000\t0.7500\twithin"},
      {"A", film, "300.0001;300", "300\t-0.0001\t0.7500\toutside the class's range"},
      {"B", wire, "-196;-196", "-196\t0.0000\t1.2800\twithin"},
      {"B", wire, "-196.0001;-196", "-196\t0.0001\t1.2800\toutside the class's range"},
      {"B", wire, "600;603.3", "603.3\t3.3000\t3.3000\twithin"},
      {"B", wire, "600;603.30001", "603.30001\t3.3000\t3.3000\toutside"},
      {"B", wire, "600.0001;600", "600\t-0.0001\t3.3000\toutside the class's range"},
      {"B", film, "-50;-50", "-50\t0.0000\t0.5500\twithin"},
      {"B", film, "-50.0001;-50", "-50\t0.0001\t0.5500\toutside the class's range"},
      {"B", film, "500;500", "500\t0.0000\t2.8000\twithin"},
      {"B", film, "500.0001;500", "500\t-0.0001\t2.8000\toutside the class's range"},
      {"C", wire, "-196;-198.56", "-198.56\t-2.5600\t2.5600\twithin"},
      {"C", wire, "-196;-198.5601", "-198.5601\t-2.5601\t2.5600\toutside"},
      {"C", wire, "-196.0001;-196", "-196\t0.0001\t2.5600\toutside the class's range"},
      {"C", wire, "600;600", "600\t0.0000\t6.6000\twithin"},
      {"C", wire, "600.0001;600", "600\t-0.0001\t6.6000\toutside the class's range"},
      {"С", film, "-50;-50", "-50\t0.0000\t1.1000\twithin"},
      {"C", film, "-50.0001;-50", "-50\t0.0001\t1.1000\toutside the class's range"},
      {"C", film, "600;600", "600\t0.0000\t6.6000\twithin"},
      {"C", film, "600.0001;600", "600\t-0.0001\t6.6000\toutside the class's range"},
      // The Cyrillic А and В.
      {"А", wire, "0;0.15", "0.15\t0.1500\t0.1500\twithin"},
      {"В", wire, "0;-0.30001", "-0.30001\t-0.3000\t0.3000\toutside"},
  };
  for (const Row& row : rows) {
    const std::optional<Tolerance> tolerance = ClassTolerance(row.className, row.element, Language::kEnglish);
    ASSERT_TRUE(tolerance) << row.className;
    const CheckOutcome outcome = Check(row.point, *tolerance);
    ASSERT_TRUE(outcome.read) << row.point << ": " << outcome.fault;
    const std::size_t semicolon = row.point.find(';');
    // The expected line starts with the point's t and R, tab-separated, just as they were typed.
    const std::string expected = row.point.substr(0, semicolon) + '\t' + row.point.substr(semicolon + 1) + '\t' + row.line + '\n';
    // Only the first line is compared, because the summary line follows it.
    EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n') + 1), expected) << row.className << " " << row.point;
    // A point outside the class's range also makes allWithin false, as only "within" counts.
    EXPECT_EQ(outcome.allWithin, row.line.ends_with("\twithin")) << row.point;
  }
  // Class names are matched exactly: lower case and unknown or empty names give no tolerance.
  EXPECT_FALSE(ClassTolerance("D", Element::kWire, Language::kEnglish));
  EXPECT_FALSE(ClassTolerance("a", Element::kWire, Language::kEnglish));
  EXPECT_FALSE(ClassTolerance("", Element::kWire, Language::kEnglish));
}

TEST(CheckTest, SummaryInBothLanguages) {
  // A byte-order mark, a "#" comment line and a blank line are skipped. The separator between t
  // and R is ';' here and whitespace in the next check.
  const std::string points = "\xEF\xBB\xBF# t; R\n0;0,1\n\n100;100,1234\n-50;-50,2\n";
  const CheckOutcome ru = Check(points, *ClassTolerance("B", Element::kWire, Language::kRussian), U',', Language::kRussian);
  ASSERT_TRUE(ru.read) << ru.fault;
  EXPECT_TRUE(ru.allWithin);
  // The largest deviation is chosen by size and printed without sign: the -0.2 at -50 °C is shown
  // as 0,2000.
  EXPECT_EQ(ru.output,
            "0\t0,1\t0,1\t0,1000\t0,3000\tв допуске\n"
            "100\t100,1234\t100,1234\t0,1234\t0,8000\tв допуске\n"
            "-50\t-50,2\t-50,2\t-0,2000\t0,5500\tв допуске\n"
            "класс B (проволочный): в допуске 3 из 3; наибольшее отклонение 0,2000 °C при -50 °C (допуск ±0,5500 °C)\n");
  const CheckOutcome en = Check("0 0.1\n100 101\n", *ClassTolerance("AA", Element::kFilm, Language::kEnglish));
  ASSERT_TRUE(en.read);
  EXPECT_FALSE(en.allWithin);
  EXPECT_EQ(LastLine(en.output),
            "class AA (film): 1 of 2 within; largest deviation 1.0000 °C at 100 °C (tolerance ±0.2700 °C)");
  // The tolerance is 0.3 + 0.005|t|: 4.55 at 850 and 1.3 at -200. A deviation of -1.3 is still
  // within, so the bound itself counts as within.
  const std::optional<Tolerance> own = OwnTolerance("0.3+0.005", -200, 850, U'.', Language::kEnglish);
  ASSERT_TRUE(own);
  const CheckOutcome mine = Check("850;854.25\n-200;-201.3\n", *own);
  EXPECT_EQ(mine.output,
            "850\t854.25\t854.25\t4.2500\t4.5500\twithin\n"
            "-200\t-201.3\t-201.3\t-1.3000\t1.3000\twithin\n"
            "tolerance ±(0.3 + 0.005|t|) °C: 2 of 2 within; largest deviation 4.2500 °C at 850 °C (tolerance ±4.5500 °C)\n");
  // 860 lies outside the given -200 to 850 range. It counts as not within even with zero
  // deviation, yet its tolerance is still worked out: 0.3 + 4.3 = 4.6.
  EXPECT_EQ(LastLine(Check("860;860\n", *own).output),
            "tolerance ±(0.3 + 0.005|t|) °C: 0 of 1 within; largest deviation 0.0000 °C at 860 °C (tolerance ±4.6000 °C)");
}

TEST(CheckTest, OwnToleranceRefused) {
  // Both terms are needed, neither may be signed, and there must be exactly one '+'.
  for (const std::string_view text : {"", "0.3", "+0.005", "0.3+", "-0.3+0.005", "0.3+-0.005", "a+b", "0.3+0.005+1"}) {
    EXPECT_FALSE(OwnTolerance(text, -200, 850, U'.', Language::kEnglish)) << text;
  }
  // The separator applies to both terms, and a zero second term is accepted.
  EXPECT_TRUE(OwnTolerance("0,3+0", -200, 850, U',', Language::kEnglish));
}

TEST(CheckTest, FaultsNameTheirLine) {
  const Tolerance b = *ClassTolerance("B", Element::kWire, Language::kEnglish);
  struct Row {
    std::string points;
    Language language;
    std::uint64_t line;
    std::string fault;
  };
  const Row rows[] = {
      {"0;0\n# x\n1;bad\n", Language::kEnglish, 3, "no such resistance"},
      {"0;0\nx;0\n", Language::kEnglish, 2, "the temperature is not a number"},
      {"0;0\nx;0\n", Language::kRussian, 2, "температура — не число"},
      {"1001;0\n", Language::kEnglish, 1, "the temperature must be from -273.15 to 1000 °C"},
      {"0;0;1\n", Language::kEnglish, 1, "expected two numbers, the temperature in °C and the resistance in ohms"},
      {"# none\n\n", Language::kEnglish, 0, "no points to check"},
      {"", Language::kRussian, 0, "нет точек для проверки"},
  };
  for (const Row& row : rows) {
    const CheckOutcome outcome = Check(row.points, b, U'.', row.language);
    EXPECT_FALSE(outcome.read) << row.points;
    // Any fault discards the whole output, including lines already checked.
    EXPECT_TRUE(outcome.output.empty());
    EXPECT_EQ(outcome.line, row.line) << row.points;
    EXPECT_EQ(outcome.fault, row.fault) << row.points;
  }
}

}  // namespace
}  // namespace ohmvist
