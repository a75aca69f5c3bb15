/*
 * Maps a 1-based pass number and a postcode field to a key name and an index expression from a
 * constant three-row table. The company column is used for the Company level. Each column holds a
 * POSTCODE and a ZIP variant, picked by indexing with postcode_field == Zip.
 */
#include "enginehost/key_passes.h"

#include <array>

namespace twinsift {

namespace {

struct PassRow {
  std::string_view key_name[2];        // POSTCODE, ZIP
  std::string_view expression[2];      // levels other than Company: POSTCODE, ZIP
  std::string_view company[2];         // Company: POSTCODE, ZIP
};

constexpr std::array<PassRow, kKeyPassCount> kPasses = {{
    {{"post_out+name1", "substr(zip,1,5)+name1"},
     {"UPPER(post_out)+UPPER(name1)+Unique_ref", "UPPER(substr(zip,1,5))+UPPER(name1)+Unique_ref"},
     {"UPPER(post_out)+UPPER(coy_key)+Unique_ref", "UPPER(substr(zip,1,5))+UPPER(coy_key)+Unique_ref"}},
    {{"name1+substr(add_key,5,4)", "name1+substr(add_key,5,4)"},
     {"UPPER(name1)+UPPER(substr(add_key,5,4))+Unique_ref", "UPPER(name1)+UPPER(substr(add_key,5,4))+Unique_ref"},
     {"UPPER(coy_key)+UPPER(substr(add_key,5,4))+Unique_ref", "UPPER(coy_key)+UPPER(substr(add_key,5,4))+Unique_ref"}},
    {{"postcode", "zip"},
     {"UPPER(postcode)+Unique_ref", "UPPER(zip)+Unique_ref"},
     {"UPPER(postcode)+Unique_ref", "UPPER(zip)+Unique_ref"}},
}};

constexpr bool fits() {
  for (const PassRow& p : kPasses)
    for (int f = 0; f < 2; ++f)
      if (p.expression[f].size() > kMaxIndexExpressionLength || p.company[f].size() > kMaxIndexExpressionLength)
        return false;
  return true;
}
// Only the index expressions are measured against the limit here; the key names are not.
static_assert(fits(), "an index expression is longer than the table layer takes");

const PassRow* row(int pass) {
  // Pass 0 or 4 gives null, which the callers turn into an empty view; pass 1 maps to row 0.
  return pass >= 1 && pass <= kKeyPassCount ? &kPasses[static_cast<std::size_t>(pass - 1)] : nullptr;
}

}  // namespace

std::string_view pass_key_name(int pass, PostcodeField postcode_field) {
  const PassRow* p = row(pass);
  return p ? p->key_name[postcode_field == PostcodeField::Zip] : std::string_view{};
}

std::string_view pass_index_expression(int pass, bool company_level, PostcodeField postcode_field) {
  const PassRow* p = row(pass);
  if (!p) return {};
  const int f = postcode_field == PostcodeField::Zip;
  // Pass 1 with ZIP at the Company level gives UPPER(substr(zip,1,5))+UPPER(coy_key)+Unique_ref.
  // Pass 3 holds the same text in both columns.
  return company_level ? p->company[f] : p->expression[f];
}

}  // namespace twinsift
