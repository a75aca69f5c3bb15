/*
 * Tests the level table alone and then its use on a real engine. The table tests check that
 * captions and option words match exactly as written, that each possible score equals the sum of
 * its Sure weights, and that the postcode field follows nationality and the fields present. The
 * fixture tests apply levels to an engine linked into the test and initialised with empty
 * reference data, then read every weight and setting back. An uninitialised engine must refuse the
 * apply with its own message.
 */
#include "enginehost/matching_level.h"

#include <gtest/gtest.h>

#include "enginehost/apply_matching_level.h"
#include "enginehost/engine_readback_test_util.h"

namespace twinsift {
namespace {

using lorvex::ILorvex2;
using lorvex::WeightField;
using namespace twinsift::testing;

TEST(LevelTable, CaptionsDenoteTheirLevelExactly) {
  struct Case {
    const char* caption;
    std::optional<MatchingLevel> level;
  };
  const Case cases[] = {
      {"Person (contact)", MatchingLevel::Person},
      {"Family (surname)", MatchingLevel::Family},
      {"Family (last name)", MatchingLevel::Family},  // both Family captions, whatever the nationality
      {"Household (address)", MatchingLevel::Household},
      {"Company", MatchingLevel::Company},
      {"company", std::nullopt},  // captions are compared as written
      {"Family", std::nullopt},
      {"Level unknown", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(level_from_caption(c.caption), c.level) << c.caption;

  EXPECT_EQ(level_caption(MatchingLevel::Family, "UK"), "Family (surname)");
  EXPECT_EQ(level_caption(MatchingLevel::Family, "US"), "Family (last name)");
  EXPECT_EQ(level_caption(MatchingLevel::Family, "uk"), "Family (last name)");  // only "UK" exactly
  EXPECT_EQ(level_caption(MatchingLevel::Household, "US"), "Household (address)");
  EXPECT_EQ(level_from_option_name("household"), MatchingLevel::Household);
  // The command-line words are case-sensitive as well.
  EXPECT_EQ(level_from_option_name("Household"), std::nullopt);
}

TEST(LevelTable, PossibleScoreIsTheSumOfTheSureWeights) {
  // Both sides are computed separately for every row and both fields: Family on ZIP is 60 + 40 +
  // 30 + 0 = 130, which is 120 plus the ZIP bonus.
  for (const LevelRule& r : level_table())
    for (PostcodeField f : {PostcodeField::Postcode, PostcodeField::Zip})
      EXPECT_EQ(possible_score(r.level, f), r.name.sure + address_weights(f).sure + r.postcode_field.sure + r.company.sure)
          << r.caption << ' ' << postcode_field_name(f);
}

TEST(LevelTable, PostcodeFieldFollowsNationalityAndTableFields) {
  struct Case {
    const char* nationality;
    bool has_postcode, has_zip;
    PostcodeField expected;
  };
  const Case cases[] = {
      {"UK", true, false, PostcodeField::Postcode}, {"UK", false, true, PostcodeField::Zip},
      {"UK", false, false, PostcodeField::Postcode},  // before any file: UK starts on POSTCODE
      {"US", false, false, PostcodeField::Zip},       // ... any other nationality on ZIP
      {"US", true, false, PostcodeField::Postcode},   {"US", true, true, PostcodeField::Postcode},
      {"UK", true, true, PostcodeField::Zip},
  };
  for (const Case& c : cases) {
    // Stands in for a table lookup: it answers true only for the upper-case names, and only when
    // the case says that field exists.
    auto has = [&](std::string_view name) { return (name == "POSTCODE" && c.has_postcode) || (name == "ZIP" && c.has_zip); };
    EXPECT_EQ(choose_postcode_field(c.nationality, has), c.expected) << c.nationality << c.has_postcode << c.has_zip;
  }
}

class ApplyLevelTest : public ::testing::Test {
 protected:
  // Each test gets a fresh engine; a failed creation stops SetUp before initialise would
  // dereference it.
  void SetUp() override {
    engine_ = make_linked_engine();
    ASSERT_TRUE(engine_);
    initialise(*engine_, empty_refdata_folder());
  }
  ILorvex2& e() { return *engine_; }
  com::ComPtr<ILorvex2> engine_;
};

// What lorvex compare and the batch mode rely on: each level with its own
// defaults, on either postcode field.
TEST_F(ApplyLevelTest, EachLevelWithItsDefaults) {
  const WeightRow zero{}, person{60, 40, 20, 20, 20}, post{30, 20, 15, 15, 15}, coyPost{30, 22, 15, 15, 15};
  const WeightRow addrPostcode{30, 22, 15, 15, 15}, addrZip{40, 30, 20, 20, 20};
  struct Case {
    MatchingLevel level;
    PostcodeField field;
    WeightRow name, field_weights, company;
    const char* matching_type;
    const char* matrix;
    lorvex::NameMatrixType matrix_type;
    int possible, minimum, gender, premise, household;
  };
  // The cases run in order on one engine, so each starts from what the one before left. Only the
  // Company case depends on that, because it sets no matrix.
  const Case cases[] = {
      {MatchingLevel::Person, PostcodeField::Postcode, person, post, zero, "PERSONAL", "PERSONAL",
       lorvex::NameMatrixType::kPersonal, 120, 80, 1, 0, 0},
      {MatchingLevel::Family, PostcodeField::Zip, person, post, zero, "PERSONAL", "FAMILY",
       lorvex::NameMatrixType::kHousehold, 130, 80, 0, 1, 1},
      {MatchingLevel::Household, PostcodeField::Postcode, zero, post, zero, "PERSONAL", "HOUSEHOLD",
       lorvex::NameMatrixType::kHousehold, 60, 40, 0, 1, 1},
      {MatchingLevel::Household, PostcodeField::Zip, zero, post, zero, "PERSONAL", "HOUSEHOLD",
       lorvex::NameMatrixType::kHousehold, 70, 40, 0, 1, 1},
      // Company sets no matrix: the engine keeps the one the Household case left.
      {MatchingLevel::Company, PostcodeField::Zip, zero, coyPost, person, "BUSINESS", "HOUSEHOLD",
       lorvex::NameMatrixType::kHousehold, 130, 80, 0, 0, 0},
      {MatchingLevel::Person, PostcodeField::Zip, person, post, zero, "PERSONAL", "PERSONAL",
       lorvex::NameMatrixType::kPersonal, 130, 80, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(level_rule(c.level).caption) + " " + std::string(postcode_field_name(c.field)));
    EXPECT_EQ(apply_level_with_defaults(e(), c.level, c.field), c.possible);
    const bool zip = c.field == PostcodeField::Zip;
    EXPECT_EQ(weight_of(e(), WeightField::Name), c.name);
    EXPECT_EQ(weight_of(e(), WeightField::Address), zip ? addrZip : addrPostcode);
    // With ZIP the level's postcode-field row lands on the Zip entry and the Postcode entry is
    // zero; with POSTCODE it is the other way round. ADDRESS takes its row from the field alone.
    EXPECT_EQ(weight_of(e(), WeightField::Postcode), zip ? zero : c.field_weights);
    EXPECT_EQ(weight_of(e(), WeightField::Zip), zip ? c.field_weights : zero);
    EXPECT_EQ(weight_of(e(), WeightField::Company), c.company);
    // Cleared entries stay active with zero weights: their fields are still compared.
    EXPECT_TRUE(object_of(e()).weights()[zip ? WeightField::Postcode : WeightField::Zip].is_active());
    EXPECT_EQ(text_setting(e(), &ILorvex2::get_matching_type), c.matching_type);
    EXPECT_EQ(text_setting(e(), &ILorvex2::get_MatchingMatrix), c.matrix);
    // Compares the matrix the engine holds with one built afresh, so the contents are checked as
    // well as the name; FAMILY is expected to hold the household matrix type.
    EXPECT_TRUE(same_matrix(object_of(e()).name_matrix(), lorvex::build_name_matrix(c.matrix_type)));
    EXPECT_EQ(int_setting(e(), &ILorvex2::get_minimum_score), c.minimum);
    EXPECT_EQ(int_setting(e(), &ILorvex2::get_must_match_sex), c.gender);
    EXPECT_EQ(int_setting(e(), &ILorvex2::get_must_match_premise), c.premise);
    // Household matching is expected on for Family and Household only, while must_match_suffix is
    // 1 at every level.
    EXPECT_EQ(int_setting(e(), &ILorvex2::get_household_matching), c.household);
    EXPECT_EQ(int_setting(e(), &ILorvex2::get_must_match_suffix), 1);
  }
}

TEST_F(ApplyLevelTest, NoLevelLeavesOnlyTheClearedWeights) {
  // Household first leaves a known matrix; suffix 0 and minimum 55 are then set by hand to see
  // which of them a call without a level touches.
  apply_level_with_defaults(e(), MatchingLevel::Household, PostcodeField::Postcode);
  ASSERT_EQ(e().put_must_match_suffix(0), com::S_OK);
  ASSERT_EQ(e().put_minimum_score(55), com::S_OK);

  // With no level, no possible score comes back and every weight is cleared. must_match_suffix
  // returns to 1, while the minimum score and the matrix keep their earlier values.
  EXPECT_EQ(apply_matching_level(e(), std::nullopt, PostcodeField::Postcode, BaseSettingChoices{}), std::nullopt);
  for (WeightField f : {WeightField::Name, WeightField::Company, WeightField::Address, WeightField::Postcode, WeightField::Zip})
    EXPECT_EQ(weight_of(e(), f), WeightRow{}) << static_cast<int>(f);
  EXPECT_EQ(int_setting(e(), &ILorvex2::get_must_match_suffix), 1);
  EXPECT_EQ(int_setting(e(), &ILorvex2::get_minimum_score), 55);  // no base settings
  EXPECT_EQ(text_setting(e(), &ILorvex2::get_MatchingMatrix), "HOUSEHOLD");
}

TEST(ApplyLevel, AnUninitialisedEngineRefusesWithItsMessage) {
  com::ComPtr<ILorvex2> engine = make_linked_engine();
  try {
    // The engine was created but never initialised, so the apply must throw EngineError carrying
    // E_FAIL and the engine's own message.
    apply_level_with_defaults(*engine, MatchingLevel::Person, PostcodeField::Postcode);
    FAIL() << "no error";
  } catch (const EngineError& x) {
    EXPECT_EQ(x.result(), com::E_FAIL);
    EXPECT_NE(std::string(x.what()).find("The Lorvex object has not been initialised"), std::string::npos) << x.what();
  }
}

}  // namespace
}  // namespace twinsift
