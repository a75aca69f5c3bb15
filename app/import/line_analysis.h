// AnalyseLine: what one sample line of a text file looks like — delimited,
// fixed width, or neither — and where its fields lie.
//
// A delimited line has a delimiter candidate (",", "|", tab, "^", "@", "#",
// "~", "*", "&", "!", tried in that order) at least four times. Its fields are
// cut at the delimiter; a field that starts with a quote character (double
// quote or apostrophe) runs on over further delimiters until it ends with
// that quote, and its start and width then leave the quotes out.
// A fixed-width line splits after each run of two or more spaces (the run
// belongs to the field before it); single spaces do not split.
// Positions are 1-based. At most kMaxFields fields are kept; further fields of
// an overlong line are not described.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <vector>

namespace twinsift::import {

inline constexpr const char* kFormatDelimited = "Delimited";
inline constexpr const char* kFormatFixedWidth = "Fixed Width";
inline constexpr const char* kFormatUnknown = "ERROR - Unknown format";
inline constexpr const char* kFormatFoxPro = "FoxPro";
inline constexpr const char* kFormatAccess = "Access";
inline constexpr const char* kFormatExcel = "Excel";

// The delimiter candidates in the order they are tried.
inline constexpr char16_t kDelimiterCandidates[] = {u',', u'|', u'\t', u'^', u'@', u'#', u'~', u'*', u'&', u'!'};

struct LineAnalysis {
  QString formatName;
  int fieldCount = 1;
  QChar quoteChar = QLatin1Char(' ');  // the first quote that enclosed a field; a space when none did
  QChar delimiter = QLatin1Char(' ');  // a space when the line has none
  std::vector<int> starts;             // per field, 1-based
  std::vector<int> widths;
};

LineAnalysis AnalyseLine(QStringView line, bool allEqualLength);

}  // namespace twinsift::import
