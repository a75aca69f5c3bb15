#include "object/code_page.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

TEST(CodePage, ConvertsBothWaysThroughTheWindows1252Table) {
  struct Case {
    std::u16string unicode;
    std::string ansi;
  } cases[] = {
      {u"Smith", "Smith"},
      {u"\u00E9\u00FF\u00A0", "\xE9\xFF\xA0"},        // Latin-1 range maps to itself
      {u"\u20AC\u2019\u0178", "\x80\x92\x9F"},        // the typographic block 0x80-0x9F
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_windows1252(c.unicode), c.ansi);
    EXPECT_EQ(from_windows1252(c.ansi), c.unicode);
  }
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(to_windows1252(u"\u0141\u00F3d\u017A"), "?\xF3" "d?");  // Ł and ź have no form
  EXPECT_EQ(to_windows1252(u"a\U0001F600b"), "a?b");                // a surrogate pair is one character
  EXPECT_EQ(to_windows1252(u"a\xDC00" u"b"), "a?b");                // so is a lone surrogate
  EXPECT_EQ(from_windows1252("\x81"), u"\uFFFD");                   // an unassigned byte
}

TEST(CodePage, ConversionIntoAFieldStopsAtItsRoomAndAtNul) {
  char out[6];
  EXPECT_EQ(to_windows1252(u"abcdefgh", out, 5), 5u);
  EXPECT_STREQ(out, "abcde");
  const char16_t with_nul[] = {u'a', u'b', 0, u'c'};
  EXPECT_EQ(to_windows1252(std::u16string_view(with_nul, 4), out, 5), 2u);
  EXPECT_STREQ(out, "ab");
}

}  // namespace
}  // namespace lorvex
