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

// The text of a fixed field, measured inline: the fields compared are mostly
// short or empty, where a loop is cheaper than a library call per field.
template <std::size_t N>
std::string_view text_of(const FixedText<N>& t) {
  std::size_t n = 0;
  while (n < N && t.chars[n] != '\0') ++n;
  return {t.chars, n};
}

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

// True when the two texts are equal once upper-cased.
inline bool equal_upper(std::string_view x, std::string_view y) {
  if (x.size() != y.size()) return false;
  for (std::size_t k = 0; k < x.size(); ++k)
    if (x[k] != y[k] && upper_1252(x[k]) != upper_1252(y[k])) return false;
  return true;
}

// True when `x` occurs as a contiguous part of `y`. An empty `x` is never
// contained: a missing value says nothing about another one.
inline bool is_contained(std::string_view x, std::string_view y) {
  return !x.empty() && x.size() <= y.size() && y.find(x) != std::string_view::npos;
}

}  // namespace lorvex
