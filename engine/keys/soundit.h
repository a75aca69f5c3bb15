// SOUNDIT, the rule-based phonetic coder of phonetic_type SOUNDIT.
//
// A word becomes a code of lower- and upper-case code letters, at most 40
// characters: the first 37 characters of the word are taken, accents are
// folded (accent_folding.h), the text is lower-cased, trimmed of non-letters
// at both ends, framed as " word *" and walked position by position through
// the entry table (soundit_entries.h) and its context rules
// (soundit_rules.h); the finish keeps one vowel code and turns the other
// plain vowel codes into "y", and the blanks and dots are removed.
//
// Two variants. The key variant, for match keys, also drops a final "s" of a
// word of 4 or more characters (not after s, a, i, o, u, nor after an e that
// follows a, i, o or u: JONES, but not ROSS, THOMAS or GOES) and afterwards
// turns every vowel code after the first character into "y" and, after the
// first character, n into m, d into t and F into j. The comparison variant
// leaves out both steps.
//
// A word with no letter in its first 37 characters codes to those
// characters unchanged (so an empty word gives an empty code); a word that
// folds to a single character codes to that character in lower case.
//
// Decisions where the coding rules leave room:
//   - rows and columns of the entry table are chosen by the character's
//     index, so an accented letter left after folding is looked up as
//     "other" (its class letter is still "%");
//   - the frame's end is a position, not a character: a "*" inside a word is
//     an ordinary non-letter and does not end the coding;
//   - in the &% rule a y is treated as i throughout (it emits "i", and its
//     long form is "I"), so SMITH and SMYTH code alike in both variants;
//   - the 40-character limit holds while the code is built, before the
//     blanks are removed, so a code that reaches it comes out shorter.
//
// A pure function of the word and the variant: no allocation, safe from any
// thread. Each thread keeps the codes it made last (2,048, by a hash of the
// word) and gives a word coded lately its kept code, byte for byte the one
// the coder would make again.
#pragma once

#include <cstdint>
#include <string_view>

#include "keys/code_buffer.h"

namespace lorvex {

enum class CodeVariant : std::uint8_t {
  kKey,         // match keys built by Generate
  kComparison,  // sounds-like comparisons of Compare
};

inline constexpr std::size_t kSounditWordLimit = 37;

void soundit_code(std::string_view word, CodeVariant variant, PhoneticCode& out);

}  // namespace lorvex
