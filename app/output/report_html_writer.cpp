/*
 * Writes a ReportDocument as one self-contained HTML page. Each report page becomes a white div
 * sized in points, and each PageItem becomes an absolutely positioned child div or img placed by
 * position(). Images are inlined as base64 PNG data URLs, so the file needs nothing beside it.
 * After each page comes a navigation bar linking to its neighbours through the `pageN` anchors;
 * the print stylesheet hides these bars and breaks after every page. The result is UTF-8, matching
 * the charset the header declares.
 */
#include <QBuffer>

#include "output/report_writers.h"

namespace twinsift::output {
namespace {

// Two decimals keep positions exact to a hundredth of a point, the same unit the layout uses.
QString pt(double v) { return QString::number(v, 'f', 2) + QStringLiteral("pt"); }
QString css(const QColor& c) { return c.name(QColor::HexRgb); }

QString png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // Encoded as a data URL so the image travels inside the HTML itself.
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString position(const QRectF& r) {
  return QStringLiteral("left:%1;top:%2;width:%3;height:%4;").arg(pt(r.x()), pt(r.y()), pt(r.width()), pt(r.height()));
}

// `page` is 1-based. "Previous Page" is a link only after page 1 and "Next Page" only before the
// last; otherwise each is greyed text. For page 1 of 3 the first is plain text and the second
// links to #page2.
QString navigation(std::size_t page, std::size_t pages) {
  auto link = [](bool enabled, std::size_t target, const char* label) {
    return enabled ? QStringLiteral("<a href=\"#page%1\">%2</a>").arg(target).arg(QLatin1String(label))
                   : QStringLiteral("<span class=\"off\">%1</span>").arg(QLatin1String(label));
  };
  return QStringLiteral("<div class=\"nav\">%1 &nbsp;|&nbsp; Page %2 of %3 &nbsp;|&nbsp; %4</div>\n")
      .arg(link(page > 1, page - 1, "Previous Page"))
      .arg(page)
      .arg(pages)
      .arg(link(page < pages, page + 1, "Next Page"));
}

}  // namespace

QByteArray ReportHtml(const ReportDocument& doc) {
  QString h;
  // The title is escaped before it goes into the head's title element.
  h += QStringLiteral(
           "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
           "body{background:#dfe3ea;margin:0;padding:16pt 0;font-family:Arial,'Liberation Sans','DejaVu Sans',sans-serif;}\n"
           ".page{position:relative;margin:0 auto;background:#fff;box-shadow:0 1pt 6pt rgba(0,0,0,.25);overflow:hidden;}\n"
           ".page div,.page img{position:absolute;box-sizing:border-box;}\n"
           ".t{line-height:1.15;overflow:visible;}\n"
           ".nav{text-align:center;font-size:9pt;color:#5a6475;margin:8pt 0 20pt;}\n"
           ".nav a{color:#1f5fbf;text-decoration:none;font-weight:bold;}\n"
           ".off{color:#a0a8b5;}\n"
           "@media print{body{background:#fff;padding:0}.page{box-shadow:none;page-break-after:always}.nav{display:none}}\n"
           "</style>\n</head>\n<body>\n")
           .arg(doc.title.toHtmlEscaped());
  const std::size_t pages = doc.pages.size();
  for (std::size_t i = 0; i < pages; ++i) {
    h += QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2;height:%3;\">\n")
             .arg(i + 1)
             .arg(pt(doc.pageSize.width()), pt(doc.pageSize.height()));
    for (const PageItem& item : doc.pages[i].items) {
      switch (item.kind) {
        case PageItem::Kind::Text: {
          QString align = QStringLiteral("left");
          // Right alignment wins over centring, and anything else falls back to left.
          if (item.align & Qt::AlignRight) align = QStringLiteral("right");
          else if (item.align & Qt::AlignHCenter) align = QStringLiteral("center");
          // Vertical centring uses a flex box, since a positioned div has no vertical alignment of
          // its own.
          const bool middle = item.align & Qt::AlignVCenter;
          h += QStringLiteral("<div class=\"t\" style=\"%1font-size:%2;%3color:%4;text-align:%5;white-space:%6;%7\">%8</div>\n")
                   .arg(position(item.rect), pt(item.font.points), item.font.bold ? QStringLiteral("font-weight:bold;") : QString(),
                        css(item.colour), align, item.wrap ? QStringLiteral("normal") : QStringLiteral("nowrap"),
                        middle ? QStringLiteral("display:flex;align-items:center;") : QString(), item.text.toHtmlEscaped());
          break;
        }
        case PageItem::Kind::Line:
          // A line is a zero-height div whose top border is the stroke, lifted by half the pen
          // width so the stroke is centred on the line's y. A 1.5-point line at y = 100 gets top
          // 99.25.
          h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:0;border-top:%4 %5 %6;\"></div>\n")
                   .arg(pt(item.rect.left()), pt(item.rect.top() - item.penWidth / 2), pt(item.rect.width()), pt(item.penWidth),
                        item.dotted ? QStringLiteral("dotted") : QStringLiteral("solid"), css(item.colour));
          break;
        case PageItem::Kind::Box:
          h += QStringLiteral("<div style=\"%1background:%2;\"></div>\n").arg(position(item.rect), css(item.fill));
          break;
        case PageItem::Kind::Image:
          h += QStringLiteral("<img alt=\"\" style=\"%1\" src=\"%2\">\n").arg(position(item.rect), png(item.image));
          break;
      }
    }
    h += QStringLiteral("</div>\n");
    // Every page, the last included, is followed by its own navigation bar.
    h += navigation(i + 1, pages);
  }
  h += QStringLiteral("</body>\n</html>\n");
  return h.toUtf8();
}

}  // namespace twinsift::output
