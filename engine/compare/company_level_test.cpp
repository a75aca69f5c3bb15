/*
 * Tests compare_company and company_part_level on pairs built from a Company field, a COY_NAME and
 * an optional initials flag. The weights are all distinct (Sure 40, Likely 25, Possible 10,
 * OneEmpty -3, BothEmpty 1), so each expected score names the verdict or empty case reached.
 * Soundex is selected so that the sound levels can occur. prepare is called for each pair before
 * any level is read.
 */
#include "compare/company_level.h"

#include <gtest/gtest.h>

#include "compare/level_test_records.h"

namespace lorvex {
namespace {

using testing::RecordBuilder;

struct CompanySide {
  const char* company;
  const char* coy_name;
  char initials_flag;  // DATAFLAG position 2
};

// The initials flag is written to DATAFLAG position 2 only when the case gives a non-zero one;
// otherwise the builder's DATAFLAG is left as it is.
WorkingCopy record_of(const CompanySide& s) {
  RecordBuilder b;
  b.company(s.company).coy_name(s.coy_name);
  if (s.initials_flag) b.dataflag(2, s.initials_flag);
  return b.w;
}

Weight company_weight() {
  Weight w;
  w.sure = 40;
  w.likely = 25;
  w.possible = 10;
  w.one_empty = -3;
  w.both_empty = 1;
  // A non-zero active turns the Company field on; OffScoresNothing sets it to 0.
  w.active = 3;
  return w;
}

struct CompanyCase {
  CompanySide r1;
  CompanySide r2;
  std::int32_t score;
  const char* why;
};

// The ABC/ABD case shows the initials rule overriding the matrix: both records are initials-like
// and cannot be joined, so the score is 0.
const CompanyCase kCompanyCases[] = {
    {{"A.B.C. Ltd", "ABC,,", 0}, {"ABC LTD", "ABC,,", 0}, 40, "alphanumeric forms identical: Sure"},
    {{"IBM", "IBM,,", 0}, {"International Business Machines", "INTERNATIONAL,BUSINESS,MACHINES", 0}, 25,
     "three initials against three words: Likely"},
    {{"British Telecom", "BRITISH,TELECOM,", 0}, {"BT", "BT,,", 0}, 10, "two initials: Possible, either side"},
    {{"M&S", "MS,,", 0}, {"Marks & Spencer", "MARKS,SPENCER,", 0}, 10, "an & as word 2 is skipped"},
    {{"Hewlett Packard Enterprise", "HEWLETT,PACKARD,ENTERPRISE", 0}, {"HPE Services", "HPES,SERVICES,", '1'}, 25,
     "the initials flag makes a record initials-like; a long part 1 is cut to 3 letters"},
    {{"I B M", "I,B,M", 0}, {"International Business Machines", "INTERNATIONAL,BUSINESS,MACHINES", 0}, 25,
     "single-letter parts give their first letters"},
    {{"IBM", "IBM,,", 0}, {"Ibm Uk", "IBM,,", 0}, 40, "both initials-like with equal parts 1 and no parts 2: Sure"},
    {{"ABC", "ABC,,", 0}, {"ABD", "ABD,,", 0}, 0,
     "both initials-like, different and not joined: no score, though the part levels would give one"},
    {{"Acme Widgets Ltd", "ACME,WIDGETS,", 0}, {"Acme Widget Ltd", "ACME,WIDGET,", 0}, 25,
     "part levels EQUAL/APPROX/BOTH_EMPTY: Likely"},
    {{"Acme Widgets Ltd", "ACME,WIDGETS,", 0}, {"Acme Tools Ltd", "ACME,TOOLS,", 0}, 0,
     "part levels EQUAL/UNEQUAL/BOTH_EMPTY: none"},
    {{"", "", 0}, {"Acme Ltd", "ACME,,", 0}, -3, "one empty"},
    {{"  ", "", 0}, {"", "", 0}, 1, "both empty (blanks count as empty)"},
};

TEST(CompanyLevel, Table) {
  const MatchingMatrix m = build_company_matrix();
  ComparisonSettings s;
  s.phonetic_type = kPhoneticSoundex;
  for (const CompanyCase& c : kCompanyCases) {
    CompanyWorkspace w;
    // A fresh workspace is used for each case, so no sound code cached for an earlier pair can
    // leak into this one.
    w.prepare(record_of(c.r1), record_of(c.r2), s);
    EXPECT_EQ(compare_company(w, company_weight(), m).score, c.score) << c.r1.company << " / " << c.r2.company << ": "
                                                                     << c.why;
  }
}

TEST(CompanyLevel, PartLevels) {
  ComparisonSettings s;
  s.phonetic_type = kPhoneticSoundex;
  // Each case states the expected level for all three parts, including the empty-part levels for
  // parts 2 and 3.
  struct { CompanySide r1, r2; Level p1, p2, p3; const char* why; } cases[] = {
      {{"Acme", "ACME,,", 0}, {"Holdings Acme", "HOLDINGS,ACME,", 0}, kContains, kOneEmpty, kBothEmpty,
       "part 1 contained in the other's whole Company"},
      {{"Smyth Bros", "SMYTH,BROS,", 0}, {"Smith Bros", "SMITH,BROS,", 0}, kApprox, kEqual, kBothEmpty, "near"},
      {{"Roberts Ltd", "ROBERTS,,", 0}, {"Ruperts Ltd", "RUPERTS,,", 0}, kSoundsEqual, kBothEmpty, kBothEmpty,
       "Soundex R163 twice"},
      {{"", "", 0}, {"", "", 0}, kEqual, kBothEmpty, kBothEmpty, "two empty parts 1 are EQUAL"},
  };
  for (const auto& c : cases) {
    CompanyWorkspace w;
    w.prepare(record_of(c.r1), record_of(c.r2), s);
    EXPECT_EQ(company_part_level(w, 0), c.p1) << c.why;
    EXPECT_EQ(company_part_level(w, 1), c.p2) << c.why;
    EXPECT_EQ(company_part_level(w, 2), c.p3) << c.why;
  }
}

// Identical companies would score Sure, but with active at 0 the result is score 0 and no verdict.
TEST(CompanyLevel, OffScoresNothing) {
  CompanyWorkspace w;
  w.prepare(record_of({"Acme", "ACME,,", 0}), record_of({"Acme", "ACME,,", 0}), ComparisonSettings{});
  Weight off = company_weight();
  off.active = 0;
  const FieldScore s = compare_company(w, off, build_company_matrix());
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.verdict, kNoVerdict);
}

}  // namespace
}  // namespace lorvex
