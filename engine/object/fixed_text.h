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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lorvex {

template <std::size_t N>
struct FixedText {
  static constexpr std::size_t kCapacity = N;
  char chars[N + 1];

  void clear() { chars[0] = '\0'; }
  bool empty() const { return chars[0] == '\0'; }
  // The characters before the first NUL among the N, or N: strnlen's answer.
  // Fields hold short texts in wide rooms and Generate measures them
  // thousands of times a record, so the scan is inline, sixteen bytes at a
  // time, instead of a library call that costs more to enter than most texts
  // are long. The wide loads stay inside the N + 1 bytes of `chars` (a NUL
  // found at index N, the terminator's place, counts as none within the N);
  // the last few bytes go one at a time.
  std::size_t size() const {
#if defined(__SSE2__)
    std::size_t i = 0;
    for (; i + 16 <= N + 1; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
      const unsigned nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
      if (nuls) return std::min<std::size_t>(i + static_cast<std::size_t>(__builtin_ctz(nuls)), N);
    }
    for (; i < N; ++i)
      if (chars[i] == '\0') return i;
    return N;
#else
    return ::strnlen(chars, N);
#endif
  }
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
