// Lines of a byte stream, read in large blocks and in constant memory.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace ohmvist {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class LineReader {
 public:
  // Fills `buffer` with at most `capacity` (> 0) bytes and returns how many it
  // wrote; 0 means the end of the input. Reports a read error by throwing.
  using ReadFn = std::function<std::size_t(char* buffer, std::size_t capacity)>;

  struct Line {
    std::string_view text;  // the bytes before the '\n', any bytes at all
    bool tooLong = false;   // more than maxLength bytes: `text` is empty, the bytes were skipped
    bool ended = true;      // it had a '\n': false only for a last line that stops short of one
  };

  // Given, in order, every byte of each line that turns out too long, but
  // its '\n', as those bytes are dropped: before Next() reports the line.
  using SinkFn = std::function<void(std::string_view bytes)>;

  // Holds at most `maxLength` + `blockSize` bytes however long the input or
  // its lines are, and asks `read` for up to that much at a time.
  LineReader(ReadFn read, std::size_t maxLength, std::size_t blockSize);

  // The next line, or nullopt after the last one. A last line without a '\n'
  // is a line too; an input that ends with '\n' has no empty line after it.
  // The text stays valid until the next call.
  std::optional<Line> Next();

  // Reads enough to tell whether the input starts with a UTF-8 byte-order
  // mark, and if so drops it. Only before the first Next(); true when a
  // mark was dropped.
  bool SkipByteOrderMark();

  // Hands the bytes of too-long lines to `sink` instead of only forgetting
  // them (see SinkFn).
  void SetLongLineSink(SinkFn sink) { sink_ = std::move(sink); }

  // Whether Next() can give its answer without reading: a whole line is
  // held, or the input has ended.
  bool Buffered();

  // The whole lines held from here on, each with its '\n', as they stand in
  // the reader's buffer: at most `maxBytes` bytes and `maxLines` lines of them,
  // without reading. Empty when no whole line is held within `maxBytes`, or
  // when the line here is being skipped as too long; Next() then gives the
  // next line. A line among them may be longer than maxLength(): unlike
  // Next(), this leaves telling those apart to the caller. The text stays
  // valid until the next call of Next() or TakeHeldLines().
  std::string_view TakeHeldLines(std::size_t maxBytes, std::size_t maxLines);

  std::size_t maxLength() const { return maxLength_; }

 private:
  // Reads more after the unread bytes; false at the end of the input.
  bool ReadMore();
  void Sink(std::size_t from, std::size_t to);

  ReadFn read_;
  SinkFn sink_;
  std::size_t maxLength_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;    // the unread bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;  // bytes from begin_ known to hold no '\n'
  bool skipping_ = false;    // inside a line that has turned out too long
  bool atEnd_ = false;
};

// A source for a LineReader that hands out `text`, a text held in memory
// (which must outlive the reader), as fast as it is asked for.
LineReader::ReadFn TextSource(std::string_view text);


}  // namespace ohmvist
