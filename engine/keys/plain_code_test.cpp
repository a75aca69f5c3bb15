/*
 * Runs a table of words through the plain code, covering punctuation, blanks, digits, cutting,
 * padding and a Windows-1252 accented letter.
 */
#include "keys/plain_code.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvex {
namespace {

// Returns the code as a std::string, so EXPECT_EQ compares text.
std::string plain(std::string_view word) {
  PhoneticCode out;
  plain_code(word, out);
  return std::string(out.view());
}

TEST(PlainCode, CodesFirstCharacterThenLettersAndDigits) {
  struct Case {
    const char* word;
    const char* code;
    const char* why;
  };
  // The accented case checks that an accented letter counts as a letter and is upper-cased with
  // the shared mapping.
  const Case cases[] = {
      {"O'Neill", "ONEI", "the apostrophe is skipped"},
      {"Smith", "SMIT", "cut to 4"},
      {"  jo", "JO  ", "leading blanks skipped, blank-padded"},
      {"", "    ", "empty word"},
      {"   ", "    ", "blanks only"},
      {"a", "A   ", "one letter"},
      {"a-b c", "ABC ", "inner punctuation and blanks skipped"},
      {"'abc", "'ABC", "the first character is kept whatever it is"},
      {"123", "123 ", "digits count"},
      {"m\xFCller", "M\xDCLL", "accented letters are letters and upper-case"},
  };
  for (const Case& c : cases) EXPECT_EQ(plain(c.word), c.code) << c.word << ": " << c.why;
}

}  // namespace
}  // namespace lorvex
