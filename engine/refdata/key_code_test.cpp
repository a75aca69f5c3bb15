/*
 * Checks key_code and key_digit against the folding and place-value rules. It tests pairs of texts
 * that must share a code or must differ, the digit of each character class, and codes worked out
 * by hand. Each case carries a reason, which is printed when its check fails.
 */
#include "refdata/key_code.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvex {
namespace {

// The largest code has digit 39 in every position, which sums to 39 * (40^10 - 1) / 39 = 40^10 -
// 1, one below this limit.
constexpr KeyCode kCodeLimit = 10485760000000000ULL;  // 40^10

struct SameCode {
  std::string a, b;
  const char* why;
};

TEST(KeyCode, TextsThatFoldAlikeShareACode) {
  const SameCode cases[] = {
      {"smith", "SMITH", "a-z fold to A-Z"},
      {"SMITH", "SMITH     ", "trailing blanks are padding"},
      {"SMITH", std::string("SMITH\0\0", 7), "NULs fold to blanks"},
      {"ABCDEFGHIJK", "ABCDEFGHIJ", "only ten characters count"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJZZZ", "nothing after the tenth is read"},
      {"O'NEIL", "O NEIL", "an apostrophe becomes a blank"},
      {"ST/MARY,", "ST MARY ", "other punctuation becomes a blank"},
      {"CAF\xC9", "CAF ", "bytes above 127 are not letters"},
      {"", "          ", "empty is all blanks"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_code(c.a), key_code(c.b)) << c.why;
}

TEST(KeyCode, TextsThatDifferInTheFirstTenDiffer) {
  const SameCode cases[] = {
      {"SMITH", "SMYTH", "letters"},
      {"A", " A", "a leading blank shifts the text"},
      {"ST-JOHN", "ST.JOHN", "hyphen and full stop are kept apart"},
      {"M&S", "M S", "& is kept"},
      {"ABCDEFGHIJ", "ABCDEFGHIK", "the tenth character counts"},
  };
  for (const auto& c : cases) EXPECT_NE(key_code(c.a), key_code(c.b)) << c.why;
}

TEST(KeyCode, DigitsAndPlaceValues) {
  EXPECT_EQ(key_digit(' '), 0u);
  EXPECT_EQ(key_digit('A'), 1u);
  EXPECT_EQ(key_digit('z'), 26u);
  EXPECT_EQ(key_digit('0'), 27u);
  EXPECT_EQ(key_digit('9'), 36u);
  EXPECT_EQ(key_digit('-'), 37u);
  EXPECT_EQ(key_digit('.'), 38u);
  EXPECT_EQ(key_digit('&'), 39u);
  EXPECT_EQ(key_digit('\''), 0u);
  // The first character is the least significant.
  EXPECT_EQ(key_code("A"), 1u);
  EXPECT_EQ(key_code(" A"), 40u);
  EXPECT_EQ(key_code("BA"), 2u + 1u * 40u);
  // Nine blanks and then A put digit 1 at position 9, so the code is 40^9, which is this limit
  // divided by 40.
  EXPECT_EQ(key_code("         A"), kCodeLimit / 40);
  // The largest key is held exactly, just below 40^10.
  EXPECT_EQ(key_code("&&&&&&&&&&"), kCodeLimit - 1);
}

}  // namespace
}  // namespace lorvex
