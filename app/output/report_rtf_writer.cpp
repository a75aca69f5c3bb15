/*
 * Renders the summary and pairs reports as RTF byte strings measured in twips, with the charts and
 * the logo embedded as hex-encoded PNG pictures. Both writers start from the shared header with
 * its font and colour tables, then set paper and margins and add a footer and a title row. After
 * that they append paragraphs and table rows built by the helpers. The summary is portrait, with
 * two charts side by side per row. The pairs report is landscape, with a repeating caption row and
 * two kept-together rows per pair, whose cell edges come from the model's inch layout.
 */
#include <QBuffer>
#include <QLocale>

#include "output/report_charts.h"
#include "output/report_writers.h"

namespace twinsift::output {
namespace {

// RTF measures in twips: 20 per point, 1440 per inch.
constexpr int kTwipsPerPoint = 20;
constexpr int kTwipsPerInch = 1440;
constexpr int kMargin = 720;  // 12.7 mm

// Colours: 1 ink, 2 accent, 3 muted, 4 rule, 5 band.
const char kHead[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057\n"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
    "{\\colortbl;\\red27\\green42\\blue74;\\red31\\green95\\blue191;\\red90\\green100\\blue117;"
    "\\red200\\green208\\blue220;\\red232\\green238\\blue247;}\n";

QByteArray esc(const QString& text) {
  QByteArray out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == u'\t') {
      out += "\\tab ";
    } else if (u == u'\n') {
      out += "\\line ";
    } else if (u < 0x20) {
      out += ' ';
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "?";
    }
  }
  return out;
}

// Digits are grouped the UK English way whatever the system locale, so 12345 becomes 12,345.
QByteArray number(qint64 n) { return esc(QLocale(QLocale::English, QLocale::UnitedKingdom).toString(n)); }

// picw and pich give the pixel size, and picwgoal and pichgoal the printed size in twips. A 250 x
// 140 point chart is therefore drawn at 5000 x 2800 twips whatever its pixel count.
QByteArray picture(const QImage& image, QSizeF points) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  QByteArray out = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height()) +
                   "\\picwgoal" + QByteArray::number(qRound(points.width() * kTwipsPerPoint)) + "\\pichgoal" +
                   QByteArray::number(qRound(points.height() * kTwipsPerPoint)) + "\n";
  const QByteArray hex = png.toHex();
  // RTF ignores line breaks inside the hex data, so it is split into 128-character lines to keep
  // the file's lines short.
  for (qsizetype i = 0; i < hex.size(); i += 128) out += hex.mid(i, 128) + "\n";
  return out + "}";
}

QByteArray heading(const QString& text, int halfPoints, int colour, int spaceBefore) {
  // Sizes are in half-points (26 gives 13 pt); keepn keeps the heading on the same page as the
  // paragraph after it.
  return "\\pard\\plain\\f0\\sb" + QByteArray::number(spaceBefore) + "\\sa120\\keepn\\fs" + QByteArray::number(halfPoints) + "\\b\\cf" +
         QByteArray::number(colour) + " " + esc(text) + "\\par\n";
}

QByteArray labelRow(const QString& label, const QByteArray& value, int tab) {
  // A hanging indent and a tab stop at the same place put the bold label at the margin and the
  // value in a column; a long value wraps under the value, not under the label.
  return "\\pard\\plain\\f0\\fs19\\sa60\\tx" + QByteArray::number(tab) + "\\li" + QByteArray::number(tab) + "\\fi-" + QByteArray::number(tab) +
         "{\\b\\cf3 " + esc(label) + "}\\tab\\cf1 " + value + "\\par\n";
}

// Two pictures side by side in a borderless table row.
QByteArray pictureRow(const QByteArray& a, const QByteArray& b, int width) {
  // The row is split at the middle of the text width, and each picture is centred in its cell.
  const int half = width / 2;
  return "\\trowd\\trgaph60\\trleft0\\cellx" + QByteArray::number(half) + "\\cellx" + QByteArray::number(width) + "\n" +
         "\\pard\\plain\\intbl\\qc " + a + "\\cell\n\\pard\\plain\\intbl\\qc " + b + "\\cell\n\\row\n";
}

QByteArray footer(const QDateTime& at, bool pageNumbers) {
  QByteArray f = "{\\footer\\pard\\plain\\f0\\fs16\\cf3\\brdrt\\brdrs\\brdrw10\\brdrcf4\\brsp40";
  // The right tab stop sits at the landscape text width, 16838 less both margins, which matches
  // only the pairs report, the one caller that asks for page numbers.
  if (pageNumbers) f += "\\tqr\\tx" + QByteArray::number(16838 - 2 * kMargin);
  f += " " + esc(PrintedOnText(at) + QStringLiteral("   ") + PrintedAtText(at));
  // PAGE and NUMPAGES are fields that the reader fills in; the 1 is only the cached result.
  if (pageNumbers) f += "\\tab Page: {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}";
  return f + "\\par}\n";
}

QByteArray title(const QString& text, QSizeF logoSize, int width) {
  // The title at the left, the logo at the right, a rule under both.
  return "\\trowd\\trgaph0\\trleft0\\clvertalc\\cellx" + QByteArray::number(width - 2600) + "\\clvertalc\\cellx" + QByteArray::number(width) +
         "\n\\pard\\plain\\intbl\\f0\\fs36\\b\\cf1 " + esc(text) + "\\cell\n\\pard\\plain\\intbl\\qr " +
         picture(RenderLogo(logoSize, 3.0), logoSize) + "\\cell\n\\row\n" +
         "\\pard\\plain\\f0\\fs4\\brdrb\\brdrs\\brdrw30\\brdrcf2\\brsp20\\sa120\\par\n";
}

}  // namespace

QByteArray SummaryReportRtf(const SummaryReport& r) {
  // Portrait: 11906 twips of paper less a 720-twip margin each side leaves 10466 twips for the
  // chart rows.
  const int width = 11906 - 2 * kMargin;
  QByteArray out = kHead;
  out += "\\paperw11906\\paperh16838\\margl720\\margr720\\margt720\\margb720\\sectd\n";
  // The footer goes at the start of the section, before any body text; the summary's footer has no
  // page numbers.
  out += footer(r.printedAt, false);
  out += title(QStringLiteral("Twinsift Summary Report"), QSizeF(118, 30), width);
  out += heading(QStringLiteral("Import Summary Report"), 26, 2, 120);
  out += labelRow(QStringLiteral("Source File:"), esc(r.sourceFile), 2400);
  out += labelRow(QStringLiteral("Number of Records:"), number(r.totalRecords), 2400);
  const QSizeF chart(250, 140);
  auto bar = [&](const ChartData& d, QSizeF s) { return picture(RenderBarChart(d, s, 3.0), s); };
  out += pictureRow(bar(r.names, chart), bar(r.gender, chart), width);
  out += pictureRow(bar(r.address, chart), bar(r.misc, chart), width);
  out += heading(QStringLiteral("Matching Summary Report"), 26, 2, 240);
  out += labelRow(QStringLiteral("Number of Matching Pairs:"), number(r.matchingPairs), 3400);
  out += labelRow(QStringLiteral("Potential Deletions:"), number(r.potentialDeletions), 3400);
  const QSizeF big(250, 200);
  // The range bar chart and the pie share the larger 250 x 200 point size.
  out += pictureRow(bar(r.rangeBars, big), picture(RenderPieChart(r.rangePie, big, 3.0), big), width);
  out += "}\n";
  return out;
}

QByteArray PairsReportRtf(const PairsReport& r) {
  // Landscape: 16838 less both margins leaves 15398 twips.
  const int width = 16838 - 2 * kMargin;
  QByteArray out = kHead;
  out += "\\paperw16838\\paperh11906\\margl720\\margr720\\margt720\\margb360\\landscape\\sectd\\lndscpsxn\n";
  out += footer(r.printedAt, true);
  out += title(QStringLiteral("Twinsift Matching Pairs Report"), QSizeF(118, 28), width);
  out += labelRow(QStringLiteral("Source File:"), esc(r.sourceFile), 1300);
  out += "\\pard\\plain\\fs8\\par\n";

  // Cell right edges, in twips: score, record number, then each column up to
  // the start of the next.
  std::vector<int> edges = {qRound(0.5 * kTwipsPerInch), qRound(1.7 * kTwipsPerInch)};
  // For example, three columns with lefts 1.7, 4.533 and 7.367 and width 2.733 give the edges 720
  // and 2448, then 6528, 10608 and 14544 twips. The record-number cell ends at 1.7 inches, where
  // the first column starts.
  for (std::size_t i = 0; i < r.columns.size(); ++i) {
    const double end = i + 1 < r.columns.size() ? r.columns[i + 1].left : r.columns[i].left + r.columns[i].width;
    edges.push_back(qRound(end * kTwipsPerInch));
  }
  auto rowDef = [&](const QByteArray& rowExtra, const QByteArray& cellExtra) {
    QByteArray d = "\\trowd\\trgaph70\\trleft0" + rowExtra + "\n";
    for (int e : edges) d += cellExtra + "\\cellx" + QByteArray::number(e);
    return d + "\n";
  };
  // One cell per edge: score, reference, then one per column; values.value gives an empty string
  // past the list's end, so a short list still fills every cell.
  auto row = [&](const QByteArray& def, const QByteArray& format, const QByteArray& first, const QString& ref, const QStringList& values) {
    QByteArray o = def;
    o += "\\pard\\plain\\intbl" + format + first + "\\cell\n";
    o += "\\pard\\plain\\intbl" + format + "\\cf3 " + esc(ref) + "\\cell\n";
    for (std::size_t i = 0; i < r.columns.size(); ++i) o += "\\pard\\plain\\intbl" + format + "\\cf1 " + esc(values.value(static_cast<qsizetype>(i))) + "\\cell\n";
    return o + "\\row\n";
  };
  QStringList captions;
  for (const PairsColumn& c : r.columns) captions << c.caption;
  // trhdr repeats the caption row at the top of each page; its cells get the band shading and an
  // accent rule beneath.
  const QByteArray headerDef = rowDef("\\trhdr", "\\clcbpat5\\clbrdrb\\brdrs\\brdrw20\\brdrcf2");
  out += row(headerDef, "\\f0\\fs17\\b\\cf1", " Score", QStringLiteral("Record Number"), captions);
  // trkeep keeps a row on one page, and keepn on the first row's paragraphs keeps it with the
  // second row, so a pair is not split across pages; only the second row carries the light rule
  // between pairs.
  const QByteArray firstDef = rowDef("\\trkeep", "");
  const QByteArray secondDef = rowDef("\\trkeep", "\\clbrdrb\\brdrs\\brdrw10\\brdrcf4");
  for (const PairsRow& p : r.pairs) {
    out += row(firstDef, "\\f0\\fs17\\keepn", "{\\b\\cf2 " + QByteArray::number(p.score) + "}", p.first.reference, p.first.values);
    out += row(secondDef, "\\f0\\fs17", QByteArray(), p.second.reference, p.second.values);
  }
  out += "\\pard\\plain\\par\n}\n";
  return out;
}

}  // namespace twinsift::output
