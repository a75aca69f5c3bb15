#include "import/delimited_splitter.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace twinsift::import {
namespace {

TEST(SplitDelimited, ValuesAsTheLoadingReadsThem) {
  struct Case {
    const char* line;
    QStringList values;
    bool balanced = true;
  };
  const Case cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"a,b,", {"a", "b"}},               // the final delimiter makes no empty value
      {"a,,b,,", {"a", "", "b", ""}},
      {"  a ,  b", {"a ", "b"}},          // leading spaces dropped, trailing kept
      {"\"Smith, John\",x", {"Smith, John", "x"}},
      {"'O,K',\"it's\"", {"O,K", "it's"}},  // the other quote is an ordinary character
      {"\"a\"b,c", {"ab", "c"}},          // after a closing quote the value goes on
      {"\"a\"\"b\",c", {"a\"b\"", "c"}},  // doubled quotes have no special meaning
      {"O'Brien,x", {"O'Brien", "x"}},    // a quote inside a value is a character
      {"", {}},
      {"a,\"b,c", {"a"}, false},          // the quote is never closed
  };
  for (const Case& c : cases) {
    QStringList got;
    QString buffer;
    const bool ok = SplitDelimited(QString::fromLatin1(c.line), QLatin1Char(','), &buffer,
                                   [&](int k, const QString& v) {
                                     EXPECT_EQ(k, got.size() + 1);
                                     got << v;
                                   });
    EXPECT_EQ(got, c.values) << c.line;
    EXPECT_EQ(ok, c.balanced) << c.line;
  }
}

}  // namespace
}  // namespace twinsift::import
