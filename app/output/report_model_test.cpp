/*
 * Tests the report model's pure helpers: which pairs-report columns are chosen and in what order,
 * where they sit in inches, how a split name is put together, and how the status object's score
 * bands become range labels and range indexes. Field sets are faked with a case-insensitive
 * lookup. The score-range test drives a real TStatus whose settings are INI files in a temporary
 * directory.
 */
#include "output/report_model.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "services/settings_store.h"
#include "services/status.h"

namespace twinsift::output {
namespace {

// Both the stored names and the queried name are upper-cased, so lookups ignore case; the set is
// captured by value so that the returned function outlives this call.
std::function<bool(const QString&)> fields(std::initializer_list<const char*> names) {
  QSet<QString> set;
  for (const char* n : names) set.insert(QString::fromLatin1(n).toUpper());
  return [set](const QString& f) { return set.contains(f.toUpper()); };
}

// Only captions are compared here; positions and widths are checked separately.
QStringList captions(const std::vector<PairsColumn>& cols) {
  QStringList out;
  for (const PairsColumn& c : cols) out << c.caption;
  return out;
}

TEST(PairsColumns, ChosenInOrderWhenTheTableHasThem) {
  struct Case {
    const char* why;
    std::function<bool(const QString&)> has;
    const char* nationality;
    QStringList expected;
  };
  // NAME and NAME_KEY are not candidate fields and must add no column. The later cases show that a
  // lone SURNAME gives no name column and that an eleven-field table keeps only its first seven
  // columns.
  const Case cases[] = {
      {"addressee, postcode, address 1", fields({"ADDRESSEE", "POSTCODE", "ADDRESS1", "NAME", "NAME_KEY"}), "UK",
       {"Name", "Postcode", "Address Line 1"}},
      {"two columns only", fields({"ADDRESSEE", "POSTCODE"}), "UK", {"Name", "Postcode"}},
      {"the US prefers ZIP", fields({"addressee", "postcode", "zip", "address1"}), "US", {"Name", "Zip", "Address Line 1"}},
      {"elsewhere POSTCODE wins", fields({"ADDRESSEE", "POSTCODE", "ZIP", "ADDRESS1"}), "UK", {"Name", "Postcode", "Address Line 1"}},
      {"ZIP when there is no POSTCODE", fields({"ADDRESSEE", "ZIP", "ADDRESS1"}), "UK", {"Name", "Zip", "Address Line 1"}},
      {"a split name", fields({"SURNAME", "INITIALS", "POSTCODE", "ADDRESS1"}), "UK", {"Name", "Postcode", "Address Line 1"}},
      {"a surname alone is no name", fields({"SURNAME", "POSTCODE", "ADDRESS1"}), "UK", {"Postcode", "Address Line 1"}},
      {"past the seventh dropped",
       fields({"ADDRESSEE", "POSTCODE", "JOBTITLE", "COMPANY", "ADDRESS1", "ADDRESS2", "ADDRESS3", "ADDRESS4", "COUNTRY", "TELEPHONE", "FAX"}),
       "UK", {"Name", "Postcode", "Job Title", "Company", "Address Line 1", "Address Line 2", "Address Line 3"}},
      {"the tail of the list", fields({"ADDRESSEE", "COUNTRY", "TELEPHONE", "FAX"}), "UK", {"Name", "Country", "Telephone", "Fax"}},
  };
  // No NameParts pointer is passed, so the path that writes no parts back is exercised.
  for (const Case& c : cases) EXPECT_EQ(captions(ChoosePairsColumns(c.has, QLatin1String(c.nationality))), c.expected) << c.why;
}

TEST(PairsColumns, PositionsInInches) {
  // With three columns w = 8.5 / 3 - 0.1, about 2.733 inches, and each left is the previous left
  // plus w + 0.1.
  const auto three = ChoosePairsColumns(fields({"ADDRESSEE", "POSTCODE", "ADDRESS1"}), QStringLiteral("UK"));
  ASSERT_EQ(three.size(), 3u);
  const double w = 8.5 / 3 - 0.1;
  EXPECT_DOUBLE_EQ(three[0].width, w);
  EXPECT_DOUBLE_EQ(three[0].left, 1.7);
  EXPECT_DOUBLE_EQ(three[1].left, 1.7 + w + 0.1);
  EXPECT_DOUBLE_EQ(three[2].left, 1.7 + 2 * (w + 0.1));

  // Column 5 starts 0.2 after the end of column 4.
  const auto seven = ChoosePairsColumns(
      fields({"ADDRESSEE", "POSTCODE", "JOBTITLE", "COMPANY", "ADDRESS1", "ADDRESS2", "ADDRESS3"}), QStringLiteral("UK"));
  ASSERT_EQ(seven.size(), 7u);
  const double w7 = 8.5 / 7 - 0.1;
  // Only the step into index 4 is 0.2 wide; the steps before and after it are 0.1.
  EXPECT_DOUBLE_EQ(seven[4].left, seven[3].left + w7 + 0.2);
  EXPECT_DOUBLE_EQ(seven[5].left, seven[4].left + w7 + 0.1);
  // Near rather than exact, since the right edge sums several doubles; the extra 0.1 is the wider
  // gap before the fifth column.
  EXPECT_NEAR(seven[6].left + w7, 1.7 + 6 * (w7 + 0.1) + 0.1 + w7, 1e-9);
}

TEST(PairsColumns, TheNameFromItsParts) {
  struct Case {
    std::function<bool(const QString&)> has;
    const char* expected;
  };
  // SURNAME carries a trailing space to show that ReportName trims each part.
  const std::map<QString, QString> record = {{"PREFIX", "Mr"}, {"FORENAMES", "John Paul"}, {"INITIALS", "J P"}, {"SURNAME", "Smith "}};
  auto value = [&](const QString& f) { return record.count(f) ? record.at(f) : QString(); };
  const Case cases[] = {
      {fields({"SURNAME", "PREFIX", "FORENAMES", "INITIALS"}), "Mr John Paul Smith"},  // forenames before initials
      {fields({"SURNAME", "PREFIX", "INITIALS"}), "Mr J P Smith"},                     // initials in place of forenames
      {fields({"SURNAME", "FORENAMES"}), "John Paul Smith"},
  };
  for (const Case& c : cases) {
    NameParts parts;
    // The parts come from ChoosePairsColumns, so the first case also checks that INITIALS is
    // dropped whenever FORENAMES is present.
    ChoosePairsColumns(c.has, QStringLiteral("UK"), &parts);
    ASSERT_TRUE(parts.split);
    EXPECT_EQ(ReportName(parts, value), QLatin1String(c.expected));
  }
  NameParts none;
  ChoosePairsColumns(fields({"ADDRESSEE", "SURNAME", "PREFIX"}), QStringLiteral("UK"), &none);
  EXPECT_FALSE(none.split);  // ADDRESSEE comes first
}

TEST(ScoreRanges, FromTheStatusBands) {
  QTemporaryDir dir;
  // Both settings files are placed in the temporary directory, which is removed when the test
  // ends.
  services::TStatus status(std::make_unique<services::SettingsStore>(
      std::make_unique<QSettings>(dir.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
      std::make_unique<QSettings>(dir.filePath(QStringLiteral("m.ini")), QSettings::IniFormat)));
  struct Case {
    int minimum, maximum;
    const char *low, *medium, *high;
  };
  // 80..120 gives a quarter of 10 and bands 80, 90, 100, 110, 120; 40..60 gives 5 and bands 40,
  // 45, 50, 55, 60.
  const Case cases[] = {
      {80, 120, "80-90 (Low)", "91-110 (Medium)", "111-120 (High)"},
      {40, 60, "40-45 (Low)", "46-55 (Medium)", "56-60 (High)"},
      {85, 120, "85-93 (Low)", "94-109 (Medium)", "110-120 (High)"},  // q = trunc(35 / 4) = 8
  };
  for (const Case& c : cases) {
    status.SetMatchingScoreRange(c.minimum, c.maximum);
    const ScoreRanges r = RangesFromBands(status.scoreBands());
    EXPECT_EQ(r.LowLabel(), QLatin1String(c.low));
    EXPECT_EQ(r.MediumLabel(), QLatin1String(c.medium));
    EXPECT_EQ(r.HighLabel(), QLatin1String(c.high));
  }
  status.SetMatchingScoreRange(80, 120);
  const ScoreRanges r = RangesFromBands(status.scoreBands());
  // Each pair is a score and its expected range; 131 above the maximum and 75 below the minimum
  // show that out-of-range scores go to the outer ranges.
  const std::pair<int, int> scores[] = {{80, 0}, {90, 0}, {91, 1}, {110, 1}, {111, 2}, {120, 2}, {131, 2}, {75, 0}};
  for (const auto& [score, range] : scores) EXPECT_EQ(r.RangeOf(score), range) << score;
}

}  // namespace
}  // namespace twinsift::output
