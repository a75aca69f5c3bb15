/*
 * Checks parse_name against the small fixture tables. Each test fills the fixture's input copy,
 * loads it into a NameBlock with load_name_block, and parses it in addressee or parts mode. It
 * then compares the block's fields, markers, keys and facts with expected values. render and keys
 * flatten a block into strings, so one table of cases can check many lines. Input, settings and
 * block are fixture members kept between calls within a test, so a setting changed partway through
 * a test stays in force for every later parse in it. The last test repeats common shapes against
 * generated reference data and skips itself when that data is absent.
 */
#include "names/name_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "names/name_block.h"
#include "names/name_tables_fixture.h"
#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex {
namespace {

// The non-empty results of a block, in a fixed order, as "Field=value; ...".
std::string render(const NameBlock& b) {
  // Fields are added in a fixed order, so an expected string only has to list the filled fields in
  // that order.
  std::string out;
  const auto add = [&](const char* name, std::string_view value) {
    // Empty fields are skipped, so a block with nothing parsed renders as an empty string.
    if (value.empty()) return;
    if (!out.empty()) out += "; ";
    out += name;
    out += '=';
    out += value;
  };
  add("Prefix", b.Prefix.view());
  add("Forenames", b.Forenames.view());
  add("Initials", b.Initials.view());
  add("Surname", b.Surname.view());
  add("Suffix", b.Suffix.view());
  add("Qualification", b.Qualification.view());
  add("SecondPrefix", b.SecondPrefix.view());
  add("SecondForenames", b.SecondForenames.view());
  add("SecondInitials", b.SecondInitials.view());
  add("SecondSurname", b.SecondSurname.view());
  add("Company", b.Company.view());
  add("JobTitle", b.JobTitle.view());
  // sex holds one letter per person; the trailing blank is trimmed so one person shows "M", while
  // a couple shows "MF".
  std::string sex{b.sex[0], b.sex[1]};
  while (!sex.empty() && sex.back() == ' ') sex.pop_back();
  add("sex", sex);
  // A '\0' name2found counts as unset and adds nothing to the string.
  if (b.name2found != '\0') add("n2f", std::string_view(&b.name2found, 1));
  return out;
}

// The surname prefix is joined to the key surname with no separator, so a surname opened by
// particles keys as one piece, e.g. "DE LA FONTAINE,JEAN,".
std::string keys(const NameBlock& b) {
  std::string out = std::string(b.surname_prefix[0].view()) + std::string(b.KeySurname.view()) + "," +
                    std::string(b.KeyForename.view()) + "," + std::string(b.KeyThird.view());
  // The second person is appended after ",&," only when it has a key surname, e.g.
  // "SMITH,JOHN,,&,SMITH,MARY,".
  if (!b.SecondKeySurname.empty())
    out += ",&," + std::string(b.surname_prefix[1].view()) + std::string(b.SecondKeySurname.view()) + "," +
           std::string(b.SecondKeyForename.view()) + "," + std::string(b.SecondKeyThird.view());
  return out;
}

class NameParser : public testing::NameTablesFixture {
 protected:
  // Only the generation part of the default settings is kept; tests change its switches directly.
  NameParser() { settings = make_default_settings().generation; }

  // The block is reloaded from input on every parse, so nothing from an earlier parse is left in
  // it; SuppliedFields{} means the host supplied no field itself.
  NameLineClass parse(EntryMode mode) {
    load_name_block(input, block);
    return parse_name(block, mode, settings, tables, SuppliedFields{});
  }
  // A fresh blank input copy drops anything an earlier case set, such as a given Prefix; the
  // Addressee is marked as given.
  NameLineClass parse_addressee(std::string_view addressee) {
    input = make_blank_input_copy().Fields;
    input.Addressee.text.assign(addressee);
    input.Addressee.given = 1;
    return parse(EntryMode::kAddressee);
  }

  RecordFields input = make_blank_input_copy().Fields;
  GenerationSettings settings;
  NameBlock block;
};

TEST_F(NameParser, ReadsNameLinesAsAPersonWould) {
  struct Case {
    const char* line;
    NameLineClass cls;
    const char* fields;
    const char* keys;
    const char* why;
  };
  using C = NameLineClass;
  // Each case gives the line, its class, the rendered fields, the keys, and a reason that is
  // printed with any failure.
  const Case cases[] = {
      {"Mr John Smith", C::kName, "Prefix=Mr; Forenames=John; Surname=Smith; sex=M; n2f=Y", "SMITH,JOHN,", ""},
      {"MR J SMITH", C::kName, "Prefix=Mr; Initials=J; Surname=Smith; sex=M", "SMITH,J,",
       "cased forms from the tables; no forename, so no NAME2FOUND"},
      {"Dr. Jane A. Doe-Jones PhD", C::kName,
       "Prefix=Dr; Forenames=Jane; Initials=A; Surname=Doe-Jones; Qualification=PhD; sex=F; n2f=Y",
       "DOE-JONES,JANE,A", "dots dropped, hyphens joined, a trailing qualification"},
      {"John Smith Jr", C::kName, "Prefix=Mr; Forenames=John; Surname=Smith; Suffix=Jr; sex=M; n2f=Y",
       "SMITH,JOHN,", "a generational suffix goes to Suffix; a male forename gives Mr"},
      {"Smith, John", C::kName, "Prefix=Mr; Forenames=John; Surname=Smith; sex=M; n2f=Y", "SMITH,JOHN,",
       "the delimiter after the first word marks the surname first"},
      {"J R R Tolkien", C::kName, "Initials=J R R; Surname=Tolkien", "TOLKIEN,J,R", "initials only: no sex"},
      {"Sir Paul McCartney", C::kName, "Prefix=Sir; Forenames=Paul; Surname=McCartney; sex=M; n2f=Y",
       "MCCARTNEY,PAUL,", ""},
      {"The Revd Canon A Brown", C::kName, "Prefix=The Revd Canon; Initials=A; Surname=Brown",
       "BROWN,A,", "THE is a title before REVD; titles of either sex give no sex"},
      {"Mr & Mrs J Smith", C::kName, "Prefix=Mr & Mrs; Initials=J; Surname=Smith; sex=MF", "SMITH,J,",
       "one name under a joint title"},
      {"Mrs & Mr J Smith", C::kName, "Prefix=Mrs & Mr; Initials=J; Surname=Smith; sex=FM", "SMITH,J,",
       "JoinMarriedPrefixes keeps the wife-first title"},
      {"John & Mary Smith", C::kName,
       "Prefix=Mr; Forenames=John; Surname=Smith; SecondPrefix=Ms; SecondForenames=Mary; SecondSurname=Smith; "
       "sex=MF; n2f=Y",
       "SMITH,JOHN,,&,SMITH,MARY,", "the first person takes the surname of the second"},
      {"Mr J Smith & Ms K Jones", C::kName,
       "Prefix=Mr; Initials=J; Surname=Smith; SecondPrefix=Ms; SecondInitials=K; SecondSurname=Jones; sex=MF",
       "SMITH,J,,&,JONES,K,", "two whole persons"},
      {"Mr J Smith & Mary", C::kName,
       "Prefix=Mr; Initials=J; Surname=Smith; SecondPrefix=Ms; SecondForenames=Mary; SecondSurname=Smith; "
       "sex=MF; n2f=Y",
       "SMITH,J,,&,SMITH,MARY,", "the second person takes the surname of the first"},
      {"Mrs Smith", C::kName, "Prefix=Mrs; Surname=Smith; sex=F", "SMITH,,", ""},
      {"Mr & Mrs", C::kName, "Prefix=Mr & Mrs; sex=MF", ",,", "a joint title alone: its last title is no surname"},
      {"Smith", C::kName, "Surname=Smith", "SMITH,,", "a surname alone"},
      {"Mary-Jane Watson", C::kName, "Prefix=Ms; Forenames=Mary-Jane; Surname=Watson; sex=F; n2f=Y",
       "WATSON,MARY-JANE,", "a hyphenated forename is one forename"},
      {"Ronald Mac Donald", C::kName, "Prefix=Mr; Forenames=Ronald; Surname=Mac Donald; sex=M; n2f=Y",
       "MACDONALD,RONALD,", "MAC is read with its neighbour; the compound keys as one word"},
      {"Jean de la Fontaine", C::kName, "Forenames=Jean; Surname=de la Fontaine; n2f=E", "DE LA FONTAINE,JEAN,",
       "particles open the surname and stay out of the key surname; a forename of either sex"},
      {"(John) Smith", C::kName, "Prefix=Mr; Forenames=John; Surname=Smith; sex=M; n2f=Y", "SMITH,JOHN,",
       "brackets are not words of the name"},
      {"John (& Mary) Smith", C::kName, "Forenames=John Mary; Surname=Smith; n2f=X", "SMITH,JOHN,MARY",
       "an & in brackets joins nobody; male and female forenames in one person"},
      {"Bill Smith", C::kName, "Prefix=Mr; Forenames=Bill; Surname=Smith; sex=M; n2f=Y", "SMITH,WILLIAM,",
       "the key forename is the equivalent name"},
      {"Mr Zqx Smith", C::kName, "Prefix=Mr; Forenames=Zqx; Surname=Smith; sex=M; n2f=N", "SMITH,ZQX,",
       "a forename not in the tables"},
      {"The Occupier", C::kName, "", ",,", "excluded words are dropped"},
      {"Estate of the late J Smith", C::kName, "Initials=J; Surname=Smith", "SMITH,J,",
       "an excluded phrase read through its neighbour is dropped whole"},
      {"Acme Widgets Ltd", C::kCompany, "", ",,", "a company without extraction: no name fields"},
      {"Sales Director", C::kJobTitle, "", ",,", "a job title without extraction"},
      {"Mr Baker", C::kName, "Prefix=Mr; Surname=Baker; sex=M", "BAKER,,",
       "a title and a job-title word is still a name"},
      {"John Baker Director", C::kName, "Prefix=Mr; Forenames=John Baker; Surname=Director; sex=M; n2f=Y",
       "DIRECTOR,JOHN,BAKER", "a job-title word third after a forename keeps the line a name"},
  };
  // Every line goes through the same fixture, and class, fields and keys are all checked for each
  // one.
  for (const auto& c : cases) {
    const NameLineClass cls = parse_addressee(c.line);
    EXPECT_EQ(cls, c.cls) << c.line << ": " << c.why;
    EXPECT_EQ(render(block), c.fields) << c.line << ": " << c.why;
    EXPECT_EQ(keys(block), c.keys) << c.line << ": " << c.why;
  }
}

// The marker strings hold one letter per word of the field: T where the written form came from the
// tables, F where it did not.
TEST_F(NameParser, MarksWordsWhoseFormCameFromTheTables) {
  struct Case {
    const char* line;
    const char* prefix, *forenames, *initials, *surname;
  };
  const Case cases[] = {
      {"MR JOHN SMITH", "T", "T", "", "T"},
      {"The Revd Canon A Brown", "TFT", "", "F", "T"},
      {"Jean de la Fontaine", "", "T", "", "FFF"},
      {"Mr & Mrs J Doe-Jones", "TFT", "", "F", "F"},
      {"John Smith", "T", "T", "", "T"},
  };
  for (const auto& c : cases) {
    parse_addressee(c.line);
    EXPECT_EQ(block.markers.Prefix.view(), c.prefix) << c.line;
    EXPECT_EQ(block.markers.Forenames.view(), c.forenames) << c.line;
    EXPECT_EQ(block.markers.Initials.view(), c.initials) << c.line;
    EXPECT_EQ(block.markers.Surname.view(), c.surname) << c.line;
  }
  // With proper_address off, the words keep the case they were written in and are marked F, not T.
  settings.proper_address = 0;
  parse_addressee("MR JOHN SMITH");
  EXPECT_EQ(render(block), "Prefix=MR; Forenames=JOHN; Surname=SMITH; sex=M; n2f=Y") << "written as given";
  EXPECT_EQ(block.markers.Forenames.view(), "F");
}

// Each parse_addressee starts from a blank input, so the checks here do not depend on one another.
TEST_F(NameParser, SetsSalutationTitleAndStyle) {
  parse_addressee("Mr John Smith");
  EXPECT_EQ(block.SalutationStyle.view(), "PS") << "the title word's code";
  EXPECT_TRUE(block.SalutationTitle.empty()) << "MR is its own key form";
  parse_addressee("Revd A Brown");
  EXPECT_EQ(block.SalutationTitle.view(), "Revd") << "REVD differs from its key form REVEREND";
  EXPECT_EQ(block.SalutationTitleMarker.view(), "TTTTT");
  parse_addressee("John Smith");
  EXPECT_EQ(block.SalutationStyle.view(), "S") << "a default prefix takes the default style";
  parse_addressee("Smith");
  EXPECT_TRUE(block.SalutationStyle.empty()) << "no prefix, no style";
  parse_addressee("Mr & Mrs J Smith");
  EXPECT_EQ(block.SalutationTitle.view(), "Mr & Mrs");
  EXPECT_EQ(block.SalutationTitleMarker.view(), "TTTTTTTT");
  parse_addressee("Mrs & Mr J Smith");
  EXPECT_EQ(block.SalutationTitle.view(), "Mr & Mrs") << "the wife-first title salutes the husband first";
  parse_addressee("Dr & Mrs J Smith");
  EXPECT_EQ(block.Prefix.view(), "Dr & Mrs");
  EXPECT_TRUE(block.SalutationTitle.empty()) << "a joint title with a doctor in it is not made Mr & Mrs";
}

// JoinMarriedPrefixes is set anew for each case; the block left by the last case, "Jane & John",
// is the one the SecondPrefix check after the loop reads.
TEST_F(NameParser, BuildsTheJointPrefixFromTheSexesWhenTheTitleIsNotJoint) {
  struct Case {
    const char* line;
    int join_married;
    const char* prefix;
    const char* why;
  };
  const Case cases[] = {
      {"Mr J Smith &", 1, "Mr", "an & with nobody after it joins nobody: no joint title"},
      {"Mr & J Smith", 1, "Mrs & Mr", "an & after a title with no second title: not joint"},
      {"Jane & John", 1, "Ms", "two persons: each keeps a default title"},
  };
  for (const auto& c : cases) {
    settings.JoinMarriedPrefixes = static_cast<std::int16_t>(c.join_married);
    parse_addressee(c.line);
    EXPECT_EQ(block.Prefix.view(), c.prefix) << c.line << ": " << c.why;
  }
  EXPECT_EQ(block.SecondPrefix.view(), "Mr");
}

// Settings persist through this test, so the job-title parse runs with extract_company at 0 and
// extract_jobtitle at 1.
TEST_F(NameParser, ExtractsACompanyOrJobTitleOnlyWhenAskedTo) {
  settings.extract_company = 1;
  EXPECT_EQ(parse_addressee("Acme Widgets Ltd"), NameLineClass::kCompany);
  EXPECT_EQ(block.Company.view(), "Acme Widgets Ltd");
  EXPECT_TRUE(block.Surname.empty());
  // changed is expected to be set once a line has been moved into Company.
  EXPECT_TRUE(block.changed);

  settings.extract_company = 0;
  EXPECT_EQ(parse_addressee("Acme Widgets Ltd"), NameLineClass::kCompany);
  EXPECT_TRUE(block.Company.empty());
  EXPECT_EQ(block.non_name_text.view(), "Acme Widgets Ltd");

  settings.extract_jobtitle = 1;
  EXPECT_EQ(parse_addressee("Sales Director"), NameLineClass::kJobTitle);
  EXPECT_EQ(block.JobTitle.view(), "Sales Director");

  // A host that supplied Company itself: the line classifier gives nothing,
  // which counts as a name.
  settings.extract_company = 1;
  // Input is built by hand here because a non-default SuppliedFields has to be passed, which
  // parse() cannot do; Addressee.given is left unset.
  input = make_blank_input_copy().Fields;
  input.Addressee.text.assign("Acme Widgets Ltd");
  load_name_block(input, block);
  SuppliedFields supplied;
  supplied.company = true;
  EXPECT_NE(parse_name(block, EntryMode::kAddressee, settings, tables, supplied), NameLineClass::kCompany);
  EXPECT_TRUE(block.Company.empty());
}

// The first parse runs with the default settings, under which the excluded word is dropped.
TEST_F(NameParser, DropsExcludedWordsOnlyWhenAskedTo) {
  parse_addressee("The Occupier");
  EXPECT_TRUE(block.excluded_word);
  EXPECT_TRUE(block.Surname.empty());
  // From here DropExcludedWords stays 0, so the later "Mr John Smith" parse also runs with it off;
  // excluded_word is reset by each parse.
  settings.DropExcludedWords = 0;
  parse_addressee("The Occupier");
  EXPECT_TRUE(block.excluded_word);
  EXPECT_EQ(block.Surname.view(), "Occupier") << "kept, the excluded word is a name word like any other";
  parse_addressee("Mr John Smith");
  EXPECT_FALSE(block.excluded_word);
}

// The first case uses the fixture's blank input, with only Forenames filled.
TEST_F(NameParser, ReadsNamePartsWithTheirRolesFixed) {
  input.Forenames.text.assign("John Smith");
  parse(EntryMode::kParts);
  EXPECT_EQ(render(block), "Prefix=Mr; Forenames=John; Surname=Smith; sex=M; n2f=Y")
      << "two forenames and no surname: the last is the surname";
  EXPECT_TRUE(block.surname_given);

  // Each later case starts from a blank copy, so no part from the previous case is carried over.
  input = make_blank_input_copy().Fields;
  input.Prefix.text.assign("DR");
  input.Prefix.given = 1;
  input.Forenames.text.assign("JANE");
  input.Initials.text.assign("A");
  input.Surname.text.assign("DOE-JONES");
  parse(EntryMode::kParts);
  EXPECT_EQ(render(block), "Prefix=Dr; Forenames=Jane; Initials=A; Surname=DOE-JONES; sex=F; n2f=Y");
  EXPECT_EQ(keys(block), "DOE-JONES,JANE,A");
  EXPECT_EQ(block.prefix_fact, PrefixFact::kReplaced) << "DR became its standard form Dr";

  input = make_blank_input_copy().Fields;
  input.Forenames.text.assign("James");
  input.Surname.text.assign("Mac Donald");
  parse(EntryMode::kParts);
  EXPECT_EQ(render(block), "Prefix=Mr; Forenames=James; Surname=Mac Donald; sex=M; n2f=Y")
      << "a forename takes its forename reading";
  EXPECT_EQ(keys(block), "MACDONALD,JAMES,");

  input = make_blank_input_copy().Fields;
  input.Initials.text.assign("JRR");
  input.Surname.text.assign("TOLKIEN");
  parse(EntryMode::kParts);
  EXPECT_EQ(render(block), "Initials=J R R; Surname=TOLKIEN") << "initials written together are spelled out";
  EXPECT_EQ(keys(block), "TOLKIEN,J,R");

  // proper_address stays off for the rest of this test.
  settings.proper_address = 0;
  input = make_blank_input_copy().Fields;
  input.Forenames.text.assign("JOHN  ");
  input.Surname.text.assign("smith");
  parse(EntryMode::kParts);
  EXPECT_EQ(block.Forenames.view(), "JOHN  ") << "kept exactly as put";
  EXPECT_EQ(block.Surname.view(), "smith");
  EXPECT_EQ(block.Prefix.view(), "Mr");
}

TEST_F(NameParser, RecordsHowThePrefixCameAbout) {
  parse_addressee("John Smith");
  EXPECT_EQ(block.prefix_fact, PrefixFact::kSupplied);
  // Input is not reset here, so the Addressee "John Smith" from the line before is still there
  // when Prefix is given.
  input.Prefix.text.assign("Mr");
  input.Prefix.given = 1;
  parse(EntryMode::kAddressee);
  EXPECT_EQ(block.prefix_fact, PrefixFact::kKeptAsGiven);
  EXPECT_EQ(block.Prefix.view(), "Mr");
  // Prefix stays given from the step before, so MR appears both as a given prefix and in the line.
  input.Addressee.text.assign("MR John Smith");
  parse(EntryMode::kAddressee);
  EXPECT_EQ(block.Prefix.view(), "Mr") << "a title given twice is written once";
  // parse_addressee resets input, which removes the given Prefix.
  parse_addressee("Smith");
  EXPECT_EQ(block.prefix_fact, PrefixFact::kNone);
}

TEST_F(NameParser, HandlesEmptyAndOverlongLines) {
  // An empty line still counts as a name and leaves every field empty.
  EXPECT_EQ(parse_addressee(""), NameLineClass::kName);
  EXPECT_EQ(render(block), "");
  std::string many;
  // Twenty-four words "A " followed by "Smith Jones" make 26 words, and only the first 25 are
  // kept.
  for (int i = 0; i < 24; ++i) many.append("A ");
  many.append("Smith Jones");
  EXPECT_EQ(parse_addressee(many), NameLineClass::kName);
  EXPECT_EQ(block.Surname.view(), "Smith") << "the twenty-sixth word is dropped";
  EXPECT_EQ(block.Initials.view(), "A A A A A") << "cut to the field's room";
  // Row 0 holds word start offsets: the 25th word starts after 24 two-character "A " words, at
  // offset 48.
  EXPECT_EQ(block.NameWordPositions[0][24], 48);
  EXPECT_EQ(block.NameWordPositions[2][24], 's');
}

TEST_F(NameParser, MergesOnlyIntoEmptyFields) {
  parse_addressee("Mr John Smith");
  // w is not reset before the second merge, so that merge sees the results of the first.
  WorkingCopy w = make_blank_working_copy();
  w.Fields.Surname.text.assign("Jones");
  merge_name_results(block, w);
  EXPECT_EQ(w.Fields.Surname.text.view(), "Jones") << "a field already filled is kept";
  EXPECT_EQ(w.Fields.Forenames.text.view(), "John");
  EXPECT_EQ(w.Out.SEX, 'M') << "SEX was blank";
  EXPECT_EQ(w.Out.NAME2FOUND, 'Y');
  // In "Mr John Smith", "Mr " takes three characters, so word 1 starts at offset 3.
  EXPECT_EQ(w.Fields.NameWordPositions[0][1], 3) << "word positions always";

  parse_addressee("Mrs Mary Smith");
  merge_name_results(block, w);
  EXPECT_EQ(w.Out.SEX, 'M') << "SEX already set";
  EXPECT_EQ(w.Out.NAME2FOUND, 'Y');
}

// The same shapes against the generated reference data, when it is there.
TEST(NameParserRealData, ParsesCommonShapes) {
  // Reads generated data from the build's binary folder; without NAMES.DAT the test is skipped
  // rather than failed.
  const std::filesystem::path folder = std::filesystem::path(TWINSIFT_BIN_DIR) / "DATUK";
  if (!std::filesystem::exists(folder / "NAMES.DAT")) GTEST_SKIP() << "no generated reference data in " << folder;
  ReferenceData tables;
  ASSERT_EQ(tables.load(folder.string()).status, LoadStatus::kLoaded);
  GenerationSettings settings = make_default_settings().generation;
  struct Case {
    const char* line;
    const char* prefix, *forenames, *initials, *surname;
    // A blank sex is written as ' ', and only the first person's sex is compared.
    char sex;
  };
  const Case cases[] = {
      {"Mr John Smith", "Mr", "John", "", "Smith", 'M'},
      {"MR J SMITH", "Mr", "", "J", "Smith", 'M'},
      {"Mrs Smith", "Mrs", "", "", "Smith", 'F'},
      {"J R R Tolkien", "", "", "J R R", "Tolkien", ' '},
      {"Mary-Jane Watson", "Ms", "Mary-Jane", "", "Watson", 'F'},
      {"Mr & Mrs J Smith", "Mr & Mrs", "", "J", "Smith", 'M'},
      {"Smith, John", "Mr", "John", "", "Smith", 'M'},
  };
  for (const auto& c : cases) {
    RecordFields input = make_blank_input_copy().Fields;
    input.Addressee.text.assign(c.line);
    NameBlock block;
    load_name_block(input, block);
    EXPECT_EQ(parse_name(block, EntryMode::kAddressee, settings, tables, SuppliedFields{}), NameLineClass::kName)
        << c.line;
    EXPECT_EQ(block.Prefix.view(), c.prefix) << c.line;
    EXPECT_EQ(block.Forenames.view(), c.forenames) << c.line;
    EXPECT_EQ(block.Initials.view(), c.initials) << c.line;
    EXPECT_EQ(block.Surname.view(), c.surname) << c.line;
    EXPECT_EQ(block.sex[0], c.sex) << c.line;
  }
}

}  // namespace
}  // namespace lorvex
