// The Stringtype classifier: the class letter of sample texts over small
// name tables, through the object's property, and over the generated DATUK
// and DATUS for realistic column values.
#include "object/stringtype_classifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "object/object_test_util.h"
#include "object/settings.h"
#include "refdata/reference_data.h"
#include "refdata/reference_file_fixture.h"
#include "refdata/reference_records.h"

namespace lorvex {
namespace {

using testing::record_line;
using testing::TempFolder;

// The five fields written into each NAMES.DAT record by write_tables, at byte offsets 0, 26, 36,
// 37 and 69 in that order.
struct Entry {
  std::string_view cls, key, cls2, code, by_neighbour;
};

// Readings in file order, the first of a key its most likely one.
constexpr Entry kNames[] = {
    {"P", "MR", "M", "PS", ""},      {"P", "MRS", "F", "PS", ""},     {"P", "DR", "E", "PS", ""},
    {"E", "THE", "", "EE", "T"},     {"P", "REVD", "E", "PS", ""},    {"M", "JOHN", "M", "FF", ""},
    {"F", "MARY", "F", "FF", ""},    {"N", "JEAN", "E", "FF", ""},    {"S", "SMITH", "", "SS", ""},
    {"Q", "JR", "", "QG", ""},       {"B", "LTD", "", "BB", ""},      {"B", "WIDGETS", "", "BB", ""},
    {"J", "DIRECTOR", "", "JJ", ""}, {"D", "SALES", "", "DD", ""},    {"A", "ROAD", "", "AT", ""},
    {"C", "LONDON", "", "CF", ""},   {"O", "FRANCE", "", "OC", ""},   {"0", "TWELVE", "", "0C", ""},
};

void write_tables(const TempFolder& dir) {
  // One record_line per entry, each built to kNamesFile.record_length and appended in kNames
  // order, so a key's first reading in the array is also its first in the file.
  std::string names;
  for (const Entry& e : kNames)
    names += record_line(kNamesFile.record_length,
                         {{0, e.cls}, {26, e.key}, {36, e.cls2}, {37, e.code}, {69, e.by_neighbour}});
  dir.write("NAMES.DAT", names);
  // THE before REVD is part of the title.
  dir.write("NAMES2.DAT", record_line(kNames2File.record_length,
                                      {{0, "P"}, {26, "THE"}, {36, "REVD"}, {46, "E"}, {47, "PS"}}));
  // These three files get no records, so every word in the tests is read through NAMES.DAT and
  // NAMES2.DAT alone.
  for (const char* f : {"SURNAMES.DAT", "MAILSORT.DAT", "TOWNS.DAT"}) dir.write(f, "");
}

// Each test gets a fresh temporary folder with the small tables written and loaded; SetUp asserts
// kLoaded so that a failed write or load stops the test before any classification runs.
class StringtypeClassifier : public ::testing::Test {
 protected:
  void SetUp() override {
    write_tables(dir_);
    ASSERT_EQ(tables_.load(dir_.path().string()).status, LoadStatus::kLoaded);
  }
  // Members are destroyed in reverse order, so tables_ goes before dir_ and the folder outlives
  // the loaded tables.
  TempFolder dir_;
  ReferenceData tables_;
};

// One sample text with its expected letter under each nationality; why is printed only when a
// check fails.
struct Case {
  const char* text;
  char uk;  // with nationality_of_data UK
  char us;  // with US
  const char* why;
};

// Each text is checked under both nationalities; the letters differ only through step 6: "10001"
// has the pattern NNNNN, which stays Z for US data and becomes H for any other nationality.
TEST_F(StringtypeClassifier, ClassifiesSampleTexts) {
  const Case cases[] = {
      // Edge cases of the letters.
      {"", 'U', 'U', "an empty text"},
      {"   ", 'U', 'U', "blanks are not part of the text"},
      {"SW1", 'P', 'P', "two capitals and a digit: the short pattern LLN"},
      {" SW1 ", 'P', 'P', "the blanks around it do not count"},
      {"BFPO", 'P', 'P', "the forces post office"},
      {"bfpo", 'U', 'U', "the short tests read the text as written"},
      {"john@example.com", 'E', 'E', "an at sign is an e-mail address"},
      {"UNITED", 'O', 'O', "UNITED alone"},
      {"J. R.", 'I', 'I', "single letters with stops"},
      {"J R", 'I', 'I', "single letters with a blank"},
      {"A", 'I', 'I', "one letter"},
      {"Y", 'U', 'U', "a yes/no flag"},
      {"N", 'U', 'U', "a yes/no flag"},
      {"10001", 'H', 'Z', "five digits: a zip in US data, a telephone part in UK data"},
      {"100011234", 'H', 'Z', "nine digits"},
      {"10001-1234", 'H', 'Z', "a zip with its extension"},
      {"1234", 'U', 'U', "four digits are neither"},
      {"1234567", 'H', 'H', "seven digits read as a zip are no zip"},
      // Names.
      {"Mr", 'X', 'X', "a title"},
      {"Mr & Mrs", 'X', 'X', "a joint title: the joining word does not count"},
      {"The Revd", 'X', 'X', "THE read through NAMES2.DAT with REVD belongs to the title"},
      {"John", 'F', 'F', "a forename"},
      {"John & Mary", 'F', 'F', "forenames of two persons"},
      {"John Smith", 'N', 'N', "forename and surname"},
      {"Mr J Smith", 'N', 'N', "title, initial, surname"},
      {"Dear John", 'U', 'U', "a salutation is nothing"},
      {"Jean", '#', '#', "a forename of either sex alone is the special shape"},
      {"Smith", 'U', 'U', "a surname alone: no test has a positive"},
      {"Jr", 'U', 'U', "a qualification alone is no name"},
      // Company, job title, department.
      {"Widgets Ltd", 'C', 'C', "a business word last"},
      {"Director", 'J', 'J', "a job-title word"},
      {"Sales Director", 'J', 'J', "department and job-title words count for the job title"},
      {"Sales", 'D', 'D', "a department word"},
      // Address lines and their refinements.
      {"12", 'O', 'O', "a premise number"},
      {"12 & 14", 'O', 'O', "premise numbers joined"},
      {"12-14", 'O', 'O', "a premise range"},
      {"012", 'U', 'U', "a number beginning with 0 is no premise"},
      {"SW1A 1AA", 'P', 'P', "outward code and a three-character word"},
      {"sw1a 1aa", 'P', 'P', "the postcode test ignores case"},
      {"SW1A1AA", 'P', 'P', "outward and inward code in one word"},
      {"1AA", 'P', 'P', "an inward code alone: pattern NLL"},
      {"01632 960123", 'H', 'H', "a telephone number"},
      {"(01632) 960123", 'H', 'H', "a dialling code in brackets"},
      {"01632960123", 'H', 'H', "a telephone number written together"},
      {"0800 FLOWERS", 'U', 'U', "a telephone word that fails the test"},
      {"(020) 7946 0018", 'U', 'U', "numbers in brackets that fail the telephone test are no address"},
      {"+44 20 7946 0018", 'U', 'U', "nor are numbers after a plus"},
      {"Road", 'T', 'T', "a thoroughfare type alone"},
      {"12 High Road", 'A', 'A', "an address line"},
      {"London", 'A', 'A', "a county"},
      {"France", 'A', 'A', "a country"},
      {"2b", 'E', 'E', "a digit then a letter"},
      {"2B", 'P', 'P', "in capitals the short pattern NL makes it a postcode"},
      {"Twelve", 'U', 'U', "a number word alone is nothing"},
  };
  for (const Case& c : cases) {
    // The text is quoted in the failure message so that an empty or all-blank sample is still
    // visible.
    EXPECT_EQ(classify_stringtype(c.text, kNationalityUK, tables_), c.uk) << '"' << c.text << "\" UK: " << c.why;
    EXPECT_EQ(classify_stringtype(c.text, kNationalityUS, tables_), c.us) << '"' << c.text << "\" US: " << c.why;
  }
}

// A ReferenceData that was never loaded: "Mr" and "John Smith" fall to U because every word is
// unknown, while initials, postcodes, telephone numbers, premise numbers and the at sign are still
// recognised from their shape.
TEST(StringtypeClassifierWithoutTables, ReadsEveryWordAsUnknownButKeepsTheShapeTests) {
  ReferenceData none;
  const std::pair<const char*, char> cases[] = {
      {"Mr", 'U'}, {"John Smith", 'U'}, {"J R", 'I'}, {"SW1", 'P'}, {"SW1A 1AA", 'P'},
      {"01632 960123", 'H'}, {"12", 'O'}, {"a@b", 'E'},
  };
  for (const auto& [text, letter] : cases) EXPECT_EQ(classify_stringtype(text, kNationalityUK, none), letter) << text;
  // The zip reading needs no table, so five digits in US data are still Z.
  EXPECT_EQ(classify_stringtype("10001", kNationalityUS, none), 'Z');
}

TEST_F(StringtypeClassifier, LongAndOddTextsAreClassifiedSafely) {
  // Forty copies of "John " make a 200-character text of 40 words; only the first 25 are read, and
  // since all of them are forenames the result is F.
  const std::string many_words = [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "John ";
    return s;
  }();
  EXPECT_EQ(classify_stringtype(many_words, kNationalityUK, tables_), 'F') << "words past the 25th are not read";
  // The character pattern is cut at 99 characters; this text does not begin with 0, so it cannot
  // pass the telephone test, and the H comes from step 6 turning a non-US zip into a telephone.
  EXPECT_EQ(classify_stringtype(std::string(249, '9'), kNationalityUK, tables_), 'H');
  // Stops are separators, so this text yields no words at all.
  EXPECT_EQ(classify_stringtype("...", kNationalityUK, tables_), 'U') << "separators only";
  // Each bracket is a word of its own but reduces to nothing, so the text fails the initials test.
  EXPECT_EQ(classify_stringtype("( )", kNationalityUK, tables_), 'U');
  // In Windows-1252 the byte 0xC9 is a capital E with an acute accent; it counts as a letter, so
  // the text is one initial.
  EXPECT_EQ(classify_stringtype("\xC9.", kNationalityUK, tables_), 'I') << "an accented initial";
}

// Realistic column values over the generated reference data. The letters
// follow from the readings the generated NAMES.DAT gives first: SMITH is a
// surname, ROAD a thoroughfare type, MR a title.
struct RealCase {
  // Printed in the failure message to name what kind of column value the sample stands for.
  const char* role;
  const char* text;
  // Expected under kNationalityUK with DATUK loaded.
  char uk;
  // Expected under kNationalityUS with DATUS loaded.
  char us;
};

constexpr RealCase kRealCases[] = {
    {"name", "Mr John Smith", 'N', 'N'},
    {"name", "Mrs Mary Jones", 'N', 'N'},
    {"name", "Dr A Patel", 'N', 'N'},
    {"name", "Mr J R Smith", 'N', 'N'},
    {"name", "John Smith", 'N', 'N'},
    {"surname alone: no test has a positive", "Smith", 'U', 'U'},
    {"title", "Mr", 'X', 'X'},
    {"title", "Mrs", 'X', 'X'},
    {"title", "Miss", 'X', 'X'},
    {"title", "Dr", 'X', 'X'},
    {"title", "Revd", 'X', 'X'},
    {"title", "Mr & Mrs", 'X', 'X'},
    {"forename", "John", 'F', 'F'},
    {"forename", "Mary", 'F', 'F'},
    {"forename", "Sarah", 'F', 'F'},
    {"initials", "J", 'I', 'I'},
    {"initials", "J R", 'I', 'I'},
    {"initials", "A. B. C.", 'I', 'I'},
    {"company", "Acme Widgets Ltd", 'C', 'C'},
    {"company", "Marks & Spencer plc", 'C', 'C'},
    {"company", "Tesco Stores Limited", 'C', 'C'},
    {"company", "Smith & Sons", 'C', 'C'},
    {"address line", "12 High Street", 'A', 'A'},
    {"address line", "45 Church Lane", 'A', 'A'},
    {"address line", "1 Station Road", 'A', 'A'},
    {"address line", "Flat 3", 'A', 'A'},
    {"address line", "1600 Pennsylvania Avenue", 'A', 'A'},
    {"premise", "12", 'O', 'O'},
    {"premise", "147", 'O', 'O'},
    {"premise", "12-14", 'O', 'O'},
    {"thoroughfare word", "Road", 'T', 'T'},
    {"postcode", "SW1A 1AA", 'P', 'P'},
    {"postcode", "M1 1AE", 'P', 'P'},
    {"postcode", "B14 7JZ", 'P', 'P'},
    {"postcode", "EC1A1BB", 'P', 'P'},
    {"postcode district", "SW1", 'P', 'P'},
    {"zip", "10001", 'H', 'Z'},
    {"zip", "90210-1234", 'H', 'Z'},
    {"zip", "902101234", 'H', 'Z'},
    {"telephone", "01632 960123", 'H', 'H'},
    {"telephone", "07700 900123", 'H', 'H'},
    {"telephone", "(01632) 960123", 'H', 'H'},
    {"telephone with four-digit parts", "020 7946 0018", 'U', 'U'},
    {"job title", "Managing Director", 'J', 'J'},
    {"job title", "Sales Manager", 'J', 'J'},
    {"job title", "Director", 'J', 'J'},
    {"department", "Sales", 'D', 'D'},
    {"department", "Accounts", 'D', 'D'},
    {"department", "Human Resources", 'D', 'D'},
    {"e-mail", "john.smith@example.com", 'E', 'E'},
    {"e-mail", "info@acme.co.uk", 'E', 'E'},
    {"flag", "Y", 'U', 'U'},
    {"country word", "UNITED", 'O', 'O'},
};

// Looks in TWINSIFT_BIN_DIR first, then in the build/bin folder under the source tree; the first
// folder that holds NAMES.DAT decides, and a failed load there returns false without trying the
// other folder.
bool load_generated(ReferenceData& tables, const char* folder) {
  for (const std::string& bin : {std::string(TWINSIFT_BIN_DIR), std::string(TWINSIFT_SOURCE_DIR) + "/build/bin"}) {
    const std::string path = bin + "/" + folder + "/";
    if (std::filesystem::exists(path + "NAMES.DAT")) return tables.load(path).status == LoadStatus::kLoaded;
  }
  return false;
}

TEST(StringtypeRealistic, ColumnValuesOverDatukAndDatus) {
  ReferenceData uk, us;
  // Both table sets are needed; if either cannot be found or loaded, the test is skipped rather
  // than failed.
  if (!load_generated(uk, "DATUK") || !load_generated(us, "DATUS"))
    GTEST_SKIP() << "DATUK and DATUS have not been generated (build the refdata target)";
  for (const RealCase& c : kRealCases) {
    EXPECT_EQ(classify_stringtype(c.text, kNationalityUK, uk), c.uk) << c.role << " \"" << c.text << "\" (DATUK)";
    EXPECT_EQ(classify_stringtype(c.text, kNationalityUS, us), c.us) << c.role << " \"" << c.text << "\" (DATUS)";
  }
}

// The property: put stores the text, get classifies it with the object's
// tables and nationality.
TEST(StringtypeProperty, GetClassifiesTheStoredTextAndLeavesLastError) {
  using namespace lorvex::testing;
  com::ComPtr<ILorvex2> o = new_object();
  // An invalid put sets LastError; its text is kept so the test can later show that gets and puts
  // do not change it.
  EXPECT_EQ(put_text(*o, "phonetic_type", "LOUD"), com::E_INVALIDARG);
  const std::string error = last_error(*o);
  ASSERT_FALSE(error.empty());

  // With nothing stored, the text is empty, which gives U.
  EXPECT_EQ(get_text(*o, "Stringtype"), "U") << "nothing put yet";
  EXPECT_EQ(put_text(*o, "Stringtype", "Mr"), com::S_OK);
  // Before Initialise no tables are loaded, so MR is an unknown word.
  EXPECT_EQ(get_text(*o, "Stringtype"), "U") << "before Initialise every word is unknown";

  TempFolder dir;
  write_tables(dir);
  com::Bstr path = com::Bstr::from_utf8(dir.path().string());
  com::BSTR raw = path.get();
  // Initialise loads the folder's tables into the object; the stored text is not put again.
  ASSERT_EQ(o->Initialise(&raw, nullptr), com::S_OK);
  // The same stored "Mr" now gives X, so get classifies when it is read, not when the text is put.
  EXPECT_EQ(get_text(*o, "Stringtype"), "X") << "the stored text, read with the tables now loaded";

  // A second invalid put sets LastError again, to the same text as before.
  EXPECT_EQ(put_text(*o, "phonetic_type", "LOUD"), com::E_INVALIDARG);
  EXPECT_EQ(put_text(*o, "Stringtype", "10001"), com::S_OK);
  EXPECT_EQ(get_text(*o, "Stringtype"), "H");
  EXPECT_EQ(put_text(*o, "nationality_of_data", "US"), com::S_OK);
  // Only the nationality changed, and "10001" moves from H to Z, so get also reads the object's
  // current nationality.
  EXPECT_EQ(get_text(*o, "Stringtype"), "Z");
  EXPECT_EQ(last_error(*o), error) << "gets and puts keep LastError";

  com::BSTR none = nullptr;
  // A null out pointer is refused with E_POINTER.
  EXPECT_EQ(o->get_Stringtype(nullptr), com::E_POINTER);
  EXPECT_EQ(o->get_Stringtype(&none), com::S_OK);
  // adopt takes ownership of the returned BSTR, so it is freed when the temporary goes away.
  EXPECT_EQ(com::Bstr::adopt(none).utf8(), "Z");
}

}  // namespace
}  // namespace lorvex
