/*
 * Checks split_words with the separators and standalone characters a name line uses: how a line
 * breaks into words, which separator each word records, the 25-word limit, the upper-case copy,
 * the start offsets, and the cut of an overlong word.
 */
#include "names/word_splitter.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvex {
namespace {

// The words joined by "|", each followed by its ending separator when it has one.
std::string render(const WordList& list) {
  // Prints words as text only, with "<" and the separator after a word that recorded one; "Smith,
  // John" renders as "Smith<,|John".
  std::string out;
  for (std::size_t i = 0; i < list.count; ++i) {
    if (i) out += '|';
    out += std::string(list.words[i].text.view());
    if (list.words[i].ended_by != ' ') {
      out.push_back('<');
      out.push_back(list.words[i].ended_by);
    }
  }
  return out;
}

TEST(WordSplitter, SplitsAtBlanksAndSeparatorsAndKeepsStandaloneCharacters) {
  struct Case {
    const char* line;
    const char* words;
    const char* why;
  };
  // In "Dr. Jane A. Doe-Jones", the dots are recorded on "Dr" and "A", but "-" is standalone, so
  // it is a word and marks nothing.
  const Case cases[] = {
      {"  Mr   John  Smith ", "Mr|John|Smith", "runs of blanks are one break"},
      {"Dr. Jane A. Doe-Jones", "Dr<.|Jane|A<.|Doe|-|Jones", "dots are dropped, hyphens are words"},
      {"Smith, John", "Smith<,|John", "the comma is remembered on the word it ended"},
      {"(John) Smith", "(|John|)|Smith", "brackets are words of their own"},
      {"J&M O'Brien", "J|&|M|O'Brien", "an apostrophe stays inside its word"},
      {"", "", "an empty line has no words"},
      {" , . ", "", "separators alone make no words"},
  };
  for (const auto& c : cases) {
    WordList list;
    // "." and "," are separators here, and "(", ")", "&" and "-" are standalone characters.
    split_words(c.line, ".,", "()&-", list);
    EXPECT_EQ(render(list), c.words) << c.why;
  }
}

TEST(WordSplitter, KeepsTwentyFiveWordsAndUpperCasesEach) {
  std::string line;
  // Builds "w0 w1 ... w29 ", which has 30 words, 5 more than the list can keep.
  for (int i = 0; i < 30; ++i) {
    line.append("w");
    line.append(std::to_string(i));
    line.append(" ");
  }
  WordList list;
  split_words(line, "", "", list);
  ASSERT_EQ(list.count, kMaxWords);
  EXPECT_EQ(list.words[24].text.view(), "w24");
  EXPECT_EQ(list.words[24].upper.view(), "W24");
  // "w0 w1 w2 w3" puts w0 at 0, w1 at 3, w2 at 6 and w3 at 9.
  EXPECT_EQ(list.words[3].offset, 9);
}

TEST(WordSplitter, CutsAnOverlongWordToItsRoom) {
  const std::string word(150, 'a');
  WordList list;
  // The 150-character word is kept cut to 100 characters, and the word after it still comes
  // through.
  split_words(word + " b", "", "", list);
  ASSERT_EQ(list.count, 2u);
  EXPECT_EQ(list.words[0].text.size(), kMaxWordLength);
  EXPECT_EQ(list.words[1].text.view(), "b");
}

}  // namespace
}  // namespace lorvex
