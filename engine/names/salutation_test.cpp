/*
 * Tests the salutation step in two ways. One runs end to end: it parses an addressee line into a
 * name block and merges it into a working copy, as Generate does. The other calls
 * compose_salutation directly on hand-built persons. The cases cover default settings, each
 * setting that changes the result, every row of the style table, title and sex words, and the
 * 100-character cut. When generated reference data is present, common lines are also run against
 * the real tables.
 */
#include "names/salutation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "names/name_block.h"
#include "names/name_parser.h"
#include "names/name_tables_fixture.h"
#include "object/engine_record.h"
#include "object/settings.h"
#include "refdata/reference_data.h"

namespace lorvex {
namespace {

// The outputs of one run: SEX and NAME2FOUND from the parse and merge, SALUTATION and CONTACT from
// the step, and the letter the step returns.
struct Outcome {
  char sex;
  std::string name2found;  // empty for NUL
  std::string salutation, contact;
  char flag;               // DATAFLAG position 8
};

// Parses `line` as an addressee, merges it into a blank working copy and
// runs the salutation step, as Generate does.
Outcome run_line(std::string_view line, const GenerationSettings& settings, ReferenceData& tables) {
  RecordFields input = make_blank_input_copy().Fields;
  NameBlock block;
  WorkingCopy w = make_blank_working_copy();
  // An empty line sets no Addressee and skips the parse. The block stays as load_name_block left
  // it, which gives the "no name at all" row: CONTACT empty, the default salutation and flag 'S'.
  if (!line.empty()) {
    input.Addressee.text.assign(line);
    input.Addressee.given = 1;
  }
  load_name_block(input, block);
  if (!line.empty()) parse_name(block, EntryMode::kAddressee, settings, tables, SuppliedFields{});
  merge_name_results(block, w);
  const char flag = write_salutation_and_contact(block, settings, w);
  return Outcome{w.Out.SEX,
                 w.Out.NAME2FOUND == '\0' ? std::string() : std::string(1, w.Out.NAME2FOUND),
                 std::string(w.Out.SALUTATION.view()), std::string(w.Out.CONTACT.view()), flag};
}

// settings is a member that tests change and then set back. Each later group of checks therefore
// starts from the defaults again.
class Salutation : public testing::NameTablesFixture {
 protected:
  Outcome run(std::string_view line) { return run_line(line, settings, tables); }
  GenerationSettings settings = make_default_settings().generation;
};

TEST_F(Salutation, NameLinesGiveSexName2foundSalutationAndContact) {
  struct Case {
    const char* line;
    Outcome want;
    const char* why;
  };
  // Example, "John & Mary Smith": both persons share the surname. With JoinMarriedPrefixes on by
  // default, Ms becomes Mrs. Both persons take the same form (title and surname), so the surname
  // is written once after the second title, giving "Dear Mr & Mrs Smith". In "John & Mary" neither
  // person has a surname. No form fits either person, and two persons turn "Dear Customer" into
  // its plural.
  const Case cases[] = {
      {"Mr John Smith", {'M', "Y", "Dear Mr Smith", "Mr J Smith", 'G'}, "initials in CONTACT by default"},
      {"Jane Smith", {'F', "Y", "Dear Ms Smith", "Ms J Smith", 'G'}, "a female forename gives Ms"},
      {"John Mary Smith", {' ', "X", "Dear John Smith", "J M Smith", 'G'},
       "a male and a female forename: both sexes, no title, so the name itself"},
      {"Jean Smith", {' ', "E", "Dear Jean Smith", "J Smith", 'G'}, "a forename of either sex"},
      {"J Smith", {' ', "", "Dear Customer", "J Smith", 'S'}, "no title and no forename: the default"},
      {"Dr Smith", {' ', "", "Dear Dr Smith", "Dr Smith", 'G'}, "a title of either sex"},
      {"Sir John Smith", {'M', "Y", "Dear Sir John", "Sir John Smith", 'G'},
       "style F: title and forename, full forenames in CONTACT"},
      {"Mr & Mrs John Smith", {'M', "Y", "Dear Mr & Mrs Smith", "Mr & Mrs J Smith", 'G'}, "a joint title"},
      {"Mrs & Mr John Smith", {' ', "X", "Dear Mr & Mrs Smith", "Mr & Mrs J Smith", 'G'},
       "the husband's forename counts for person 1; the salutation title puts him first in both"},
      {"Dr & Mrs J Smith", {' ', "", "Dear Dr & Mrs Smith", "Dr & Mrs J Smith", 'G'}, "a joint title kept whole"},
      {"Mr & Mrs", {'M', "", "Dear Customers", "Mr & Mrs", 'S'}, "a joint title alone: the plural default"},
      {"John & Mary Smith", {'M', "Y", "Dear Mr & Mrs Smith", "Mr J & Mrs M Smith", 'G'},
       "a couple under one surname: Ms becomes Mrs, the surname once"},
      {"Mary Smith & John Smith", {'F', "Y", "Dear Mr & Mrs Smith", "Mr J & Mrs M Smith", 'G'},
       "the husband second: he comes first"},
      {"Mr John Smith & Ms Jane Jones", {'M', "Y", "Dear Mr Smith & Ms Jones", "Mr J Smith & Ms J Jones", 'G'},
       "two surnames: two whole persons, Ms kept"},
      {"John & Mary", {'M', "Y", "Dear Customers", "Mr J & Ms M", 'S'},
       "two persons without a surname: the plural default"},
      {"", {' ', "", "Dear Customer", "", 'S'}, "no name at all"},
  };
  for (const Case& c : cases) {
    const Outcome got = run(c.line);
    const std::string label = std::string("\"") + c.line + "\": " + c.why;
    EXPECT_EQ(got.sex, c.want.sex) << label;
    EXPECT_EQ(got.name2found, c.want.name2found) << label;
    EXPECT_EQ(got.salutation, c.want.salutation) << label;
    EXPECT_EQ(got.contact, c.want.contact) << label;
    EXPECT_EQ(got.flag, c.want.flag) << label;
  }
}

// Each setting is restored right after its checks, so the groups below do not affect one another.
TEST_F(Salutation, SettingsChangeTheComposition) {
  settings.generate_contact = 0;
  Outcome got = run("Mr John Smith");
  EXPECT_EQ(got.salutation, "");
  EXPECT_EQ(got.contact, "");
  EXPECT_EQ(got.flag, ' ') << "DATAFLAG position 8 stays blank";
  settings.generate_contact = 1;

  settings.contact_fullname = 1;
  EXPECT_EQ(run("Mr John Smith").contact, "Mr John Smith");
  settings.contact_fullname = 0;

  // Without the married rule, Ms is not rewritten and the persons are not swapped. The shared
  // surname is still written once, because that depends only on both forms matching.
  settings.JoinMarriedPrefixes = 0;
  got = run("John & Mary Smith");
  EXPECT_EQ(got.salutation, "Dear Mr & Ms Smith");
  EXPECT_EQ(got.contact, "Mr J & Ms M Smith");
  got = run("Mary Smith & John Smith");
  EXPECT_EQ(got.salutation, "Dear Ms & Mr Smith") << "order as written";
  settings.JoinMarriedPrefixes = 1;

  // The plural "s" is added only when the default is exactly "Dear Customer". Any other default
  // stands as given, and an empty default leaves SALUTATION empty with flag 'S'.
  settings.default_salutation.assign("Dear Friend");
  EXPECT_EQ(run("John & Mary").salutation, "Dear Friend") << "only Dear Customer takes the plural";
  EXPECT_EQ(run("").salutation, "Dear Friend");
  settings.default_salutation.assign("");
  EXPECT_EQ(run("").salutation, "");
}

// Every row of the style table, on one person and on a couple.
TEST(SalutationStyles, EachStyleLetterWritesItsForm) {
  const GenerationSettings settings = make_default_settings().generation;
  struct Case {
    const char* style;
    const char* one;      // Mr John Paul R Smith
    const char* couple;   // with Mrs Mary Smith
    const char* contact;  // of the one person
  };
  const Case cases[] = {
      {"PS", "Dear Mr Smith", "Dear Mr & Mrs Smith", "Mr J P R Smith"},
      {"", "Dear Mr Smith", "Dear Mr & Mrs Smith", "Mr J P R Smith"},
      {"P ", "Dear Mr Smith", "Dear Mr & Mrs Smith", "Mr J P R Smith"},
      {"C", "Dear Mr Smith", "Dear Mr & Mrs Smith", "Mr J P R Smith"},
      {"B", "Dear Sir", "Dear Sir/Madam", "Mr J P R Smith"},
      {"PF", "Dear Mr John", "Dear Mr John & Mrs Mary", "Mr John Paul R Smith"},
      {"FF", "Dear John", "Dear John & Mary", "Mr John Paul R Smith"},
      {"FS", "Dear Mr John Smith", "Dear Mr John & Mrs Mary Smith", "Mr John Paul R Smith"},
      {"PT", "Dear Mr", "Dear Mr & Mrs", "Mr J P R Smith"},
      {"PZ", "Dear Mr John Smith", "Dear Mr John & Mrs Mary Smith", "Mr J P R Smith"},
  };
  for (const Case& c : cases) {
    SalutationName name;
    name.person[0] = {"Mr", "John Paul", "R", "Smith", 'M'};
    name.persons = 1;
    name.style = c.style;
    FixedText<100> salutation, contact;
    EXPECT_TRUE(compose_salutation(name, settings, salutation, contact)) << c.style;
    EXPECT_EQ(salutation.view(), std::string_view(c.one)) << c.style;
    EXPECT_EQ(contact.view(), std::string_view(c.contact)) << c.style;
    // The same name is reused with a second person added. Its shared surname Smith and the default
    // married rule turn Ms into Mrs. With style B, the two sexes M and F give "Sir/Madam".
    name.person[1] = {"Ms", "Mary", "", "Smith", 'F'};
    name.persons = 2;
    EXPECT_TRUE(compose_salutation(name, settings, salutation, contact)) << c.style;
    EXPECT_EQ(salutation.view(), std::string_view(c.couple)) << c.style << " couple";
  }
}

// Example, "Sir" with initials but no forename under PF: title and forename fails, the next form
// title and surname fits, giving "Dear Sir Smith". "Messrs" with no surname under PS fits no form.
// Its plural title then takes "Dear Customers", and the result is false.
TEST(SalutationStyles, TitleAndSexWordsAndMissingParts) {
  const GenerationSettings settings = make_default_settings().generation;
  struct Case {
    SalutationPerson person;
    const char* style;
    const char* salutation;
    bool built;
    const char* why;
  };
  const Case cases[] = {
      {{"Messrs", "", "", "Smith", 'M'}, "PT", "Dear Sirs", true, "Messrs is written as Sirs"},
      {{"Madam", "", "", "", 'F'}, "PT", "Dear Madam", true, "a title alone"},
      {{"Misses", "", "", "Brown", 'F'}, "PT", "Dear Mesdames", true, ""},
      {{"Messrs", "", "", "", 'M'}, "PS", "Dear Customers", false, "a plural title without a surname"},
      {{"Mrs", "", "", "Smith", 'F'}, "B", "Dear Madam", true, ""},
      {{"Dr", "", "", "Smith", ' '}, "B", "Dear Sir/Madam", true, "sex undecided"},
      {{"Sir", "", "J", "Smith", 'M'}, "PF", "Dear Sir Smith", true, "style F without a forename"},
      {{"", "John", "", "", 'M'}, "PS", "Dear Customer", false, "a forename alone is not the standard form"},
      {{"", "John", "", "", 'M'}, "FF", "Dear John", true, ""},
      {{"Mr", "", "", "", 'M'}, "PS", "Dear Customer", false, "a title alone"},
  };
  for (const Case& c : cases) {
    SalutationName name;
    name.person[0] = c.person;
    name.persons = 1;
    name.style = c.style;
    FixedText<100> salutation, contact;
    EXPECT_EQ(compose_salutation(name, settings, salutation, contact), c.built) << c.salutation << ": " << c.why;
    EXPECT_EQ(salutation.view(), std::string_view(c.salutation)) << c.why;
  }
}

TEST(SalutationStyles, BothFieldsStopAtOneHundredCharactersWithoutATrailingBlank) {
  const GenerationSettings settings = make_default_settings().generation;
  const std::string long_surname(91, 'A');  // "Dear Mr " + 91 = 99, then " & Ms Jones" is cut at its blank
  SalutationName name;
  name.person[0] = {"Mr", "", "", long_surname, 'M'};
  name.person[1] = {"Ms", "", "", "Jones", 'F'};
  name.persons = 2;
  FixedText<100> salutation, contact;
  compose_salutation(name, settings, salutation, contact);
  EXPECT_EQ(salutation.view(), "Dear Mr " + long_surname);
  EXPECT_EQ(contact.view(), "Mr " + long_surname + " & Ms") << "cut at a blank, which goes";
  // "Dear Professor " is 15 characters, so the salutation passes 100 inside the surname and is cut
  // to exactly 100 letters. The contact, "Professor " plus 91 letters, is 101 characters and is
  // also cut inside the surname.
  name.person[0].title = "Professor";
  compose_salutation(name, settings, salutation, contact);
  EXPECT_EQ(salutation.size(), 100u);
  EXPECT_NE(contact.view().back(), ' ');
}

// Realistic lines against the generated reference data, when it is there.
TEST(SalutationRealData, CommonNameLines) {
  const std::filesystem::path folder = std::filesystem::path(TWINSIFT_BIN_DIR) / "DATUK";
  if (!std::filesystem::exists(folder / "NAMES.DAT")) GTEST_SKIP() << "no generated reference data in " << folder;
  ReferenceData tables;
  ASSERT_EQ(tables.load(folder.string()).status, LoadStatus::kLoaded);
  const GenerationSettings settings = make_default_settings().generation;
  struct Case {
    const char* line;
    char sex;
    const char* salutation;
    const char* contact;
  };
  // The upper-case line "MR JOHN SMITH" is expected back in proper case in both fields. "Messrs"
  // shows the title-only salutation "Sirs" coming through the full parse.
  const Case cases[] = {
      {"MR JOHN SMITH", 'M', "Dear Mr Smith", "Mr J Smith"},
      {"Mrs Mary Jones", 'F', "Dear Mrs Jones", "Mrs M Jones"},
      {"Sarah Brown", 'F', "Dear Ms Brown", "Ms S Brown"},
      {"Mr & Mrs J Smith", 'M', "Dear Mr & Mrs Smith", "Mr & Mrs J Smith"},
      {"Sir John Smith", 'M', "Dear Sir John", "Sir John Smith"},
      {"Dame Judith Dench", 'F', "Dear Dame Judith", "Dame Judith Dench"},
      {"Messrs Smith", 'M', "Dear Sirs", "Messrs Smith"},
  };
  for (const Case& c : cases) {
    const Outcome got = run_line(c.line, settings, tables);
    EXPECT_EQ(got.sex, c.sex) << c.line;
    EXPECT_EQ(got.salutation, c.salutation) << c.line;
    EXPECT_EQ(got.contact, c.contact) << c.line;
  }
}

}  // namespace
}  // namespace lorvex
