/*
 * Drives the setting properties through a fresh object per case: enumerated names in any case,
 * refused values, 16-bit truncation read back by kind, and the three settings with shapes of their
 * own. It also checks that setting puts work without Initialise and leave LastError untouched. The
 * number test cross-checks its cases against setting_properties, so a table entry added without a
 * case makes it fail.
 */
#include "object/settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "object/object_test_util.h"

namespace lorvex {
namespace {

using namespace lorvex::testing;

struct EnumCase {
  const char* name;
  const char* initial;
  std::vector<std::pair<const char*, const char*>> accepted;  // put -> get
  std::vector<const char*> refused;
  const char* refusal;  // LastError after a refused put; null: left as it was
};

TEST(Settings, EnumeratedSettingsAcceptTheirNamesInAnyCaseAndRefuseTheRest) {
  // These are near-misses of the mode names: empty, unknown, a trailing blank (which is not
  // trimmed) and a longer word that starts with a name (only exact matches count).
  const std::vector<const char*> modes_refused = {"", "MOVE", "LEAVE ", "EXTRACTED"};
  const std::vector<std::pair<const char*, const char*>> modes = {{"copy", "COPY"}, {"Extract", "EXTRACT"}, {"LEAVE", "LEAVE"}};
  const EnumCase cases[] = {
      {"phonetic_type", "SOUNDIT", {{"soundex3", "SOUNDEX3"}, {"Soundex", "SOUNDEX"}, {"none", "NONE"}, {"SOUNDIT", "SOUNDIT"}},
       {"", "METAPHONE", "SOUNDEX3X"}, "Bad value passed to phonetic type parameter"},
      {"matching_type", "PERSONAL", {{"business", "BUSINESS"}, {"Personal", "PERSONAL"}}, {"", "HOUSEHOLD", "PERSONALITY"}, nullptr},
      {"nationality_of_data", "UK", {{"usa", "US"}, {"uk", "UK"}, {"US", "US"}}, {"", "GB", "USA "}, nullptr},
      {"extract_postcode", "EXTRACT", modes, modes_refused, nullptr},
      {"extract_premise", "LEAVE", modes, modes_refused, nullptr},
      {"extract_thoroughfare", "LEAVE", modes, modes_refused, nullptr},
      {"extract_town", "LEAVE", modes, modes_refused, "Bad value passed to extract town parameter"},
      {"extract_county", "LEAVE", modes, modes_refused, "Bad value passed to extract county parameter"},
      {"extract_state", "LEAVE", modes, modes_refused, nullptr},
      {"extract_zip", "LEAVE", modes, modes_refused, nullptr},
      {"extract_country", "LEAVE", modes, modes_refused, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = new_object();
    EXPECT_EQ(get_text(*o, c.name), c.initial);
    for (const auto& [value, reads] : c.accepted) {
      EXPECT_EQ(put_text(*o, c.name, value), com::S_OK) << value;
      EXPECT_EQ(get_text(*o, c.name), reads);
    }
    // This is captured after the accepted puts, so each refused put must leave the last accepted
    // name in place.
    const std::string before = get_text(*o, c.name);
    for (const char* value : c.refused) {
      // The expectation below passes only if a refused put either replaces this message with the
      // setting's refusal text or, when the entry has none, leaves it untouched.
      ASSERT_EQ(o->put_CurrentRecord(7), com::E_INVALIDARG);  // a known message to see whether it is replaced
      EXPECT_EQ(put_text(*o, c.name, value), com::E_INVALIDARG) << value;
      EXPECT_EQ(get_text(*o, c.name), before) << value;
      EXPECT_EQ(last_error(*o), c.refusal ? c.refusal : "Record Selected must be 1 or 2") << value;
    }
  }
}

struct NumberCase {
  const char* name;
  std::int32_t initial;
  char record;  // 'C' comparison, 'G' generation, 'B' both
  SettingKind kind;
};

TEST(Settings, SixteenBitSettingsKeepTheLowBitsAndReadBackByKind) {
  using K = SettingKind;
  const NumberCase cases[] = {
      {"household_matching", 0, 'B', K::Logical},   {"must_match_premise", 0, 'C', K::Logical},
      {"no_one_empty_premise_match", 0, 'C', K::Logical}, {"must_match_sex", 1, 'C', K::Logical},
      {"must_match_suffix", 0, 'C', K::Logical},    {"use_equiv_name", 1, 'B', K::Logical},
      {"match_on_location", 1, 'C', K::Logical},    {"use_premise_range", 0, 'C', K::Logical},
      {"combine_ae_and_as", 0, 'C', K::Logical},    {"premise_first", 0, 'B', K::Logical},
      {"fast_address", 0, 'G', K::Logical},         {"proper_address", 1, 'G', K::Logical},
      {"scan_name_for_prefix", 0, 'G', K::Logical}, {"names_contain_vowels", 0, 'G', K::Logical},
      {"mac_name_treatment", 6, 'G', K::Number},    {"extract_company", 0, 'G', K::Logical},
      {"extract_jobtitle", 0, 'G', K::Logical},     {"scan_addresses", 0, 'G', K::Number},
      {"default_thoroughfare", 0, 'B', K::Number},  {"contact_fullname", 0, 'G', K::Logical},
      {"generate_contact", 1, 'G', K::Logical},     {"consider_casing", 1, 'G', K::Logical},
      {"upper_case_town", 0, 'G', K::Logical},      {"abbreviate_state", 0, 'G', K::Logical},
      {"JoinMarriedPrefixes", 1, 'G', K::RawLogical}, {"DropExcludedWords", 1, 'G', K::RawLogical},
  };
  // put value -> get, for each kind.
  const std::pair<std::int32_t, std::int32_t> logical[] = {{65536, 0}, {-1, 1}, {2, 1}, {0, 0}, {0x10001, 1}};
  // 65536 has no low bits set, so it stores 0. -1 and 0x1FFFF both keep 0xFFFF and read back as
  // -1, because RawLogical skips the 1/0 reduction that turns the logical 2 into 1.
  const std::pair<std::int32_t, std::int32_t> raw[] = {{65536, 0}, {-1, -1}, {2, 2}, {0, 0}, {0x1FFFF, -1}};
  // Number cases use only in-range values, including a negative one that survives the signed
  // 16-bit store.
  const std::pair<std::int32_t, std::int32_t> number[] = {{7, 7}, {-3, -3}, {0, 0}};
  for (const auto& p : setting_properties()) {  // every 16-bit setting property is in the table above
    // The previous test covers enumerated entries; minimum_score, name_delimiter and
    // default_salutation have no entry in the table at all.
    if (p.kind == K::Enumerated) continue;
    EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases), [&](const NumberCase& c) { return p.name == c.name; }))
        << p.name;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = new_object();
    EXPECT_EQ(get_int(*o, c.name), c.initial);
    const SettingProperty* p = find_setting(id_of(*o, c.name));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, c.kind);
    // The member pointers set must match exactly the records named by the case letter, because
    // those are the records a put writes.
    EXPECT_EQ(p->comparison != nullptr, c.record != 'G');
    EXPECT_EQ(p->generation != nullptr, c.record != 'C');
    using Puts = std::span<const std::pair<std::int32_t, std::int32_t>>;
    // The put/get pairs run in order on one object, and each get must reflect only the put just
    // made.
    const Puts puts = c.kind == K::Logical ? Puts(logical) : c.kind == K::RawLogical ? Puts(raw) : Puts(number);
    for (const auto& [value, reads] : puts) {
      EXPECT_EQ(put_int(*o, c.name, value), com::S_OK);
      EXPECT_EQ(get_int(*o, c.name), reads) << value;
    }
  }
}

TEST(Settings, MinimumScoreDelimiterAndSalutation) {
  auto o = new_object();
  EXPECT_EQ(get_int(*o, "minimum_score"), 80);
  // minimum_score is 32-bit, so 123456 survives instead of being cut to its low 16 bits.
  EXPECT_EQ(put_int(*o, "minimum_score", 123456), com::S_OK);
  EXPECT_EQ(get_int(*o, "minimum_score"), 123456);

  EXPECT_EQ(get_text(*o, "name_delimiter"), ",");
  // Only the first character of the delimiter is kept, so "; " reads back as ";"; an empty value
  // is refused and changes nothing.
  EXPECT_EQ(put_text(*o, "name_delimiter", "; "), com::S_OK);
  EXPECT_EQ(get_text(*o, "name_delimiter"), ";");
  EXPECT_EQ(put_text(*o, "name_delimiter", ""), com::E_INVALIDARG);
  EXPECT_EQ(get_text(*o, "name_delimiter"), ";");

  EXPECT_EQ(get_text(*o, "default_salutation"), "Dear Customer");
  // An over-long salutation is cut to its 99-character capacity rather than refused, and an empty
  // one is accepted.
  EXPECT_EQ(put_text(*o, "default_salutation", std::string(120, 'x')), com::S_OK);
  EXPECT_EQ(get_text(*o, "default_salutation"), std::string(99, 'x'));
  EXPECT_EQ(put_text(*o, "default_salutation", ""), com::S_OK);
  EXPECT_EQ(get_text(*o, "default_salutation"), "");
}

TEST(Settings, NoSettingPutNeedsInitialiseOrClearsLastError) {
  auto o = new_object();
  // The refused CurrentRecord put leaves a known LastError; no Initialise call precedes the
  // setting puts, and the message must still be there afterwards.
  ASSERT_EQ(o->put_CurrentRecord(0), com::E_INVALIDARG);
  EXPECT_EQ(put_text(*o, "extract_zip", "copy"), com::S_OK);
  EXPECT_EQ(put_int(*o, "proper_address", 0), com::S_OK);
  EXPECT_EQ(put_int(*o, "minimum_score", 50), com::S_OK);
  EXPECT_EQ(get_text(*o, "extract_zip"), "COPY");
  EXPECT_EQ(last_error(*o), "Record Selected must be 1 or 2");
}

}  // namespace
}  // namespace lorvex
