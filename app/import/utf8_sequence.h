// The one test of what counts as UTF-8, shared by the import's text reader
// and the lorvex command line so that both take the same files for UTF-8.
// Standard C++ only (lorvex is built without Qt). Stateless; any thread.
#pragma once

#include <cstddef>

namespace twinsift::import {

// Length of the valid UTF-8 sequence at p (1 to 4) with its code point in
// `code`; 0 when it is not valid UTF-8 (overlong forms, surrogates and
// values past U+10FFFF included); -1 when the `left` bytes end inside it.
inline int Utf8Sequence(const unsigned char* p, std::size_t left, char32_t* code) {
  const unsigned char c = p[0];
  int n = 0;
  char32_t v = 0;
  if (c < 0x80) {
    *code = c;
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF) n = 2, v = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, v = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, v = c & 0x07;
  else return 0;
  for (int i = 1; i < n; ++i) {
    if (static_cast<std::size_t>(i) >= left) return -1;
    if ((p[i] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (p[i] & 0x3F);
  }
  if ((n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *code = v;
  return n;
}

}  // namespace twinsift::import
