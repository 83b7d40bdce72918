#include "convert/output_buffer.h"

#include <cstring>
#include <utility>

namespace ohmvist {

OutputBuffer::OutputBuffer(WriteFn write, std::size_t capacity, bool flushEachLine)
    : write_(std::move(write)), buffer_(capacity > 0 ? capacity : 1), flushEachLine_(flushEachLine) {}

void OutputBuffer::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  if (bytes.size() > buffer_.size() - used_) {
    Flush();
    if (bytes.size() >= buffer_.size()) {
      write_(bytes);
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void OutputBuffer::EndLine() {
  if (used_ == buffer_.size()) Flush();
  buffer_[used_++] = '\n';
  if (flushEachLine_) Flush();
}

void OutputBuffer::Flush() {
  if (used_ == 0) return;
  const std::size_t size = used_;
  used_ = 0;  // a failed write is not tried again
  write_(std::string_view(buffer_.data(), size));
}

}  // namespace ohmvist
