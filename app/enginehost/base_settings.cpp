/*
 * Writes the base settings to the engine one call at a time: the four user choices first, then
 * fixed values for address handling, name parsing, phonetics and extraction. Every call is
 * checked, so a refusal throws EngineError at that setting and the settings written before it stay
 * written. Flags go in as 1 or 0, and text settings go in as UTF-8 through put_text.
 */
#include "enginehost/base_settings.h"

#include "enginehost/engine_calls.h"

namespace twinsift {

using lorvex::ILorvex2;

void apply_base_settings(ILorvex2& e, const BaseSettingChoices& c) {
  check(e, e.put_minimum_score(c.minimum_score), "minimum_score");
  // Each bool becomes 1 or 0. BaseSettingChoices{55, false, true} puts minimum_score 55,
  // must_match_sex 0, must_match_premise 1 and no_one_empty_premise_match 0.
  check(e, e.put_must_match_sex(c.match_gender ? 1 : 0), "must_match_sex");
  check(e, e.put_must_match_premise(c.match_premise ? 1 : 0), "must_match_premise");
  check(e, e.put_no_one_empty_premise_match(c.no_one_empty_premise ? 1 : 0), "no_one_empty_premise_match");
  check(e, e.put_fast_address(0), "fast_address");
  check(e, e.put_proper_address(1), "proper_address");
  put_text(e, &ILorvex2::put_extract_postcode, "EXTRACT", "extract_postcode");
  put_text(e, &ILorvex2::put_phonetic_type, "SOUNDIT", "phonetic_type");
  check(e, e.put_household_matching(0), "household_matching");
  check(e, e.put_scan_name_for_prefix(1), "scan_name_for_prefix");
  check(e, e.put_names_contain_vowels(1), "names_contain_vowels");
  put_text(e, &ILorvex2::put_name_delimiter, ",", "name_delimiter");
  check(e, e.put_mac_name_treatment(6), "mac_name_treatment");
  check(e, e.put_extract_company(0), "extract_company");
  check(e, e.put_extract_jobtitle(0), "extract_jobtitle");
  check(e, e.put_scan_addresses(0), "scan_addresses");
  check(e, e.put_default_thoroughfare(1), "default_thoroughfare");
  put_text(e, &ILorvex2::put_default_salutation, "Dear Customer", "default_salutation");
  check(e, e.put_contact_fullname(0), "contact_fullname");
  check(e, e.put_premise_first(0), "premise_first");
  check(e, e.put_use_equiv_name(1), "use_equiv_name");
  check(e, e.put_generate_contact(1), "generate_contact");
  check(e, e.put_consider_casing(1), "consider_casing");
  check(e, e.put_upper_case_town(0), "upper_case_town");
  // The five extract_* text settings from here on all take LEAVE, while extract_postcode above
  // takes EXTRACT.
  put_text(e, &ILorvex2::put_extract_premise, "LEAVE", "extract_premise");
  put_text(e, &ILorvex2::put_extract_town, "LEAVE", "extract_town");
  put_text(e, &ILorvex2::put_extract_county, "LEAVE", "extract_county");
  put_text(e, &ILorvex2::put_extract_country, "LEAVE", "extract_country");
  put_text(e, &ILorvex2::put_extract_zip, "LEAVE", "extract_zip");
}

}  // namespace twinsift
