/*
 * Tests sound_code against a table of expected codes for each phonetic type, including empty parts
 * and an unknown type code. A second test checks that the SOUNDIT code is exactly the first four
 * characters of the full comparison-variant SOUNDIT code.
 */
#include "compare/sound_code.h"

#include <gtest/gtest.h>

#include "keys/soundit.h"
#include "object/settings.h"

namespace lorvex {
namespace {

struct SoundCase {
  std::int16_t type;
  const char* part;
  const char* code;
};

const SoundCase kSoundCases[] = {
    {kPhoneticSoundex, "SMITH", "S53 "},
    {kPhoneticSoundex, "SMYTH", "S53 "},
    {kPhoneticSoundex, "JONES", "J5  "},  // the final s of a word over 4 characters is ignored
    {kPhoneticSoundex, "ROBERTS", "R163"},
    {kPhoneticNone, "O'NEILL", "ONEI"},
    {kPhoneticSoundex3, "O'NEILL", "ONEI"},
    {kPhoneticNone, "AB", "AB  "},
    {kPhoneticNone, "", "    "},
    {99, "SMITH", "SMIT"},  // a stray type code falls back to the plain code
    {kPhoneticSoundit, "SMITH", "smiT"},
    {kPhoneticSoundit, "SMYTH", "smiT"},
    {kPhoneticSoundit, "", ""},
};

TEST(SoundCode, EachPhoneticType) {
  for (const SoundCase& c : kSoundCases) {
    SoundCode out;
    sound_code(c.type, c.part, out);
    EXPECT_EQ(out.view(), c.code) << "type " << c.type << " part " << c.part;
  }
}

TEST(SoundCode, SounditIsTheComparisonVariantCutToFourCharacters) {
  // "AB" gives a code shorter than four. substr(0, 4) then returns the whole view, so the check
  // also proves a short code is kept without padding.
  for (const char* word : {"MACDONALD", "WORTHINGTON", "JONES", "THOMPSON", "AB"}) {
    PhoneticCode full;
    soundit_code(word, CodeVariant::kComparison, full);
    SoundCode out;
    sound_code(kPhoneticSoundit, word, out);
    EXPECT_EQ(out.view(), full.view().substr(0, 4)) << word;
    EXPECT_LE(out.size(), 4u);
  }
}

}  // namespace
}  // namespace lorvex
