/*
 * Computes the comparison variant of the phonetic code chosen by phonetic_type and copies it into
 * a SoundCode, which holds at most four characters.
 */
#include "compare/sound_code.h"

#include "keys/phonetic_code.h"

namespace lorvex {

void sound_code(std::int16_t phonetic_type, std::string_view part, SoundCode& out) {
  PhoneticCode code;
  phonetic_code(phonetic_type, part, CodeVariant::kComparison, code);
  out.assign(code.view());
}

}  // namespace lorvex
