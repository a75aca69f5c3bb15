// The plain code: the coder of phonetic_type NONE and SOUNDEX3, and the code
// of company key words that must not be coded by sound.
//
// The code is the word's first character after leading blanks, upper-cased
// (whatever it is), followed by the next letters and digits of the word,
// upper-cased, every other character skipped, until there are 4; it is
// blank-padded to exactly 4 characters, so an empty or all-blank word gives
// four blanks. Letters include the accented letters of Windows-1252
// (letters.h), upper-cased with the engine's shared upper-casing.
//
// A pure function; writes only `out`; safe from any thread.
#pragma once

#include <string_view>

#include "keys/code_buffer.h"

namespace lorvex {

void plain_code(std::string_view word, PhoneticCode& out);

}  // namespace lorvex
