#include "tables/key_expression.h"

#include <gtest/gtest.h>

#include "tables/table_error.h"

namespace twinsift::tables {
namespace {

const Columns kColumns = {character("POST_OUT", 4), character("NAME1", 5), character("ADD_KEY", 8),
                          character("ZIP", 8), character("UNIQUE_REF", 10), integer("MatchScore")};

TEST(KeyExpression, PartsWidthsAndGroupKey) {
  struct Case {
    const char* expression;
    std::vector<QString> values;  // POST_OUT, NAME1, ADD_KEY, ZIP, UNIQUE_REF, MatchScore
    int width;
    QString key;
    QString group;
  };
  const Case cases[] = {
      {"UPPER(post_out)+UPPER(name1)+Unique_ref", {"ab1", "Smith", "", "", "0000000007", "0"}, 19,
       "AB1 SMITH0000000007", "AB1 SMITH"},
      // substr parts are padded to their own length, even beyond the column.
      {"UPPER(substr(zip,1,5))+UPPER(name1)+Unique_ref", {"", "lee", "", "1234", "0000000002", "0"}, 20,
       "1234 LEE  0000000002", "1234 LEE"},
      {"UPPER(name1)+UPPER(substr(add_key,5,4))+Unique_ref", {"", "BROWN", "12AB", "", "0000000003", "0"}, 19,
       "BROWN    0000000003", "BROWN"},
      {"UPPER( substr( add_key , 7 , 4 ) )+unique_ref", {"", "", "12HIGHST", "", "0000000001", "0"}, 14,
       "ST  0000000001", "ST"},
      // Leading blanks of a group key go too; an all-blank key is empty.
      {"UPPER(post_out)+UPPER(name1)+Unique_ref", {"", "jones", "", "", "0000000004", "0"}, 19,
       "    JONES0000000004", "JONES"},
      {"UPPER(post_out)+UPPER(name1)+Unique_ref", {"", "", "", "", "0000000005", "0"}, 19,
       "         0000000005", ""},
      // No UPPER: letter case kept; spaces around "+" allowed.
      {"post_out + name1", {"ab1", "Smith", "", "", "", "0"}, 9, "ab1 Smith", "ab1"},
  };
  for (const Case& c : cases) {
    const KeyExpression e = KeyExpression::parse(QString::fromLatin1(c.expression), kColumns);
    EXPECT_EQ(e.width(), c.width) << c.expression;
    const QString key = e.keyOf(c.values);
    EXPECT_EQ(key, c.key) << c.expression;
    EXPECT_EQ(e.groupKey(key), c.group) << c.expression;
  }
}

TEST(KeyExpression, RefusesBadExpressions) {
  const char* bad[] = {"", "UPPER(post_out", "post_out++name1", "NOSUCH+name1", "substr(zip,0,3)",
                       "substr(zip,1)", "MatchScore+name1", "post_out name1"};
  for (const char* text : bad) {
    EXPECT_THROW(KeyExpression::parse(QString::fromLatin1(text), kColumns), TableError) << text;
  }
  EXPECT_TRUE(KeyExpression::parse(QStringLiteral("MatchScore"), kColumns).isIntegerColumn());
}

TEST(KeyExpression, UpperKeepsLengthAndTheCodePage) {
  // e-acute and y-diaeresis have Windows-1252 capitals; the micro sign's
  // capital (Greek Mu) has none, and sharp s has no one-letter capital.
  EXPECT_EQ(upperKey(QString::fromUtf8("\xC3\xA9mile \xC3\xBF")), QString::fromUtf8("\xC3\x89MILE \xC5\xB8"));
  EXPECT_EQ(upperKey(QString::fromUtf8("\xC2\xB5m stra\xC3\x9F" "e")), QString::fromUtf8("\xC2\xB5M STRA\xC3\x9F" "E"));
  std::string out;
  const QByteArray utf8 = QString::fromUtf8("o'\xC3\xA9").toUtf8();
  upperKeyUtf8(utf8.constData(), static_cast<int>(utf8.size()), &out);
  EXPECT_EQ(QString::fromStdString(out), QString::fromUtf8("O'\xC3\x89"));
}

}  // namespace
}  // namespace twinsift::tables
