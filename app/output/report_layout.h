// The printed form of a report: pages of placed items (text boxes, lines,
// filled boxes, pictures), in points from the page's top-left corner, laid
// out once and drawn by every page device: the screen preview, the printer
// and PDF (PaintReport), and the HTML writer, whose pages are layers of the
// same items.
//
// Matching summary: A4 portrait, 12.7 mm margins. A header band with the
// title "Twinsift Summary Report" and the logo at the right; the import
// summary (source file, record count, the four import charts in two rows of
// two); the matching summary (pairs, potential deletions, the score-range bar
// and pie charts side by side); a footer "Printed on: ... at: ...".
//
// Matching pairs: A4 landscape, 12.7 mm left, top and right margins, 6.35 mm
// bottom. On the first page a title band (title "Twinsift Matching Pairs
// Report", the source file, the logo); on every page a header band ("Score",
// "Record Number" and the column captions over a line), then the pairs: the
// first record with its score, a thin dotted rule, the second record, a line
// under the pair; values wrap within their column and the row grows (a pair
// is never split across pages). A footer "Printed on: ... at: ..." and
// "Page: n of N".
//
// Text is measured with hinting off at a size a little narrower than drawn,
// so a device never needs more lines than the layout gave. Charts and the
// logo are images at kImageScale pixels per point. Requires a QApplication
// (the charts). User-interface thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

#include "output/report_model.h"

class QPagedPaintDevice;

namespace twinsift::output {

inline constexpr double kImageScale = 3.0;  // chart pixels per point (216 dpi)

struct ReportFontStyle {
  double points = 9;
  bool bold = false;
};

struct PageItem {
  enum class Kind { Text, Line, Box, Image };
  Kind kind = Kind::Text;
  QRectF rect;  // points; a line runs from the top-left to the bottom-right corner
  QString text;
  ReportFontStyle font;
  int align = Qt::AlignLeft | Qt::AlignTop;
  bool wrap = false;
  QColor colour = Qt::black;  // text or line colour
  QColor fill;                // boxes
  double penWidth = 0.5;
  bool dotted = false;
  QImage image;
};

struct ReportPage {
  std::vector<PageItem> items;
};

struct ReportDocument {
  QString title;
  bool landscape = false;
  QSizeF pageSize;  // points
  std::vector<ReportPage> pages;
};

// The font of the reports: Arial or its nearest, hinting off.
QFont ReportFont(const ReportFontStyle& style);
// Points from the top of the box that `text` needs at `width` points.
double TextHeight(const QString& text, const ReportFontStyle& font, double width);

ReportDocument LayoutSummaryReport(const SummaryReport& report);
ReportDocument LayoutPairsReport(const PairsReport& report);

// Draws every page on `device` (a QPrinter or a QPdfWriter), setting its
// page size, orientation and zero margins first. False when painting could
// not start (the device refused).
bool PaintReport(const ReportDocument& document, QPagedPaintDevice* device);

// "Printed on: 13 December 2026" and "at: 14:05:09".
QString PrintedOnText(const QDateTime& at);
QString PrintedAtText(const QDateTime& at);

}  // namespace twinsift::output
