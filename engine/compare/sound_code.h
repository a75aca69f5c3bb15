// The sound code of a name or company part: the short code that the
// SOUNDS_EQUAL and SOUNDS_APPROX levels compare.
//
// A sound code holds at most 4 characters, chosen by phonetic_type:
//   SOUNDEX         the Soundex code (initial and three digits, blank-padded);
//   SOUNDIT         the first 4 characters of the SOUNDIT code in its
//                   comparison variant (no final-s drop, no key
//                   post-processing); shorter codes stay shorter;
//   NONE, SOUNDEX3  the plain code: the first character upper-cased and the
//                   next three letters or digits, blank-padded to 4.
// Any other type code gets the plain code, as the key coders do. An empty
// part gives four blanks under the plain code and Soundex and an empty code
// under SOUNDIT; the level rules test emptiness before they reach the codes.
//
// A pure function; no allocation; safe from any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/fixed_text.h"

namespace lorvex {

inline constexpr std::size_t kSoundCodeLength = 4;
using SoundCode = FixedText<kSoundCodeLength>;

void sound_code(std::int16_t phonetic_type, std::string_view part, SoundCode& out);

}  // namespace lorvex
