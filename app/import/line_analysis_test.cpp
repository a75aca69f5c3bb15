#include "import/line_analysis.h"

#include <gtest/gtest.h>

#include "import/general_tools.h"
#include "import/import_source.h"

namespace twinsift::import {
namespace {

struct Field {
  int start, width;
  bool operator==(const Field&) const = default;
};

std::vector<Field> fields(const LineAnalysis& a) {
  std::vector<Field> out;
  for (std::size_t i = 0; i < a.starts.size(); ++i) out.push_back({a.starts[i], a.widths[i]});
  return out;
}

TEST(AnalyseLine, FormatsDelimitersQuotesAndFieldPositions) {
  struct Case {
    const char* line;
    bool allEqual;
    const char* format;
    char delimiter;
    char quote;
    std::vector<Field> fields;
  };
  const Case cases[] = {
      {"a,bb,,ccc,d", false, kFormatDelimited, ',', ' ', {{1, 1}, {3, 2}, {6, 0}, {7, 3}, {11, 1}}},
      // The comma comes first in the order of candidates, though the bar is more frequent.
      {"a|b|c|d|e,f,g,h,i", false, kFormatDelimited, ',', ' ', {{1, 9}, {11, 1}, {13, 1}, {15, 1}, {17, 1}}},
      {"a\tb\tc\td\te", false, kFormatDelimited, '\t', ' ', {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}}},
      // A quoted field holds its commas; its start and width leave the quotes out.
      {"1,\"Smith, John\",x,y,z", false, kFormatDelimited, ',', '"', {{1, 1}, {4, 11}, {17, 1}, {19, 1}, {21, 1}}},
      // An apostrophe quotes too; a quote never closed runs to the end of the line.
      {"'a,b',c,d,\"e,f", false, kFormatDelimited, ',', '\'', {{2, 3}, {7, 1}, {9, 1}, {11, 4}}},
      // A final delimiter makes no extra field.
      {"a,b,c,d,", false, kFormatDelimited, ',', ' ', {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 0}}},
      // Two spaces and more end a fixed-width field; single spaces do not.
      {"AB  CD  EF  GH  IJ", false, kFormatFixedWidth, ' ', ' ', {{1, 4}, {5, 4}, {9, 4}, {13, 4}, {17, 2}}},
      {"SMITH  JOHN  LONDON", true, kFormatFixedWidth, ' ', ' ', {{1, 7}, {8, 6}, {14, 6}}},
      {"  X", true, kFormatFixedWidth, ' ', ' ', {{1, 2}, {3, 1}}},
      // All lines of equal length: fixed width even with commas.
      {"a,b,c,d,e  f", true, kFormatFixedWidth, ' ', ' ', {{1, 11}, {12, 1}}},
      // Prose: no delimiter, few double spaces.
      {"This is a sentence of plain text", false, kFormatUnknown, ' ', ' ', {{0, 32}}},
      // A short line counts as fixed width.
      {"abc", false, kFormatFixedWidth, ' ', ' ', {{1, 3}}},
  };
  for (const Case& c : cases) {
    const LineAnalysis a = AnalyseLine(QString::fromLatin1(c.line), c.allEqual);
    EXPECT_EQ(a.formatName, QLatin1String(c.format)) << c.line;
    EXPECT_EQ(a.delimiter, QLatin1Char(c.delimiter)) << c.line;
    EXPECT_EQ(a.quoteChar, QLatin1Char(c.quote)) << c.line;
    EXPECT_EQ(fields(a), c.fields) << c.line;
    EXPECT_EQ(a.fieldCount, static_cast<int>(c.fields.size())) << c.line;
  }
}

TEST(AnalyseLine, KeepsAtMostTheLayoutsFieldCount) {
  const QString line = QString(kMaxFields + 20, QLatin1Char(','));
  EXPECT_EQ(AnalyseLine(line, false).fieldCount, kMaxFields);
}

TEST(GeneralTools, CountsAndPositions) {
  EXPECT_EQ(TGeneralTools::CountChar(u"a,b,,c", QLatin1Char(',')), 3);
  EXPECT_EQ(TGeneralTools::NthPosition(u"a,b,,c", QLatin1Char(','), 3), 5);
  EXPECT_EQ(TGeneralTools::NthPosition(u"a,b", QLatin1Char(','), 2), 0);
  // Overlapping occurrences count: two spaces occur three times in four.
  EXPECT_EQ(TGeneralTools::CountOccurrences(u"    ", u"  "), 3);
  EXPECT_EQ(TGeneralTools::CountOccurrences(u"abc", u""), 0);
}

}  // namespace
}  // namespace twinsift::import
