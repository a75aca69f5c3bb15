/*
 * Tests compare_records directly and through the engine object. The CompareRecords fixture keeps
 * one set of settings, weights, matrices, reference data and workspace for each test; a test turns
 * entries on with weigh, builds records with RecordBuilder and calls run, which scores record 1
 * against record 2 into the shared results block. The case tables cover the sex and suffix rules,
 * the area steps and their cut-off checks, the order of the other fields, the address gate and the
 * location rule. CompareThroughTheObject checks the same scoring through the object's slots,
 * Generate, Compare and the score properties.
 */
#include "compare/compare_records.h"

#include <gtest/gtest.h>

#include <string>

#include "compare/level_test_records.h"
#include "compare/plain_field_level.h"
#include "object/object_test_util.h"

namespace lorvex {
namespace {

using testing::RecordBuilder;

// Two records in the order the tests compare them: a as record 1, b as record 2.
struct Pair {
  RecordBuilder a, b;
};

// The members persist across every run call within one test, so a test that loops over cases
// resets weights (WeightsTable{}) or the settings it changed before the next case.
class CompareRecords : public ::testing::Test {
 protected:
  // Defaults as the tests use them: must_match_sex on, household_matching off and
  // match_on_location on, since runs reject until a test turns them off.
  ComparisonSettings settings;
  // A default-built table has no active entry, so it scores nothing until weigh turns entries on.
  WeightsTable weights;
  MatchingMatrix name_matrix = build_name_matrix(NameMatrixType::kPersonal);
  MatchingMatrix company_matrix = build_company_matrix();
  ReferenceData reference;
  CompareWorkspace workspace;
  // Zeroed here only to start clean; compare_records wipes the block itself at the start of every
  // call.
  ResultsBlock results{};

  void SetUp() override {
    // An ASSERT failure in SetUp stops the test, so no case runs without loaded reference data.
    ASSERT_EQ(reference.load(std::string(TWINSIFT_SOURCE_DIR) + "/tests/fixtures/refdata_empty").status,
              LoadStatus::kLoaded);
  }

  // Turns the named entry on with the five weights; a rejected field name fails the test and names
  // the field.
  void weigh(std::string_view field, std::int32_t sure, std::int32_t likely, std::int32_t possible,
             std::int32_t one_empty, std::int32_t both_empty) {
    ASSERT_EQ(weights.set(field, sure, likely, possible, one_empty, both_empty), SetWeightResult::kSet) << field;
  }
  // Builds the tables on every call from the current members, so changes made to settings or
  // weights between runs take effect on the next run.
  bool run(const WorkingCopy& a, const WorkingCopy& b) {
    return compare_records(a, b, CompareTables{settings, weights, name_matrix, company_matrix, reference}, workspace, results);
  }
  // Checks only results 0 to 6; the two verdicts at 7 and 8 are not part of what a rejection
  // clears.
  void expect_cleared(const std::string& why) {
    for (int i = kResultTotal; i <= kResultTelephone; ++i) EXPECT_EQ(results.values[i], 0) << why << ", result " << i;
  }
};

// SEX is written straight into the working copy and the second sex into DATAFLAG position 11, the
// two places sexes_differ reads; a blank second sex leaves a single record unaffected.
RecordBuilder person(std::string_view name_field, char sex, char second_sex = ' ') {
  RecordBuilder r;
  r.name_field(name_field).dataflag(11, second_sex);
  r.w.Out.SEX = sex;
  return r;
}

// ---- Sex and suffix rules ------------------------------------------------

struct SexCase {
  const char* name1;
  char sex1, second1;
  const char* name2;
  char sex2, second2;
  bool rejected;
  const char* why;
};

// A NAME_field holding "&" makes the record joint. For example, "SMITH,,&,SMITH,," with M and
// second F gives no sex, because the second sex differs from SEX, so it cannot reject against F.
const SexCase kSexCases[] = {
    {"SMITH,J,", 'M', ' ', "SMITH,J,", 'F', ' ', true, "MR J SMITH against MRS J SMITH"},
    {"SMITH,J,", 'M', ' ', "SMITH,J,", 'M', ' ', false, "the same sex"},
    {"SMITH,J,", 'M', ' ', "SMITH,J,", ' ', ' ', false, "one sex missing"},
    {"SMITH,J,", 'm', ' ', "SMITH,J,", 'M', ' ', false, "sex letters compare in either case"},
    {"SMITH,J,", 'M', ' ', "SMITH,J,", '\0', ' ', false, "a NUL sex is no sex"},
    {"SMITH,J,", 'M', 'F', "SMITH,J,", 'F', ' ', true, "the second sex counts only for a joint record"},
    {"SMITH,,&,SMITH,,", 'M', 'F', "SMITH,J,", 'F', ' ', false,
     "MR & MRS SMITH: the two persons differ, so the joint record has no sex"},
    {"SMITH,,&,SMITH,,", 'M', 'M', "SMITH,J,", 'F', ' ', true, "two men against a woman"},
    {"SMITH,,&,SMITH,,", 'M', ' ', "SMITH,J,", 'F', ' ', true, "a joint record with one sex keeps it"},
    {"SMITH,,&,SMITH,,", ' ', 'F', "SMITH,J,", 'M', ' ', true, "a joint record without SEX takes the second sex"},
    {"SMITH,,&,SMITH,,", ' ', 'F', "SMITH,J,", 'F', ' ', false, "the second sex agrees"},
    {"SMITH,J,", 'F', ' ', "JONES,,&,JONES,,", 'M', 'M', true, "the joint record second"},
    {"SMITH,,&,SMITH,,", ' ', ' ', "SMITH,J,", 'F', ' ', false, "a joint record with no sex at all"},
};

TEST_F(CompareRecords, SexRuleWithSingleAndJointRecords) {
  // Both sexes_differ alone and the full run are checked, so the rule and compare_records must
  // agree case by case.
  weigh("NAME", 0, 0, 0, 0, 0);  // active with no points: the rule still applies
  for (const SexCase& c : kSexCases) {
    const RecordBuilder a = person(c.name1, c.sex1, c.second1), b = person(c.name2, c.sex2, c.second2);
    EXPECT_EQ(sexes_differ(a, b), c.rejected) << c.why;
    EXPECT_EQ(run(a, b), !c.rejected) << c.why;
  }
}

TEST_F(CompareRecords, SexRuleOnlyWithMustMatchSexAndWithoutHouseholdMatching) {
  weigh("NAME", 40, 30, 20, 0, 0);
  const RecordBuilder mr = person("SMITH,J,", 'M'), mrs = person("SMITH,J,", 'F');
  // With the default settings the sex rule applies: M against F rejects, and every score is
  // cleared.
  EXPECT_FALSE(run(mr, mrs));
  expect_cleared("must_match_sex on");
  // household_matching on skips the sex rule even with must_match_sex on.
  settings.household_matching = 1;
  EXPECT_TRUE(run(mr, mrs));
  EXPECT_EQ(results.values[kResultName], 40) << "household matching scores the pair";
  settings.household_matching = 0;
  settings.must_match_sex = 0;
  EXPECT_TRUE(run(mr, mrs));
  EXPECT_EQ(results.values[kResultTotal], 40);
}

TEST_F(CompareRecords, TheNameRulesNeedTheNameEntry) {
  // Only POSTCODE is on, so neither the sex rule nor the suffix rule runs; the pair keeps the
  // postcode's 30 despite M/F and JR/SR.
  weigh("POSTCODE", 30, 20, 10, 0, 0);
  RecordBuilder a = person("SMITH,J,", 'M'), b = person("SMITH,J,", 'F');
  a.postcode("B14 7JZ", "B14", "7JZ");
  b.postcode("B14 7JZ", "B14", "7JZ");
  a.w.Fields.Suffix.text.assign("JR");
  b.w.Fields.Suffix.text.assign("SR");
  settings.must_match_suffix = 1;
  EXPECT_TRUE(run(a, b));
  EXPECT_EQ(results.values[kResultTotal], 30);
}

struct SuffixCase {
  const char* suffix1;
  const char* suffix2;
  bool rejected;
};

TEST_F(CompareRecords, SuffixRule) {
  weigh("NAME", 40, 30, 20, 0, 0);
  // Suffixes compare exactly as written, so "JR" against "JR." rejects, while an empty suffix on
  // either side never rejects.
  const SuffixCase cases[] = {
      {"JR", "SR", true}, {"JR", "JR", false}, {"JR", "", false}, {"", "", false},
      {"JR", "JR.", true}, {"III", "II", true},
  };
  settings.must_match_suffix = 1;
  for (const SuffixCase& c : cases) {
    RecordBuilder a = person("SMITH,JOHN,", 'M'), b = person("SMITH,JOHN,", 'M');
    a.w.Fields.Suffix.text.assign(c.suffix1);
    b.w.Fields.Suffix.text.assign(c.suffix2);
    EXPECT_EQ(suffixes_differ(a, b), c.rejected) << c.suffix1 << " / " << c.suffix2;
    EXPECT_EQ(run(a, b), !c.rejected) << c.suffix1 << " / " << c.suffix2;
    // Equal names score the NAME Sure weight of 40 when kept; a rejected pair has NameScore
    // cleared to 0.
    EXPECT_EQ(results.values[kResultName], c.rejected ? 0 : 40);
  }
  settings.must_match_suffix = 0;
  RecordBuilder a = person("SMITH,JOHN,", 'M'), b = person("SMITH,JOHN,", 'M');
  a.w.Fields.Suffix.text.assign("JR");
  b.w.Fields.Suffix.text.assign("SR");
  EXPECT_TRUE(run(a, b)) << "must_match_suffix off";
}

// ---- Area steps ---------------------------------------------------------

Pair agreeing_pair() {
  Pair p;
  // Both records carry the same name, company, postcode and zip with SEX M, so each active area
  // scores its Sure weight.
  for (RecordBuilder* r : {&p.a, &p.b}) {
    r->name_field("SMITH,JOHN,").company("ACME WIDGETS LTD").coy_name("ACME,WIDGETS,").postcode("B14 7JZ", "B14", "7JZ")
        .zipcode("12345-6789");
    r->w.Out.SEX = 'M';
  }
  return p;
}

TEST_F(CompareRecords, AreaScoresGoToTheirResultsAndAddUp) {
  weigh("NAME", 40, 30, 20, 5, 0);
  weigh("COMPANY", 35, 25, 15, 5, 0);
  weigh("POSTCODE", 30, 20, 10, 5, 0);
  weigh("ZIP", 25, 15, 10, 5, 0);
  const Pair p = agreeing_pair();
  EXPECT_TRUE(run(p.a, p.b));
  EXPECT_EQ(results.values[kResultName], 40);
  EXPECT_EQ(results.values[kResultCompany], 35);
  EXPECT_EQ(results.values[kResultCompanyVerdict], kSure);
  EXPECT_EQ(results.values[kResultPostcode], 30);
  EXPECT_EQ(results.values[kResultZip], 25);
  EXPECT_EQ(results.values[kResultAddress], 0);
  // 40 + 35 + 30 + 25 = 130. ADDRESS is off, so AddressScore stays 0, and no other field is
  // weighted, so RestScore is 0.
  EXPECT_EQ(results.values[kResultTotal], 130);
  EXPECT_EQ(results.score(Score::RestScore), 0);
}

TEST_F(CompareRecords, NoActiveEntryScoresNothing) {
  const Pair p = agreeing_pair();
  // Stale values left in the block must not survive into the next pair's results.
  results.values[kResultTotal] = 77;  // a previous pair's scores
  EXPECT_TRUE(run(p.a, p.b));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(results.values[i], 0) << i;
}

// Each area step's negative points drive the total below the cut-off (0):
// the pair is rejected and the scores of the earlier steps are cleared too.
TEST_F(CompareRecords, ANegativeTotalAtAnyAreaStepRejects) {
  const char* const fields[] = {"NAME", "COMPANY", "POSTCODE", "ZIP"};
  for (const char* negative : fields) {
    // Reset each round so that the previous round's negative entry does not stay on.
    weights = WeightsTable{};
    for (const char* f : fields) weigh(f, 10, 8, 6, 0, 0);
    // For POSTCODE, for example: 10 (name) + 10 (company) − 100 = −80, below the cut-off of 0, so
    // the step rejects and the earlier 20 is cleared.
    weigh(negative, 10, 8, 6, -100, 0);  // one record lacks that field
    Pair p = agreeing_pair();
    const std::string field = negative;
    if (field == "NAME") p.b.name_field("");
    if (field == "COMPANY") p.b.company("").coy_name("");
    if (field == "POSTCODE") p.b.postcode("", "", "");
    if (field == "ZIP") p.b.zipcode("");
    EXPECT_FALSE(run(p.a, p.b)) << negative;
    expect_cleared(field);
  }
}

TEST_F(CompareRecords, ANegativeStepKeptAboveZeroByEarlierPoints) {
  weigh("NAME", 40, 30, 20, 0, 0);
  weigh("POSTCODE", 30, 20, 10, -25, 0);
  // Location off, else the rule would reject: PostcodeScore −25 is below Sure 30 and ADDRESS is
  // off. Then 40 − 25 = 15 stays at or above 0.
  settings.match_on_location = 0;
  Pair p = agreeing_pair();
  p.b.postcode("", "", "");
  EXPECT_TRUE(run(p.a, p.b));
  EXPECT_EQ(results.values[kResultPostcode], -25);
  EXPECT_EQ(results.values[kResultTotal], 15);
}

// ---- The other fields ---------------------------------------------------

// For every two neighbours of the other fields' order, +5 before -5 keeps
// the total at 0 while -5 before +5 rejects: each field is added and checked
// before the next one is looked at. Blank records make every plain field and
// SEX both-empty; RESIDUECODE reads "9" on both, so it scores Sure.
TEST_F(CompareRecords, OtherFieldsAreAddedAndCheckedInTheirOrder) {
  const auto fields = other_fields();
  const RecordBuilder a, b;
  for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
    const std::string first(weight_field_info(fields[i].field).name);
    const std::string second(weight_field_info(fields[i + 1].field).name);
    for (const int sign : {1, -1}) {
      weights = WeightsTable{};
      // Sure and BothEmpty both carry the weight, since blank records score the plain fields
      // both-empty but RESIDUECODE Sure.
      weigh(first, 5 * sign, 0, 0, 0, 5 * sign);
      weigh(second, -5 * sign, 0, 0, 0, -5 * sign);
      // +5 then −5 passes both checks (5, then 0); −5 first already puts the total at −5 and
      // rejects.
      EXPECT_EQ(run(a, b), sign == 1) << first << " then " << second;
      if (sign == 1) {
        EXPECT_EQ(results.values[kResultTotal], 0) << first << " then " << second;
      }
    }
  }
  // Fixes the count and the two ends of other_fields(), so a change to that list shows here.
  ASSERT_EQ(fields.size(), 17u);
  EXPECT_EQ(fields.front().field, WeightField::JobTitle);
  EXPECT_EQ(fields.back().field, WeightField::Premise);
}

TEST_F(CompareRecords, TelephoneScoreIsLocalCodeAlone) {
  weigh("AREACODE", 3, 1, 0, 0, 0);
  weigh("TELEPHONE", 7, 2, 0, 0, 0);
  weigh("!TELEPHONE", 11, 4, 0, 0, 0);
  weigh("JOBTITLE", 13, 6, 0, 0, 0);
  RecordBuilder a, b;
  for (RecordBuilder* r : {&a, &b}) {
    r->w.Fields.Telephone.AreaCode.assign("0121");
    r->w.Fields.Telephone.LocalCode.assign("4960000");
    r->w.Fields.Telephone.Number.assign("0121 4960000");
    r->w.Fields.JobTitle.text.assign("Director");
  }
  b.w.Fields.JobTitle.text.assign("DIRECTORS");  // near: Likely
  // TelephoneScore takes only the TELEPHONE entry's 7. The total is 3 + 7 + 11 + 6 = 27 (JOBTITLE
  // near, so Likely 6), and RestScore holds the other three fields' 20.
  EXPECT_TRUE(run(a, b));
  EXPECT_EQ(results.values[kResultTelephone], 7);
  EXPECT_EQ(results.values[kResultTotal], 3 + 7 + 11 + 6);
  EXPECT_EQ(results.score(Score::RestScore), 3 + 11 + 6);
}

TEST_F(CompareRecords, NeverCompareFieldsScoreNothing) {
  // These two entries are on with weight on Sure and BothEmpty, yet the test expects the total to
  // stay 0.
  weigh("!UNIQUEREFERENCE", 50, 0, 0, 0, 50);
  weigh("!DATAFLAG", 50, 0, 0, 0, 50);
  const RecordBuilder a, b;
  EXPECT_TRUE(run(a, b));
  EXPECT_EQ(results.values[kResultTotal], 0);
}

// ---- Address gate and location rule ------------------------------------

// The address comparison scores two records without address lines with the
// ADDRESS BothEmpty weight, which stands in for an address score here.
struct LocationCase {
  const char* postcode2;       // record 1 has B14 7JZ
  std::int32_t address_score;  // the ADDRESS BothEmpty weight
  std::int32_t minimum_score;
  bool kept;
  std::int32_t expected_address;
  const char* why;
};

// Name 40, different postcodes 0. 40 + ADDRESS Sure 30 = 70, below 71, so the address is not
// compared and nothing vouches for the location. At 70 the gate opens and 25 reaches Likely 22.
// With a near postcode, a non-zero PostcodeScore and an address score of 10 vouch together.
const LocationCase kLocationCases[] = {
    {"B14 7JZ", 0, 20, true, 0, "the postcode alone: Sure reaches the POSTCODE Sure weight"},
    {"M1 1AA", 0, 20, false, 0, "equal names, different postcodes, no address score"},
    {"M1 1AA", 25, 20, true, 25, "an address score at the Likely weight keeps the pair"},
    {"M1 1AA", 10, 20, false, 10, "an address score below Likely with no postcode score"},
    {"B14 7JX", 10, 20, true, 10, "a near postcode and some address score together"},
    {"B14 7JX", 0, 20, false, 0, "a near postcode alone is below the Sure weight"},
    {"M1 1AA", 25, 71, false, 0, "the address gate: 40 + ADDRESS Sure 30 is below 71, so not compared"},
    {"B14 7JZ", 25, 101, true, 0, "40 + 30 + 30 is below 101: the gate closed, the postcode alone decides"},
    {"M1 1AA", 25, 70, true, 25, "the gate reached exactly"},
};

TEST_F(CompareRecords, AddressGateAndLocationRule) {
  for (const LocationCase& c : kLocationCases) {
    weights = WeightsTable{};
    weigh("NAME", 40, 30, 20, 0, 0);
    weigh("POSTCODE", 30, 20, 10, 0, 0);
    weigh("ADDRESS", 30, 22, 15, 0, c.address_score);
    settings.minimum_score = c.minimum_score;
    Pair p = agreeing_pair();
    // Only the full postcode is set on record 2; its outward and inward parts are left empty.
    p.b.postcode(c.postcode2, "", "");
    EXPECT_EQ(run(p.a, p.b), c.kept) << c.why;
    if (c.kept) {
      EXPECT_EQ(results.values[kResultAddress], c.expected_address) << c.why;
      // The kept total is the name's 40 plus whatever postcode and address scores the case
      // produced.
      EXPECT_EQ(results.values[kResultTotal], 40 + results.values[kResultPostcode] + c.expected_address) << c.why;
    } else {
      expect_cleared(c.why);
    }
  }
}

TEST_F(CompareRecords, LocationRuleReadsTheZipWithoutPostcodeAndOnlyWhenOn) {
  weigh("NAME", 40, 30, 20, 0, 0);
  weigh("ZIP", 30, 20, 10, 0, 0);
  Pair p = agreeing_pair();
  // POSTCODE is off, so the location rule reads ZipScore against the ZIP Sure weight. Different
  // zips score 0, ADDRESS is off and nothing vouches.
  p.b.zipcode("90210-1234");
  EXPECT_FALSE(run(p.a, p.b)) << "different zips";
  settings.match_on_location = 0;
  EXPECT_TRUE(run(p.a, p.b));
  EXPECT_EQ(results.values[kResultTotal], 40);
  settings.match_on_location = 1;
  p.b.zipcode("12345-6789");
  EXPECT_TRUE(run(p.a, p.b)) << "equal zips";
  EXPECT_EQ(results.values[kResultZip], 30);
}

// An entry that is off does not vouch for the location.
TEST_F(CompareRecords, LocationRuleWithOnlyOneOfPostcodeAndAddressOn) {
  // Low enough that 40 + ADDRESS Sure 30 opens the address gate.
  settings.minimum_score = 20;
  weigh("NAME", 40, 30, 20, 0, 0);
  weigh("POSTCODE", 30, 20, 10, 0, 0);
  Pair p = agreeing_pair();
  p.b.postcode("M1 1AA", "M1", "1AA");
  // Differing postcodes score 0, and ADDRESS is off, so it cannot vouch.
  EXPECT_FALSE(run(p.a, p.b)) << "POSTCODE alone, the postcodes differ";
  weights = WeightsTable{};
  weigh("NAME", 40, 30, 20, 0, 0);
  weigh("ADDRESS", 30, 22, 15, 0, 10);
  EXPECT_FALSE(run(p.a, p.b)) << "ADDRESS alone, an address score below Likely";
  // Weighing an entry again replaces its weights; 22 now equals the ADDRESS Likely weight and
  // keeps the pair.
  weigh("ADDRESS", 30, 22, 15, 0, 22);
  EXPECT_TRUE(run(p.a, p.b)) << "ADDRESS alone at Likely";
}

// A zip-weighted run whose host zeroed the POSTCODE entry (still on, with
// five zero weights): the zips decide, not the empty postcodes.
TEST_F(CompareRecords, LocationRuleReadsTheZipWhenThePostcodeEntryWeighsNothing) {
  weigh("NAME", 40, 30, 20, 0, 0);
  // On but weighing nothing, so the location rule turns to the zip. Otherwise PostcodeScore 0
  // reaching Sure 0 would keep every pair.
  weigh("POSTCODE", 0, 0, 0, 0, 0);
  weigh("ZIP", 30, 20, 10, 0, 0);
  Pair p = agreeing_pair();
  p.b.zipcode("90210-1234");
  EXPECT_FALSE(run(p.a, p.b)) << "the same name, different zips, no address";
  p.b.zipcode("12345-6789");
  EXPECT_TRUE(run(p.a, p.b)) << "equal zips";
  EXPECT_EQ(results.values[kResultZip], 30);
}

TEST_F(CompareRecords, ANegativeAddressScoreIsAddedWithoutACheck) {
  weigh("NAME", 40, 30, 20, 0, 0);
  weigh("ADDRESS", 30, 22, 15, 0, -50);
  settings.match_on_location = 0;
  // 0 opens the gate (40 + 30 ≥ 0). The −50 both-empty address score is added unchecked: 40 − 50 =
  // −10, and the pair is kept.
  settings.minimum_score = 0;
  const Pair p = agreeing_pair();
  EXPECT_TRUE(run(p.a, p.b));
  EXPECT_EQ(results.values[kResultAddress], -50);
  EXPECT_EQ(results.values[kResultTotal], -10);
}

// ---- Through the engine object ------------------------------------------

class CompareThroughTheObject : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = std::string(TWINSIFT_SOURCE_DIR) + "/tests/fixtures/refdata_empty";
    com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder).c_str());
    com::BSTR reserved = nullptr;
    // The error text is streamed so a failed Initialise reports the object's own message.
    ASSERT_EQ(o_->Initialise(&path, &reserved), com::S_OK) << testing::last_error(*o_);
    com::SysFreeString(path);
  }
  // Selects the slot, wipes it, puts the three fields and then calls Generate, which must come
  // after the puts for Compare to see them.
  void put_record(std::int16_t slot, const char* surname, const char* forenames, const char* postcode) {
    ASSERT_EQ(o_->put_CurrentRecord(slot), com::S_OK);
    ASSERT_EQ(o_->WipeInputFields(), com::S_OK);
    ASSERT_EQ(testing::put_text(*o_, "Surname", surname), com::S_OK);
    ASSERT_EQ(testing::put_text(*o_, "Forenames", forenames), com::S_OK);
    ASSERT_EQ(testing::put_text(*o_, "Postcode", postcode), com::S_OK);
    ASSERT_EQ(o_->Generate(), com::S_OK);
  }
  void set_weight(const char* field, std::int32_t sure, std::int32_t likely, std::int32_t possible) {
    com::Bstr name = com::Bstr::from_utf8(field);
    // OneEmpty and BothEmpty are always 0 here, so a missing postcode scores 0.
    ASSERT_EQ(o_->SetWeight(name.get(), sure, likely, possible, 0, 0), com::S_OK);
  }
  std::int32_t score(const char* name) { return testing::get_int(*o_, name); }

  com::ComPtr<ILorvex2> o_ = testing::new_object();
};

TEST_F(CompareThroughTheObject, ScoresSlotOneAgainstSlotTwo) {
  set_weight("NAME", 40, 30, 20);
  set_weight("POSTCODE", 30, 20, 10);
  // On with zero weights: it is scored but adds nothing, so RestScore stays 0.
  set_weight("TELEPHONE", 0, 0, 0);
  put_record(1, "Smith", "John", "B14 7JZ");
  put_record(2, "Smith", "John", "B14 7JZ");
  ASSERT_EQ(o_->Compare(), com::S_OK);
  EXPECT_EQ(testing::last_error(*o_), "");
  EXPECT_EQ(score("NameScore"), 40);
  EXPECT_EQ(score("PostcodeScore"), 30);
  EXPECT_EQ(score("Score"), 70);
  EXPECT_EQ(score("RestScore"), 0);

  put_record(2, "Smith", "John", "");  // one postcode empty: the OneEmpty weight 0
  // Location off, else the missing postcode (0, below Sure 30) with no address would reject the
  // pair.
  ASSERT_EQ(testing::put_int(*o_, "match_on_location", 0), com::S_OK);
  ASSERT_EQ(o_->Compare(), com::S_OK);
  EXPECT_EQ(score("PostcodeScore"), 0) << "the previous pair's scores are wiped";
  EXPECT_EQ(score("Score"), 40);
}

TEST_F(CompareThroughTheObject, ARejectedPairSucceedsWithEveryScoreZero) {
  set_weight("NAME", 40, 30, 20);
  put_record(1, "Smith", "John", "");
  put_record(2, "Smith", "John", "");
  ASSERT_EQ(o_->put_CurrentRecord(1), com::S_OK);
  // SEX is put after Generate on each slot, and the sex rule reads it.
  ASSERT_EQ(testing::put_text(*o_, "SEX", "M"), com::S_OK);
  ASSERT_EQ(o_->put_CurrentRecord(2), com::S_OK);
  ASSERT_EQ(testing::put_text(*o_, "SEX", "F"), com::S_OK);
  // A rejected pair is still a successful Compare: S_OK, no error text, every score 0.
  ASSERT_EQ(o_->Compare(), com::S_OK);
  EXPECT_EQ(testing::last_error(*o_), "");
  EXPECT_EQ(score("Score"), 0);
  EXPECT_EQ(score("NameScore"), 0);
  ASSERT_EQ(testing::put_int(*o_, "must_match_sex", 0), com::S_OK);
  ASSERT_EQ(o_->Compare(), com::S_OK);
  EXPECT_EQ(score("NameScore"), 40);
}

}  // namespace
}  // namespace lorvex
