/*
 * Checks the coder chosen for each phonetic_type and the name fields built from known words. The
 * cases cover NAMEKEY's 5-character cut of NAME1 with its uncoded initial, long codes cut to the
 * 20-character field, and the clearing of all fields for an empty surname.
 */
#include "keys/name_key.h"

#include <gtest/gtest.h>

#include <string>

#include "keys/phonetic_code.h"
#include "object/settings.h"

namespace lorvex {
namespace {

// Owns the four fixed-width fields that NameCodeFields only refers to, so each case starts from
// empty fields.
struct Fields {
  FixedText<20> name1, name2, name3;
  FixedText<40> namekey;
  NameCodeFields refs() { return {name1, name2, name3, namekey}; }
};

TEST(PhoneticCode, ChoosesTheCoderByPhoneticType) {
  struct Case {
    std::int16_t type;
    CodeVariant variant;
    const char* word;
    const char* code;
  };
  // Type 7 is none of the known coders and falls to the plain code. The variant changes only
  // SOUNDIT's output, so SOUNDEX gives J5 for Jones either way.
  const Case cases[] = {
      {kPhoneticNone, CodeVariant::kKey, "Smith", "SMIT"},
      {kPhoneticSoundex3, CodeVariant::kKey, "Smith", "SMIT"},
      {kPhoneticSoundex, CodeVariant::kKey, "Smith", "S53 "},
      {kPhoneticSoundit, CodeVariant::kKey, "SMITH", "smyT"},
      {kPhoneticSoundit, CodeVariant::kComparison, "SMITH", "smiT"},
      {kPhoneticSoundex, CodeVariant::kComparison, "Jones", "J5  "},  // the variant is SOUNDIT's only
      {7, CodeVariant::kKey, "Smith", "SMIT"},                        // unknown type: plain code
  };
  for (const Case& c : cases) {
    PhoneticCode out;
    phonetic_code(c.type, c.word, c.variant, out);
    EXPECT_EQ(out.view(), c.code) << c.type << " " << c.word;
  }
}

TEST(NameKey, BuildsCodesAndKey) {
  struct Case {
    std::int16_t type;
    PersonKeyWords words;
    const char* name1;
    const char* name2;
    const char* name3;
    const char* namekey;
    const char* why;
  };
  // Under NONE an empty third word still codes to four blanks, because the plain code always pads
  // to 4, while SOUNDIT codes an empty word to nothing.
  const Case cases[] = {
      {kPhoneticSoundex, {"SMITH", "JOHN", ""}, "S53 ", "J5  ", "    ", "S53 J",
       "all four characters of NAME1, then the forename's initial; an empty word codes to blanks"},
      {kPhoneticSoundit, {"SMITH", "JOHN", "PAUL"}, "smyT", "jym", "pyl", "smyTJ",
       "JOHN: o/h 4o, n; PAUL: a/u 1au -> \"c\", l"},
      {kPhoneticSoundit, {"MACDONALD", "ANGUS", ""}, "myktymylt", "aNys", "", "myktyA",
       "NAME1 cut to 5 for the key; ANGUS: n/g 1ng -> \"N\", u/s 1&s -> \"u\", s"},
      {kPhoneticSoundit, {"JONES", "", ""}, "jym", "", "", "jym", "no forename: no initial"},
      {kPhoneticNone, {"O'NEILL", "mary", ""}, "ONEI", "MARY", "    ", "ONEIm", "the initial is not coded"},
  };
  for (const Case& c : cases) {
    Fields f;
    build_name_codes(c.type, c.words, f.refs());
    EXPECT_EQ(f.name1.view(), c.name1) << c.why;
    EXPECT_EQ(f.name2.view(), c.name2) << c.why;
    EXPECT_EQ(f.name3.view(), c.name3) << c.why;
    EXPECT_EQ(f.namekey.view(), c.namekey) << c.why;
  }
}

TEST(NameKey, LongCodesAreCutToTheFieldWidth) {
  // 37 letters alternating x and q code to 39 characters (see the SOUNDIT
  // tests); NAME1 holds 20 of them.
  std::string surname;
  // Builds a 37-character word, exactly the SOUNDIT word limit, so none of it is dropped before
  // coding.
  for (int i = 0; i < 37; ++i) surname += i % 2 == 0 ? 'x' : 'q';
  Fields f;
  build_name_codes(kPhoneticSoundit, {surname, "X", ""}, f.refs());
  // NAME1 keeps only the first 20 characters of the longer code, and NAMEKEY takes 5 of those plus
  // the forename's X.
  EXPECT_EQ(f.name1.view(), "zkwkskwkskwkskwkskwk");
  EXPECT_EQ(f.namekey.view(), "zkwksX");
}

TEST(NameKey, EmptySurnameLeavesEverythingEmpty) {
  Fields f;
  f.name1.assign("old");
  f.name2.assign("old");
  f.name3.assign("old");
  f.namekey.assign("old");
  // The fields were set to "old" beforehand, which proves the empty-surname path clears them. The
  // forename and third word are ignored.
  build_name_codes(kPhoneticSoundex, {"", "JOHN", "PAUL"}, f.refs());
  EXPECT_TRUE(f.name1.empty());
  EXPECT_TRUE(f.name2.empty());
  EXPECT_TRUE(f.name3.empty());
  EXPECT_TRUE(f.namekey.empty());
}

}  // namespace
}  // namespace lorvex
