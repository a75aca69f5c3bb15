/*
 * Codes each key word into NAME1 to NAME3 with the coder phonetic_type picks, always in the key
 * variant, reusing one code buffer. NAMEKEY joins NAME1's first 5 characters with the forename's
 * first byte as it stands. An empty surname clears all four fields and codes nothing.
 */
#include "keys/name_key.h"

#include "keys/phonetic_code.h"

namespace lorvex {

namespace {
constexpr std::size_t kNameKeySurnameChars = 5;
}

void build_name_codes(std::int16_t phonetic_type, const PersonKeyWords& words, const NameCodeFields& out) {
  if (words.surname.empty()) {
    out.name1.clear();
    out.name2.clear();
    out.name3.clear();
    out.namekey.clear();
    return;
  }
  PhoneticCode code;
  phonetic_code(phonetic_type, words.surname, CodeVariant::kKey, code);
  out.name1.assign(code.view());
  phonetic_code(phonetic_type, words.forename, CodeVariant::kKey, code);
  out.name2.assign(code.view());
  phonetic_code(phonetic_type, words.third, CodeVariant::kKey, code);
  out.name3.assign(code.view());

  // Holds at most 5 characters of NAME1 plus one initial, so 6 bytes suffice: for example,
  // myktymylt with ANGUS gives myktyA.
  char key[kNameKeySurnameChars + 1];
  const std::string_view name1 = out.name1.view().substr(0, kNameKeySurnameChars);
  name1.copy(key, name1.size());
  std::size_t n = name1.size();
  if (!words.forename.empty()) key[n++] = words.forename[0];
  out.namekey.assign(std::string_view(key, n));
}

}  // namespace lorvex
