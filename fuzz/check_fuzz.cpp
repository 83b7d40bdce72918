// libFuzzer target: lead wires and a file of points as --leads and --check
// read them, in process, against Pt100's equation.
//
// Input: one byte of settings, a first line for --leads, then the file.
//   byte 0: the separator (comma, full stop, U+066B), the class and element,
//           the language
// Invariants:
//  - refused leads give one message of one line, and nothing is checked;
//  - a check gives either output or one message of one line naming a line
//    of the file (or 0), never both;
//  - output is one line a point and a summary line; each point's line holds
//    six tab-separated fields, its t and R as written, a temperature, a
//    Delta-t and a tolerance that read back with four decimals, and a verdict
//    that agrees with them: within only when |Delta-t| <= the tolerance as
//    printed, outside only when |Delta-t| >= it;
//  - every point within exactly when the outcome says so.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/text_invariants.h"
#include "text/number_text.h"
#include "text/sensor_check.h"

namespace {

using namespace ohmvist;

using fuzz::Fail;
using fuzz::Split;

// A printed number with four decimals, exactly.
ExactNumber PrintedSize(std::string_view text, char32_t separator, std::string_view line) {
  const std::string separatorText = EncodeUtf8(separator);
  const std::size_t point = text.find(separatorText);
  const std::optional<ExactNumber> number = ReadDecimal(text, separator);
  if (!number || point == std::string_view::npos || text.size() - point - separatorText.size() != 4) {
    Fail("a number without four decimals", line);
  }
  ExactNumber size = *number;
  size.negative = false;
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const char32_t separators[] = {U',', U'.', U'\u066B'};
  const char32_t separator = separators[data[0] % 3];
  const char* classes[] = {"AA", "A", "B", "C"};
  const Element element = (data[0] >> 4) % 2 == 0 ? Element::kWire : Element::kFilm;
  const Language language = (data[0] >> 5) % 2 == 0 ? Language::kEnglish : Language::kRussian;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t newline = rest.find('\n');
  const std::string_view leadsText = rest.substr(0, newline);
  const std::string_view file = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);

  const LeadsReading leads = ReadLeads(leadsText, separator, language);
  if (!leads.ohms) {
    if (leads.fault.empty() || leads.fault.find_first_of("\r\n") != std::string::npos) {
      Fail("refused leads without a one-line message", leads.fault);
    }
    return 0;
  }
  const std::optional<Tolerance> tolerance = ClassTolerance(classes[(data[0] >> 2) % 4], element, language);
  if (!tolerance) Fail("a class of the table not found", classes[(data[0] >> 2) % 4]);

  const Curve curve(*SensorOf("Pt100", {}));
  const EquationMessages messages = MessagesFor(curve, separator, language);
  const CheckConvertFn toTemperature = [&](std::string_view ohms, std::string& message) {
    std::string said;
    const NotifyUserFn notify = [&](std::string_view m) { said = m; };
    const std::optional<std::string> result = ConvertWithLeads(
        ohms, Direction::kToTemperature, *leads.ohms, separator, [&](std::string_view value) {
          const std::optional<std::string> r =
              CalculateByEquation(value, curve, messages, Direction::kToTemperature, separator, notify);
          return said.empty() ? r : std::nullopt;
        });
    if (!result) message = said;
    return result;
  };
  const CheckOutcome outcome = CheckPointsText(file, *tolerance, toTemperature, separator, language);
  const std::size_t lines = Split(file, '\n').size();
  if (!outcome.read) {
    if (!outcome.output.empty()) Fail("output beside a message", outcome.output);
    if (outcome.fault.empty()) Fail("no message", file);
    if (outcome.line > lines) Fail("a message naming no line of the file", outcome.fault);
    return 0;
  }
  if (!outcome.fault.empty()) Fail("a message beside output", outcome.fault);
  const std::vector<std::string_view> out = Split(outcome.output, '\n');
  if (out.size() < 2 || !outcome.output.ends_with('\n')) Fail("no point and summary", outcome.output);
  bool allWithin = true;
  for (std::size_t k = 0; k + 1 < out.size(); ++k) {
    const std::vector<std::string_view> columns = Split(out[k], '\t');
    if (columns.size() != 6) Fail("a point's line of other than six fields", out[k]);
    PrintedSize(columns[2], separator, out[k]);
    const ExactNumber delta = PrintedSize(columns[3], separator, out[k]);
    const ExactNumber allowed = PrintedSize(columns[4], separator, out[k]);
    const std::string_view verdict = columns[5];
    const bool within = verdict == Say(language, "within", "в допуске");
    const bool outside = verdict == Say(language, "outside", "вне допуска");
    if (!within && !outside && verdict != Say(language, "outside the class's range", "вне диапазона класса")) {
      Fail("an unknown verdict", out[k]);
    }
    if ((within && Compare(delta, allowed) > 0) || (outside && Compare(delta, allowed) < 0)) {
      Fail("a verdict the numbers deny", out[k]);
    }
    allWithin = allWithin && within;
  }
  if (allWithin != outcome.allWithin) Fail("every point within, or not, told otherwise", outcome.output);
  return 0;
}
