// FixedText<N>: a single-byte text field with room for N characters and a
// terminating NUL, stored inline. The engine's records are made of these so
// that a record is one flat block that copies and wipes with memcpy.
//
// The text is Windows-1252 (see code_page.h). assign() cuts a longer value to
// the room it is given; nothing here allocates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lorvex {

template <std::size_t N>
struct FixedText {
  static constexpr std::size_t kCapacity = N;
  char chars[N + 1];

  void clear() { chars[0] = '\0'; }
  bool empty() const { return chars[0] == '\0'; }
  std::size_t size() const { return ::strnlen(chars, N); }
  std::string_view view() const { return {chars, size()}; }
  const char* c_str() const { return chars; }

  // Stores at most `keep` (and at most N) characters of `text`.
  void assign(std::string_view text, std::size_t keep = N) {
    const std::size_t n = std::min({text.size(), keep, N});
    if (n) std::memcpy(chars, text.data(), n);
    chars[n] = '\0';
  }
};

// A text field that remembers whether the host supplied it: Generate and
// Compare tell a field never put from one put empty by this flag.
template <std::size_t N>
struct GivenText {
  FixedText<N> text;
  std::int16_t given;
};

}  // namespace lorvex
