/*
 * Checks the Windows-1252 conversion. All 256 bytes must come back unchanged after decode and then
 * encode, and chosen characters must encode to their single byte or to "?".
 */
#include "tables/code_page_1252.h"

#include <gtest/gtest.h>

namespace twinsift::cp1252 {
namespace {

// Covers the five unassigned bytes too, which survive only because they decode to C1 controls.
TEST(CodePage1252, EveryByteSurvivesDecodeAndEncode) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  EXPECT_EQ(encode(decode(all)), all);
}

TEST(CodePage1252, TypographicCharactersAndUnmappable) {
  struct Case {
    QString text;
    QByteArray bytes;
  };
  const Case cases[] = {
      {QString::fromUtf8("Caf\xC3\xA9"), QByteArray("Caf\xE9")},
      {QString::fromUtf8("\xE2\x82\xAC" "5"), QByteArray("\x80" "5")},           // euro sign
      {QString::fromUtf8("O\xE2\x80\x99Neil"), QByteArray("O\x92Neil")},         // right quote
      {QString::fromUtf8("\xC5\x92uvre"), QByteArray("\x8Cuvre")},               // OE ligature
      {QString::fromUtf8("\xD0\x96"), QByteArray("?")},                           // Cyrillic: no form
      {QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), QByteArray("a?b")},           // one "?" per pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encode(c.text), c.bytes) << c.text.toStdString();
  }
  // Decoding the top of the 0x80-0x9F range reads the table's last entry.
  EXPECT_EQ(decode(QByteArray("\x9F")), QString(QChar(0x0178)));
}

}  // namespace
}  // namespace twinsift::cp1252
