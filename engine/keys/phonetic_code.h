// The coder choice: one entry point that codes a word with the coder that
// phonetic_type names.
//
// SOUNDEX uses Soundex (soundex.h), SOUNDIT uses SOUNDIT (soundit.h) in the
// variant asked for, and NONE and SOUNDEX3 use the plain code (plain_code.h).
// A type code outside the four also gets the plain code, so a stray setting
// value still yields a well-formed 4-character key. `variant` matters to
// SOUNDIT only: Generate's keys use kKey, Compare's sound codes kComparison.
//
// A pure function; no allocation; writes only `out`; safe from any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "keys/code_buffer.h"
#include "keys/soundit.h"

namespace lorvex {

void phonetic_code(std::int16_t phonetic_type, std::string_view word, CodeVariant variant, PhoneticCode& out);

}  // namespace lorvex
