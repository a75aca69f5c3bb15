#include "keys/telephone_split.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace lorvex {
namespace {

struct Case {
  const char* number;
  const char* area;
  const char* local;
  const char* extension;
};

template <std::size_t N>
void expectSplits(const Case (&cases)[N], bool northAmerican) {
  for (const Case& c : cases) {
    const TelephoneParts p = split_telephone(c.number, northAmerican);
    EXPECT_EQ(p.area_code.view(), c.area) << c.number;
    EXPECT_EQ(p.local_code.view(), c.local) << c.number;
    EXPECT_EQ(p.extension.view(), c.extension) << c.number;
  }
}

TEST(TelephoneSplit, LengthAndBlankPositionDecideTheAreaCode) {
  const Case cases[] = {
      {"020 7946 0000", "020", "79460000", ""},       // 13, blank at 3, second digit 2
      {"0121 444 1234", "012", "14441234", ""},       // 13, blank at 4, second digit not 2
      {"0 1234 567890", "01234", "567890", ""},       // 13, blank at 1
      {"01 234567 8901", "", "01234567", "8901"},   // a short tail after a long middle is the extension
      {"0161 4961234", "016", "14961234", ""},        // 12, blank at 4
      {"020 79460000", "02", "079460000", ""},        // 12, blank at 3
      {"01234 567890", "", "01234567890", ""},        // 12, blank at 5, not 011
      {"01144 567890", "011", "44567890", ""},        // 12, blank at 5, starts 011
      {"12345678901", "12", "345678901", ""},         // 11, second digit 2
      {"01123456789", "011", "23456789", ""},         // 11, second and third digits 1
      {"0345 678901", "03", "45678901", ""},          // 11, blank at 4
      {"01 1234 567890", "011", "234567890", ""},     // 14, third digit 1
      {"01234 567 8901", "01234567", "8901", ""},     // 14, otherwise length - 6 digits
      {"01234 567890 123", "", "01234567890", "123"}, // second blank: a short tail is the extension
      {"0113 2759900 x 12", "011", "32759900", "12"}, // an extension marker ends the number
      {"(0113) 2759900 ext. 45", "011", "32759900", "45"},
      {"555-0101", "", "5550101", ""},                // 8: no area code
      {"+44 (0)20 7946 0000", "", "4402079460000", ""},  // 19: no rule
      {"", "", "", ""},
      {"no digits", "", "", ""},
  };
  expectSplits(cases, false);
}

TEST(TelephoneSplit, NorthAmericanNumbersOfUsDataHaveAThreeDigitAreaCode) {
  const Case cases[] = {
      {"(217) 555-0123", "217", "5550123", ""},
      {"217-555-0123", "217", "5550123", ""},
      {"2175550123", "217", "5550123", ""},
      {"+1 217 555 0123", "217", "5550123", ""},
      {"1-800-555-0199 x 12", "800", "5550199", "12"},
      {"555-0123", "", "5550123", ""},              // no area code given
      {"020 7946 0000", "020", "79460000", ""},     // not North American: the rules for UK numbers
      {"0123456789", "", "0123456789", ""},          // ten digits from 0 are no North American number
  };
  expectSplits(cases, true);
  // UK data keeps the rules for UK numbers.
  EXPECT_EQ(split_telephone("(217) 555-0123").area_code.view(), "21");
}

}  // namespace
}  // namespace lorvex
