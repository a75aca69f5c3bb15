/*
 * Checks build_company_keys on companies analysed over the small fixture tables and, when
 * generated reference data is present, over those tables as well. The generate helper marks the
 * company field supplied, analyses it and keys it into a KeyOutput, whose 20-blank DATAFLAG lends
 * its position 2 as the initials flag. The cases fix the key texts, the joined COY_NAME, the
 * 5-plus-5 COMPANYKEY, the key word number left in DATAFLAG, the business copy into the name
 * fields, and the rule that an empty result writes nothing.
 */
#include "address/company_key.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "address/company.h"
#include "address/company_fixture.h"
#include "keys/phonetic_code.h"
#include "object/settings.h"

namespace lorvex {
namespace {

using testing::AnalysisUnderTest;

struct KeyOutput {
  FixedText<100> coy_name{};
  FixedText<40> companykey{};
  FixedText<20> dataflag{};
  FixedText<20> name1{}, name2{}, name3{};
  FixedText<40> namekey{};

  // Twenty blanks, so position 2 starts blank and a test can see whether keying changed it.
  KeyOutput() { dataflag.assign("                    "); }
  CompanyKeyFields fields() { return {coy_name, companykey, dataflag.chars[2], name1, name2, name3, namekey}; }
};

class CompanyKeys : public testing::CompanyTablesFixture {
 protected:
  // The Company field analysed and keyed as Generate does it.
  void generate(const char* company, std::int16_t phonetic_type, std::int16_t matching_type, char delimiter,
                KeyOutput& out, CompanyResult* result = nullptr) {
    AnalysisUnderTest t(tables, field_switches(GenerationSettings{}));
    t.analysis.supplied.company = true;
    analyse_company(company, t.analysis);
    build_company_keys(t.company, delimiter, phonetic_type, matching_type, out.fields());
    if (result) *result = t.company;
  }
};

TEST_F(CompanyKeys, CompanyTextsToKeysUnderSoundex) {
  struct Case {
    const char* company;
    const char* coy_name;
    const char* companykey;
    char dataflag2;
    const char* why;
  };
  // In "Acme BT" only BT, with two characters and no cased form, is plain, so DATAFLAG gets '2';
  // in "I B M BT Acme" keys 2 and 1 are both plain, and the '1' is written last and stays.
  const Case cases[] = {
      {"I B M LTD", "IBM,,", "IBM ", '1', "merged initials are coded plainly"},
      {"THE ACME COMPANY", "ACME,,", "A25 ", ' ', "one Soundex code"},
      {"A.B.C. Ltd", "ABC,,", "ABC ", '1', "dotted initials key as ABC"},
      {"Marks & Spencer plc", "MARKS,SPENCER,", "M62 S152", ' ', "two Soundex codes joined: 8 characters"},
      {"3M", "3M,,", "3M  ", '1', "two letters and digits"},
      {"Smith & Sons Builders", "SMITH,,", "S53 ", ' ', "the business words key nothing"},
      {"Acme BT", "ACME,BT,", "A25 BT  ", '2', "only key word 2 is plain"},
      {"I B M BT Acme", "IBM,BT,ACME", "IBM BT  ", '1', "the lowest plain key word's number stays"},
  };
  for (const auto& c : cases) {
    KeyOutput out;
    generate(c.company, kPhoneticSoundex, kMatchingPersonal, ',', out);
    EXPECT_EQ(out.coy_name.view(), c.coy_name) << c.company << ": " << c.why;
    EXPECT_EQ(out.companykey.view(), c.companykey) << c.company << ": " << c.why;
    EXPECT_EQ(out.dataflag.chars[2], c.dataflag2) << c.company << ": " << c.why;
    // Only position 2 may change, and the length stays 20.
    EXPECT_EQ(out.dataflag.size(), 20u);
    EXPECT_TRUE(out.namekey.empty()) << "PERSONAL leaves the name key alone";
  }
}

TEST_F(CompanyKeys, BusinessMatchingTakesTheNameCodesFromTheCompany) {
  KeyOutput out;
  // NAME1-NAME3 are codes 1-3: the plain codes of IBM and BT, then ACME's Soundex code.
  generate("I B M BT Acme", kPhoneticSoundex, kMatchingBusiness, ',', out);
  EXPECT_EQ(out.name1.view(), "IBM ");
  EXPECT_EQ(out.name2.view(), "BT  ");
  EXPECT_EQ(out.name3.view(), "A25 ");
  EXPECT_EQ(out.namekey.view(), out.companykey.view());
}

TEST_F(CompanyKeys, TheCoderFollowsPhoneticTypeAndTheDelimiterJoinsCoyName) {
  struct Case {
    std::int16_t type;
    char delimiter;
    const char* coy_name;
  };
  // A NUL delimiter joins COY_NAME with blanks. Each type's two codes are compared with the
  // coder's own key-variant output cut to 20 characters, the size of the stored codes.
  const Case cases[] = {{kPhoneticNone, ';', "MARKS;SPENCER;"}, {kPhoneticSoundit, '\0', "MARKS SPENCER "},
                        {kPhoneticSoundex3, ',', "MARKS,SPENCER,"}};
  for (const auto& c : cases) {
    KeyOutput out;
    CompanyResult r;
    generate("Marks & Spencer plc", c.type, kMatchingPersonal, c.delimiter, out, &r);
    EXPECT_EQ(out.coy_name.view(), c.coy_name);
    for (int k = 0; k < 2; ++k) {
      PhoneticCode code;
      phonetic_code(c.type, r.key_words[k].view(), CodeVariant::kKey, code);
      FixedText<20> cut;
      cut.assign(code.view());
      EXPECT_EQ(r.key_codes[k].view(), cut.view()) << "type " << c.type << " key " << k + 1;
    }
    EXPECT_TRUE(r.key_codes[2].empty()) << "an empty key word has no code";
  }
}

// A fresh CompanyResult has key word 1 empty, so the call returns before any field or DATAFLAG
// position is touched.
TEST_F(CompanyKeys, NoKeyWordWritesNothing) {
  KeyOutput out;
  out.coy_name.assign("before");
  out.companykey.assign("before");
  out.namekey.assign("before");
  CompanyResult empty;
  build_company_keys(empty, ',', kPhoneticSoundex, kMatchingBusiness, out.fields());
  EXPECT_EQ(out.coy_name.view(), "before");
  EXPECT_EQ(out.companykey.view(), "before");
  EXPECT_EQ(out.namekey.view(), "before");
  EXPECT_EQ(out.dataflag.chars[2], ' ');
}

// Since every code is cleared before it is rebuilt, a second keying of the same result must match
// the first.
TEST_F(CompanyKeys, KeyingTwiceGivesTheSameKeys) {
  AnalysisUnderTest t(tables, {});
  analyse_company("I B M BT Acme", t.analysis);
  KeyOutput first, second;
  build_company_keys(t.company, ',', kPhoneticSoundit, kMatchingBusiness, first.fields());
  build_company_keys(t.company, ',', kPhoneticSoundit, kMatchingBusiness, second.fields());
  EXPECT_EQ(first.coy_name.view(), second.coy_name.view());
  EXPECT_EQ(first.companykey.view(), second.companykey.view());
  EXPECT_EQ(first.name3.view(), second.name3.view());
}

}  // namespace
}  // namespace lorvex

namespace lorvex {
namespace {

// The same companies against the generated reference data, when it is there.
TEST(CompanyKeysRealData, CommonCompanies) {
  // Skips rather than fails when the data folder has no NAMES.DAT.
  const std::filesystem::path folder = std::filesystem::path(TWINSIFT_BIN_DIR) / "DATUK";
  if (!std::filesystem::exists(folder / "NAMES.DAT")) GTEST_SKIP() << "no generated reference data in " << folder;
  ReferenceData tables;
  ASSERT_EQ(tables.load(folder.string()).status, LoadStatus::kLoaded);
  struct Case {
    const char* company;
    const char* text;
    const char* coy_name;
    const char* companykey;
    char dataflag2;
  };
  // The second column checks the written Company text too, which here comes from the cased forms
  // in the generated tables.
  const Case cases[] = {
      {"I B M LTD", "IBM Ltd", "IBM,,", "IBM ", '1'},
      {"THE ACME COMPANY", "ACME Company", "ACME,,", "A25 ", ' '},
      {"A.B.C. Ltd", "A.B.C. Ltd", "ABC,,", "ABC ", '1'},
      {"Marks & Spencer plc", "Marks & Spencer PLC", "MARKS,SPENCER,", "M62 S152", ' '},
      {"3M", "3M", "3M,,", "3M  ", '1'},
      {"Smith & Sons Builders", "Smith & Sons Builders", "SMITH,,", "S53 ", ' '},
      {"ICI", "ICI", "ICI,,", "ICI ", '1'},
      {"John Lewis Partnership", "John Lewis Partnership", "JOHN,LEWIS,", "J5  L   ", ' '},
  };
  for (const auto& c : cases) {
    testing::AnalysisUnderTest t(tables, field_switches(GenerationSettings{}));
    t.analysis.supplied.company = true;
    EXPECT_EQ(analyse_company(c.company, t.analysis), LineType::kCompany) << c.company;
    KeyOutput out;
    build_company_keys(t.company, ',', kPhoneticSoundex, kMatchingPersonal, out.fields());
    EXPECT_EQ(t.company.Company.view(), c.text) << c.company;
    EXPECT_EQ(out.coy_name.view(), c.coy_name) << c.company;
    EXPECT_EQ(out.companykey.view(), c.companykey) << c.company;
    EXPECT_EQ(out.dataflag.chars[2], c.dataflag2) << c.company;
  }
}

}  // namespace
}  // namespace lorvex
