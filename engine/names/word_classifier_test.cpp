/*
 * Checks classify_word against the fixture's name tables. The first test runs a table of cases,
 * each with a word, an allowed set and a joining flag, and checks the class, second class and
 * cased form it gets, labelled by a reason. The second test gives a word a following word, to show
 * when the second table decides the reading and when the first reading stands.
 */
#include "names/word_classifier.h"

#include <gtest/gtest.h>

#include "names/name_tables_fixture.h"

namespace lorvex {
namespace {

class WordClassifier : public testing::NameTablesFixture {
 protected:
  // Builds a word the way the parser does, through set_word_text, so upper and length are filled
  // before classification.
  NameWord word(std::string_view text) {
    NameWord w;
    set_word_text(w, text);
    return w;
  }
};

TEST_F(WordClassifier, GivesEachWordItsClass) {
  struct Case {
    const char* word;
    const char* allowed;
    bool joining;
    char cls;
    char cls2;
    const char* cased;
    const char* why;
  };
  // The last two cases show both outcomes of the allowed filter: "James" with "MFN" takes a later
  // record of its key, while "John" with "S" has no allowed record and keeps the first one.
  const Case cases[] = {
      {"Smith", "", true, 'S', '-', "Smith", "a blank second class reads as -"},
      {"mrs", "", true, 'P', 'F', "Mrs", "any letter case"},
      {"and", "", true, '&', '-', "", "a joining word"},
      {"and", "", false, 'U', '-', "", "not when joining words are not looked for"},
      {"+", "", true, '&', '-', "", ""},
      {"[", "", true, '(', '-', "", "any opening bracket"},
      {"}", "", true, ')', '-', "", "any closing bracket"},
      {"-", "", true, '-', '-', "", ""},
      {"K", "", true, 'I', '-', "", "a single letter not in the tables"},
      {"Zzyzx", "", true, 'U', '-', "", "a word not in the tables"},
      {"James", "", true, 'S', '-', "James", "the first reading"},
      {"James", "MFN", true, 'M', 'M', "James", "the first allowed reading of a shared key"},
      {"John", "S", true, 'M', 'M', "John", "no allowed reading: the first record stands"},
  };
  for (const auto& c : cases) {
    NameWord w = word(c.word);
    // No case has a following word, so none may be decided by the second table, and each call must
    // return false.
    EXPECT_FALSE(classify_word(w, nullptr, c.allowed, c.joining, tables)) << c.why;
    EXPECT_EQ(w.cls, c.cls) << c.word << ": " << c.why;
    EXPECT_EQ(w.cls2, c.cls2) << c.word << ": " << c.why;
    EXPECT_EQ(w.cased.view(), c.cased) << c.word << ": " << c.why;
  }
  // A title from the tables sets prefix_flag through its code, and its sex letter is expected to
  // be 'M'.
  NameWord mr = word("MR");
  classify_word(mr, nullptr, "", true, tables);
  EXPECT_TRUE(mr.prefix_flag) << "a code beginning with P";
  EXPECT_EQ(mr.sex_letter(), 'M');
}

TEST_F(WordClassifier, LetsTheNeighbourDecideAMarkedWord) {
  NameWord the = word("The"), revd = word("Revd"), occupier = word("Occupier");
  // A true result with by_neighbour set means the record for THE keyed by REVD replaced the
  // names-table reading.
  EXPECT_TRUE(classify_word(the, &revd, "", true, tables));
  EXPECT_EQ(the.cls, 'P') << "THE before REVD is a title";
  EXPECT_EQ(the.cased.view(), "The");
  EXPECT_TRUE(the.by_neighbour);

  NameWord the2 = word("THE");
  // No second-table record links THE to OCCUPIER, so the call returns false and the names-table
  // class 'E' stays.
  EXPECT_FALSE(classify_word(the2, &occupier, "", true, tables)) << "no reading for this neighbour";
  EXPECT_EQ(the2.cls, 'E') << "the NAMES.DAT reading stands";

  NameWord the3 = word("THE");
  // The matching record exists, but its class is not in "S", so the neighbour lookup accepts
  // nothing.
  EXPECT_FALSE(classify_word(the3, &revd, "S", true, tables)) << "the neighbour's reading must be allowed too";

  NameWord mac = word("MAC"), donald = word("DONALD");
  // A neighbour reading also brings its equivalent name, here the joined form of both words.
  EXPECT_TRUE(classify_word(mac, &donald, "", true, tables));
  EXPECT_EQ(mac.equivalent.view(), "MACDONALD");
}

}  // namespace
}  // namespace lorvex
