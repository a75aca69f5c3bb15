// Whether a file's sample looks like UK or US records.
#include "import/nationality_evidence.h"

#include <gtest/gtest.h>

#include <vector>

namespace twinsift::import {
namespace {

constexpr int kWidth = 24;

// Fixed-width lines of four columns, each value padded to kWidth.
struct Sample {
  LayoutDescription layout;
  QStringList lines;

  explicit Sample(const std::vector<std::vector<const char*>>& records, bool header = false) {
    layout.FormatName = QStringLiteral("Fixed Width");
    layout.FieldCount = 4;
    // Widths are indexed from 1, so slot 0 is left alone.
    for (int k = 1; k <= 4; ++k) layout.FieldWidths[static_cast<std::size_t>(k)] = kWidth;
    // With the flag set, CountNationalityEvidence starts at the second line.
    layout.HeaderFlag = header;
    for (const auto& r : records) {
      QString line;
      for (const char* v : r) line += QString::fromLatin1(v).leftJustified(kWidth);
      lines << line;
    }
  }
};

// Builds n identical records, enough to reach the counts the cases expect.
std::vector<std::vector<const char*>> times(int n, std::vector<const char*> record) {
  return std::vector<std::vector<const char*>>(static_cast<std::size_t>(n), record);
}

TEST(NationalityEvidence, UsAndUkRecordsAreToldApart) {
  const struct {
    const char* what;
    std::vector<std::vector<const char*>> records;
    int uk, us;
  } cases[] = {
      {"zip and state code in columns of their own", times(5, {"J Smith", "12 Oak Ave", "IL", "62701"}), 0, 5},
      {"zip+4, state at the end of the city", times(4, {"J Smith", "12 Oak Ave", "Springfield, IL", "62701-1234"}), 0, 4},
      {"state and zip in one value", times(3, {"J Smith", "12 Oak Ave", "Austin", "TX 78701"}), 0, 3},
      {"UK postcodes, with and without the space", {{"J Smith", "1 High St", "Bath", "BA1 1AA"},
                                                    {"A Jones", "2 Low Rd", "Leeds", "ls14dj"}}, 2, 0},
      {"a word that is a state code is no state", times(4, {"J Smith", "Drop in", "Ring me", "12345"}), 0, 0},
      {"a zip without a state", times(4, {"J Smith", "12 Oak Ave", "Springfield", "62701"}), 0, 0},
  };
  // No case has a header, so every line should count as a record.
  for (const auto& c : cases) {
    const Sample s(c.records);
    const NationalityEvidence e = CountNationalityEvidence(s.layout, s.lines);
    EXPECT_EQ(e.records, static_cast<int>(c.records.size())) << c.what;
    EXPECT_EQ(e.ukRecords, c.uk) << c.what;
    EXPECT_EQ(e.usRecords, c.us) << c.what;
  }
}

TEST(NationalityEvidence, AHeaderLineIsNoRecord) {
  auto records = times(3, {"J Smith", "12 Oak Ave", "NY", "10001"});
  // The header goes first; it is expected to be skipped rather than counted as a record.
  records.insert(records.begin(), {"Name", "Street", "State", "Zip"});
  const Sample s(records, true);
  const NationalityEvidence e = CountNationalityEvidence(s.layout, s.lines);
  EXPECT_EQ(e.records, 3);
  EXPECT_EQ(e.usRecords, 3);
}

TEST(NationalityEvidence, TheOtherNationalityIsSuggestedOnlyOnClearEvidence) {
  const struct {
    NationalityEvidence e;
    bool uk;
    const char* other;  // nullptr: none
  } cases[] = {
      {{200, 0, 190}, true, "US"},    {{200, 190, 0}, false, "UK"},
      {{200, 190, 0}, true, nullptr}, {{200, 0, 190}, false, nullptr},  // the choice fits
      {{2, 0, 2}, true, nullptr},                                      // too few records
      {{200, 0, 90}, true, nullptr},                                   // under half
      {{200, 30, 110}, true, nullptr},                                 // many UK records too
  };
  // The cases cover each condition in OtherNationality: a suggestion in both directions, a choice
  // that already fits, fewer than three records, under half, and too many records of the chosen
  // kind.
  for (const auto& c : cases) {
    const auto other = OtherNationality(c.e, c.uk);
    // The message names the three counts, since the cases carry no label.
    EXPECT_EQ(other.has_value(), c.other != nullptr) << c.e.records << "/" << c.e.ukRecords << "/" << c.e.usRecords;
    // The value is compared only when one was both expected and returned, so a mismatch above is
    // not reported twice.
    if (other && c.other) {
      EXPECT_EQ(*other, QLatin1String(c.other));
    }
  }
}

}  // namespace
}  // namespace twinsift::import
