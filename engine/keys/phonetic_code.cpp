/*
 * Dispatches on phonetic_type. SOUNDEX and SOUNDIT go to their own coders, and NONE, SOUNDEX3 and
 * any other value fall through to the plain code.
 */
#include "keys/phonetic_code.h"

#include "keys/plain_code.h"
#include "keys/soundex.h"
#include "object/settings.h"

namespace lorvex {

void phonetic_code(std::int16_t phonetic_type, std::string_view word, CodeVariant variant, PhoneticCode& out) {
  switch (phonetic_type) {
    case kPhoneticSoundex:
      soundex_code(word, out);
      return;
    case kPhoneticSoundit:
      soundit_code(word, variant, out);
      return;
    case kPhoneticNone:
    case kPhoneticSoundex3:
    default:
      plain_code(word, out);
      return;
  }
}

}  // namespace lorvex
