/*
 * Renders the summary and pairs reports as plain UTF-8 text with CRLF line endings. The summary
 * prints underlined headings, labelled counts and each chart as rows of '#' bars scaled to the
 * largest value. The pairs report turns the inch layout into character widths and wraps each value
 * into its column. It then builds a block of lines per pair and packs whole blocks into 60-line
 * pages. Each page is padded and closed with a rule and a footer line carrying the printed time
 * and the page number, and form feeds separate the pages.
 */
#include <QLocale>

#include "output/report_writers.h"

namespace twinsift::output {
namespace {

constexpr int kLinesPerPage = 60;
constexpr int kBarWidth = 40;
// Labels are padded to 20 characters so that the bars of every chart start in the same column.
constexpr int kLabelWidth = 20;  // every chart's labels in one column

QString number(qint64 n) { return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(n); }

QString underline(const QString& s, QChar c) { return s + QStringLiteral("\n") + QString(s.size(), c) + QStringLiteral("\n"); }

QString chart(const ChartData& data, bool percentages) {
  qint64 top = 0, total = 0;
  for (const ChartBar& b : data.bars) {
    top = std::max(top, b.value);
    total += b.value;
  }
  QString out = QStringLiteral("  ") + data.title + QStringLiteral("\n");
  for (const ChartBar& b : data.bars) {
    // Lengths round up, so any non-zero value gets at least one '#': with a top of 200, a value of
    // 50 gives (2000 + 199) / 200 = 10 characters. When every value is zero there are no bars.
    const int length = top > 0 ? static_cast<int>((b.value * kBarWidth + top - 1) / top) : 0;
    out += QStringLiteral("    %1  %2  %3").arg(b.label.trimmed(), -kLabelWidth).arg(number(b.value), 9).arg(QString(length, QLatin1Char('#')));
    // Percentages are of the sum of all the bars, to one decimal place, and are skipped when that
    // sum is 0.
    if (percentages && total > 0)
      out += QStringLiteral(" (%1%)").arg(100.0 * static_cast<double>(b.value) / static_cast<double>(total), 0, 'f', 1);
    out += QStringLiteral("\n");
  }
  return out + QStringLiteral("\n");
}

QByteArray crlf(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return t.toUtf8();
}

// `text` broken into lines of at most `width` characters, at spaces where
// it can be.
QStringList wrap(const QString& text, int width) {
  QStringList out;
  // simplified collapses runs of whitespace first, so the only break points are single spaces.
  QString rest = text.simplified();
  while (rest.size() > width) {
    // After the last space or hyphen that fits, else at the width.
    int cut = static_cast<int>(rest.lastIndexOf(QLatin1Char(' '), width));
    // A hyphen is looked for up to width - 1 so that the piece ending with it still fits.
    // "WELL-KNOWN STREET" at width 8 has no space in reach, so the cut falls after the hyphen and
    // the lines are "WELL-", "KNOWN" and "STREET".
    const int hyphen = static_cast<int>(rest.lastIndexOf(QLatin1Char('-'), width - 1));
    if (hyphen + 1 > cut) cut = hyphen + 1;
    // Nothing to break at, as with one word longer than the width, so the word is split hard at
    // the width.
    if (cut <= 0) cut = width;
    out << rest.left(cut).trimmed();
    rest = rest.mid(cut).trimmed();
  }
  // An empty value still gives one empty line, so every column has a line to print.
  if (!rest.isEmpty() || out.isEmpty()) out << rest;
  return out;
}

}  // namespace

QByteArray SummaryReportText(const SummaryReport& r) {
  QString t = underline(QStringLiteral("Twinsift Summary Report"), QLatin1Char('='));
  t += QStringLiteral("\n") + underline(QStringLiteral("Import Summary Report"), QLatin1Char('-'));
  t += QStringLiteral("Source File:         %1\n").arg(r.sourceFile);
  t += QStringLiteral("Number of Records:   %1\n\n").arg(number(r.totalRecords));
  // The import charts show counts only; only the score-range chart adds percentages.
  for (const ChartData* c : {&r.names, &r.gender, &r.address, &r.misc}) t += chart(*c, false);
  t += underline(QStringLiteral("Matching Summary Report"), QLatin1Char('-'));
  t += QStringLiteral("Number of Matching Pairs:   %1\n").arg(number(r.matchingPairs));
  t += QStringLiteral("Potential Deletions:        %1\n\n").arg(number(r.potentialDeletions));
  t += chart(r.rangeBars, true);
  t += QStringLiteral("%1   %2\n").arg(PrintedOnText(r.printedAt), PrintedAtText(r.printedAt));
  return crlf(t);
}

QByteArray PairsReportText(const PairsReport& r) {
  // Character widths from the inch layout: about 12 characters an inch.
  std::vector<int> widths;
  // At 12 characters an inch, with a minimum of 6: seven columns of 1.114 inches give 13
  // characters each, and three of 2.733 give 32.
  for (const PairsColumn& c : r.columns) widths.push_back(std::max(6, static_cast<int>(c.width * 12)));
  auto cells = [&](const QString& score, const QString& ref, const QStringList& values) {
    std::vector<QStringList> wrapped;
    // A row is as tall as its most-wrapped value; shorter columns are padded with empty lines.
    std::size_t lines = 1;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      wrapped.push_back(wrap(values.value(static_cast<qsizetype>(i)), widths[i]));
      lines = std::max(lines, static_cast<std::size_t>(wrapped.back().size()));
    }
    QStringList out;
    for (std::size_t l = 0; l < lines; ++l) {
      // The score (5), two spaces and the reference (13) fill 20 characters; continuation lines
      // indent by the same 20 so the columns line up.
      QString s = l == 0 ? QStringLiteral("%1  %2").arg(score, -5).arg(ref, -13) : QString(20, QLatin1Char(' '));
      for (std::size_t i = 0; i < widths.size(); ++i)
        s += QStringLiteral(" %1").arg(wrapped[i].value(static_cast<qsizetype>(l)), -widths[i]);
      while (s.endsWith(QLatin1Char(' '))) s.chop(1);
      out << s;
    }
    return out;
  };
  QStringList captions;
  for (const PairsColumn& c : r.columns) captions << c.caption;
  const QStringList header = cells(QStringLiteral("Score"), QStringLiteral("Record Number"), captions);
  int ruleWidth = 20;
  // The rule spans the 20 leading characters plus each column and the space before it.
  for (int w : widths) ruleWidth += w + 1;
  const QString rule(ruleWidth, QLatin1Char('-'));

  // The pairs as blocks of lines, then the pages.
  std::vector<QStringList> blocks;
  for (const PairsRow& p : r.pairs) {
    QStringList b = cells(QString::number(p.score), p.first.reference, p.first.values);
    b += cells(QString(), p.second.reference, p.second.values);
    // The blank line ends each pair's block and counts in its height when paging.
    b << QString();
    blocks.push_back(b);
  }
  const QStringList title = {QStringLiteral("Twinsift Matching Pairs Report"), QStringLiteral("Source File: ") + r.sourceFile, QString()};
  std::vector<QStringList> pages;
  QStringList page;
  auto begin = [&] {
    // Only the first page carries the title lines; every page repeats the caption lines and the
    // rule.
    page = pages.empty() ? title : QStringList();
    page += header;
    page << rule;
  };
  const int body = kLinesPerPage - 2;  // the footer's two lines
  begin();
  bool anything = false;
  for (const QStringList& b : blocks) {
    // A block is never split: it moves to a new page when it would pass the 58 body lines. The
    // very first block is the exception and stays on page one whatever its size.
    if (anything && page.size() + b.size() > body) {
      pages.push_back(page);
      begin();
    }
    page += b;
    anything = true;
  }
  pages.push_back(page);

  QString t;
  const QString printed = PrintedOnText(r.printedAt) + QStringLiteral("   ") + PrintedAtText(r.printedAt);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    QStringList p = pages[i];
    while (p.size() < body) p << QString();
    p << rule;
    const QString pageNo = QStringLiteral("Page: %1 of %2").arg(i + 1).arg(pages.size());
    // The page number is pushed right so that it ends at the rule's width, with at least two
    // spaces after the printed time.
    p << printed + QString(std::max<qsizetype>(2, ruleWidth - printed.size() - pageNo.size()), QLatin1Char(' ')) + pageNo;
    if (i > 0) t += QStringLiteral("\f");
    t += p.join(QStringLiteral("\n")) + QStringLiteral("\n");
  }
  return crlf(t);
}

}  // namespace twinsift::output
