/*
 * Checks the digit table, then the Soundex rules case by case: blank padding, final-s dropping,
 * skipping a digit equal to the last code character, letters without digits, and the 4-character
 * limit.
 */
#include "keys/soundex.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvex {
namespace {

// Returns the code as a std::string, so EXPECT_EQ compares text.
std::string soundex(std::string_view word) {
  PhoneticCode out;
  soundex_code(word, out);
  return std::string(out.view());
}

TEST(Soundex, DigitTableIsTheLettersInOrder) {
  // B F P V 1; C G J K Q S X Z 2; D T 3; L 4; M N 5; R 6; the rest none.
  EXPECT_EQ(kSoundexDigits, "x123x12xx22455x12623x1x2x2");
}

TEST(Soundex, Codes) {
  struct Case {
    const char* word;
    const char* code;
    const char* why;
  };
  // Hayes drops to Haye, whose a, y and e have no digit, so it gives H and three blanks. In
  // Tymczak, c, z and k all give 2, and the y and a between them do not separate the digits, so
  // only one 2 is kept.
  const Case cases[] = {
      {"Smith", "S53 ", "blank-padded, not zero-padded"},
      {"Smyth", "S53 ", "y gives no digit"},
      {"smith", "S53 ", "the initial is upper-cased"},
      {"  Smith", "S53 ", "leading blanks skipped"},
      {"Jones", "J5  ", "final s of a word over 4 characters ignored"},
      {"Ross", "R2  ", "4 characters: the s is coded, the second equals the first digit"},
      {"Hays", "H2  ", "4 characters keep their s"},
      {"Hayes", "H   ", "5 characters drop it, leaving only letters without digits"},
      {"Lloyd", "L43 ", "the first digit is compared with the initial letter, which no digit equals"},
      {"Bbb", "B1  ", "likewise for a doubled initial consonant"},
      {"Tymczak", "T52 ", "z and k repeat the 2 of c: letters without digits do not separate"},
      {"Ashcraft", "A261", "h does not separate s and c"},
      {"Pfister", "P123", "four characters at most"},
      {"O'Neill", "O54 ", "a character outside A-Z gives no digit"},
      {"123", "1   ", "digits give no digit"},
      {"a", "A   ", "one letter"},
      {"", "    ", "empty word"},
  };
  for (const Case& c : cases) EXPECT_EQ(soundex(c.word), c.code) << c.word << ": " << c.why;
}

}  // namespace
}  // namespace lorvex
