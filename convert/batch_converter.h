// The lines of standard input, converted in batches: every whole line that
// has arrived and is waiting in the line reader's buffer when the converter
// gets to it, up to a size, makes one batch, taken where it stands. A large batch is split at line ends into a piece for each
// processor, converted side by side, and the pieces' results and messages are
// written in input order; a small one is converted in place. Whenever the
// next line has not arrived yet, what has been converted is written out
// before the converter waits for it, so results of a slow pipe or a person
// typing appear as each line is complete, while a file is read and written in
// large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/converter.h"
#include "text/line_reader.h"
#include "convert/output_buffer.h"

namespace ohmvist {

// At most this many bytes or lines of input make one batch, so that the
// results and messages held for it stay bounded (a message line is about a
// hundred bytes).
inline constexpr std::size_t kBatchBytes = std::size_t{1} << 18;
inline constexpr std::uint64_t kBatchLines = std::uint64_t{1} << 15;

class BatchConverter {
 public:
  // Results go to `out`, messages to `errors`, as Converter writes them.
  // `threads` (at least 1) is how many pieces a large batch is split into;
  // with 1 every line is converted straight into `out` and `errors`.
  BatchConverter(const Settings& settings, OutputBuffer& out, OutputBuffer& errors, unsigned threads);
  ~BatchConverter();
  BatchConverter(const BatchConverter&) = delete;
  BatchConverter& operator=(const BatchConverter&) = delete;

  // Converts every line `lines` gives, numbering them from 1.
  void ConvertLines(LineReader& lines);

  // False once any value has not converted.
  bool allConverted() const;

 private:
  struct Piece;

  // Converts the lines of `batch`, numbered from `firstPosition`; returns
  // the position after them.
  std::uint64_t ConvertBatch(std::string_view batch, std::uint64_t firstPosition, std::size_t maxLength);

  OutputBuffer& out_;
  OutputBuffer& errors_;
  Converter converter_;  // converts in place: small batches, unreadable lines
  std::vector<std::unique_ptr<Piece>> pieces_;  // one per thread, for large batches
};

// How many threads to convert with: one when a person reads the results as
// they come (so each result and message appears in its place at once), else
// one per processor, at most 8.
unsigned ConversionThreads(bool interactiveOutput);

}  // namespace ohmvist
