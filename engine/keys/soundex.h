// Soundex, the coder of phonetic_type SOUNDEX.
//
// The code is the word's first character after leading blanks, upper-cased,
// then digits from kSoundexDigits for the following characters until there
// are 4, blank-padded to exactly 4 (never zero-padded). A character outside
// A-Z (after upper-casing) and a letter marked "x" give no digit and do not
// separate equal digits; a digit equal to the last character of the code is
// skipped, and as the first digit is compared with the initial letter it is
// never skipped: LLOYD is L43. A word longer than 4 characters that ends in
// "s" or "S" is coded without that last character (JONES is J5).
//
// A pure function; writes only `out`; safe from any thread.
#pragma once

#include <string_view>

#include "keys/code_buffer.h"

namespace lorvex {

// The digit of each letter A-Z in order; "x" marks a letter without one.
inline constexpr std::string_view kSoundexDigits = "x123x12xx22455x12623x1x2x2";

void soundex_code(std::string_view word, PhoneticCode& out);

}  // namespace lorvex
