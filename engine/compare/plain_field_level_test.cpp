/*
 * Checks the plain-field and single-character rules with a small table each. It also checks that
 * other_fields lists the entries in Compare's order, that each entry reads its own working-copy
 * field and that each entry is scored through its rule.
 */
#include "compare/plain_field_level.h"

#include <gtest/gtest.h>

#include <string>

#include "compare/level_test_records.h"

namespace lorvex {
namespace {

// Every weight has a different value, so the points show which case was taken. Possible (3) never
// appears in any expectation, which shows that the plain rule does not use it.
Weight plain_weight(std::int32_t sure = 15) {
  Weight w;
  w.sure = sure;
  w.likely = 7;
  w.possible = 3;
  w.one_empty = -2;
  w.both_empty = 1;
  w.active = 1;
  return w;
}

TEST(PlainFieldLevel, Table) {
  const std::string a100(100, 'A');
  // Traces: Sales Manger is one character shorter and lines up after one skip, giving Likely 7.
  // 0161/0116 differ at positions 2 and 3 with the characters swapped, so the pair is near and
  // earns 7 even though Sure is -999. Values of 101 characters that differ only at the end are
  // equal after the cut.
  struct { std::string a, b; std::int32_t sure; std::int32_t points; const char* why; } cases[] = {
      {"Sales Manager", "  SALES MANAGER ", 15, 15, "trimmed and upper-cased before comparing"},
      {"Sales Manager", "Sales Manger", 15, 7, "near: Likely"},
      {"Sales Manager", "Accountant", 15, 0, "different: nothing, not even Possible"},
      {"", "Accountant", 15, -2, "one empty"},
      {"   ", "", 15, 1, "both empty after trimming"},
      {"0161", "0161", -999, 0, "a Sure weight of -999 adds nothing for identical values"},
      {"0161", "0116", -999, 7, "-999 does not touch the Likely weight"},
      {a100 + "X", a100 + "Y", 15, 15, "values are cut to 100 characters"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plain_field_points(c.a, c.b, plain_weight(c.sure)), c.points) << c.a << " / " << c.b << ": " << c.why;
}

TEST(SingleCharacterLevel, Table) {
  struct { char a, b; std::int32_t points; const char* why; } cases[] = {
      {'m', 'M', 15, "upper-cased"}, {'M', 'F', 0, "different"},  {'\0', ' ', 1, "NUL reads as a blank"},
      {'M', '\0', -2, "one blank"},  {' ', 'F', -2, "one blank"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(single_character_points(c.a, c.b, plain_weight()), c.points) << c.why;
}

TEST(OtherFields, CompareOrderAndTheFieldEachReads) {
  const WeightField order[] = {WeightField::JobTitle,   WeightField::Department,  WeightField::Sex,
                               WeightField::Country,    WeightField::AreaCode,    WeightField::LocalCode,
                               WeightField::Telephone,  WeightField::Fax,         WeightField::Prefix,
                               WeightField::Forenames,  WeightField::Surname,     WeightField::CompanyKey,
                               WeightField::PostOut,    WeightField::PostIn,      WeightField::MailsortSelectionCode,
                               WeightField::ResidueIndicator, WeightField::Premise};
  const auto fields = other_fields();
  // A wrong count fails here first, before the per-index checks could read past either array.
  ASSERT_EQ(fields.size(), std::size(order));
  for (std::size_t k = 0; k < fields.size(); ++k) EXPECT_EQ(fields[k].field, order[k]) << k;

  // Give each field its own value; each entry must read exactly its field.
  WorkingCopy r = make_blank_working_copy();
  // Each field gets its own text, so an accessor that reads the wrong field shows up as a mismatch
  // at its index.
  r.Fields.JobTitle.text.assign("jobtitle");
  r.Fields.Department.text.assign("department");
  r.Out.SEX = 'F';
  r.Fields.Address.Country.text.assign("country");
  r.Fields.Telephone.AreaCode.assign("areacode");
  r.Fields.Telephone.LocalCode.assign("localcode");
  r.Fields.Telephone.Number.assign("telephone");
  r.Fields.Fax.Number.assign("fax");
  r.Fields.Prefix.text.assign("prefix");
  r.Fields.Forenames.text.assign("forenames");
  r.Fields.Surname.text.assign("surname");
  r.Out.COMPANYKEY.assign("companykey");
  r.Fields.Post.PostOut.text.assign("pout");
  r.Fields.Post.PostIn.text.assign("pin");
  r.Out.MAILSORTSELECTIONCODE.assign("mailsort");
  r.Out.RESIDUECODE = '3';
  r.Fields.Address.Premise.text.assign("premise");
  const char* expected[] = {"jobtitle", "department", "F",       "country",    "areacode", "localcode",
                            "telephone", "fax",       "prefix",  "forenames",  "surname",  "companykey",
                            "pout",      "pin",       "mailsort", "3",         "premise"};
  for (std::size_t k = 0; k < fields.size(); ++k) EXPECT_EQ(fields[k].text(r), expected[k]) << k;

  // Scoring goes through the entry's rule: SEX as a single character.
  WorkingCopy other = r;
  // Index 2 is SEX. f is upper-cased to F and equals it, giving Sure 15.
  other.Out.SEX = 'f';
  EXPECT_EQ(other_field_points(fields[2], r, other, plain_weight()), 15);
  // A blank against F is one empty, giving -2.
  other.Out.SEX = ' ';
  EXPECT_EQ(other_field_points(fields[2], r, other, plain_weight()), -2);
  // Upper-cased, JOBTITEL against JOBTITLE differs at positions 6 and 7 by a swap, giving Likely
  // 7.
  other.Fields.JobTitle.text.assign("JOBTITEL");
  EXPECT_EQ(other_field_points(fields[0], r, other, plain_weight()), 7);
}

}  // namespace
}  // namespace lorvex
