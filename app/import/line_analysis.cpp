/*
 * Classifies one sample line as delimited, fixed width or unknown, and records each field's
 * 1-based start and width. AnalyseLine takes the first delimiter candidate that occurs at least
 * four times and passes the line to analyseDelimited. Otherwise it either keeps the unknown result
 * or splits the line at runs of spaces with analyseFixedWidth. Both helpers rebuild starts, widths
 * and fieldCount in the LineAnalysis they are given.
 */
#include "import/line_analysis.h"

#include "import/general_tools.h"
#include "import/import_source.h"

namespace twinsift::import {
namespace {

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

void analyseDelimited(QStringView line, LineAnalysis* a) {
  a->formatName = QLatin1String(kFormatDelimited);
  a->starts.clear();
  a->widths.clear();
  const QChar d = a->delimiter;
  // The line followed by one delimiter: every field ends at a delimiter.
  const qsizetype n = line.size() + 1;
  // Reading position line.size() as a delimiter lets the last field end without a special case.
  // For example, "a,b" gives starts 1 and 3 with widths 1 and 1, and a trailing delimiter yields
  // an empty last field.
  auto at = [&](qsizetype i) { return i < line.size() ? line[i] : d; };
  qsizetype start = 0;  // 0-based start of the field being cut
  bool quoteSeen = false;
  while (start < n) {
    qsizetype end = start;
    while (at(end) != d) ++end;
    const QChar first = start < line.size() ? line[start] : QChar();
    if (end > start && isQuote(first)) {
      // Run on over delimiters until the field ends with its quote.
      while (!(end - start >= 2 && at(end - 1) == first) && end + 1 < n) {
        ++end;
        while (at(end) != d) ++end;
      }
    }
    int fieldStart = static_cast<int>(start) + 1;
    int width = static_cast<int>(end - start);
    if (width >= 2 && isQuote(first) && at(end - 1) == first) {
      fieldStart += 1;
      width -= 2;
      // Only the first quote seen sets quoteChar; later fields enclosed in the other quote
      // character are still stripped.
      if (!quoteSeen) a->quoteChar = first;
      quoteSeen = true;
    }
    if (static_cast<int>(a->starts.size()) < kMaxFields) {
      a->starts.push_back(fieldStart);
      a->widths.push_back(width);
    }
    start = end + 1;
  }
  a->fieldCount = static_cast<int>(a->starts.size());
}

void analyseFixedWidth(QStringView line, LineAnalysis* a) {
  a->formatName = QLatin1String(kFormatFixedWidth);
  a->starts.clear();
  a->widths.clear();
  const qsizetype n = line.size();
  qsizetype start = 0;
  // The do-while gives an empty line one field, starting at 1 with width 0.
  do {
    // A field ends at the next pair of spaces and takes the whole run of spaces with it. For
    // example, "AB  CD" gives starts 1 and 5 with widths 4 and 2.
    const qsizetype pair = line.indexOf(u"  ", start);
    qsizetype next = n;
    if (pair >= 0) {
      next = pair;
      while (next < n && line[next] == QLatin1Char(' ')) ++next;
    }
    if (static_cast<int>(a->starts.size()) < kMaxFields) {
      a->starts.push_back(static_cast<int>(start) + 1);
      a->widths.push_back(static_cast<int>(next - start));
    }
    start = next;
  } while (start < n);
  a->fieldCount = static_cast<int>(a->starts.size());
}

}  // namespace

LineAnalysis AnalyseLine(QStringView line, bool allEqualLength) {
  LineAnalysis a;
  a.formatName = QLatin1String(kFormatUnknown);
  // In the unknown result, the line is one field starting at 0, not 1.
  a.starts = {0};
  a.widths = {static_cast<int>(line.size())};
  bool found = false;
  // When every sample line has the same length, delimiters are not looked for at all and the line
  // is split as fixed width.
  if (!allEqualLength) {
    for (char16_t c : kDelimiterCandidates) {
      if (TGeneralTools::CountChar(line, QChar(c)) >= 4) {
        a.delimiter = QChar(c);
        found = true;
        break;
      }
    }
  }
  if (found) {
    analyseDelimited(line, &a);
  } else if (!allEqualLength && line.size() > 9 && TGeneralTools::CountOccurrences(line, u"  ") < 4) {
    // Neither delimited nor laid out in columns.
  } else {
    analyseFixedWidth(line, &a);
  }
  return a;
}

}  // namespace twinsift::import
