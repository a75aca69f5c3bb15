/*
 * Lays out the summary and matching-pairs reports as ReportDocuments: pages of PageItems placed in
 * points. Text heights come from TextHeight, which measures against a fixed 720-dpi image, so the
 * layout does not depend on any screen. The layout functions only append items; PaintReport draws
 * them on a paged device, scaling points to the device's resolution. The pairs layout measures
 * each pair before placing it, starts a new page when the pair would reach the footer, and appends
 * every footer once the page count is known.
 */
#include "output/report_layout.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include "output/report_charts.h"

namespace twinsift::output {
namespace {

// Points per millimetre, about 2.835; the 12.7 mm margins are 36 points.
constexpr double kMm = 72.0 / 25.4;
constexpr double kInch = 72.0;
// Text is measured this much narrower than it is drawn, at ten times the
// points' resolution, so that no device needs more lines than measured.
constexpr double kMeasureSlack = 0.97;
constexpr double kMeasureScale = 10;

const QColor kInk(0x1b, 0x2a, 0x4a);
const QColor kAccent(0x1f, 0x5f, 0xbf);
const QColor kMuted(0x5a, 0x64, 0x75);
const QColor kRule(0xc8, 0xd0, 0xdc);
const QColor kBand(0xe8, 0xee, 0xf7);
const QColor kStripe(0xf6, 0xf8, 0xfb);

const QImage& measureDevice() {
  // Built once on first use and shared by every later measurement.
  static const QImage image = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    // 720 dpi expressed in dots per metre (720 / 0.0254 + 0.5, truncated). At this resolution one
    // point is ten pixels, so heights measured here are divided by kMeasureScale.
    const int dpm = static_cast<int>(72.0 * kMeasureScale / 0.0254 + 0.5);
    i.setDotsPerMeterX(dpm);
    i.setDotsPerMeterY(dpm);
    return i;
  }();
  return image;
}

PageItem text(const QRectF& r, const QString& t, ReportFontStyle f, QColor c = kInk, int align = Qt::AlignLeft | Qt::AlignTop,
              bool wrap = false) {
  PageItem i;
  i.kind = PageItem::Kind::Text;
  i.rect = r;
  i.text = t;
  i.font = f;
  i.colour = c;
  i.align = align;
  i.wrap = wrap;
  return i;
}

PageItem line(double x1, double y, double x2, QColor c, double width, bool dotted = false) {
  PageItem i;
  i.kind = PageItem::Kind::Line;
  i.rect = QRectF(QPointF(x1, y), QPointF(x2, y));
  i.colour = c;
  i.penWidth = width;
  i.dotted = dotted;
  return i;
}

PageItem box(const QRectF& r, QColor fill) {
  PageItem i;
  i.kind = PageItem::Kind::Box;
  i.rect = r;
  i.fill = fill;
  return i;
}

PageItem picture(const QRectF& r, const QImage& image) {
  PageItem i;
  i.kind = PageItem::Kind::Image;
  i.rect = r;
  i.image = image;
  return i;
}

// A label and its value on one row; returns the row's height.
double labelRow(ReportPage* page, double x, double y, double labelWidth, double valueWidth, const QString& label, const QString& value) {
  const ReportFontStyle bold{9.5, true}, plain{9.5, false};
  const double h = std::max(TextHeight(value, plain, valueWidth), TextHeight(label, bold, labelWidth));
  page->items.push_back(text(QRectF(x, y, labelWidth, h), label, bold, kMuted));
  page->items.push_back(text(QRectF(x + labelWidth, y, valueWidth, h), value, plain, kInk, Qt::AlignLeft | Qt::AlignTop, true));
  return h;
}

// Counts with thousands separators, e.g. 12345 becomes "12,345".
QString number(qint64 n) { return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(n); }

}  // namespace

QFont ReportFont(const ReportFontStyle& style) {
  QFont f;
  f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  f.setStyleHint(QFont::SansSerif);
  // Hinting is off for drawing as well as for measuring, so glyph widths do not snap to the pixel
  // grid of one device.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setPointSizeF(style.points);
  f.setBold(style.bold);
  return f;
}

// Returns at least one line, even for empty text, so blank cells still take a row. The measuring
// width is shrunk by kMeasureSlack and the whole measurement runs ten times larger. For width 100
// points the text wraps in 970 measuring pixels, and the height comes back divided by 10.
double TextHeight(const QString& t, const ReportFontStyle& font, double width) {
  const QFontMetricsF m(ReportFont(font), &measureDevice());
  const double line = m.height() / kMeasureScale;
  if (t.isEmpty()) return line;
  const QRectF room(0, 0, width * kMeasureSlack * kMeasureScale, 1e7);
  return std::max(line, m.boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft, t).height() / kMeasureScale);
}

QString PrintedOnText(const QDateTime& at) {
  return QStringLiteral("Printed on: ") + QLocale(QLocale::English, QLocale::UnitedKingdom).toString(at.date(), QStringLiteral("d MMMM yyyy"));
}
QString PrintedAtText(const QDateTime& at) { return QStringLiteral("at: ") + at.time().toString(QStringLiteral("HH:mm:ss")); }

ReportDocument LayoutSummaryReport(const SummaryReport& r) {
  ReportDocument doc;
  doc.title = QStringLiteral("Twinsift Summary Report");
  // A4 in points (about 595 by 842). With 36-point margins the content is about 523 points wide,
  // and each chart column (width less the 12-point gap, halved) about 255.5.
  doc.pageSize = QPageSize(QPageSize::A4).size(QPageSize::Point);
  const double left = 12.7 * kMm, top = 12.7 * kMm, right = doc.pageSize.width() - 12.7 * kMm;
  const double width = right - left;
  ReportPage page;

  // Header band.
  page.items.push_back(text(QRectF(left, top, width - 140, 30), doc.title, {20, true}, kInk, Qt::AlignLeft | Qt::AlignVCenter));
  page.items.push_back(picture(QRectF(right - 118, top, 118, 30), RenderLogo(QSizeF(118, 30), kImageScale)));
  double y = top + 38;
  page.items.push_back(line(left, y, right, kAccent, 1.5));
  y += 14;

  // Import summary.
  page.items.push_back(text(QRectF(left, y, width, 20), QStringLiteral("Import Summary Report"), {13, true}, kAccent));
  y += 24;
  y += labelRow(&page, left, y, 120, width - 120, QStringLiteral("Source File:"), r.sourceFile) + 4;
  y += labelRow(&page, left, y, 120, width - 120, QStringLiteral("Number of Records:"), number(r.totalRecords)) + 10;
  const double gap = 12;
  const double chartW = (width - gap) / 2, chartH = 148;
  const ChartData* small[] = {&r.names, &r.gender, &r.address, &r.misc};
  for (int i = 0; i < 4; ++i) {
    // Two rows of two: i % 2 picks the column and i / 2 the row, so chart 3 sits at the bottom
    // right.
    const QRectF at(left + (i % 2) * (chartW + gap), y + (i / 2) * (chartH + 8), chartW, chartH);
    page.items.push_back(picture(at, RenderBarChart(*small[i], at.size(), kImageScale)));
  }
  // Moves past both chart rows, the 8-point gap between them, and an 18-point space before the
  // next section.
  y += 2 * chartH + 8 + 18;

  // Matching summary.
  page.items.push_back(text(QRectF(left, y, width, 20), QStringLiteral("Matching Summary Report"), {13, true}, kAccent));
  y += 24;
  y += labelRow(&page, left, y, 170, width - 170, QStringLiteral("Number of Matching Pairs:"), number(r.matchingPairs)) + 4;
  y += labelRow(&page, left, y, 170, width - 170, QStringLiteral("Potential Deletions:"), number(r.potentialDeletions)) + 10;
  const double footerY = doc.pageSize.height() - 12.7 * kMm - 14;
  // The score-range charts are at most 210 points tall and otherwise stop 10 points above the
  // footer rule.
  const double bigH = std::min(210.0, footerY - 10 - y);
  page.items.push_back(picture(QRectF(left, y, chartW, bigH), RenderBarChart(r.rangeBars, QSizeF(chartW, bigH), kImageScale)));
  page.items.push_back(picture(QRectF(left + chartW + gap, y, chartW, bigH), RenderPieChart(r.rangePie, QSizeF(chartW, bigH), kImageScale)));

  // Footer band.
  page.items.push_back(line(left, footerY, right, kRule, 0.75));
  page.items.push_back(text(QRectF(left, footerY + 3, width, 12), PrintedOnText(r.printedAt) + QStringLiteral("   ") + PrintedAtText(r.printedAt),
                            {8, false}, kMuted));
  doc.pages.push_back(std::move(page));
  return doc;
}

ReportDocument LayoutPairsReport(const PairsReport& r) {
  ReportDocument doc;
  doc.title = QStringLiteral("Twinsift Matching Pairs Report");
  doc.landscape = true;
  // A4 turned on its side: about 842 points wide and 595 tall.
  doc.pageSize = QPageSize(QPageSize::A4).size(QPageSize::Point).transposed();
  const double left = 12.7 * kMm, top = 12.7 * kMm;
  const double bottom = doc.pageSize.height() - 6.35 * kMm;
  const double footerY = bottom - 14;
  const ReportFontStyle value{8.5, false}, head{8.5, true};
  // Column positions are given in inches from the left margin. The score column is 0.45 in wide,
  // and the record number starts at 0.5 in.
  const double scoreW = 0.45 * kInch, refX = left + 0.5 * kInch, refW = 1.15 * kInch;
  // The right end of the last column; the title and footer bands end there too.
  double tableRight = refX + refW;
  for (const PairsColumn& c : r.columns) tableRight = std::max(tableRight, left + (c.left + c.width) * kInch);
  // The title and footer bands reach at least 8 inches past the left margin, even for a narrow
  // table.
  const double right = std::max(tableRight, left + 8.0 * kInch);
  const double width = right - left;

  std::vector<ReportPage> pages;
  double y = 0;
  // Appends a page and resets y to the top margin. Only the first page gets the title, logo and
  // source file. Every page gets the header band, as tall as its tallest wrapped caption plus 8
  // points of padding.
  auto startPage = [&] {
    pages.emplace_back();
    ReportPage& page = pages.back();
    y = top;
    if (pages.size() == 1) {
      page.items.push_back(text(QRectF(left, y, width - 140, 28), doc.title, {18, true}, kInk, Qt::AlignLeft | Qt::AlignVCenter));
      page.items.push_back(picture(QRectF(right - 118, y, 118, 28), RenderLogo(QSizeF(118, 28), kImageScale)));
      y += 34;
      y += labelRow(&page, left, y, 72, width - 72, QStringLiteral("Source File:"), r.sourceFile) + 8;
    }
    // Header band.
    double h = TextHeight(QStringLiteral("Record Number"), head, refW);
    for (const PairsColumn& c : r.columns) h = std::max(h, TextHeight(c.caption, head, c.width * kInch));
    page.items.push_back(box(QRectF(left, y, tableRight - left, h + 8), kBand));
    page.items.push_back(text(QRectF(left + 3, y + 4, scoreW, h), QStringLiteral("Score"), head));
    page.items.push_back(text(QRectF(refX, y + 4, refW, h), QStringLiteral("Record Number"), head));
    for (const PairsColumn& c : r.columns)
      page.items.push_back(text(QRectF(left + c.left * kInch, y + 4, c.width * kInch, h), c.caption, head, kInk, Qt::AlignLeft | Qt::AlignTop, true));
    y += h + 8;
    page.items.push_back(line(left, y, tableRight, kAccent, 1.2));
    y += 3;
  };

  // A record's row is as tall as its tallest wrapped cell, the record number included.
  auto rowHeight = [&](const PairsRecord& rec) {
    double h = TextHeight(rec.reference, value, refW);
    for (std::size_t i = 0; i < r.columns.size(); ++i)
      h = std::max(h, TextHeight(rec.values.value(static_cast<qsizetype>(i)), value, r.columns[i].width * kInch));
    return h;
  };
  auto row = [&](ReportPage& page, double at, double h, const PairsRecord& rec) {
    page.items.push_back(text(QRectF(refX, at, refW, h), rec.reference, value, kMuted));
    for (std::size_t i = 0; i < r.columns.size(); ++i)
      page.items.push_back(text(QRectF(left + r.columns[i].left * kInch, at, r.columns[i].width * kInch, h),
                                rec.values.value(static_cast<qsizetype>(i)), value, kInk, Qt::AlignLeft | Qt::AlignTop, true));
  };

  startPage();
  std::size_t n = 0;
  for (const PairsRow& pair : r.pairs) {
    const double h1 = rowHeight(pair.first), h2 = rowHeight(pair.second);
    // 3 points of padding, the first record, 5 points around the dotted rule, the second record,
    // and 4 points below. With both records 10 points tall the pair takes 32.
    const double pairH = 3 + h1 + 5 + h2 + 4;
    // A new page starts only when the pair would pass 4 points above the footer and a pair is
    // already placed. The first pair therefore always goes on the first page, and a pair is never
    // split.
    if (y + pairH > footerY - 4 && n > 0) startPage();
    ReportPage& page = pages.back();
    // Every second pair is shaded. The count runs over the whole report, so shading continues
    // across page breaks.
    if (n % 2 == 1) page.items.push_back(box(QRectF(left, y, tableRight - left, pairH), kStripe));
    double at = y + 3;
    page.items.push_back(text(QRectF(left + 3, at, scoreW, h1), QString::number(pair.score), {9, true}, kAccent));
    row(page, at, h1, pair.first);
    // The dotted rule sits in the middle of the 5-point gap between the two records.
    at += h1 + 2.5;
    page.items.push_back(line(refX, at, tableRight, kRule, 0.5, true));
    at += 2.5;
    row(page, at, h2, pair.second);
    y += pairH;
    page.items.push_back(line(left, y, tableRight, kRule, 0.75));
    ++n;
  }
  if (r.pairs.empty()) pages.back().items.push_back(text(QRectF(left, y + 6, width, 14), QStringLiteral("No matching pairs."), value, kMuted));

  // Footer band, now that the page count is known.
  const QString printed = PrintedOnText(r.printedAt) + QStringLiteral("   ") + PrintedAtText(r.printedAt);
  // Footers are added only after all pairs are placed, because "Page: n of N" needs the final page
  // count.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    pages[i].items.push_back(line(left, footerY, right, kRule, 0.75));
    pages[i].items.push_back(text(QRectF(left, footerY + 3, width / 2, 11), printed, {8, false}, kMuted));
    pages[i].items.push_back(text(QRectF(left + width / 2, footerY + 3, width / 2, 11),
                                  QStringLiteral("Page: %1 of %2").arg(i + 1).arg(pages.size()), {8, false}, kMuted,
                                  Qt::AlignRight | Qt::AlignTop));
  }
  doc.pages = std::move(pages);
  return doc;
}

// Sets A4, the orientation and zero margins before painting begins, so the first page already has
// them and item points are measured from the paper's corner. Each point is scaled by the device's
// logical dpi over 72; on a 1200-dpi printer that is about 16.7. Pages after the first start with
// newPage(). The result is whether the painter ends successfully.
bool PaintReport(const ReportDocument& doc, QPagedPaintDevice* device) {
  device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0)));
  QPainter p;
  if (!p.begin(device)) return false;
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  const double s = device->logicalDpiX() / 72.0;
  auto scaled = [s](const QRectF& r) { return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s); };
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    if (i > 0) device->newPage();
    for (const PageItem& item : doc.pages[i].items) {
      switch (item.kind) {
        case PageItem::Kind::Text:
          p.setFont(ReportFont(item.font));
          p.setPen(item.colour);
          // Wrapping is added to the item's alignment flags only for items the layout measured as
          // wrapped.
          p.drawText(scaled(item.rect), item.align | (item.wrap ? Qt::TextWordWrap : 0), item.text);
          break;
        case PageItem::Kind::Line: {
          // The pen width is in points too, so it is scaled along with the positions.
          QPen pen(item.colour, item.penWidth * s);
          if (item.dotted) pen.setStyle(Qt::DotLine);
          p.setPen(pen);
          p.drawLine(scaled(item.rect).topLeft(), scaled(item.rect).bottomRight());
          break;
        }
        case PageItem::Kind::Box:
          p.fillRect(scaled(item.rect), item.fill);
          break;
        case PageItem::Kind::Image:
          p.drawImage(scaled(item.rect), item.image);
          break;
      }
    }
  }
  return p.end();
}

}  // namespace twinsift::output
