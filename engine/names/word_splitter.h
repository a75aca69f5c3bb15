// The word splitter: one line of text into at most kMaxWords words.
//
// A line is split at blanks and at the caller's separators (which are
// dropped); each of the caller's standalone characters becomes a word of its
// own ("(" or "&" or "-" in a name line), so "Doe-Jones" gives three words
// and "(John)" three. Each word keeps its text as written (at most
// kMaxWordLength characters), an upper-case copy, where it starts in the
// line, and the first separator that ended it (a blank when none did): a
// comma after "Smith" in "Smith, John" is how a caller sees the inverted
// form. Words beyond the 25th are dropped; the count says how many were kept.
//
// Name parsing and the address analyser share it. Plain values, no
// allocation; safe from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "object/fixed_text.h"

namespace lorvex {

inline constexpr std::size_t kMaxWords = 25;
inline constexpr std::size_t kMaxWordLength = 100;

struct SplitWord {
  FixedText<kMaxWordLength> text;   // as written
  FixedText<kMaxWordLength> upper;  // A-Z folded from a-z; other bytes kept
  std::uint16_t offset;             // where the word starts in the line
  char ended_by;                    // the separator after it, or ' '
};

struct WordList {
  std::array<SplitWord, kMaxWords> words;
  std::size_t count = 0;

  void clear() { count = 0; }
  // Appends a word; returns false (and keeps nothing) when the list is full.
  bool append(std::string_view text, std::size_t offset);
};

// Replaces the contents of `out` with the words of `line`.
void split_words(std::string_view line, std::string_view separators, std::string_view standalone, WordList& out);

// Upper-cases a-z in place (Windows-1252 letters above 127 are left as they are).
void to_upper_ascii(char* text, std::size_t size) noexcept;

}  // namespace lorvex
