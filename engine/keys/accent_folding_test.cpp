#include "keys/accent_folding.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvex {
namespace {

std::string fold(std::string_view text) {
  char out[64];
  return std::string(out, fold_accents(text, out));
}

TEST(AccentFolding, FoldsEachAccentedLetter) {
  // Windows-1252 bytes: C-cedilla e-acute a-circumflex a-umlaut a-grave
  // a-ring c-cedilla e-circumflex e-umlaut e-grave i-umlaut i-circumflex
  // i-grave A-umlaut A-ring E-acute ae AE o-circumflex o-umlaut o-grave
  // u-circumflex u-grave y-umlaut O-umlaut cent yen a-acute i-acute o-acute
  // u-acute n-tilde N-tilde micro.
  const std::string accented =
      "\xC7\xE9\xE2\xE4\xE0\xE5\xE7\xEA\xEB\xE8\xEF\xEE\xEC\xC4\xC5\xC9\xE6\xC6\xF4\xF6\xF2\xFB\xF9\xFF\xD6"
      "\xA2\xA5\xE1\xED\xF3\xFA\xF1\xD1\xB5";
  EXPECT_EQ(fold(accented), "SeaaaaseeeiiiAAEAAooouuyOcYaiounNa");
}

TEST(AccentFolding, SpellsOutUmlautUAndSharpS) {
  EXPECT_EQ(fold("M\xFCller"), "Mueller");
  EXPECT_EQ(fold("M\xDCLLER"), "MueLLER");
  EXPECT_EQ(fold("Stra\xDF" "e"), "Strasse");
}

TEST(AccentFolding, LeavesOtherCharactersAlone) {
  // O-stroke and e-umlaut's upper case are not folded; plain text stays.
  EXPECT_EQ(fold("\xD8\xCB" "ab-1 "), "\xD8\xCB" "ab-1 ");
}

}  // namespace
}  // namespace lorvex
