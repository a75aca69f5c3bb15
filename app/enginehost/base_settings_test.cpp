/*
 * Checks that each setting apply_base_settings writes reads back from a linked-in engine
 * initialised on the empty reference folder. The choices differ from the defaults, so the user
 * choices are seen to pass through. Getters are grouped by the type they return (32-bit, 16-bit,
 * text), and each group is walked as a table of member pointer and expected value.
 */
#include "enginehost/base_settings.h"

#include <gtest/gtest.h>

#include "enginehost/engine_readback_test_util.h"

namespace twinsift {
namespace {

using lorvex::ILorvex2;
using namespace twinsift::testing;

// Reads a 16-bit setting and widens it. Starting from -1 makes a getter that writes nothing fail
// the comparison instead of passing by chance.
std::int32_t short_setting(ILorvex2& e, com::HRESULT (COM_CALL ILorvex2::*get)(std::int16_t*)) {
  std::int16_t v = -1;
  EXPECT_EQ((e.*get)(&v), com::S_OK);
  return v;
}

TEST(BaseSettings, EveryBaseSettingReadsBack) {
  com::ComPtr<ILorvex2> engine = make_linked_engine();
  ILorvex2& e = *engine;
  initialise(e, empty_refdata_folder());
  // 55, false and true differ from the defaults 80, true and false, so a choice that reaches its
  // setting is told apart from an untouched default.
  apply_base_settings(e, BaseSettingChoices{55, false, true});

  using IntGet = com::HRESULT (COM_CALL ILorvex2::*)(std::int32_t*);
  const std::pair<IntGet, std::int32_t> ints[] = {
      {&ILorvex2::get_minimum_score, 55},       {&ILorvex2::get_must_match_sex, 0},
      {&ILorvex2::get_must_match_premise, 1},   {&ILorvex2::get_fast_address, 0},
      {&ILorvex2::get_proper_address, 1},       {&ILorvex2::get_household_matching, 0},
      {&ILorvex2::get_scan_name_for_prefix, 1}, {&ILorvex2::get_names_contain_vowels, 1},
      {&ILorvex2::get_extract_company, 0},      {&ILorvex2::get_extract_jobtitle, 0},
      {&ILorvex2::get_contact_fullname, 0},     {&ILorvex2::get_premise_first, 0},
      {&ILorvex2::get_use_equiv_name, 1},       {&ILorvex2::get_generate_contact, 1},
      {&ILorvex2::get_consider_casing, 1},      {&ILorvex2::get_upper_case_town, 0},
  };
  // Streaming the index names the failing row of the table when a comparison fails.
  for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(int_setting(e, ints[i].first), ints[i].second) << i;
  EXPECT_EQ(short_setting(e, &ILorvex2::get_mac_name_treatment), 6);
  EXPECT_EQ(short_setting(e, &ILorvex2::get_scan_addresses), 0);
  EXPECT_EQ(short_setting(e, &ILorvex2::get_default_thoroughfare), 1);

  using TextGet = com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR*);
  const std::pair<TextGet, const char*> texts[] = {
      {&ILorvex2::get_extract_postcode, "EXTRACT"}, {&ILorvex2::get_phonetic_type, "SOUNDIT"},
      {&ILorvex2::get_name_delimiter, ","},         {&ILorvex2::get_default_salutation, "Dear Customer"},
      {&ILorvex2::get_extract_premise, "LEAVE"},    {&ILorvex2::get_extract_town, "LEAVE"},
      {&ILorvex2::get_extract_county, "LEAVE"},     {&ILorvex2::get_extract_country, "LEAVE"},
      {&ILorvex2::get_extract_zip, "LEAVE"},
  };
  for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(text_setting(e, texts[i].first), texts[i].second) << i;
}

}  // namespace
}  // namespace twinsift
