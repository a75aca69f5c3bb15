// The text forms the comparison levels work on: upper-cased copies, the
// alphanumeric form, and the containment test.
//
// Every comparison is case-insensitive. Values are upper-cased with the
// engine's shared upper-casing (a-z, and the Latin-1 letters a-ring,
// a-umlaut, ae, c-cedilla, e-acute, n-tilde, o-umlaut, u-umlaut); every
// other byte stays as it is. The alphanumeric form keeps only letters
// (including the accented letters of Windows-1252) and digits, upper-cased.
//
// All functions write into caller-owned fixed buffers; a value longer than
// the buffer is cut. No allocation; safe from any thread.
#pragma once

#include <cstddef>
#include <string_view>

#include "keys/letters.h"
#include "object/fixed_text.h"

namespace lorvex {

// `text` without its leading and trailing blanks.
std::string_view trim_blanks(std::string_view text);

// True when `text` holds nothing but blanks.
inline bool is_blank(std::string_view text) { return trim_blanks(text).empty(); }

// Writes `text`, upper-cased, into `out` (cut to `keep` and to N).
template <std::size_t N>
void assign_upper(FixedText<N>& out, std::string_view text, std::size_t keep = N) {
  std::size_t n = 0;
  const std::size_t room = keep < N ? keep : N;
  for (char c : text) {
    if (n == room) break;
    out.chars[n++] = upper_1252(c);
  }
  out.chars[n] = '\0';
}

// Writes the letters and digits of `text`, upper-cased, into `out`.
template <std::size_t N>
void assign_alphanumeric(FixedText<N>& out, std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    if (n == N) break;
    if (is_letter_1252(c) || is_digit(c)) out.chars[n++] = upper_1252(c);
  }
  out.chars[n] = '\0';
}

// True when `x` occurs as a contiguous part of `y`. An empty `x` is never
// contained: a missing value says nothing about another one.
inline bool is_contained(std::string_view x, std::string_view y) {
  return !x.empty() && x.size() <= y.size() && y.find(x) != std::string_view::npos;
}

}  // namespace lorvex
