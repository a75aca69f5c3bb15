/*
 * Checks is_near against a table of text pairs, each tried in both orders, with the reason printed
 * on failure.
 */
#include "compare/near_match.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

struct NearCase {
  const char* a;
  const char* b;
  bool near;
  const char* why;
};

// Traces: ABCDE/EBCDA differ only at positions 0 and 4, and those characters are swapped, so the
// pair is near. ABCDE/ABDCF differ at positions 2, 3 and 4, which stops the count. SMITH/SMIXTX
// matches SMI, skips X, matches T, then meets H against X with the skip already used.
const NearCase kNearCases[] = {
    {"SMITH", "SMYTH", true, "one changed letter"},
    {"SMITH", "SMIHT", true, "adjacent swap"},
    {"ABCDE", "EBCDA", true, "a swap need not be adjacent"},
    {"ABCDE", "ABDCF", false, "a swap and a change are three differences"},
    {"ABCD", "AXCY", false, "two differences that are not a swap"},
    {"SMITH", "SMITHS", true, "one extra character at the end"},
    {"SMITH", "SMIITH", true, "one extra character inside"},
    {"SMITH", "XSMITH", true, "one extra character at the start"},
    {"SMITH", "SMIXTX", false, "a skip and then a second mismatch"},
    {"SMITH", "SMITHSON", false, "lengths differ by three"},
    {"SMITH", "SMITHSO", false, "lengths differ by two"},
    {"M", "N", true, "single letters of one group"},
    {"S", "F", true, "single letters of one group"},
    {"G", "J", true, "single letters of one group"},
    {"M", "S", false, "single letters of different groups"},
    {"A", "A", false, "equal single letters are not near; callers test equality first"},
    {"A", "B", false, "single letters outside the groups"},
    {"1", "12", true, "a single character is allowed when both hold a digit"},
    {"1", "A1", true, "the digit may be anywhere"},
    {"A", "AB", false, "a single letter against a longer text without digits"},
    {"A1", "B", false, "only one of the two holds a digit"},
    {"", "A", false, "total length under two"},
    {"", "AB", false, "an empty text is never near"},
    {"", "", false, "total length zero"},
    {"smith", "SMITH", false, "bytes are compared as they are"},
};

TEST(NearMatch, Table) {
  for (const NearCase& c : kNearCases) {
    EXPECT_EQ(is_near(c.a, c.b), c.near) << c.a << " / " << c.b << ": " << c.why;
    // The reversed call makes every row also prove that the answer does not depend on argument
    // order.
    EXPECT_EQ(is_near(c.b, c.a), c.near) << c.b << " / " << c.a << " (reversed): " << c.why;
  }
}

}  // namespace
}  // namespace lorvex
