// AddressWords: the address words as the postcode and zip searches see them.
//
// The address analyser cuts the address lines into words and fills one
// AddressWord per word, in line order, before it asks for a postcode or a
// zip; the searches read and rewrite the three tracks:
//   - word_class: the word class letter (U unknown, 0 a number, A an
//     address word, T a state, ...), later replaced by the role letter
//     (p premise, f flat, a thoroughfare type, s state, x postcode moved out,
//     d postcode kept in place, z zip, ...);
//   - line_code: where the word came from, '1'-'9' Address1-Address9, 'p'
//     the Premise field, 'f' the flat-number field, 'c' the Country field,
//     'R' a line handed over by name parsing, '-' removed. Line codes are
//     compared as characters;
//   - kept: '-' when the word is to be left out of its rebuilt line, else a
//     blank.
// `text` is the word as written (a "," or "." that ends it stays on it),
// `upper` the same upper-cased. A span of AddressWord (or an AddressWords
// list) is what the searches take; they never add or remove words.
//
// A plain value, owned by the analyser for one Generate call; no allocation.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "object/fixed_text.h"

namespace lorvex {

inline constexpr std::size_t kMaxAddressWords = 50;
inline constexpr std::size_t kMaxAddressWordLength = 100;
inline constexpr int kNoWord = -1;

inline constexpr char kLineRemoved = '-';
inline constexpr char kNotKept = '-';
inline constexpr char kKept = ' ';

struct AddressWord {
  FixedText<kMaxAddressWordLength> text{};
  FixedText<kMaxAddressWordLength> upper{};
  char word_class = 'U';
  char line_code = kLineRemoved;
  char kept = kKept;
};

struct AddressWords {
  std::array<AddressWord, kMaxAddressWords> words{};
  std::size_t count = 0;

  std::span<AddressWord> span() noexcept { return {words.data(), count}; }

  // Appends a word (upper-casing it as ASCII); false when the list is full.
  bool add(std::string_view text, char word_class, char line_code) noexcept {
    if (count == kMaxAddressWords) return false;
    AddressWord& w = words[count++];
    w.text.assign(text);
    w.upper.assign(text);
    for (std::size_t i = 0; i < w.upper.size(); ++i) {
      char& c = w.upper.chars[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    w.word_class = word_class;
    w.line_code = line_code;
    w.kept = kKept;
    return true;
  }
};

}  // namespace lorvex
