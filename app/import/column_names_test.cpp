// A first line of column names is a header even when its words classify.
#include <gtest/gtest.h>

#include "import/column_name_roles.h"
#include "import/role_guess.h"

namespace twinsift::import {
namespace {

// A fixed-width layout that has widths and nothing else; no roles or votes are set.
LayoutDescription Fixed(std::vector<int> widths) {
  LayoutDescription l;
  l.FormatName = QStringLiteral("Fixed Width");
  l.FieldCount = static_cast<int>(widths.size());
  for (std::size_t k = 0; k < widths.size(); ++k) l.FieldWidths[k + 1] = widths[k];
  return l;
}

// The widths 10, 10, 12 and 10 cut each 42-character case line into the four values the spacing
// lines up with, such as "Address 1   " for the third column.
TEST(ColumnNames, AFirstLineOfColumnNamesReadsAsOne) {
  const LayoutDescription l = Fixed({10, 10, 12, 10});
  const struct {
    const char* line;
    bool names;
  } cases[] = {
      {"Title     Surname   Address 1   Postcode  ", true},
      {"TEL. NO   E-mail    POST_CODE   Town      ", true},   // punctuation is no part of the name
      {"Mr        Smith     12 High St  SW1A 1AA  ", false},  // a record
      {"Title     Smith     Jones       Brown     ", false},  // one name of four
      {"Title     Surname   Address 12a Postcode  ", false},  // a digit inside a value
      {"Title                                     ", false},  // one value alone
      {"Name      Company   Notes       2024      ", false},  // a number alone is a value
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadsAsColumnNames(l, 1, QString::fromLatin1(c.line)), c.names) << c.line;
}

// In a delimited layout, each sample line carries its own value positions. These are indexed by
// line and then by field, and the starts count from 1.
TEST(ColumnNames, DelimitedValuesAreReadAtTheirLinesOwnPositions) {
  LayoutDescription d;
  d.FormatName = QStringLiteral("Delimited");
  d.FieldCount = 2;
  d.SampleStarts[1][1] = 1, d.SampleWidths[1][1] = 4;  // Name
  d.SampleStarts[1][2] = 6, d.SampleWidths[1][2] = 4;  // Town
  d.SampleStarts[2][1] = 1, d.SampleWidths[2][1] = 6;  // J Bell
  d.SampleStarts[2][2] = 8, d.SampleWidths[2][2] = 5;  // Leeds
  EXPECT_TRUE(ReadsAsColumnNames(d, 1, QStringLiteral("Name,Town")));
  EXPECT_FALSE(ReadsAsColumnNames(d, 2, QStringLiteral("J Bell,Leeds")));
}

// Each name is checked against both role lists, with the UK list first and the US list second.
TEST(ColumnNames, ANameGivesARole) {
  const struct {
    const char* name;
    const char* uk;
    const char* us;
  } cases[] = {
      {"Company", "COMPANY", "COMPANY"},          {"Organisation", "COMPANY", "COMPANY"},
      {"Title", "PREFIX", "PREFIX"},              {"First Name", "FORENAMES", "FIRST NAMES"},
      {"FORENAME", "FORENAMES", "FIRST NAMES"},   {"last_name", "SURNAME", "LAST NAME"},
      {"Surname", "SURNAME", "LAST NAME"},        {"Name", "ADDRESSEE", "ADDRESSEE"},
      {"Address 1", "ADDRESS", "ADDRESS"},        {"ADDRESS_LINE_2", "ADDRESS", "ADDRESS"},
      {"Town", "ADDRESS", "ADDRESS"},             {"County", "ADDRESS", "ADDRESS"},
      {"State", "ADDRESS", "ADDRESS"},            {"Post-code", "POSTCODE", "ZIP"},
      {"Zip Code", "ZIP", "ZIP"},                 {"Tel. No", "TELEPHONE", "TELEPHONE"},
      {"Phone", "TELEPHONE", "TELEPHONE"},        {"Fax", "FAX", "FAX"},
      {"E-mail", "EMAIL", "EMAIL"},               {"Job Title", "JOBTITLE", "JOBTITLE"},
      {"Dept", "DEPARTMENT", "DEPARTMENT"},       {"Country", "COUNTRY", "COUNTRY"},
      {"Customer ID", "OTHER", "OTHER"},          {"Notes", "OTHER", "OTHER"},
      {"Colour", "", ""},                         {"Code", "", ""},
      {"Address 12a", "", ""},                    {"", "", ""},
      {"12", "", ""},
  };
  // An empty expected role stands for a name that gives no role.
  for (const auto& c : cases) {
    EXPECT_EQ(RoleOfColumnName(QString::fromLatin1(c.name), true), QLatin1String(c.uk)) << c.name;
    EXPECT_EQ(RoleOfColumnName(QString::fromLatin1(c.name), false), QLatin1String(c.us)) << c.name;
  }
}

}  // namespace
}  // namespace twinsift::import
