/*
 * Describes every enumerated and 16-bit setting property in one table, and runs their puts and
 * gets through it. Each entry holds member pointers into ComparisonSettings, GenerationSettings or
 * both. store writes every copy an entry names, so the two records agree after a put, while stored
 * picks one copy to read. Enumerated values pass through per-setting name lists; numbers are cut
 * to 16 bits on the way in and, for the Logical kind, reduced to 1 or 0 on the way out.
 */
#include "object/settings.h"

#include <algorithm>
#include <array>
#include <string>

namespace lorvex {

namespace {

constexpr std::array<EnumName, 4> kPhoneticNames = {{
    {"NONE", kPhoneticNone}, {"SOUNDEX", kPhoneticSoundex}, {"SOUNDEX3", kPhoneticSoundex3}, {"SOUNDIT", kPhoneticSoundit}}};
constexpr std::array<EnumName, 2> kMatchingNames = {{{"PERSONAL", kMatchingPersonal}, {"BUSINESS", kMatchingBusiness}}};
// "USA" is a second name for the US code, and a get returns the first name listed for a code, so a
// put of "usa" reads back as "US".
constexpr std::array<EnumName, 3> kNationalityNames = {{{"UK", kNationalityUK}, {"US", kNationalityUS}, {"USA", kNationalityUS}}};
constexpr std::array<EnumName, 3> kExtractNames = {{{"LEAVE", kLeave}, {"COPY", kCopy}, {"EXTRACT", kExtract}}};

using C = ComparisonSettings;
using G = GenerationSettings;
using K = SettingKind;

// The ReadFrom argument only matters when both member pointers are set: it picks which copy
// get_enumerated reads.
constexpr SettingProperty enumerated(std::string_view name, com::DISPID id, std::int16_t C::*c, std::int16_t G::*g,
                                     std::span<const EnumName> names, ReadFrom from, std::string_view refusal = {}) {
  return {name, id, K::Enumerated, c, g, names, from, refusal};
}
// All extract modes share one name list and live only in the generation record, so the comparison
// pointer is null.
constexpr SettingProperty extract(std::string_view name, com::DISPID id, std::int16_t G::*g,
                                  std::string_view refusal = {}) {
  return {name, id, K::Enumerated, nullptr, g, kExtractNames, ReadFrom::Generation, refusal};
}
// Numeric entries carry no names and no refusal text, because put_number has no way to refuse a
// value.
constexpr SettingProperty number(std::string_view name, com::DISPID id, K kind, std::int16_t C::*c,
                                 std::int16_t G::*g) {
  return {name, id, kind, c, g, {}, ReadFrom::Generation, {}};
}

// Every entry has at least one non-null member pointer, and stored's final fallback relies on
// that; find_setting returns the first entry with an identifier, so identifiers must stay unique.
const std::array kSettings = {
    enumerated("phonetic_type", 54, &C::phonetic_type, &G::phonetic_type, kPhoneticNames, ReadFrom::Comparison,
               "Bad value passed to phonetic type parameter"),
    number("household_matching", 55, K::Logical, &C::household_matching, &G::household_matching),
    number("must_match_premise", 56, K::Logical, &C::must_match_premise, nullptr),
    number("must_match_sex", 57, K::Logical, &C::must_match_sex, nullptr),
    number("use_equiv_name", 58, K::Logical, &C::use_equiv_name, &G::use_equiv_name),
    number("match_on_location", 59, K::Logical, &C::match_on_location, nullptr),
    number("use_premise_range", 60, K::Logical, &C::use_premise_range, nullptr),
    number("combine_ae_and_as", 61, K::Logical, &C::combine_ae_and_as, nullptr),
    number("premise_first", 62, K::Logical, &C::premise_first, &G::premise_first),
    number("must_match_suffix", 63, K::Logical, &C::must_match_suffix, nullptr),
    number("fast_address", 65, K::Logical, nullptr, &G::fast_address),
    number("proper_address", 66, K::Logical, nullptr, &G::proper_address),
    extract("extract_postcode", 67, &G::extract_postcode),
    enumerated("matching_type", 68, &C::matching_type, &G::matching_type, kMatchingNames, ReadFrom::Generation),
    number("scan_name_for_prefix", 69, K::Logical, nullptr, &G::scan_name_for_prefix),
    number("names_contain_vowels", 70, K::Logical, nullptr, &G::names_contain_vowels),
    number("mac_name_treatment", 72, K::Number, nullptr, &G::mac_name_treatment),
    number("extract_company", 73, K::Logical, nullptr, &G::extract_company),
    number("extract_jobtitle", 74, K::Logical, nullptr, &G::extract_jobtitle),
    number("scan_addresses", 75, K::Number, nullptr, &G::scan_addresses),
    number("default_thoroughfare", 76, K::Number, &C::default_thoroughfare, &G::default_thoroughfare),
    number("contact_fullname", 78, K::Logical, nullptr, &G::contact_fullname),
    number("generate_contact", 80, K::Logical, nullptr, &G::generate_contact),
    number("consider_casing", 91, K::Logical, nullptr, &G::consider_casing),
    number("upper_case_town", 92, K::Logical, nullptr, &G::upper_case_town),
    extract("extract_county", 96, &G::extract_county, "Bad value passed to extract county parameter"),
    extract("extract_state", 97, &G::extract_state),
    extract("extract_zip", 98, &G::extract_zip),
    extract("extract_country", 99, &G::extract_country),
    number("no_one_empty_premise_match", 100, K::Logical, &C::no_one_empty_premise_match, nullptr),
    enumerated("nationality_of_data", 102, &C::nationality_of_data, &G::nationality_of_data, kNationalityNames,
               ReadFrom::Generation),
    number("abbreviate_state", 103, K::Logical, nullptr, &G::abbreviate_state),
    extract("extract_premise", 104, &G::extract_premise),
    extract("extract_town", 107, &G::extract_town, "Bad value passed to extract town parameter"),
    extract("extract_thoroughfare", 108, &G::extract_thoroughfare),
    number("JoinMarriedPrefixes", 112, K::RawLogical, nullptr, &G::JoinMarriedPrefixes),
    number("DropExcludedWords", 113, K::RawLogical, nullptr, &G::DropExcludedWords),
};

// The comparison copy is read only when asked for and present; otherwise the generation copy is
// read, and comparison-only settings such as must_match_premise fall through to the last line.
std::int16_t stored(const EngineSettings& s, const SettingProperty& p, ReadFrom from) {
  if (from == ReadFrom::Comparison && p.comparison) return s.comparison.*p.comparison;
  if (p.generation) return s.generation.*p.generation;
  return s.comparison.*p.comparison;
}

// Writing each record the entry names keeps both copies of a shared setting, such as
// household_matching, holding the same code after any put.
void store(EngineSettings& s, const SettingProperty& p, std::int16_t code) {
  if (p.comparison) s.comparison.*p.comparison = code;
  if (p.generation) s.generation.*p.generation = code;
}

}  // namespace

EngineSettings make_default_settings() {
  EngineSettings s;
  // This field has no member initialiser, so its default is set here; every other default comes
  // from the record definitions.
  s.generation.default_salutation.assign("Dear Customer");
  return s;
}

std::span<const SettingProperty> setting_properties() { return kSettings; }

const SettingProperty* find_setting(com::DISPID id) {
  for (const auto& p : kSettings)
    if (p.id == id) return &p;
  return nullptr;
}

SettingPutResult put_enumerated(EngineSettings& s, const SettingProperty& p, std::string_view value) {
  // Only ASCII a-z are upper-cased and nothing is trimmed, so "copy" matches COPY, but "LEAVE " or
  // a name with accented letters matches nothing.
  std::string upper(value);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
  for (const auto& n : p.names) {
    if (n.name == upper) {
      store(s, p, n.code);
      return {com::S_OK, {}};
    }
  }
  // Nothing is stored on refusal; an empty refusal text tells the caller to leave LastError as it
  // was.
  return {com::E_INVALIDARG, p.refusal};
}

std::string_view get_enumerated(const EngineSettings& s, const SettingProperty& p) {
  const std::int16_t code = stored(s, p, p.read_from);
  for (const auto& n : p.names)
    if (n.code == code) return n.name;
  // Reached only when the stored code has no name in the list, a code put_enumerated never stores.
  return "UNKNOWN";
}

void put_number(EngineSettings& s, const SettingProperty& p, std::int32_t value) {
  // The value is masked to its low 16 bits and reinterpreted as signed: 65536 stores 0, 0x10001
  // stores 1, and 0x1FFFF stores 0xFFFF, which reads as -1.
  store(s, p, static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)));
}

std::int32_t get_number(const EngineSettings& s, const SettingProperty& p) {
  // Reads the generation copy whenever one exists. Under Logical a stored 2 reads as 1, while
  // RawLogical and Number return it unchanged.
  const std::int16_t v = stored(s, p, ReadFrom::Generation);
  return p.kind == SettingKind::Logical ? (v != 0 ? 1 : 0) : v;
}

}  // namespace lorvex
