// The company keys: COY_NAME, COMPANYKEY, the key word count marker of
// DATAFLAG position 2, and under BUSINESS matching the name codes and
// NAMEKEY, all from the key words of the company analysis.
//
// build_company_keys(result, delimiter, phonetic_type, matching_type, out)
//   Does nothing when key word 1 is empty: a record without a company key
//   keeps these fields as the blank working copy has them.
//   1. Key words 3, 2 and 1, in that order, are coded into
//      result.key_codes (cut to 20 characters): a key word whose sound flag
//      is on with the key coder of phonetic_type (Soundex, SOUNDIT's key
//      variant, or the plain code for NONE and SOUNDEX3), one whose flag is
//      off with the plain code, and then `initials_flag` becomes its number
//      ('3', '2', '1'), so that the lowest plainly coded key word is what
//      it says. An empty key word has no code.
//   2. COY_NAME is key word 1, the delimiter, key word 2, the delimiter,
//      key word 3 (the key texts, not the codes): "IBM,,".
//   3. COMPANYKEY is the first 5 characters of code 1 followed by the first
//      5 of code 2: two Soundex codes give 8 characters.
//   4. With matching_type BUSINESS, NAME1-NAME3 take codes 1-3 and NAMEKEY
//      equals COMPANYKEY.
// The delimiter is the name delimiter; NUL stands for a blank. The caller
// passes DATAFLAG's position 2 as `initials_flag` after blanking DATAFLAG.
//
// Writes only the result's codes and the fields of `out`; no allocation;
// safe from any thread.
#pragma once

#include <cstdint>

#include "address/company_result.h"
#include "object/fixed_text.h"

namespace lorvex {

struct CompanyKeyFields {
  FixedText<100>& coy_name;
  FixedText<40>& companykey;
  char& initials_flag;  // DATAFLAG position 2
  FixedText<20>& name1;
  FixedText<20>& name2;
  FixedText<20>& name3;
  FixedText<40>& namekey;
};

void build_company_keys(CompanyResult& result, char delimiter, std::int16_t phonetic_type,
                        std::int16_t matching_type, const CompanyKeyFields& out);

}  // namespace lorvex
