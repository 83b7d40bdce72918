// What the fuzz targets of the text floor's point readers share: stopping
// with the broken invariant and the text it broke on, and a text cut into
// its parts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace ohmvist::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "invariant broken: %s\n\"%.*s\"\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// `text` cut at each `at`; no part after a final `at`.
inline std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(at);
    parts.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return parts;
}

}  // namespace ohmvist::fuzz
