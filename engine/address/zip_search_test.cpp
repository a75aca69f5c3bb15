/*
 * Tests find_zip_in_words on small word lists, each word given as text, role and line code. Each
 * case checks the returned first index, the role string after the call, and the zip text and state
 * part read. Cases cover a state word left out, a missed state taken in, a hyphenated extension,
 * and the refusals. A separate test checks that a premise word taken as the zip hands the premise
 * mark to the flat word.
 */
#include "address/zip_search.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>

namespace lorvex {
namespace {

// Words as (text, class or role, line code).
AddressWords words_of(std::initializer_list<std::tuple<const char*, char, char>> list) {
  // Each tuple is added in order, so a word's index in the list is the index marks refer to.
  AddressWords w;
  for (const auto& [text, cls, line] : list) w.add(text, cls, line);
  return w;
}

// Reducing the words to one role character each lets the roles after a search be compared as a
// single string, such as "ptawwsz".
std::string classes(const AddressWords& w) {
  std::string s;
  for (std::size_t i = 0; i < w.count; ++i) s += w.words[i].word_class;
  return s;
}

TEST(ZipInWords, FindsZipsAndRefusesWhatIsNone) {
  struct Case {
    AddressWords words;
    ZipSearchMarks marks;
    int first;             // kNoWord: none
    const char* zip_text;  // when found
    const char* state;     // when found
    const char* classes_after;
    const char* why;
  };
  // Each row's marks are premise, flat and thoroughfare type, in that order, with kNoWord where
  // the analyser found none.
  const Case cases[] = {
      {words_of({{"12", 'p', '1'}, {"Main", 't', '1'}, {"Street", 'a', '1'}, {"New", 'w', '2'}, {"York", 'w', '2'},
                 {"NY", 's', '2'}, {"10001", '0', '2'}}),
       {0, kNoWord, 2}, 6, "10001 ", "", "ptawwsz", "a state word is not taken in"},
      {words_of({{"12", 'p', '1'}, {"Main", 't', '1'}, {"Street", 'a', '1'}, {"Albany", 'w', '2'}, {"NY", 'U', '2'},
                 {"12207", '0', '2'}}),
       {0, kNoWord, 2}, 4, "12207 ", "NY", "ptawzz", "two letters the tables missed are the state part"},
      {words_of({{"12", 'p', '1'}, {"Main", 't', '1'}, {"Street", 'a', '1'}, {"Boston", 'w', '2'}, {"02134", '0', '2'},
                 {"-", '-', '2'}, {"1234", '0', '2'}}),
       {0, kNoWord, 2}, 4, "02134-1234", "", "ptawzzz", "taken back over the hyphen"},
      {words_of({{"12", 'p', '1'}, {"Main", 't', '1'}, {"Street", 'a', '1'}, {"PO", 'U', '2'}, {"Box", 'U', '2'},
                 {"12345", '0', '2'}}),
       {0, kNoWord, 2}, kNoWord, "", "", "ptaUU0", "a PO box number"},
      {words_of({{"12345", '0', '1'}}), {}, kNoWord, "", "", "0", "on Address1"},
      {words_of({{"Smith", 'U', 'R'}, {"Anytown", 'w', '2'}, {"12345", '0', '2'}}), {}, kNoWord, "", "", "Uw0",
       "line below the first word's: 2 is below R"},
      {words_of({{"Anytown", 'w', '2'}, {"(", '(', '2'}, {"12345", '0', '2'}, {")", ')', '2'}}), {}, kNoWord, "", "",
       "w(0)", "in brackets"},
      {words_of({{"Flat", 'U', '1'}, {"3", 'f', '1'}, {"12345", 'p', '2'}, {"High", 't', '2'}, {"Street", 'a', '2'}}),
       {2, 1, 4}, kNoWord, "", "", "Ufpta", "a thoroughfare type after it on its line"},
      {words_of({{"Main", 't', '1'}, {"Road", 'a', '1'}, {"12345", '0', '2'}, {"Old", 'U', '2'}, {"Town", 'U', '2'},
                 {"Kent", 'U', '3'}}),
       {kNoWord, kNoWord, 1}, kNoWord, "", "", "ta0UUU", "two words after it and a later line"},
      {words_of({{"Main", 't', '1'}, {"Road", 'a', '1'}, {"123", '0', '2'}}), {kNoWord, kNoWord, 1}, kNoWord, "", "",
       "ta0", "too short for a zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The words and marks are copied, because the search rewrites both and the table is const.
    AddressWords w = c.words;
    ZipSearchMarks marks = c.marks;
    // A fresh result per row means a refused search must leave zip_text and state_part empty,
    // which the "" columns check.
    ZipResult zip;
    EXPECT_EQ(find_zip_in_words(w.span(), marks, zip), c.first);
    EXPECT_EQ(classes(w), c.classes_after);
    EXPECT_EQ(zip.zip_text.view(), c.zip_text);
    EXPECT_EQ(zip.state_part.view(), c.state);
  }
}

TEST(ZipInWords, APremiseTakenAsZipHandsThePremiseToTheFlat) {
  AddressWords w = words_of({{"Flat", 'U', '1'}, {"3", 'f', '1'}, {"Main", 't', '1'}, {"Street", 'a', '1'},
                             {"Springfield", 'w', '2'}, {"62704", 'p', '2'}});
  // The premise is word 5 ("62704"), the flat is word 1 ("3") and the thoroughfare type is word 3.
  ZipSearchMarks marks{5, 1, 3};
  ZipResult zip;
  // With no class '0' word, the premise at 5 is the candidate. "Springfield" is neither a number
  // nor two letters, so the run is the one word "62704", which reads as a zip starting at index 5.
  EXPECT_EQ(find_zip_in_words(w.span(), marks, zip), 5);
  // The taken premise passes to the flat word 1, which becomes 'p', and the flat mark is cleared.
  EXPECT_EQ(classes(w), "Uptawz");
  EXPECT_EQ(marks.premise, 1);
  EXPECT_EQ(marks.flat, kNoWord);
  EXPECT_EQ(zip.zip.view(), "62704");
}

}  // namespace
}  // namespace lorvex
