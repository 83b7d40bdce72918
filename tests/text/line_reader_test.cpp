// The line reader: lines of a byte stream in constant memory, however the
// reads cut it, with a byte-order mark skipped and too-long lines handed on.
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/common/reader_of.h"

namespace ohmvist {
namespace {

constexpr const char* kTooLong = "<too long>";

// Feeds `input` to a LineReader at most `chunk` bytes per read; returns its
// lines, kTooLong for a line it skipped.
std::vector<std::string> ReadLines(std::string_view input, std::size_t maxLength, std::size_t blockSize,
                                   std::size_t chunk) {
  std::size_t at = 0;
  LineReader reader(ReaderOf(input, chunk, at), maxLength, blockSize);
  std::vector<std::string> lines;
  while (const auto line = reader.Next()) lines.push_back(line->tooLong ? kTooLong : std::string(line->text));
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, SplitsAtLineFeedsWhateverTheReadSizes) {
  struct Row {
    std::string input;
    std::size_t maxLength;
    Lines lines;
    const char* why;
  };
  const Row rows[] = {
      {"", 8, {}, "no input, no line"},
      {"\n", 8, {""}, "one empty line"},
      {"50\n", 8, {"50"}, "the final line feed ends the last line"},
      {"50", 8, {"50"}, "a last line without a line feed still counts"},
      {"1\n\n2\r\n", 8, {"1", "", "2\r"}, "empty lines kept, carriage returns left to the caller"},
      {std::string("a\0b\n\xff\n", 6), 8, {std::string("a\0b", 3), "\xff"}, "any bytes pass"},
      {"12345678\n1\n", 8, {"12345678", "1"}, "a line of exactly the limit is read"},
      {"123456789\n1\n", 8, {kTooLong, "1"}, "one byte more is skipped"},
      {"1\n12345678901234567890123\n2", 8, {"1", kTooLong, "2"}, "a line of several blocks is skipped whole"},
      {"1\n123456789", 8, {"1", kTooLong}, "a too long last line without a line feed"},
  };
  for (const Row& row : rows) {
    for (std::size_t blockSize : {1u, 3u, 64u}) {
      for (std::size_t chunk : {1u, 2u, 5u, 1000u}) {
        SCOPED_TRACE(std::string(row.why) + ", block " + std::to_string(blockSize) + ", reads of " +
                     std::to_string(chunk));
        EXPECT_EQ(ReadLines(row.input, row.maxLength, blockSize, chunk), row.lines);
      }
    }
  }
}

// Whole lines held are taken as they stand, within the limits given; a line
// not yet whole, or being skipped, is left to Next().
TEST(LineReader, TakesTheWholeLinesHeldWithinItsLimits) {
  struct Row {
    std::string input;
    std::size_t maxBytes;
    std::size_t maxLines;
    Lines transcript;  // "next:" + each Next(), "held:" + each TakeHeldLines() that gave lines
    const char* why;
  };
  const Row rows[] = {
      {"a\nbb\nccc", 100, 100, {"next:a", "held:bb\n", "next:ccc"}, "an unfinished last line is Next()'s"},
      {"1\n2\n3\n4\n5\n", 100, 2, {"next:1", "held:2\n3\n", "held:4\n5\n"}, "at most two lines at a time"},
      {"1\n2\n33333\n4\n", 5, 100, {"next:1", "held:2\n", "next:33333", "held:4\n"}, "at most five bytes at a time"},
      {"1\n123456789\n2\n", 100, 100, {"next:1", "held:123456789\n2\n"},
       "a line over the limit held whole is taken with the rest"},
      {"1\n12345678901234567890\n2\n", 100, 100, {"next:1", "next:<too long>", "held:2\n"},
       "a line being skipped is not"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::size_t at = 0;
    LineReader reader(ReaderOf(row.input, 1000, at), 8, 8);
    Lines transcript;
    for (;;) {
      const std::string_view held = reader.TakeHeldLines(row.maxBytes, row.maxLines);
      if (!held.empty()) {
        transcript.push_back("held:" + std::string(held));
        continue;
      }
      const auto line = reader.Next();
      if (!line) break;
      transcript.push_back("next:" + (line->tooLong ? std::string(kTooLong) : std::string(line->text)));
    }
    EXPECT_EQ(transcript, row.transcript);
  }
}

// A line of 5 MB (never held anywhere) costs no more than the reader's fixed
// buffer: every read asks for at most maxLength + blockSize bytes.
TEST(LineReader, AHugeLineIsSkippedInBoundedMemory) {
  constexpr std::size_t kHuge = 5'000'000;
  const std::string tail = "\n42\n";
  std::size_t produced = 0;
  std::size_t largestRequest = 0;
  LineReader reader(
      [&](char* buffer, std::size_t capacity) {
        largestRequest = std::max(largestRequest, capacity);
        std::size_t n = 0;
        for (; n < capacity && produced < kHuge + tail.size(); ++n, ++produced) {
          buffer[n] = produced < kHuge ? '7' : tail[produced - kHuge];
        }
        return n;
      },
      1024, 4096);
  const auto first = reader.Next();
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->tooLong);
  const auto second = reader.Next();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->text, "42");
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_LE(largestRequest, 1024u + 4096u);
}

// A byte-order mark is dropped however the reads cut it, and only a whole one.
TEST(LineReader, SkipsAByteOrderMarkAtTheStart) {
  struct Row {
    std::string input;
    bool skipped;
    Lines lines;
    std::size_t looked;  // bytes read, a byte a read, before the mark is decided
  };
  const Row rows[] = {
      {"\xEF\xBB\xBF" "100\n", true, {"100"}, 3},
      {"\xEF\xBB\xBF", true, {}, 3},
      {"\xEF\xBB" "100\n", false, {"\xEF\xBB" "100"}, 3},
      {"\xEF", false, {"\xEF"}, 1},
      {"100\n\xEF\xBB\xBF\n", false, {"100", "\xEF\xBB\xBF"}, 1},
      {"", false, {}, 0},
      // A first value shorter than a mark is answered without waiting for
      // bytes that may be long in coming.
      {"9", false, {"9"}, 1},
  };
  for (const Row& row : rows) {
    for (const std::size_t chunk : {1u, 2u, 1000u}) {
      SCOPED_TRACE(row.input + ", reads of " + std::to_string(chunk));
      std::size_t at = 0;
      LineReader reader(ReaderOf(row.input, chunk, at), 8, 8);
      EXPECT_EQ(reader.SkipByteOrderMark(), row.skipped);
      if (chunk == 1) {
        EXPECT_EQ(at, row.looked);
      }
      Lines lines;
      while (const auto line = reader.Next()) lines.emplace_back(line->text);
      EXPECT_EQ(lines, row.lines);
    }
  }
}

// A sink gets every byte of each too-long line, but its '\n', before the line
// is reported; whether a line had its '\n' is told too.
TEST(LineReader, HandsTooLongLinesToItsSink) {
  const std::string input = "1\n" + std::string(30, 'a') + "\r\n22\n" + std::string(12, 'b');
  for (const std::size_t chunk : {1u, 5u, 1000u}) {
    SCOPED_TRACE("reads of " + std::to_string(chunk));
    std::size_t at = 0;
    LineReader reader(ReaderOf(input, chunk, at), 8, 4);
    std::string sunk;
    reader.SetLongLineSink([&](std::string_view bytes) { sunk += bytes; });
    Lines seen;
    while (const auto line = reader.Next()) {
      seen.push_back((line->tooLong ? "long:" + sunk : std::string(line->text)) + (line->ended ? "|" : ""));
      sunk.clear();
    }
    EXPECT_EQ(seen, (Lines{"1|", "long:" + std::string(30, 'a') + "\r|", "22|", "long:" + std::string(12, 'b')}));
  }
}

}  // namespace
}  // namespace ohmvist
