// The content of the two reports, gathered once and rendered to every
// destination (report_layout.h for the printed page, PDF and HTML;
// report_text_writer.h and report_rtf_writer.h for the flowing formats).
//
// Matching summary: the source file, the record count, the import
// statistics as four small bar charts (names, gender, address, other), the
// number of matching pairs, the potential deletions and the pairs per score
// range as a bar chart and a pie chart. The score ranges come from the
// minimum and the possible score: q = (maximum - minimum) / 4 (truncated);
// low is minimum .. minimum + q, medium .. minimum + 3q, high .. maximum. A
// pair scoring above the maximum counts as high and one below the minimum
// (possible after the minimum score was raised) as low, so the ranges always
// add up to the number of pairs.
//
// Matching pairs: up to seven columns chosen from the work table (name,
// postcode or zip, job title, company, address lines 1 to 4, country,
// telephone, fax, in that order, each when the table has it; the empty
// ADDRESSEE, ADDRESS1, POSTCODE or ZIP column the work table adds when the
// source has no such field does not count); every pair of
// the results table in MatchScore order, the two records one under the
// other. Column positions are in inches from the left margin: w = 8.5 / n -
// 0.1, column 1 at 1.7, each next one w + 0.1 further (w + 0.2 before column
// 5). The name of a record with a split name joins PREFIX, FORENAMES (or
// INITIALS when the table has no FORENAMES) and SURNAME, the parts present.
//
// Plain values; the builders read the work and results tables (both open)
// on the user-interface thread and throw the table layer's errors.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace twinsift::services {
class TStatus;
}
namespace twinsift::import {
struct ImportSource;
class TWorkTable;
}
namespace twinsift::matching {
class TResults;
}

namespace twinsift::output {

struct ChartBar {
  QString label;
  qint64 value = 0;
  QColor colour;  // invalid: the chart's default colour
};

struct ChartData {
  QString title;
  std::vector<ChartBar> bars;
};

struct ScoreRanges {
  int minimum = 0, lowEnd = 0, mediumEnd = 0, maximum = 0;
  qint64 low = 0, medium = 0, high = 0;
  // "80-90 (Low)", "91-110 (Medium)", "111-120 (High)"
  QString LowLabel() const;
  QString MediumLabel() const;
  QString HighLabel() const;
  // The score's range: 0 low, 1 medium, 2 high.
  int RangeOf(int score) const;
};

// The ranges from the status object's score bands b0..b4 (TStatus::
// SetMatchingScoreRange): low b0..b1, medium b1+1..b3, high b3+1..b4.
ScoreRanges RangesFromBands(const std::array<int, 5>& bands);

// The range colours: blue, green, yellow.
extern const std::array<QColor, 3> kRangeColours;

struct SummaryReport {
  QString sourceFile;
  qint64 totalRecords = 0;
  qint64 matchingPairs = 0;
  qint64 potentialDeletions = 0;
  ChartData names, gender, address, misc;
  ScoreRanges ranges;
  ChartData rangeBars;  // "Number of Matches per Score Range"
  ChartData rangePie;   // "Matches per Score Range as a Percentage"
  QDateTime printedAt;
};

struct PairsColumn {
  QString caption;
  QString field;        // the work-table column; "" for the name built from its parts
  double left = 0;      // inches from the left margin
  double width = 0;     // inches
};

struct PairsRecord {
  QString reference;    // UNIQUE_REF
  QStringList values;   // one per column
};

struct PairsRow {
  int score = 0;
  PairsRecord first, second;
};

struct PairsReport {
  QString sourceFile;
  std::vector<PairsColumn> columns;
  std::vector<PairsRow> pairs;
  QDateTime printedAt;
};

// How a record's name is made: from ADDRESSEE, or from the split parts.
struct NameParts {
  bool split = false;
  bool prefix = false, forenames = false, initials = false, surname = false;
};

// The columns for a table with these fields (compared without regard to
// case), at most seven, laid out; `nationality` "US" prefers ZIP.
std::vector<PairsColumn> ChoosePairsColumns(const std::function<bool(const QString&)>& hasField,
                                            const QString& nationality, NameParts* nameParts = nullptr);

// The name as the report shows it, from a record's column values.
QString ReportName(const NameParts& parts, const std::function<QString(const QString&)>& value);

struct ReportSources {
  import::TWorkTable* work = nullptr;
  const import::ImportSource* source = nullptr;
  matching::TResults* results = nullptr;
  services::TStatus* status = nullptr;  // may be null: the bands are computed alike
  QString nationality = QStringLiteral("UK");
  int minimumScore = 80;
  int possibleScore = 120;
};

// Requires: the work table and the results table are open.
SummaryReport BuildSummaryReport(const ReportSources& sources);

// The pairs report, or the reason it cannot be made (with the caption
// "Report Error"): no pairs, or fewer than three columns.
struct PairsOutcome {
  std::optional<PairsReport> report;
  QString refusal;
};
PairsOutcome BuildPairsReport(const ReportSources& sources);

}  // namespace twinsift::output
