// libFuzzer target: standard input as the converter reads it, in process. The
// bytes go through a LineReader in reads of varying sizes and every line
// through a Converter that writes into strings, as values or as records.
//
// Input: four bytes of settings (five for records), then the input itself.
//   byte 0: the longest line read (1 to 64 bytes, bits 0-5); bit 6: a
//           byte-order mark skipped first; bit 7: records
//   byte 1: the reader's block size (1 to 64 bytes, bits 0-5); bits 6-7: the
//           records' delimiter (comma, semicolon, tab, U+2192)
//   byte 2: seeds the sizes of the reads (1 to 97 bytes each)
//   byte 3: the direction, the separator (comma, full stop, U+066B) and the calibration
//   byte 4, records only: the field (1 to 4, bits 0-1); bit 2: a header
// Invariants:
//  - a byte-order mark is skipped exactly when the input starts with one;
//  - the reader gives exactly the lines a split at '\n' gives, with every line
//    longer than the limit marked too long instead, and reads no more than the
//    limit plus the block at once; with records, the bytes of each too-long
//    line reach its sink before the line is reported;
//  - the converter writes one output line per input line, each empty or in the
//    "0.0000" pattern;
//  - each message is one line "ohmvist-convert: N: ..." with N rising, and a
//    line has a message exactly when its output is empty and it is not blank;
//  - a record's output line is the line as it came, but a last '\r', then the
//    delimiter, the added field and that '\r'; an empty line but the header
//    stays empty. The added field is the header's name, or the result
//    converting the record's field alone gives (quoted when it holds the
//    delimiter), or empty with a message; the splitter finds every field a
//    byte-at-a-time reading finds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "convert/converter.h"
#include "text/line_reader.h"
#include "convert/output_buffer.h"
#include "convert/records.h"
#include "core/calibration_tables.h"
#include "text/number_text.h"

namespace {

using namespace ohmvist;

[[noreturn]] void Fail(const char* what, std::size_t line, std::string_view detail) {
  std::fprintf(stderr, "invariant broken: %s\nline %zu: \"%.*s\"\n", what, line, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool InPattern(std::string_view s, std::string_view separator) {
  if (s.starts_with('-')) s.remove_prefix(1);
  const std::size_t point = s.find(separator);
  if (point == 0 || point == std::string_view::npos || s.size() - point - separator.size() != 4) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((i < point || i >= point + separator.size()) && !IsDigit(s[i])) return false;
  }
  return true;
}

bool IsBlank(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// `record`'s fields, read a byte at a time: each field's text without its
// quotes, and whether the last one's quote stays open to the end.
struct SplitRecord {
  std::vector<std::string> fields;
  bool unclosed = false;
};

SplitRecord SplitByBytes(std::string_view record, std::string_view delimiter) {
  SplitRecord split;
  std::size_t i = 0;
  const auto atDelimiter = [&] { return record.substr(i, delimiter.size()) == delimiter; };
  for (;;) {
    std::string field;
    if (i < record.size() && record[i] == '"') {
      ++i;
      for (;;) {
        if (i == record.size()) {
          split.fields.push_back(field);
          split.unclosed = true;
          return split;
        }
        if (record[i] != '"') {
          field += record[i++];
        } else if (i + 1 < record.size() && record[i + 1] == '"') {
          field += '"';
          i += 2;
        } else {
          ++i;
          break;
        }
      }
    }
    while (i < record.size() && !atDelimiter()) field += record[i++];
    split.fields.push_back(field);
    if (i == record.size()) return split;
    i += delimiter.size();
  }
}

// FindField against SplitByBytes, for every field number up to one past the
// record's last.
void CheckSplitter(std::string_view record, std::string_view delimiter, std::size_t lineNumber) {
  const SplitRecord split = SplitByBytes(record, delimiter);
  std::string scratch;
  for (std::size_t n = 1; n <= split.fields.size() + 1; ++n) {
    const FieldLookup got = FindField(record, n, delimiter, scratch);
    const bool open = split.unclosed && n >= split.fields.size();
    if (open) {
      if (got.status != FieldLookup::Status::kUnclosedQuote || got.fields != split.fields.size()) {
        Fail("an open quote not found where it opens", lineNumber, record);
      }
    } else if (n > split.fields.size()) {
      if (got.status != FieldLookup::Status::kMissing || got.fields != split.fields.size()) {
        Fail("a missing field miscounted", lineNumber, record);
      }
    } else if (got.status != FieldLookup::Status::kFound || got.value != split.fields[n - 1]) {
      Fail("a field split differently", lineNumber, record);
    }
  }
}

// The lines of `input` as records: checks what the converter wrote for each
// against the splitter and against converting the field's value alone.
void CheckRecords(const Settings& settings, const std::vector<std::string_view>& lines, std::size_t maxLength,
                  const std::vector<bool>& ended, std::string_view out, const std::set<std::size_t>& withMessage) {
  Settings plain = settings;
  plain.field = 0;
  std::string aloneOut, aloneErr;
  OutputBuffer aloneBuffer([&](std::string_view b) { aloneOut += b; }, 32, false);
  OutputBuffer aloneErrors([&](std::string_view b) { aloneErr += b; }, 32, false);
  Converter alone(plain, aloneBuffer, aloneErrors);
  std::string scratch;
  std::size_t at = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string_view line = lines[k];
    const bool carriageReturn = line.ends_with('\r');
    if (carriageReturn) line.remove_suffix(1);
    const std::string lineEnd = std::string(carriageReturn ? "\r" : "") + (ended[k] ? "\n" : "");
    const std::string_view rest = out.substr(at);
    if (line.empty() && !(settings.header && k == 0)) {
      if (!rest.starts_with(lineEnd)) Fail("an empty line not written back alone", k + 1, rest);
      at += lineEnd.size();
      continue;
    }
    const std::string start = std::string(line) + settings.delimiter;
    if (!rest.starts_with(start)) Fail("a record not written back as it came", k + 1, rest);
    const std::size_t fieldEnd = out.find('\n', at + start.size());
    std::string_view added = out.substr(at + start.size(), fieldEnd == std::string_view::npos
                                                               ? std::string_view::npos
                                                               : fieldEnd - at - start.size());
    if (!added.ends_with(lineEnd.substr(0, carriageReturn ? 1 : 0))) Fail("a record's line end lost", k + 1, added);
    if (carriageReturn) added.remove_suffix(1);
    at += start.size() + added.size() + lineEnd.size();

    std::string expected;
    if (settings.header && k == 0) {
      expected = ResultName(settings.direction, settings.language);
    } else if (lines[k].size() <= maxLength) {
      CheckSplitter(line, settings.delimiter, k + 1);
      const FieldLookup field = FindField(line, settings.field, settings.delimiter, scratch);
      if (field.status == FieldLookup::Status::kFound && field.value.ends_with('\r')) {
        expected = added;  // converting it alone would drop that '\r' as a line's
      } else if (field.status == FieldLookup::Status::kFound) {
        const std::string value(field.value);
        aloneOut.clear();
        alone.Convert(value, k + 1);
        aloneBuffer.Flush();
        expected = aloneOut.substr(0, aloneOut.size() - 1);
      }
    }
    if (expected.find(settings.delimiter) != std::string::npos) expected = "\"" + expected + "\"";
    if (added != expected) Fail("the added field is not the value's own result", k + 1, added);
    const bool header = settings.header && k == 0;
    if (withMessage.count(k + 1) != (added.empty() && !header ? 1u : 0u)) {
      Fail("message and empty field do not match", k + 1, lines[k]);
    }
  }
  if (at != out.size()) Fail("more output than records", lines.size(), out.substr(at));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const bool records = (data[0] & 0x80) != 0;
  if (records && size < 5) return 0;
  const std::size_t maxLength = 1 + data[0] % 64;
  const std::size_t blockSize = 1 + data[1] % 64;
  std::uint32_t readSeed = data[2];
  const char32_t separators[] = {U',', U'.', U'\u066B'};
  Settings settings;
  settings.direction = data[3] & 1 ? Direction::kToResistance : Direction::kToTemperature;
  settings.decimalSeparator = separators[(data[3] >> 1) % 3];
  settings.calibration = Calibrations[(data[3] >> 3) % Calibrations.size()].name;
  if (records) {
    const char* delimiters[] = {",", ";", "\t", "\u2192"};
    settings.delimiter = delimiters[data[1] >> 6];
    settings.field = 1 + (data[4] & 3);
    settings.header = (data[4] & 4) != 0;
  }
  const std::size_t skip = records ? 5 : 4;
  const std::string_view input(reinterpret_cast<const char*>(data) + skip, size - skip);

  std::size_t at = 0;
  LineReader reader(
      [&](char* buffer, std::size_t capacity) {
        if (capacity > maxLength + blockSize) Fail("a read asks for more than the bound", 0, "");
        readSeed = readSeed * 1103515245u + 12345u;
        std::size_t n = 1 + (readSeed >> 16) % 97;
        n = std::min({n, capacity, input.size() - at});
        std::copy_n(input.data() + at, n, buffer);
        at += n;
        return n;
      },
      maxLength, blockSize);

  BuildTemperatureGrids();
  std::string out, err;
  OutputBuffer outBuffer([&](std::string_view b) { out += b; }, 32, false);
  OutputBuffer errBuffer([&](std::string_view b) { err += b; }, 32, true);
  Converter converter(settings, outBuffer, errBuffer);
  std::string sunk;
  if (records) {
    reader.SetLongLineSink([&](std::string_view bytes) {
      sunk += bytes;
      converter.KeepUnread(bytes);
    });
  }

  std::string_view text = input;
  if (data[0] & 0x40) {
    // A buffer of two bytes cannot hold the mark.
    const bool mark = input.starts_with("\xEF\xBB\xBF") && maxLength + blockSize >= 3;
    if (reader.SkipByteOrderMark() != mark) Fail("a byte-order mark skipped wrongly", 1, input.substr(0, 3));
    if (mark) text.remove_prefix(3);
  }
  const std::vector<std::string_view> expected = SplitLines(text);
  std::vector<bool> ended;
  std::size_t count = 0;
  while (const auto line = reader.Next()) {
    if (count == expected.size()) Fail("more lines than the input holds", count + 1, line->text);
    const std::string_view want = expected[count];
    ++count;
    if (line->tooLong != (want.size() > maxLength)) Fail("wrong too-long mark", count, want);
    if (!line->tooLong && line->text != want) Fail("line differs from the input", count, line->text);
    if (records && sunk != (line->tooLong ? want : std::string_view())) {
      Fail("a too-long line's bytes not all sunk", count, sunk);
    }
    if (line->ended != (count < expected.size() || text.ends_with('\n'))) Fail("wrong line end mark", count, want);
    ended.push_back(line->ended);
    sunk.clear();
    if (line->tooLong) {
      converter.ReportUnreadable(count, line->ended);
    } else {
      converter.Convert(line->text, count, line->ended);
    }
  }
  if (count != expected.size()) Fail("fewer lines than the input holds", count, "");
  outBuffer.Flush();

  // Which lines brought messages, from standard error alone.
  std::set<std::size_t> withMessage;
  std::size_t previous = 0;
  const std::string prefix = std::string(kConverterName) + ": ";
  for (std::string_view message : SplitLines(err)) {
    if (!message.starts_with(prefix)) Fail("message without the program name", previous, message);
    message.remove_prefix(prefix.size());
    std::size_t number = 0;
    std::size_t i = 0;
    for (; i < message.size() && IsDigit(message[i]); ++i) number = number * 10 + static_cast<std::size_t>(message[i] - '0');
    if (i == 0 || !message.substr(i).starts_with(": ")) Fail("message without a line number", previous, message);
    if (number < previous || number == 0 || number > count) Fail("line numbers out of order", number, message);
    if (message.find('\r') != std::string_view::npos) Fail("carriage return inside a message", number, message);
    previous = number;
    withMessage.insert(number);
  }

  if (records) {
    CheckRecords(settings, expected, maxLength, ended, out, withMessage);
    return 0;
  }
  const std::vector<std::string_view> results = SplitLines(out);
  if (results.size() != count || (!out.empty() && !out.ends_with('\n'))) {
    Fail("not one output line per input line", results.size(), out);
  }
  const std::string separator = EncodeUtf8(settings.decimalSeparator);
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view result = results[k];
    const bool blank = expected[k].size() <= maxLength && IsBlank(expected[k]);
    const bool message = withMessage.count(k + 1) > 0;
    if (!result.empty() && !InPattern(result, separator)) Fail("result not in the 0.0000 pattern", k + 1, result);
    if (message != (result.empty() && !blank)) Fail("message and empty line do not match", k + 1, expected[k]);
  }
  return 0;
}
