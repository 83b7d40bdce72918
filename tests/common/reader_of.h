// A LineReader's source that hands out a text in reads of a given size.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "text/line_reader.h"

namespace ohmvist {

// A reader of `input` in reads of at most `chunk` bytes.
inline LineReader::ReadFn ReaderOf(std::string_view input, std::size_t chunk, std::size_t& at) {
  return [input, chunk, &at](char* buffer, std::size_t capacity) {
    const std::size_t n = std::min({capacity, chunk, input.size() - at});
    std::copy_n(input.data() + at, n, buffer);
    at += n;
    return n;
  };
}

}  // namespace ohmvist
