/*
 * Codes the company result's key words and writes COY_NAME, COMPANYKEY, the DATAFLAG marker and,
 * under business matching, the name fields.
 */
#include "address/company_key.h"

#include "keys/phonetic_code.h"
#include "keys/plain_code.h"
#include "object/settings.h"

namespace lorvex {

void build_company_keys(CompanyResult& r, char delimiter, std::int16_t phonetic_type, std::int16_t matching_type,
                        const CompanyKeyFields& out) {
  if (r.key_words[0].empty()) return;
  const char d = delimiter == '\0' ? ' ' : delimiter;

  // Runs from key 3 down so that the lowest plain-coded word writes initials_flag last: for "I B M
  // BT Acme", '2' and then '1'. Each code is cleared first, so keying a result twice gives the
  // same codes.
  for (std::size_t k = kCompanyKeyWords; k-- > 0;) {
    r.key_codes[k].clear();
    if (r.key_words[k].empty()) continue;
    PhoneticCode code;
    if (r.sound[k]) {
      phonetic_code(phonetic_type, r.key_words[k].view(), CodeVariant::kKey, code);
    } else {
      plain_code(r.key_words[k].view(), code);
      out.initials_flag = static_cast<char>('1' + k);
    }
    r.key_codes[k].assign(code.view());
  }

  char coy[FixedText<100>::kCapacity];
  std::size_t n = 0;
  for (std::size_t k = 0; k < kCompanyKeyWords; ++k) {
    // The delimiters are written even between empty key words, so a single key gives "IBM,,".
    if (k > 0) coy[n++] = d;
    for (char c : r.key_words[k].view()) coy[n++] = c;
  }
  out.coy_name.assign({coy, n});

  char key[10];
  std::size_t m = 0;
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string_view code = r.key_codes[k].view();
    // Each code adds at most 5 characters, and an empty code 2 adds none.
    for (std::size_t i = 0; i < code.size() && i < 5; ++i) key[m++] = code[i];
  }
  out.companykey.assign({key, m});

  if (matching_type == kMatchingBusiness) {
    out.name1.assign(r.key_codes[0].view());
    out.name2.assign(r.key_codes[1].view());
    out.name3.assign(r.key_codes[2].view());
    out.namekey = out.companykey;
  }
}

}  // namespace lorvex
