#include "address/postcode_pattern.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

TEST(PostcodeShapes, OutwardCodesAreTheSixShapesOfAtMostFourLettersAndDigits) {
  struct Case {
    const char* text;
    bool outward;
  };
  const Case cases[] = {
      {"SW18", true}, {"W1", true},   {"M60", true},   {"CR2", true},  {"EC1A", true}, {"W1A", true},
      {"sw1a", true},  // letter case does not matter
      {"", false},     {"W", false},  {"12", false},   {"1W", false},  {"SWA", false}, {"SW1AA", false},
      {"S-1", false},  {"SW 1", false}, {"BFPO", false}, {"1AA", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_outward_code(c.text), c.outward) << c.text;
}

TEST(PostcodeShapes, InwardCodesAreDigitLetterLetter) {
  EXPECT_TRUE(is_inward_code("1AA"));
  EXPECT_TRUE(is_inward_code("9zz"));
  EXPECT_FALSE(is_inward_code("1A"));
  EXPECT_FALSE(is_inward_code("1AAA"));
  EXPECT_FALSE(is_inward_code("A1A"));
  EXPECT_FALSE(is_inward_code("1A-"));
}

TEST(PostcodeShapes, ExactShapesWinOverCorrections) {
  // "M5O" is an ANA outward code as written, although ANN with O read as 0
  // would fit too: the exact pass runs over every shape first.
  const PostcodeParts p = read_postcode("M5O 1NW");
  EXPECT_EQ(p.reading, PostcodeReading::kPattern);
  EXPECT_EQ(p.outward.view(), "M5O");
}

TEST(PostcodeShapes, CorrectionsTakeTheFirstShapeInTableOrder) {
  // SWI8 fits AANN with I read as 1; AANA would need two changes.
  const PostcodeParts p = read_postcode("SWI8 1AA");
  EXPECT_EQ(p.reading, PostcodeReading::kCorrected);
  EXPECT_EQ(p.outward.view(), "SW18");
}

}  // namespace
}  // namespace lorvex
