// What both pages' modules do alike on the page's side (common.js): read a
// text of the page, the browser's decimal separator, and a text's length as
// the calls into the page take it. Included by each page's one source file.
#pragma once

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/form1.h"

// The text of field `index` of the page's text source `source` (see
// common.js), in memory from malloc.
EM_JS(char*, JsPageText, (int source, int index), {
  const text = OhmvistCommon.pageText(source, index);
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// The first two UTF-16 units of the browser's decimal separator (0 where the
// text is shorter), the low one in the low half.
EM_JS(unsigned, JsDecimalSeparator, (), {
  const text = OhmvistCommon.decimalSeparator();
  return ((text.length > 0 ? text.charCodeAt(0) : 0) | ((text.length > 1 ? text.charCodeAt(1) : 0) << 16)) >>> 0;
});
EM_JS(bool, JsRussian, (), { return OhmvistCommon.russian(); });

namespace ohmvist::web {

inline int Length(std::string_view text) { return static_cast<int>(text.size()); }

inline std::string PageText(int source, int index) {
  char* text = JsPageText(source, index);
  std::string copy(text);
  std::free(text);
  return copy;
}

// The first character of the browser's decimal separator, or a full stop.
inline char32_t DecimalSeparator() {
  const unsigned units = JsDecimalSeparator();
  std::u16string text;
  for (const unsigned unit : {units & 0xFFFFU, units >> 16}) {
    if (unit == 0) break;
    text.push_back(static_cast<char16_t>(unit));
  }
  return FirstCharacter(text);
}

}  // namespace ohmvist::web
