// Bytes on their way out, gathered in one buffer and written in large pieces.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace ohmvist {

class OutputBuffer {
 public:
  // Writes all of `bytes` or reports the error by throwing.
  using WriteFn = std::function<void(std::string_view bytes)>;

  // Writes through `write` when `capacity` bytes have gathered, at Flush(),
  // and after every line when `flushEachLine` is set (for a terminal).
  OutputBuffer(WriteFn write, std::size_t capacity, bool flushEachLine);

  void Append(std::string_view bytes);
  // Appends '\n'.
  void EndLine();
  void Flush();

 private:
  WriteFn write_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool flushEachLine_;
};

}  // namespace ohmvist
