// The engine's two settings records and the table of setting properties.
//
// ComparisonSettings is what Compare reads; GenerationSettings what Generate
// reads. Some settings live in both and a put writes both copies. The
// defaults below are the values an object is created with.
//
// Most settings are enumerated names or 16-bit numbers and are described by
// the SettingProperty table, which the object's puts and gets run through;
// minimum_score, name_delimiter and default_salutation have a shape of their
// own and are handled by the object directly.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "com/com.h"
#include "object/fixed_text.h"

namespace lorvex {

// Codes of the enumerated settings.
enum PhoneticType : std::int16_t { kPhoneticNone = 0, kPhoneticSoundex = 1, kPhoneticSoundex3 = 2, kPhoneticSoundit = 3 };
enum MatchingType : std::int16_t { kMatchingPersonal = 0, kMatchingBusiness = 1 };
enum Nationality : std::int16_t { kNationalityUK = 1, kNationalityUS = 2 };
enum ExtractMode : std::int16_t { kLeave = 0, kCopy = 1, kExtract = 2 };

struct ComparisonSettings {
  std::int16_t phonetic_type = kPhoneticSoundit;
  std::int16_t matching_type = kMatchingPersonal;
  std::int16_t nationality_of_data = kNationalityUK;
  char name_delimiter = ',';
  std::int16_t household_matching = 0;
  std::int16_t must_match_premise = 0;
  std::int16_t no_one_empty_premise_match = 0;
  std::int16_t must_match_sex = 1;
  std::int16_t must_match_suffix = 0;
  std::int16_t use_equiv_name = 1;
  std::int16_t match_on_location = 1;
  std::int16_t use_premise_range = 0;
  std::int16_t combine_ae_and_as = 0;
  std::int16_t premise_first = 0;
  std::int16_t default_thoroughfare = 0;
  std::int32_t minimum_score = 80;
  // Built-in values that no property reaches.
  std::int16_t match_empty_fields = 0;  // MATCHEMPTYFIELDS
  std::int16_t third_name_chars = 1;    // 3RDNAMECHARS
  std::int16_t company_name_part[3] = {0, 0, 0};  // COMPNAMEPART1..3
  std::int32_t limit[2] = {1000, 1000};
  std::int32_t threshold = 50;
};

struct GenerationSettings {
  std::int16_t phonetic_type = kPhoneticSoundit;
  std::int16_t matching_type = kMatchingPersonal;
  std::int16_t nationality_of_data = kNationalityUK;
  char name_delimiter = ',';
  std::int16_t extract_postcode = kExtract;
  std::int16_t extract_premise = kLeave;
  std::int16_t extract_thoroughfare = kLeave;
  std::int16_t extract_town = kLeave;
  std::int16_t extract_county = kLeave;
  std::int16_t extract_state = kLeave;
  std::int16_t extract_zip = kLeave;
  std::int16_t extract_country = kLeave;
  FixedText<99> default_salutation;  // "Dear Customer"; set by make_generation_settings
  std::int16_t household_matching = 0;
  std::int16_t use_equiv_name = 1;
  std::int16_t premise_first = 0;
  std::int16_t fast_address = 0;
  std::int16_t proper_address = 1;
  std::int16_t scan_name_for_prefix = 0;
  std::int16_t names_contain_vowels = 0;
  std::int16_t mac_name_treatment = 6;
  std::int16_t extract_company = 0;
  std::int16_t extract_jobtitle = 0;
  std::int16_t scan_addresses = 0;
  std::int16_t default_thoroughfare = 0;
  std::int16_t contact_fullname = 0;
  std::int16_t generate_contact = 1;
  std::int16_t consider_casing = 1;
  std::int16_t upper_case_town = 0;
  std::int16_t abbreviate_state = 0;
  std::int16_t JoinMarriedPrefixes = 1;
  std::int16_t DropExcludedWords = 1;
  // Built-in values that no property reaches.
  std::int32_t reference_counter = 10354;
  std::int16_t reference_width = 7;
};

struct EngineSettings {
  ComparisonSettings comparison;
  GenerationSettings generation;
};

// Settings at their creation defaults.
EngineSettings make_default_settings();

struct EnumName {
  std::string_view name;
  std::int16_t code;
};

enum class SettingKind : std::uint8_t {
  Enumerated,  // BSTR property; names accepted in any letter case
  Logical,     // I4 put keeps the low 16 bits; get returns 1 or 0
  RawLogical,  // as Logical, but the get returns the stored value
  Number,      // I2 put and get of the stored value
};

// Which copy an enumerated get reads when the setting lives in both.
enum class ReadFrom : std::uint8_t { Comparison, Generation };

struct SettingProperty {
  std::string_view name;
  com::DISPID id;
  SettingKind kind;
  std::int16_t ComparisonSettings::*comparison;  // null when not in that record
  std::int16_t GenerationSettings::*generation;  // null when not in that record
  std::span<const EnumName> names;               // enumerated settings: accepted names, first name of a code is its get
  ReadFrom read_from;
  std::string_view refusal;                      // LastError of a refused put; empty leaves LastError alone
};

// The setting properties in ascending order of dispatch identifier.
std::span<const SettingProperty> setting_properties();
// The entry with this dispatch identifier, or null.
const SettingProperty* find_setting(com::DISPID id);

struct SettingPutResult {
  com::HRESULT hr;
  std::string_view message;  // for LastError when not empty
};

// Enumerated put: matches the upper-cased value against the setting's names.
// A value that is no name (an empty or over-long one included) is refused and
// leaves the setting as it was.
SettingPutResult put_enumerated(EngineSettings& s, const SettingProperty& p, std::string_view value);
// Enumerated get: the name of the stored code, or "UNKNOWN".
std::string_view get_enumerated(const EngineSettings& s, const SettingProperty& p);
// 16-bit put: keeps the low 16 bits of the value, in every record it lives in.
void put_number(EngineSettings& s, const SettingProperty& p, std::int32_t value);
// 16-bit get by the setting's kind (1/0 for logical, the stored value otherwise).
std::int32_t get_number(const EngineSettings& s, const SettingProperty& p);

}  // namespace lorvex
