/*
 * Splits a byte stream, pulled through a read callback, into lines within a fixed buffer of
 * maxLength plus blockSize bytes. Next looks for '\n' from where the last search stopped and reads
 * more only when no whole line is held. A line that outgrows maxLength goes to the optional sink
 * and is reported as too long without its bytes. The other methods share the begin, end and
 * scanned positions, so Next carries on after any of them.
 */
#include "text/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ohmvist {

LineReader::LineReader(ReadFn read, std::size_t maxLength, std::size_t blockSize)
    : read_(std::move(read)), maxLength_(maxLength), buffer_(maxLength + blockSize) {}

std::optional<LineReader::Line> LineReader::Next() {
  for (;;) {
    const char* data = buffer_.data();
    // scanned_ skips bytes already known to hold no '\n', so each byte is searched once however
    // many reads a long line takes.
    const void* newline = std::memchr(data + begin_ + scanned_, '\n', end_ - begin_ - scanned_);
    if (newline != nullptr) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(newline) - data);
      const std::string_view text(data + begin_, at - begin_);
      // A line whose start was already dropped is too long even when its tail is short.
      const bool tooLong = skipping_ || text.size() > maxLength_;
      if (tooLong) Sink(begin_, at);
      begin_ = at + 1;
      scanned_ = 0;
      skipping_ = false;
      return tooLong ? Line{{}, true, true} : Line{text, false, true};
    }
    scanned_ = end_ - begin_;
    // Example: with maxLength 4 and "abcdef" held without a '\n', 6 > 4, so the six bytes go to
    // the sink and the buffer empties.
    if (skipping_ || scanned_ > maxLength_) {
      // The line so far is already too long: forget its bytes, keep counting it as one line.
      Sink(begin_, end_);
      skipping_ = true;
      begin_ = end_ = scanned_ = 0;
    }
    if (atEnd_) {
      if (skipping_) {
        skipping_ = false;
        return Line{{}, true, false};
      }
      if (begin_ == end_) return std::nullopt;
      const std::string_view text(data + begin_, end_ - begin_);
      begin_ = end_;
      scanned_ = 0;
      return Line{text, false, false};
    }
    ReadMore();
  }
}

bool LineReader::ReadMore() {
  // Move the start of the line to the front and read more after it. The
  // part kept is at most maxLength_ bytes, so at least blockSize are free.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t got = read_(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) atEnd_ = true;
  end_ += got;
  return got != 0;
}

void LineReader::Sink(std::size_t from, std::size_t to) {
  if (sink_ && to > from) sink_(std::string_view(buffer_.data() + from, to - from));
}

bool LineReader::SkipByteOrderMark() {
  // (A buffer of fewer than three bytes cannot hold one.)
  while (end_ - begin_ < std::min(kByteOrderMark.size(), buffer_.size()) && !atEnd_ &&
         kByteOrderMark.starts_with(std::string_view(buffer_.data() + begin_, end_ - begin_))) {
    ReadMore();
  }
  if (!std::string_view(buffer_.data() + begin_, end_ - begin_).starts_with(kByteOrderMark)) return false;
  begin_ += kByteOrderMark.size();
  scanned_ = 0;
  return true;
}

bool LineReader::Buffered() {
  if (atEnd_) return true;
  const char* data = buffer_.data();
  const void* newline = std::memchr(data + begin_ + scanned_, '\n', end_ - begin_ - scanned_);
  // Next() goes on from where this search stopped.
  scanned_ = newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - data) - begin_
                                : end_ - begin_;
  return newline != nullptr;
}

std::string_view LineReader::TakeHeldLines(std::size_t maxBytes, std::size_t maxLines) {
  if (skipping_ || maxLines == 0) return {};
  const char* first = buffer_.data() + begin_;
  const std::size_t held = std::min(end_ - begin_, maxBytes);
  const std::size_t lastNewline = std::string_view(first, held).rfind('\n');
  if (lastNewline == std::string_view::npos) return {};
  std::size_t size = lastNewline + 1;
  // Example: with maxLines 2 and "a\nb\nc\n" held, there are three newlines, so the walk stops
  // after the second, giving the four bytes "a\nb\n".
  if (static_cast<std::size_t>(std::count(first, first + size, '\n')) > maxLines) {
    // Many short lines: end after the maxLines-th.
    size = 0;
    for (std::size_t line = 0; line < maxLines; ++line) {
      size = static_cast<std::size_t>(static_cast<const char*>(std::memchr(first + size, '\n', held - size)) - first) + 1;
    }
  }
  begin_ += size;
  scanned_ = 0;
  return {first, size};
}

LineReader::ReadFn TextSource(std::string_view text) {
  // at lives in the mutable lambda, so each call continues where the last one stopped. Once the
  // text is used up it returns 0, the end of input.
  return [text, at = std::size_t{0}](char* buffer, std::size_t capacity) mutable {
    const std::size_t n = std::min(capacity, text.size() - at);
    std::copy_n(text.data() + at, n, buffer);
    at += n;
    return n;
  };
}

}  // namespace ohmvist
