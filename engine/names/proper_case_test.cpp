/*
 * Tests proper_case through a small wrapper that returns the cased field and, on request, the
 * final marker of each word. The first test runs a table of fields with no name table. Each row
 * carries the reason for its expected result. The second test writes five fixed-width records as
 * NAMES.DAT in a temporary folder and builds a keyed table from them. It then checks cased forms,
 * "P" title words, marks kept after a replaced word, and words already marked "T".
 */
#include "names/proper_case.h"

#include <gtest/gtest.h>

#include <string>

#include "refdata/keyed_file_table.h"
#include "refdata/reference_file_fixture.h"
#include "refdata/reference_records.h"

namespace lorvex {
namespace {

// Returns plain strings so results compare directly. names defaults to null, so the first test
// never looks a word up. mac_length defaults to 6, the length the salutation step also passes.
std::string cased(std::string_view field, std::string_view markers = "", int mac_length = 6,
                  KeyedFileTable* names = nullptr, std::string* out_markers = nullptr) {
  FixedText<100> out;
  FixedText<25> marks;
  proper_case(field, markers, names, mac_length, out, &marks);
  if (out_markers) *out_markers = std::string(marks.view());
  return std::string(out.view());
}

TEST(ProperCase, CasesWordsAsAPersonWritesThem) {
  struct Case {
    const char* field;
    const char* markers;
    int mac_length;
    const char* expected;
    const char* why;
  };
  // Each row's why text is streamed into the failure message, so a failing row names the rule it
  // checks. An empty why leaves only the values.
  const Case cases[] = {
      {"MACDONALD", "", 6, "MacDonald", "Mac names of the Mac length or more"},
      {"MACK", "", 6, "Mack", "shorter than the Mac length"},
      {"MACHIN", "", 6, "Machin", "Mac followed by h is not a Mac name"},
      {"MACKAY", "", 7, "Mackay", "a longer Mac length leaves six letters alone"},
      {"MCKAY", "", 6, "McKay", "Mc names of five letters or more"},
      {"MCCOY", "", 6, "McCoy", ""},
      {"O'BRIEN", "", 6, "O'Brien", "a letter after an apostrophe is upper case"},
      {"JOHN'S", "", 6, "John's", "but not a possessive s"},
      {"SMITH-JONES", "", 6, "Smith-Jones", "each part of a hyphenated word"},
      {"1ST FLOOR", "", 6, "1st Floor", "ordinal numbers are lower case"},
      {"22ND", "", 6, "22nd", ""},
      {"2B", "", 6, "2B", "a word with digits is capitalised run by run"},
      {"Macdonald", "", 6, "Macdonald", "a word written in mixed case is kept"},
      {"JOHN SMITH", "TF", 6, "JOHN Smith", "a word marked T came from the tables and is kept"},
      {"SMITH  -  JONES", "", 6, "Smith-Jones", "no blank around a hyphen"},
      {"A / B ( C )", "", 6, "A /B (C)", "no blank after / or ( nor before )"},
      {"123", "", 6, "123", "a field without letters is left alone"},
  };
  for (const auto& c : cases) EXPECT_EQ(cased(c.field, c.markers, c.mac_length), c.expected) << c.why;
}

TEST(ProperCase, TakesCasedFormsAndTitleWordsFromTheNameTable) {
  testing::TempFolder dir;
  std::string content;
  // Fields are placed by column offset: 26 holds the key word and 39 the cased form. DE has
  // nothing at 39, so it gives no replacement and can only mark its word "P".
  content += testing::record_line(kNamesFile.record_length, {{0, "S"}, {26, "MCCARTNEY"}, {39, "McCartney"}});
  content += testing::record_line(kNamesFile.record_length, {{0, "P"}, {26, "DE"}, {37, "PS"}});
  content += testing::record_line(kNamesFile.record_length, {{0, "W"}, {26, "LEEDS"}, {39, "Leeds"}});
  content += testing::record_line(kNamesFile.record_length, {{0, "P"}, {26, "MR."}, {37, "PS"}, {39, "Mr."}});
  content += testing::record_line(kNamesFile.record_length, {{0, "A"}, {26, "CT"}, {39, "Ct"}});
  KeyedFileTable names;
  names.build(dir.write("NAMES.DAT", content), kNamesFile.record_length,
              std::span<const KeyColumns>(kNamesFile.keys.data(), kNamesFile.key_count));
  std::string marks;
  EXPECT_EQ(cased("PAUL MCCARTNEY", "", 6, &names, &marks), "Paul McCartney");
  EXPECT_EQ(marks, "FT");
  // LA has no record, so it is cased like any other word. DE is a "P" word after the first, so it
  // is written in lower case. This gives markers F, P, F, F.
  EXPECT_EQ(cased("JEAN DE LA FONTAINE", "", 6, &names, &marks), "Jean de La Fontaine")
      << "a title word after the first is lower case";
  EXPECT_EQ(marks, "FPFF");
  EXPECT_EQ(cased("DE SOUZA", "", 6, &names), "De Souza") << "a first title word is cased as any other";
  // The lookup reads the comma as a blank and finds LEEDS. Its form "Leeds" replaces the word, the
  // comma stays after it, and the word is marked "T".
  EXPECT_EQ(cased("LEEDS, WEST YORKSHIRE", "", 6, &names, &marks), "Leeds, West Yorkshire")
      << "the comma the lookup read as a blank stays after the table's form";
  EXPECT_EQ(marks, "TFF");
  EXPECT_EQ(cased("LEEDS;", "", 6, &names), "Leeds;");
  EXPECT_EQ(cased("MR. SMITH", "", 6, &names), "Mr. Smith") << "a stop that is part of the key is not doubled";
  EXPECT_EQ(cased("OAK CT", "", 6, &names), "Oak Ct");
  // CT has a record with the form "Ct", yet the "T" marker keeps the word exactly as given.
  EXPECT_EQ(cased("Hartford CT", "TT", 6, &names, &marks), "Hartford CT")
      << "a word marked T keeps the form its reader chose (here the state's) and is not looked up again";
  EXPECT_EQ(marks, "TT");
}

}  // namespace
}  // namespace lorvex
