// The converter's parts in process: the record splitter, the output buffer, the
// command line and the one-line messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/batch_converter.h"
#include "convert/converter.h"
#include "text/fit_points.h"
#include "text/line_reader.h"
#include "tests/common/reader_of.h"
#include "convert/options.h"
#include "convert/output_buffer.h"
#include "convert/records.h"
#include "core/calibration_tables.h"
#include "core/equations.h"

namespace ohmvist {
namespace {

// A command line's words as one line, for a trace.
std::string Words(const std::vector<std::string_view>& args) {
  // Each argument is followed by one space, so the trace ends in a space; for {"-c", "53M"} it is
  // "-c 53M ", and no arguments give an empty string.
  std::string line;
  for (std::string_view a : args) line.append(a).append(" ");
  return line;
}

using Lines = std::vector<std::string>;

// Each row gives a record, a 1-based field number, a delimiter and the expected status, with a
// value or a field count. Together they cover tabs, semicolons, commas, a multibyte delimiter and
// raw bytes, and show that quotes only matter at the start of a field.
TEST(FindField, SplitsAtTheDelimiterOutsideQuotes) {
  using Status = FieldLookup::Status;
  // Only one of the last two members is checked per row: `value` when the status is kFound, and
  // `fields` otherwise.
  struct Row {
    std::string record;
    std::size_t number;
    std::string delimiter;
    Status status;
    std::string value;  // kFound
    // The number of fields the splitter got through: "a\tb\tc" asked for field 4 or 9 reports 3,
    // and "a;\"b;c" reports 2 because the quoted second field never closes.
    std::size_t fields; // kMissing, kUnclosedQuote
  };
  // The rows show several rules. Doubled quotes inside a quoted field become one quote ("c""d"""
  // gives c"d"). An empty record still has a field 1, which is empty. A trailing delimiter makes
  // one more, empty field, so "a;" has field 2 but not 3.
  const Row rows[] = {
      {"a\tb\tc", 2, "\t", Status::kFound, "b", 0},
      {"a\tb\tc", 3, "\t", Status::kFound, "c", 0},
      {"a\tb\tc", 4, "\t", Status::kMissing, "", 3},
      {"a\tb\tc", 9, "\t", Status::kMissing, "", 3},
      {"12:00;\"100,5\";x", 2, ";", Status::kFound, "100,5", 0},
      {"12:00,\"100,5\",x", 2, ",", Status::kFound, "100,5", 0},
      {"12:00,\"100,5\",x", 3, ",", Status::kFound, "x", 0},
      {"12:00,100,5,x", 2, ",", Status::kFound, "100", 0},  // unquoted, the delimiter splits a decimal comma
      {"\"a,b\",\"c\"\"d\"\"\",e", 2, ",", Status::kFound, "c\"d\"", 0},
      {"\"x\"\"y\",\"1\"5 ,z", 2, ",", Status::kFound, "15 ", 0},  // bytes after the closing quote stay
      {"\"\",\"\"", 2, ",", Status::kFound, "", 0},
      {"a;;c", 2, ";", Status::kFound, "", 0},
      {"a;", 2, ";", Status::kFound, "", 0},
      {"a;", 3, ";", Status::kMissing, "", 2},
      {"", 1, ";", Status::kFound, "", 0},
      {"a\"b;c", 1, ";", Status::kFound, "a\"b", 0},  // a quote inside an unquoted field is a byte
      {"a;\"b;c", 2, ";", Status::kUnclosedQuote, "", 2},
      {"a;\"b;c", 3, ";", Status::kUnclosedQuote, "", 2},
      {"a;b;\"c", 2, ";", Status::kFound, "b", 0},  // a fault beyond the field is not looked for
      {"1\u21922\u2192\"3\u21924\"", 3, "\u2192", Status::kFound, "3\u21924", 0},
      {std::string("a\0b;\xff;c", 7), 2, ";", Status::kFound, "\xff", 0},
      // A delimiter of several bytes splits only where the whole character
      // stands, not at a character that begins with the same byte.
      {"a\u2014b\u2192c", 2, "\u2192", Status::kFound, "c", 0},
      {"a\u2192b\u2014c", 2, "\u2014", Status::kFound, "c", 0},
      {"a\u2192b", 2, "\u2014", Status::kMissing, "", 1},
  };
  // Each row is run on its own, and the trace names the record and field so a failing row can be
  // found.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.record + " field " + std::to_string(row.number));
    // Scratch starts non-empty, so a result that relied on an empty scratch buffer would show up
    // as a wrong value.
    std::string scratch = "left over";
    // The record is a line within a larger buffer: the bytes after it (a
    // quote, as the next line may start) are not the splitter's to read.
    const std::string buffer = row.record + "\"\"\n";
    // The view covers only the record. The quote and line feed that follow it in `buffer` are
    // outside the view, and reading them would change the result for unclosed or trailing quotes.
    const std::string_view record(buffer.data(), row.record.size());
    // Both `buffer` and `scratch` stay alive until the checks below have run.
    const FieldLookup got = FindField(record, row.number, row.delimiter, scratch);
    EXPECT_EQ(got.status, row.status);
    // Only the member that the status makes meaningful is compared.
    if (row.status == Status::kFound) {
      EXPECT_EQ(got.value, row.value);
    } else {
      EXPECT_EQ(got.fields, row.fields);
    }
  }
}

// Holds everything one conversion run produced: the standard output bytes, the standard error
// bytes, and whether every line converted.
struct Converted {
  std::string out;
  std::string err;
  bool allConverted;
};

// Converts the lines of `input` with `threads` threads, lines longer than
// `maxLength` unreadable, reading `chunk` bytes at a time.
Converted ConvertInBatches(const Settings& settings, std::string_view input, std::size_t maxLength,
                           unsigned threads, std::size_t chunk) {
  // The grids are built before any converter runs. This helper is called many times in one
  // process, so calling it repeatedly must be harmless for these tests.
  BuildTemperatureGrids();
  Converted got;
  // Output uses block mode (false) with a 4096-byte buffer; errors use per-line mode (true), so
  // each ended message line reaches `got.err` when it ends.
  OutputBuffer out([&](std::string_view b) { got.out += b; }, 4096, false);
  OutputBuffer err([&](std::string_view b) { got.err += b; }, 4096, true);
  // The batch converter writes to both buffers and spreads the lines over `threads` workers.
  BatchConverter converter(settings, out, err, threads);
  std::size_t at = 0;
  // The reader gets its bytes `chunk` at a time from `input`. Lines longer than `maxLength` are
  // not handed over as lines and reach the converter as unreadable.
  LineReader lines(ReaderOf(input, chunk, at), maxLength, 1 << 16);
  converter.ConvertLines(lines);
  // Block mode can still hold up to 4096 bytes after the last line, so output is flushed before it
  // is read. Error lines were already written as each one ended.
  out.Flush();
  // Read only after ConvertLines returns, once every line, including unreadable ones, has been
  // counted.
  got.allConverted = converter.allConverted();
  return got;
}

// Split over threads or not, in large reads or small, the results and
// messages are those of converting the lines one by one, in input order.
TEST(BatchConverter, WritesWhatConvertingLineByLineWrites) {
  // The reference Converter below is built directly rather than through ConvertInBatches, so it
  // needs the grids built here.
  BuildTemperatureGrids();
  // A line of 25 or more bytes is unreadable. Every generated number is at most six bytes, such as
  // "309.99", so only the two deliberate long lines go over.
  constexpr std::size_t kMaxLength = 24;
  std::string input;
  // The 90000 lines mix: "abc" where i % 997 == 5, "1000" where i % 1999 == 7, a 25-byte line at i
  // == 4004 and i == 70001, a single space where i % 211 == 0, and numbers everywhere else. The
  // branches are tested in that order.
  for (int i = 0; i < 90000; ++i) {
    if (i % 997 == 5) {
      input += "abc";  // not a number
    } else if (i % 1999 == 7) {
      input += "1000";  // out of range
    } else if (i == 4004 || i == 70001) {
      input += std::string(kMaxLength + 1, '1');  // unreadable
    } else if (i % 211 == 0) {
      input += " ";
    } else {
      // The value is 20 + (i*37) % 290 followed by i % 100 with no zero padding. For example, i =
      // 3 gives 20 + 111 = 131 and "131.3", and i = 105 gives 20 + 3885 % 290 = 135 and "135.5".
      input += std::to_string(20 + (i * 37) % 290) + "." + std::to_string(i % 100);
      // Every numeric line whose index is a multiple of five ends in CR LF, so both line-end forms
      // are in the same input.
      if (i % 5 == 0) input += '\r';
    }
    input += '\n';
  }
  // The final line has no line feed, so the end of input has to close it.
  input += "123.25";  // a last line without a line feed

  // Both conversion modes are checked against their own reference, because the results and
  // messages differ between table and equation.
  for (const bool equation : {false, true}) {
    Settings settings;
    settings.equation = equation;
    Converted expected;
    {
      // The reference is a plain Converter fed one line at a time with 1-based positions, which is
      // what every batched run has to match byte for byte.
      OutputBuffer out([&](std::string_view b) { expected.out += b; }, 4096, false);
      OutputBuffer err([&](std::string_view b) { expected.err += b; }, 4096, true);
      Converter converter(settings, out, err);
      std::uint64_t position = 0;
      std::size_t begin = 0;
      while (begin < input.size()) {
        // For the last line, find returns npos and min clamps it to the input size; `begin` then
        // passes the size and the loop stops without producing an extra empty line.
        const std::size_t end = std::min(input.find('\n', begin), input.size());
        // A CR before the LF stays in the line handed to Convert, just as it does in the batched
        // path.
        const std::string_view line = std::string_view(input).substr(begin, end - begin);
        // The length check counts every byte of the line. Such a line gets ReportUnreadable with
        // its position instead of being converted.
        if (line.size() > kMaxLength) {
          converter.ReportUnreadable(++position);
        } else {
          converter.Convert(line, ++position);
        }
        begin = end + 1;
      }
      out.Flush();
      expected.allConverted = converter.allConverted();
    }
    ASSERT_NE(expected.err.find("ohmvist-convert: 4005: "), std::string::npos);
    ASSERT_FALSE(expected.allConverted);
    // Reads of 40009 bytes make batches that split unevenly.
    const std::pair<unsigned, std::size_t> ways[] = {{1, 1 << 20}, {2, 40009}, {3, 1 << 20}, {8, 40009}};
    for (const auto& [threads, chunk] : ways) {
      SCOPED_TRACE("equation " + std::to_string(equation) + ", threads " + std::to_string(threads) + ", reads of " +
                   std::to_string(chunk));
      // Each way of splitting gets a fresh converter and a fresh pair of buffers.
      const Converted got = ConvertInBatches(settings, input, kMaxLength, threads, chunk);
      // The outputs are megabytes long, so comparing with == keeps a failure from printing both of
      // them in full.
      EXPECT_TRUE(got.out == expected.out);
      EXPECT_TRUE(got.err == expected.err);
      EXPECT_EQ(got.allConverted, expected.allConverted);
    }
  }
}

// A record goes out as it came, its result or nothing as one more field and
// then its own line end; a fault costs that record its result only. The same
// whether the lines come in batches, split over threads, or one by one
// (reads of a byte), where a too-long line reaches the converter through the
// reader's sink.
TEST(BatchConverter, RecordsKeepTheirBytesAndLineEnds) {
  // Field 2 is converted, fields are split at semicolons, decimals use a comma, and the first line
  // is a header that only gets a column name added.
  Settings settings;
  settings.field = 2;
  settings.delimiter = ";";
  settings.decimalSeparator = U',';
  settings.header = true;
  // Two records over the limit in a row, the first with a carriage return
  // inside it: a read that ends on that CR must not cost it, and the CR
  // that ends the first must not reach the second.
  const std::string longLine = "12:06;" + std::string(50, '7') + "\r" + std::string(10, '7');
  const std::string longLine2 = "12:06;" + std::string(50, '8');
  const std::string input = "time;ohms;note\r\n"
                            "12:00;\"100,5\";a\r\n"
                            "12:01;138,5\r\n"
                            "12:02;;c\r\n"
                            "12:03\r\n"
                            "\r\n"
                            "12:04;\"100\r\n"
                            "12:05;1E39;x\n" +
                            longLine + "\r\n" + longLine2 + "\r\n"
                            "12:07;100,5;\"unclosed after it\r\n"
                            "12:07; \t;c\r\n"
                            "12:08;18,53";
  const std::string expectedOut = "time;ohms;note;Temperature, \u00B0C\r\n"
                                  "12:00;\"100,5\";a;1,2821\r\n"
                                  "12:01;138,5;100,0000\r\n"
                                  "12:02;;c;\r\n"
                                  "12:03;\r\n"
                                  "\r\n"
                                  "12:04;\"100;\r\n"
                                  "12:05;1E39;x;\n" +
                                  longLine + ";\r\n" + longLine2 + ";\r\n"
                                  "12:07;100,5;\"unclosed after it;1,2821\r\n"
                                  "12:07; \t;c;\r\n"
                                  "12:08;18,53;-200,0000";
  const std::string expectedErr =
      "ohmvist-convert: 4: field 2 is empty\n"
      "ohmvist-convert: 5: no field 2 (fields in the line: 1)\n"
      "ohmvist-convert: 7: field 2: a quote is not closed\n"
      "ohmvist-convert: 8: Ошибка!; Проверьте правильность ввода.\n"
      "ohmvist-convert: 9: a line longer than 1048576 bytes is not converted\n"
      "ohmvist-convert: 10: a line longer than 1048576 bytes is not converted\n"
      "ohmvist-convert: 12: field 2 is empty\n";
  // The pairs cover one thread with one read, three threads, reads of a single byte (where long
  // lines arrive through the reader's sink), and 7-byte reads that end inside line ends and
  // quotes.
  const std::pair<unsigned, std::size_t> ways[] = {{1, 1 << 20}, {3, 1 << 20}, {1, 1}, {2, 7}};
  for (const auto& [threads, chunk] : ways) {
    SCOPED_TRACE("threads " + std::to_string(threads) + ", reads of " + std::to_string(chunk));
    const Converted got = ConvertInBatches(settings, input, 48, threads, chunk);
    EXPECT_EQ(got.out, expectedOut);
    EXPECT_EQ(got.err, expectedErr);
    EXPECT_FALSE(got.allConverted);
  }
}

// Logger files in three dialects, with faulty records among them: each
// record's added field is what converting its value alone gives, and the
// rest of the line is the record as it came.
TEST(BatchConverter, RecordsGetWhatTheirValuesGetAlone) {
  // Each dialect is a field delimiter, a decimal separator, whether the value field is quoted, and
  // the line end.
  struct Dialect {
    std::string delimiter;
    char32_t separator;
    bool quoted;
    const char* lineEnd;
  };
  // The tab dialect leaves its value unquoted, but every dialect still has a quoted fourth field
  // that contains the delimiter.
  const Dialect dialects[] = {{";", U',', true, "\r\n"}, {",", U',', true, "\n"}, {"\t", U'.', false, "\r\n"}};
  for (const Dialect& d : dialects) {
    for (const bool equation : {false, true}) {
      SCOPED_TRACE("delimiter '" + d.delimiter + "', equation " + std::to_string(equation));
      // `plain` converts the bare values one per line. `records` copies it and adds field 3 and
      // the delimiter, so the two runs differ only in record handling.
      Settings plain;
      plain.decimalSeparator = d.separator;
      plain.equation = equation;
      Settings records = plain;
      records.field = 3;
      records.delimiter = d.delimiter;
      // The separator is written into the generated values, so the values match the dialect's
      // decimal separator.
      const std::string separator = d.separator == U',' ? "," : ".";
      std::string values;
      std::string input;
      std::vector<std::string> prefixes;
      for (int i = 0; i < 40000; ++i) {
        // For example, i = 1 gives 15 + 7919 % 310 = 15 + 169 = 184 and the value "184,1" or
        // "184.1".
        std::string value = std::to_string(15 + (i * 7919) % 310) + separator + std::to_string(i % 100);
        if (i % 1009 == 3) value = "abc";
        // This assignment comes after the "abc" one, so an index matching both rules ends up with
        // the out-of-range value.
        if (i % 2003 == 5) value = "400" + separator + "1";  // out of range
        const std::string quotedValue = d.quoted ? "\"" + value + "\"" : value;
        // A record is a timestamp, a channel, the value and a quoted field "x<delimiter>y". That
        // last field only stays one field if the splitter honours its quotes.
        const std::string record = "2026-12-14 10:" + std::to_string(i % 60) + d.delimiter + "ch" +
                                   std::to_string(i % 4) + d.delimiter + quotedValue + d.delimiter + "\"x" +
                                   d.delimiter + "y\"";
        // The same value goes into `values`, one per line with LF. Its record followed by the
        // delimiter becomes the expected start of that output line.
        input += record + d.lineEnd;
        values += value + "\n";
        prefixes.push_back(record + d.delimiter);
      }
      // The bare values use one thread and the records use four, so any difference in results or
      // messages also crosses the thread split.
      const Converted alone = ConvertInBatches(plain, values, kMaxLineLength, 1, 1 << 20);
      const Converted got = ConvertInBatches(records, input, kMaxLineLength, 4, 1 << 20);
      // Each record is one line with no header, so message positions match the bare run line for
      // line.
      EXPECT_EQ(got.err, alone.err);
      std::size_t at = 0;
      std::size_t resultAt = 0;
      for (std::size_t k = 0; k < prefixes.size(); ++k) {
        // The next result line from the bare run is taken as the result this record should get.
        std::string result = alone.out.substr(resultAt, alone.out.find('\n', resultAt) - resultAt);
        resultAt += result.size() + 1;
        // A result that contains the delimiter is expected in quotes. With the comma dialect a
        // result like "184,1000" becomes "\"184,1000\"", while the semicolon dialect leaves it
        // bare, and an empty result stays empty.
        if (result.find(d.delimiter) != std::string::npos) result = "\"" + result + "\"";
        const std::string expected = prefixes[k] + result + d.lineEnd;
        // ASSERT_EQ stops at the first bad record, and the streamed index numbers records from 1.
        ASSERT_EQ(got.out.substr(at, expected.size()), expected) << "record " << k + 1;
        at += expected.size();
      }
      // Every byte of the output has been matched by some record, so nothing extra was written
      // after the last one.
      EXPECT_EQ(at, got.out.size());
    }
  }
}

// Before it waits for the next line, the converter writes the results it has.
TEST(BatchConverter, WritesWhatIsDoneBeforeWaitingForInput) {
  // The grids are built here because this test makes its converters directly rather than through
  // the helper.
  BuildTemperatureGrids();
  for (const unsigned threads : {1u, 2u}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const std::vector<std::string> arrivals = {"50\n", "6", "0\n100\n", ""};
    // Each entry is a snapshot of what had been written when the reader was asked for more bytes.
    std::vector<std::string> writtenBeforeRead;
    std::string written;
    std::size_t next = 0;
    OutputBuffer out([&](std::string_view b) { written += b; }, 4096, false);
    // Output and errors go to the same string, so a snapshot sees both of them.
    OutputBuffer err([&](std::string_view b) { written += b; }, 4096, true);
    BatchConverter converter(Settings{}, out, err, threads);
    LineReader lines(
        [&](char* buffer, std::size_t) {
          writtenBeforeRead.push_back(written);
          const std::string& piece = arrivals.at(next++);
          std::copy(piece.begin(), piece.end(), buffer);
          return piece.size();
        },
        64, 64);
    converter.ConvertLines(lines);
    out.Flush();
    // The result of 50 is out before the second read even though the 4096-byte block buffer is
    // nowhere near full. It is still the only result before the third read, because "6" alone does
    // not finish a line. The results of 60 and 100 are out before the last read.
    EXPECT_EQ(writtenBeforeRead, (Lines{"", "-124.9635\n", "-124.9635\n", "-124.9635\n-100.4914\n0.0000\n"}));
    EXPECT_EQ(written, "-124.9635\n-100.4914\n0.0000\n");
  }
}

// An 8-byte block buffer shows the three ways bytes get written: when a new append would overflow,
// when an append is bigger than the buffer, and on Flush. It also shows that per-line mode writes
// on every EndLine.
TEST(OutputBuffer, WritesWhenFullOnFlushAndPerLineOnlyWhenAsked) {
  std::vector<std::string> writes;
  auto record = [&](std::string_view bytes) { writes.emplace_back(bytes); };
  {
    OutputBuffer block(record, 8, false);
    // "12345" plus the line end makes 6 held bytes, and nothing is written yet.
    block.Append("12345");
    block.EndLine();
    EXPECT_EQ(writes, Lines{});
    // Holding 6 + 3 = 9 bytes would pass 8, so the 6 held bytes go out first and "abc" is then
    // held.
    block.Append("abc");  // does not fit after the 6 bytes held
    EXPECT_EQ(writes, Lines{"12345\n"});
    // Ten bytes never fit in 8, so the held "abc" is written and then the ten bytes go out as a
    // write of their own.
    block.Append("0123456789");  // larger than the buffer: written through
    EXPECT_EQ(writes, (Lines{"12345\n", "abc", "0123456789"}));
    // With nothing held, neither Flush calls the sink, not even with an empty string, so the count
    // stays at three.
    block.Flush();
    block.Flush();
    EXPECT_EQ(writes.size(), 3u);
  }
  writes.clear();
  // In per-line mode each EndLine writes its line at once. An EndLine with nothing appended writes
  // just "\n".
  OutputBuffer terminal(record, 64, true);
  terminal.Append("1");
  terminal.EndLine();
  terminal.EndLine();
  EXPECT_EQ(writes, (Lines{"1\n", "\n"}));
}

TEST(OneLine, LineBreaksBecomeSemicolons) {
  // CR LF counts as one break. A lone CR or LF is one break each, so "\n\n" gives "; ; ", and text
  // without breaks is unchanged.
  EXPECT_EQ(OneLine("Ошибка!\r\nЗначение"), "Ошибка!; Значение");
  EXPECT_EQ(OneLine("Ошибка!\nПроверьте"), "Ошибка!; Проверьте");
  EXPECT_EQ(OneLine("a\rb\n\nc"), "a; b; ; c");
  EXPECT_EQ(OneLine("no break"), "no break");
}

// Converts `values` as lines in process; returns standard output and error.
std::pair<std::string, std::string> ConvertInProcess(const Settings& settings, const Lines& values) {
  BuildTemperatureGrids();
  std::string out, err;
  OutputBuffer outBuffer([&](std::string_view b) { out += b; }, 16, false);
  OutputBuffer errBuffer([&](std::string_view b) { err += b; }, 16, true);
  Converter converter(settings, outBuffer, errBuffer);
  std::uint64_t position = 0;
  for (const std::string& v : values) converter.Convert(v, ++position);
  converter.ReportUnreadable(++position);
  outBuffer.Flush();
  // This always holds, because the unreadable line reported above never converts.
  EXPECT_FALSE(converter.allConverted());
  return {out, err};
}

TEST(Converter, AResultAfterAMessageIsNeverWritten) {
  const auto [out, err] = ConvertInProcess(Settings{}, {"100\r", " \t", "10", "1E39"});
  EXPECT_EQ(out, "0.0000\n\n\n\n\n");
  EXPECT_EQ(err,
            "ohmvist-convert: 3: Ошибка!; Значение вне диапазона [18.53, 313.65) Ом\n"
            "ohmvist-convert: 4: Ошибка!; Проверьте правильность ввода.\n"
            "ohmvist-convert: 5: Ошибка!; Проверьте правильность ввода.\n");
}

// Each row gives the arguments, the locale's decimal separator and the expected action. For
// kConvert rows it also gives the calibration, direction, separator and values; other rows give
// the exact error text.
TEST(ParseCommandLine, OptionsValuesAndErrors) {
  using Action = CommandLine::Action;
  // The single letters keep the rows short; they mean the same thing in every row.
  constexpr Direction T = Direction::kToTemperature;
  constexpr Direction R = Direction::kToResistance;
  struct Row {
    std::vector<std::string_view> args;
    char32_t locale;
    Action action;
    std::string calibration;
    Direction direction;
    char32_t separator;
    std::vector<std::string> values;
    std::string error;
  };
  // The list of calibrations is added to every unknown-calibration error.
  const std::string names = "; the calibrations are Pt100, 50П, 100П, 50M, 100M and 53M";
  // The rows show several rules. A word that is a signed number in the current separator, or a
  // lone "-", is a value, not an option. A separator given by -s counts even after the word it
  // affects. "--" ends options. --help and --version win over a later bad option or a -t/-r clash,
  // but not over an earlier bad option. A line break in a name is echoed as '?'.
  const Row rows[] = {
      {{}, U'.', Action::kConvert, "Pt100", T, U'.', {}, ""},
      {{"50"}, U',', Action::kConvert, "Pt100", T, U',', {"50"}, ""},
      {{"-r", "-50", "-.5", "-"}, U'.', Action::kConvert, "Pt100", R, U'.', {"-50", "-.5", "-"}, ""},
      {{"-c", "53M", "-1"}, U'.', Action::kConvert, "53M", T, U'.', {"-1"}, ""},
      {{"-c", "-1"}, U'.', Action::kUsageError, "", T, U'.', {}, "unknown calibration '-1'" + names},
      {{"-rc53M", "1", "-t", "-r"}, U'.', Action::kUsageError, "", T, U'.', {},
       "options -t (--to-temperature) and -r (--to-resistance) exclude each other"},
      {{"-rc53M", "1", "-r"}, U'.', Action::kConvert, "53M", R, U'.', {"1"}, ""},
      {{"--to-r", "--calibration=50M", "--decimal-separator", "\u066B", "1"}, U'.', Action::kConvert, "50M", R,
       U'\u066B', {"1"}, ""},
      {{"-s,", "-,5", "--", "-t", "--help"}, U'.', Action::kConvert, "Pt100", T, U',', {"-,5", "-t", "--help"}, ""},
      {{"-,5", "-s", ","}, U'.', Action::kConvert, "Pt100", T, U',', {"-,5"}, ""},
      {{"-,5"}, U'.', Action::kUsageError, "", T, U'.', {}, "invalid option -- ','"},
      {{"-\u066B5"}, U'.', Action::kUsageError, "", T, U'.', {}, "invalid option -- '\u066B'"},
      {{"-\u066B5"}, U'\u066B', Action::kConvert, "Pt100", T, U'\u066B', {"-\u066B5"}, ""},
      {{"--help", "--bogus"}, U'.', Action::kHelp, "", T, U'.', {}, ""},
      {{"-t", "-r", "--vers"}, U'.', Action::kVersion, "", T, U'.', {}, ""},
      {{"--bogus", "--help"}, U'.', Action::kUsageError, "", T, U'.', {}, "unrecognized option '--bogus'"},
      {{"--to", "1"}, U'.', Action::kUsageError, "", T, U'.', {},
       "option '--to' is ambiguous; possibilities: '--to-temperature' '--to-resistance' '--tolerance'"},
      {{"--help=1"}, U'.', Action::kUsageError, "", T, U'.', {}, "option '--help' doesn't allow an argument"},
      {{"-c"}, U'.', Action::kUsageError, "", T, U'.', {}, "option requires an argument -- 'c'"},
      {{"--calibration"}, U'.', Action::kUsageError, "", T, U'.', {}, "option '--calibration' requires an argument"},
      {{"-s", "ab"}, U'.', Action::kUsageError, "", T, U'.', {}, "invalid decimal separator 'ab': give one character"},
      {{"-s", ""}, U'.', Action::kUsageError, "", T, U'.', {}, "invalid decimal separator '': give one character"},
      {{"-s", "\xC0\xAE"}, U'.', Action::kUsageError, "", T, U'.', {},
       "invalid decimal separator '\xC0\xAE': give one character"},  // an overlong full stop
      {{"-c", "Pt\n100"}, U'.', Action::kUsageError, "", T, U'.', {}, "unknown calibration 'Pt?100'" + names},
      // The families' names: with -e, or refused with a word on -e.
      {{"-c", "Pt1000", "1"}, U'.', Action::kUsageError, "", T, U'.', {},
       "calibration 'Pt1000' has no table: add -e (--equation) to convert by its standard's equation"},
      {{"-c", "50\u041C", "1"}, U'.', Action::kUsageError, "", T, U'.', {},
       "calibration '50\u041C' has no table: add -e (--equation) to convert by its standard's equation"},
      {{"-ec", "Pt1000", "1"}, U'.', Action::kConvert, "Pt1000", T, U'.', {"1"}, ""},
      {{"-e", "-c", "100\u041D", "-r", "-60"}, U'.', Action::kConvert, "100\u041D", R, U'.', {"-60"}, ""},
      {{"-e", "-c", "Pt10001", "1"}, U'.', Action::kUsageError, "", T, U'.', {},
       "unknown sensor 'Pt10001': give a family's symbol with R0 in whole ohms from 1 to 10000 "
       "(Pt100, Pt1000, 100П, 50M, 100Н) or 53M"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Words(row.args));
    const CommandLine got = ParseCommandLine(row.args, row.locale);
    EXPECT_EQ(got.action, row.action);
    EXPECT_EQ(got.error, row.error);
    // Settings and values are compared only for kConvert, since the other actions carry no
    // conversion to check.
    if (row.action == Action::kConvert) {
      EXPECT_EQ(got.settings.calibration, row.calibration);
      EXPECT_EQ(got.settings.direction, row.direction);
      EXPECT_EQ(got.settings.decimalSeparator, row.separator);
      EXPECT_EQ(got.values, row.values);
    }
  }
}

// -e converts by the standard's equation: the value as typed (not narrowed to
// a float, so 1E39 is merely out of range), the result rounded once, and the
// range messages naming the equation's closed ranges.
TEST(Converter, EquationMode) {
  // Russian messages with a decimal comma, in equation mode and the default direction from ohms to
  // degrees.
  Settings settings;
  settings.equation = true;
  settings.decimalSeparator = U',';
  settings.language = Language::kRussian;
  const auto [out, err] = ConvertInProcess(settings, {"18,52008", "390,481125", "138,5055", "99,99999", "18,52",
                                                      "1E39", "abc", "", "60,0000000000000000001",
                                                      "18,5200799999999999999999999"});
  // 18,52008 gives -200,0000, 390,481125 gives 850,0000 and 138,5055 gives 100,0000. 99,99999
  // gives "-0,0000", keeping the sign of a tiny negative result. The 21-digit 60,…1 gives
  // -100,6311.
  EXPECT_EQ(out, "-200,0000\n850,0000\n100,0000\n-0,0000\n\n\n\n\n-100,6311\n\n\n");
  const std::string range = "Ошибка!; Значение вне диапазона [18,52008; 390,481125] Ом\n";
  EXPECT_EQ(err, "ohmvist-convert: 5: " + range + "ohmvist-convert: 6: " + range +
                     "ohmvist-convert: 7: Ошибка!; Проверьте правильность ввода.\n"
                     "ohmvist-convert: 10: " + range + "ohmvist-convert: 11: Ошибка!; Проверьте правильность ввода.\n");

  // The same settings in reverse for 50M. -180 gives 10,2642, 200 gives 92,8000, and -180,0001
  // falls outside the closed range, so the ends themselves still convert.
  settings.direction = Direction::kToResistance;
  settings.calibration = "50M";
  const auto [outR, errR] = ConvertInProcess(settings, {"-180", "200", "-180,0001"});
  EXPECT_EQ(outR, "10,2642\n92,8000\n\n\n");
  EXPECT_EQ(errR,
            "ohmvist-convert: 3: Ошибка!; Проверьте соответствие диапазону [-180; 200] °С\n"
            "ohmvist-convert: 4: Ошибка!; Проверьте правильность ввода.\n");
}

TEST(ParseCommandLine, EquationOption) {
  // The spellings are the short flag, the long name, an unambiguous prefix, and -e inside a
  // cluster, where -r, -e and -c take "53M" as the rest of the word.
  const std::vector<std::vector<std::string_view>> spellings = {{"-e"}, {"--equation"}, {"--eq"}, {"-rec53M"}};
  for (const auto& args : spellings) {
    SCOPED_TRACE(args[0]);
    const CommandLine got = ParseCommandLine(args, U'.');
    EXPECT_EQ(got.action, CommandLine::Action::kConvert);
    EXPECT_TRUE(got.settings.equation);
  }
  // Equation mode is off unless asked for: -r alone leaves it false.
  EXPECT_FALSE(ParseCommandLine(std::vector<std::string_view>{"-r"}, U'.').settings.equation);
  EXPECT_EQ(ParseCommandLine(std::vector<std::string_view>{"--equation=1"}, U'.').error,
            "option '--equation' doesn't allow an argument");
}

// --r0 and --cvd-*: read like values, with the separator in effect (given
// before or after them), exponents and leading minus signs included, and
// checked once all options are in.
TEST(ParseCommandLine, OwnSensorOptions) {
  struct Row {
    std::vector<std::string_view> args;
    // The four parts are R0, A, B and C, joined by single spaces in that order.
    const char* own;  // "r0 a b c" as DecimalText writes them, "-" for one not given
    std::string error;
  };
  // The tail of every "does not rise" error. The head names the coefficient options that were
  // given.
  const std::string rises = ": under these coefficients the curve does not rise over the whole range, "
                            "-200 to 850 °C, which converting a resistance needs";
  // The rows show several rules. Values are written out in full by DecimalText
  // ("3.90831234567e-03" becomes 0.00390831234567). -s applies even when given after the values.
  // R0 must be above 0 and at most 1000000, and 1000000 itself is taken. More than 18 significant
  // digits are refused. Copper and nickel families refuse every --cvd-* option, whatever its
  // value.
  const Row rows[] = {
      {{"-e", "--r0", "100.0123"}, "100.0123 - - -", ""},
      {{"-e", "-c", "Pt100", "--r0", "100.012345678", "--cvd-a", "3.90831234567e-03", "--cvd-b",
        "-5.77500000000e-07", "--cvd-c", "-4.18312345678e-12", "119.4"},
       "100.012345678 0.00390831234567 -0.0000005775 -0.00000000000418312345678", ""},
      {{"-e", "--cvd-b=-5,775E-7", "--cvd-c=-4,183e-12", "-s", ","}, "- - -0.0000005775 -0.000000000004183", ""},
      {{"-e", "-s,", "--r0", "1e3"}, "1000 - - -", ""},
      {{"-e", "-c", "53M", "--r0", "53.01"}, "53.01 - - -", ""},
      {{"--r0", "100"}, "", "option '--r0' needs -e (--equation)"},
      {{"-c", "Pt100", "--cvd-c", "1e-12"}, "", "option '--cvd-c' needs -e (--equation)"},
      {{"-e", "--r0", "0"}, "", "option '--r0': '0' is no resistance at 0 °C: give a number of ohms above 0 and at most 1000000"},
      {{"-e", "--r0", "-100"}, "", "option '--r0': '-100' is no resistance at 0 °C: give a number of ohms above 0 and at most 1000000"},
      {{"-e", "--r0", "1000000"}, "1000000 - - -", ""},  // the largest R0 is taken
      {{"-e", "--r0", "1000000.1"}, "", "option '--r0': '1000000.1' is no resistance at 0 °C: give a number of ohms above 0 and at most 1000000"},
      {{"-e", "--r0", "100,5"}, "", "option '--r0': '100,5' is not a number"},
      {{"-e", "--cvd-a", ""}, "", "option '--cvd-a': '' is not a number"},
      {{"-e", "--cvd-a", "1.2345678901234567891e-3"}, "",
       "option '--cvd-a': '1.2345678901234567891e-3' has more than 18 significant digits or a power of ten beyond 1e999"},
      {{"-e", "--r0"}, "", "option '--r0' requires an argument"},
      {{"-e", "-c", "50M", "--cvd-b", "-6e-7"}, "", "option '--cvd-b' is for the platinum families (Pt, П), not '50M'"},
      // Each coefficient, with a copper and a nickel name, at values that
      // would make a sensor that rises: only the family refuses them.
      {{"-e", "-c", "100M", "--cvd-a", "4.28e-3"}, "", "option '--cvd-a' is for the platinum families (Pt, П), not '100M'"},
      {{"-e", "-c", "50M", "--cvd-c", "8.5154e-10"}, "", "option '--cvd-c' is for the platinum families (Pt, П), not '50M'"},
      {{"-e", "-c", "53M", "--cvd-a", "4.26e-3"}, "", "option '--cvd-a' is for the platinum families (Pt, П), not '53M'"},
      {{"-e", "-c", "100Н", "--cvd-a", "5.4963e-3"}, "",
       "option '--cvd-a' is for the platinum families (Pt, П), not '100Н'"},
      {{"-e", "-c", "100Н", "--cvd-b", "6.7556e-6"}, "",
       "option '--cvd-b' is for the platinum families (Pt, П), not '100Н'"},
      {{"-e", "-c", "100Н", "--cvd-c", "9.2004e-9"}, "",
       "option '--cvd-c' is for the platinum families (Pt, П), not '100Н'"},
      {{"-e", "--cvd-b", "1e-4"}, "", "option --cvd-b" + rises},
      {{"-e", "--cvd-a", "1e-3", "--cvd-c", "1e-9"}, "", "options --cvd-a, --cvd-c" + rises},
      {{"-e", "--cvd-a", "1e300"}, "",
       "options --r0 and --cvd-*: the sensor's resistance would pass 1000000000 ohms within -200 to 850 °C"},
      // Far below zero at -200 degC, while the curve rises and stays small at 850.
      {{"-e", "--r0", "1000000", "--cvd-c", "-1"}, "",
       "options --r0 and --cvd-*: the sensor's resistance would pass 1000000000 ohms within -200 to 850 °C"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Words(row.args));
    // The separator is always '.' here, so any comma has to come from -s in the row's own
    // arguments.
    const CommandLine got = ParseCommandLine(row.args, U'.');
    EXPECT_EQ(got.error, row.error);
    // Error rows stop here, since a failed parse has no sensor values to compare.
    if (!row.error.empty()) continue;
    std::string own;
    // Each optional becomes its DecimalText, or "-" when empty, giving for example "100.0123 - -
    // -" when only R0 is given.
    for (const auto& value : {got.settings.own.r0, got.settings.own.a, got.settings.own.b, got.settings.own.c}) {
      own.append(own.empty() ? "" : " ").append(value ? DecimalText(*value) : "-");
    }
    EXPECT_EQ(own, row.own);
  }
}

// A sensor's own R0 and coefficients: the range in degC stays the family's,
// the range in ohms follows the sensor, both ends included.
TEST(Converter, OwnSensor) {
  Settings settings;
  settings.equation = true;
  // Digits 1000123 with exponent -4 give R0 = 100.0123 ohms, and that value itself converts to
  // 0.0000 below.
  settings.own.r0 = Decimal{1000123, -4};
  // The inputs are the low end of the ohm range, R0, one unit in the last digit below the low end,
  // the high end, and one unit above it. The closed range keeps both ends and refuses the two
  // neighbours.
  const auto [out, err] = ConvertInProcess(
      settings, {"18.52235796984", "100.0123", "18.52235796983", "390.529154178375", "390.529154178376"});
  EXPECT_EQ(out, "-200.0000\n0.0000\n\n850.0000\n\n\n");
  const std::string range = "Error!; The value is outside the range [18.52235796984, 390.529154178375] ohms\n";
  EXPECT_EQ(err, "ohmvist-convert: 3: " + range + "ohmvist-convert: 5: " + range +
                     "ohmvist-convert: 6: Error!; Check the input.\n");
}

// A line over the reader's limit is never read, so it cannot be a point.
TEST(FitFile, ALineTooLongIsRefused) {
  const std::string input = "0 100\n100 138.50550000000000000001\n200 175.856\n";
  // The limit of 16 bytes is the second argument; the 4 after it is not a line limit.
  LineReader lines(TextSource(input), 16, 4);
  const FitOutcome outcome = FitPoints(lines, U'.', Language::kEnglish);
  EXPECT_FALSE(outcome.fitted);
  EXPECT_EQ(outcome.output, "");
  // The message names the file and the 1-based line that was too long.
  EXPECT_EQ(FitFileMessage(outcome, "points.txt"), "points.txt:2: the line is too long");
}

TEST(ParseCommandLine, RecordOptions) {
  struct Row {
    std::vector<std::string_view> args;
    std::size_t field;
    std::string delimiter;
    bool header;
    std::string error;
  };
  const std::string number = "': give a whole number from 1 to 1000000";
  // A field of 0 with a tab delimiter means no -f was given. The rows show several rules. Fields
  // run from 1 to 1000000, with leading zeros allowed. The delimiter must be one character that is
  // neither a quote nor a line end, and a line end is echoed as '?'. -d and --header need -f.
  const Row rows[] = {
      {{"100"}, 0, "\t", false, ""},
      {{"-f", "3"}, 3, "\t", false, ""},
      {{"-f3", "-d;", "--header"}, 3, ";", true, ""},
      {{"--field=1000000", "--delimiter", "\u2192"}, 1000000, "\u2192", false, ""},
      {{"-rf", "2", "-d", ","}, 2, ",", false, ""},
      {{"-f", "0000000002"}, 2, "\t", false, ""},
      {{"--head", "-f", "2"}, 2, "\t", true, ""},
      {{"-f", "0"}, 0, "", false, "invalid field number '0" + number},
      {{"-f", "1000001"}, 0, "", false, "invalid field number '1000001" + number},
      {{"-f", "-1"}, 0, "", false, "invalid field number '-1" + number},
      {{"--field="}, 0, "", false, "invalid field number '" + number},
      {{"-f", "2", "-d", "\""}, 0, "", false, "invalid delimiter '\"': give one character, not a quote or a line end"},
      {{"-f", "2", "-d", ";;"}, 0, "", false, "invalid delimiter ';;': give one character, not a quote or a line end"},
      {{"-f", "2", "-d", "\n"}, 0, "", false, "invalid delimiter '?': give one character, not a quote or a line end"},
      {{"-f", "2", "-d", "\r"}, 0, "", false, "invalid delimiter '?': give one character, not a quote or a line end"},
      {{"-d", ";", "1"}, 0, "", false, "option '--delimiter' needs -f (--field)"},
      {{"--header", "1"}, 0, "", false, "option '--header' needs -f (--field)"},
      {{"-f"}, 0, "", false, "option requires an argument -- 'f'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Words(row.args));
    // Settings are compared only when there is no error, because an error row's field and
    // delimiter values are placeholders.
    const CommandLine got = ParseCommandLine(row.args, U'.');
    EXPECT_EQ(got.error, row.error);
    if (row.error.empty()) {
      EXPECT_EQ(got.action, CommandLine::Action::kConvert);
      EXPECT_EQ(got.settings.field, row.field);
      EXPECT_EQ(got.settings.delimiter, row.delimiter);
      EXPECT_EQ(got.settings.header, row.header);
    }
  }
  // In Russian.
  const std::vector<std::string_view> args = {"-d", ";"};
  // The third argument picks the language of the error text.
  EXPECT_EQ(ParseCommandLine(args, U'.', Language::kRussian).error, "параметру «--delimiter» нужен -f (--field)");
}

TEST(ParseCommandLine, FitOption) {
  using Action = CommandLine::Action;
  struct Row {
    std::vector<std::string_view> args;
    Action action;
    std::string file;
    char32_t separator;
    std::string error;
  };
  const std::string excluded =
      "option '--fit' takes no VALUE and none of -c, -t, -r, -e, -f, -d, --header, --r0 and --cvd-*";
  // The word after --fit is always taken as the file, even "-5" or "-". --fit refuses values and
  // the conversion options. --help still wins over it. --leads and --check refuse to go with it,
  // whichever side they are on.
  const Row rows[] = {
      {{"--fit", "points.txt"}, Action::kFit, "points.txt", U'.', ""},
      {{"-s", ",", "--fit=-"}, Action::kFit, "-", U',', ""},
      {{"--fi=-"}, Action::kUsageError, "", U'.', "option '--fi' is ambiguous; possibilities: '--field' '--fit'"},
      {{"--fit", "-5"}, Action::kFit, "-5", U'.', ""},  // the next word is the file, whatever it looks like
      {{"--fit", "p", "-e"}, Action::kUsageError, "", U'.', excluded},
      {{"-c", "Pt100", "--fit", "p"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "20"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "-t"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "-r"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "--r0", "100"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "--cvd-a", "3.9e-3"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "--cvd-b", "-5.8e-7"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "--cvd-c", "-4.2e-12"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "-f", "2"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "-d", ";"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit", "p", "--header"}, Action::kUsageError, "", U'.', excluded},
      {{"--fit"}, Action::kUsageError, "", U'.', "option '--fit' requires an argument"},
      {{"--fit", "p", "--help"}, Action::kHelp, "", U'.', ""},
      {{"--fit", "p", "--leads=1"}, Action::kUsageError, "", U'.', "options '--fit' and '--leads' exclude each other"},
      {{"--check=q", "--fit", "p"}, Action::kUsageError, "", U'.', "options '--fit' and '--check' exclude each other"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Words(row.args));
    const CommandLine got = ParseCommandLine(row.args, U'.');
    EXPECT_EQ(got.action, row.action);
    EXPECT_EQ(got.error, row.error);
    // The file and the separator are checked only for a fit. The -s given before --fit=- shows
    // that the separator carries over into fitting.
    if (row.action == Action::kFit) {
      EXPECT_EQ(got.fitFile, row.file);
      EXPECT_EQ(got.settings.decimalSeparator, row.separator);
    }
  }
}

TEST(ParseCommandLine, LeadsAndCheckOptions) {
  using Action = CommandLine::Action;
  struct Row {
    std::vector<std::string_view> args;
    Language language;
    Action action;
    // The leads are written as an optional sign, the digits, "e" and the exponent, so 0.25 with a
    // minus sign is "-25e-2".
    std::string leads;      // the leads read, "" for none
    std::string tolerance;  // the check's tolerance, by its name
    std::string error;
  };
  const Language en = Language::kEnglish;
  const Language ru = Language::kRussian;
  // "1,5" with -s, reads as 15e-1. The cable form yields a lead value of its own (2660163e-6 for
  // 100:1.5:60). --check needs exactly one of --class and --tolerance, --element needs --class,
  // and classes apply only to the platinum families.
  const Row rows[] = {
      {{"--leads=-0.25", "100"}, en, Action::kConvert, "-25e-2", "", ""},
      {{"-s,", "--lead", "1,5", "-r", "0"}, en, Action::kConvert, "15e-1", "", ""},
      {{"--cable=100:1.5:60", "-f2", "-e"}, en, Action::kConvert, "2660163e-6", "", ""},
      {{"--check=p", "--class=B"}, en, Action::kCheck, "", "class B (wire-wound)", ""},
      {{"--check=p", "--class=\u0412", "--element=film"}, ru, Action::kCheck, "", "класс B (плёночный)", ""},
      {{"--check=p", "--class=AA", "--element=wire", "--leads=0.1", "-e", "-c", "Pt1000"}, en, Action::kCheck,
       "1e-1", "class AA (wire-wound)", ""},
      {{"--check=-", "--tolerance=0.3+0.005", "-c", "50M"}, en, Action::kCheck, "", "tolerance ±(0.3 + 0.005|t|) °C",
       ""},
      {{"--leads=1", "--cable=1:1", "1"}, en, Action::kUsageError, "", "", "options '--leads' and '--cable' exclude each other"},
      {{"--leads=1", "--cable=1:1"}, ru, Action::kUsageError, "", "", "параметры «--leads» и «--cable» исключают друг друга"},
      {{"--leads=1001", "1"}, en, Action::kUsageError, "", "", "option '--leads': the leads must be at most 1000 ohms in size"},
      {{"--cable=10:0"}, ru, Action::kUsageError, "", "", "параметр «--cable»: сечение должно быть больше 0 мм²"},
      {{"--class=B", "1"}, en, Action::kUsageError, "", "", "option '--class' needs '--check'"},
      {{"--tolerance=1+0"}, ru, Action::kUsageError, "", "", "параметру «--tolerance» нужен «--check»"},
      {{"--check=p"}, en, Action::kUsageError, "", "", "option '--check' needs '--class' or '--tolerance'"},
      {{"--check=p", "--class=B", "--tolerance=1+0"}, en, Action::kUsageError, "", "",
       "options '--class' and '--tolerance' exclude each other"},
      {{"--check=p", "--element=film", "--tolerance=1+0"}, en, Action::kUsageError, "", "",
       "option '--element' needs '--class'"},
      {{"--check=p", "--element=film"}, ru, Action::kUsageError, "", "", "параметру «--element» нужен «--class»"},
      {{"--check=p", "--class=D"}, en, Action::kUsageError, "", "", "unknown class 'D'; the classes are AA, A, B and C"},
      {{"--check=p", "--class=B", "-c", "50M"}, en, Action::kUsageError, "", "",
       "option '--class' is for the platinum families (Pt, П), not '50M': give --tolerance=a+b"},
      {{"--check=p", "--class=A", "-e", "-c", "100Н"}, ru, Action::kUsageError, "", "",
       "параметр «--class» — только для платиновых семейств (Pt, П), не для «100Н»: укажите --tolerance=a+b"},
      {{"--check=p", "--class=A", "-c", "100П"}, en, Action::kCheck, "", "class A (wire-wound)", ""},
      {{"--check=p", "--class=B", "--element=thin"}, en, Action::kUsageError, "", "",
       "invalid element 'thin': give wire or film"},
      {{"--check=p", "--tolerance=1-0"}, en, Action::kUsageError, "", "",
       "invalid tolerance '1-0': give a+b, two numbers of at least 0, for ±(a + b|t|) °C"},
      {{"--check=p", "--class=B", "-r"}, en, Action::kUsageError, "", "",
       "option '--check' takes no VALUE and none of -r, -f, -d and --header"},
      {{"--check=p", "--class=B", "100"}, en, Action::kUsageError, "", "",
       "option '--check' takes no VALUE and none of -r, -f, -d and --header"},
      {{"--check=p", "--class=B", "-c", "Pt1000"}, en, Action::kUsageError, "", "",
       "calibration 'Pt1000' has no table: add -e (--equation) to convert by its standard's equation"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Words(row.args));
    const CommandLine got = ParseCommandLine(row.args, U'.', row.language);
    EXPECT_EQ(got.action, row.action);
    EXPECT_EQ(got.error, row.error);
    // Leads are compared in every row. Error rows expect "", so a failed parse leaves the leads
    // unset.
    const std::optional<ExactNumber>& leads = got.settings.leads;
    EXPECT_EQ(leads ? (leads->negative ? "-" : "") + leads->digits + "e" + std::to_string(leads->exponent) : "",
              row.leads);
    if (row.error.empty()) {
      // The tolerance's display name is compared only for rows without an error.
      EXPECT_EQ(got.tolerance ? got.tolerance->name : "", row.tolerance);
    }
  }
}

// The help describes each family of the core's table: its standard, its
// coefficients' range in degC and in multiples of R0, and GOST's nominal R0s.
TEST(HelpText, NamesEachFamilyAndItsRanges) {
  // Each family is checked in both languages against values computed from its own curve, so the
  // help cannot drift from the table.
  for (const bool russian : {false, true}) {
    const std::string help = HelpText(russian);
    for (const Family& f : Families) {
      SCOPED_TRACE(std::string(f.symbol) + (russian ? " ru" : " en"));
      // A family with a fixed R0 uses it. Any other family uses R0 = 1, so its ohm ends come out
      // as multiples of R0.
      const Curve curve(Sensor{&f, {f.fixedR0 != 0 ? f.fixedR0 : 1, 0}, f.a, f.b, f.c});
      std::string low = curve.lowOhmsText();
      std::string high = curve.highOhmsText();
      if (russian) {
        for (std::string* t : {&low, &high}) {
          // Only the first dot becomes a comma, which is enough for a single decimal number.
          if (const std::size_t dot = t->find('.'); dot != std::string::npos) t->replace(dot, 1, ",");
        }
      }
      // The ohm ends of a family with a fixed R0 are followed by a plain space. The ends of any
      // other family are followed by " R0 ".
      const std::string unit = f.fixedR0 != 0 ? " " : " R0 ";
      EXPECT_NE(help.find(low + unit), std::string::npos);
      EXPECT_NE(help.find(high + unit), std::string::npos);
      EXPECT_NE(help.find(std::to_string(f.lowCelsius) + " "), std::string::npos);
      EXPECT_NE(help.find(std::to_string(f.highCelsius) + " °"), std::string::npos);
      EXPECT_NE(help.find(russian ? f.standardRussian : f.standard), std::string::npos);
      // GOST's nominal R0 list appears only for families without a fixed R0, followed by the unit
      // in the help's language.
      if (f.fixedR0 == 0) {
        EXPECT_NE(help.find(std::string(f.nominalOhms) + (russian ? " Ом" : " ohms")), std::string::npos);
      }
    }
  }
}

// Below -s the help says where the default separator comes from on this
// system: the regional settings on Windows, the locale elsewhere.
TEST(HelpText, SaysWhereTheDefaultSeparatorComesFrom) {
  struct Row {
    bool russian;
    const char* where;
  };
#ifdef _WIN32
  // The text that follows the option line differs by platform, because the source of the default
  // separator does.
  const Row rows[] = {{false, "(default: the one in the regional settings,\n"
                              "                                  Settings > Time & language > Region)\n"},
                      {true, "(по умолчанию разделитель региональных\n"
                             "                                  параметров: Параметры > Время и язык > Регион)\n"}};
#else
  const Row rows[] = {{false, "(default: the locale's, from LC_NUMERIC)\n"},
                      {true, "(по умолчанию разделитель локали, LC_NUMERIC)\n"}};
#endif
  for (const Row& row : rows) {
    SCOPED_TRACE(row.russian ? "ru" : "en");
    const std::string help = HelpText(row.russian);
    // The search starts at the option's line, so a similar phrase elsewhere in the help cannot
    // match.
    const std::size_t option = help.find("  -s, --decimal-separator=");
    ASSERT_NE(option, std::string::npos);
    const std::size_t next = help.find('\n', option) + 1;
    // The explanation has to start on the very next line, 34 columns in, where the help's
    // description column begins.
    EXPECT_EQ(help.find(row.where), next + 34) << help;
  }
}

}  // namespace
}  // namespace ohmvist
