/*
 * Renders the reports' charts and logo into images. Each chart function builds a QChart, styles it
 * through style(), fills one series, sizes its value axis through niceAxis(), and hands it to
 * render(). render() places the chart in a temporary QGraphicsScene and paints it onto a white
 * image at `scale` pixels per point. The scene takes ownership of the chart, so every chart, with
 * the series and axes it owns, is deleted when render() returns. The logo skips Qt Charts and
 * paints straight onto a transparent image.
 */
#include "output/report_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QStackedBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <cmath>

namespace twinsift::output {
namespace {

const QColor kInk(0x1b, 0x2a, 0x4a);
const QColor kDefaultBar(0x4a, 0x78, 0xc2);

// Sizes are in pixels of the chart's own point-sized canvas, so they scale with `scale` like the
// rest of the chart; the families are fallbacks tried in order.
QFont chartFont(int pixels, bool bold = false) {
  QFont f;
  f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// A value axis from 0 with whole-number ticks (1, 2 or 5 times a power of
// ten apart, at most five steps) and room above `top` for the bar's label.
void niceAxis(QValueAxis* axis, qint64 top) {
  // At least 1 so that an all-zero chart still gets a 0 to 1 axis and the loop below ends; the 15
  // % above the top leaves room for the label on the tallest bar.
  const double raw = std::max(1.0, static_cast<double>(top) * 1.15);
  double step = 1;
  // Tries 1, 2 and 5 times each power of ten, smallest first, until at most five steps cover raw.
  // For top = 12: raw = 13.8, 13.8/1 and 13.8/2 exceed 5, 13.8/5 = 2.76, so step = 5.
  for (double magnitude = 1;; magnitude *= 10) {
    bool found = false;
    for (double m : {1.0, 2.0, 5.0}) {
      if (raw / (m * magnitude) <= 5) {
        step = m * magnitude;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  // Continuing the example: ceil(2.76) = 3 steps, so the axis runs 0 to 15 with 4 ticks. For top =
  // 0: raw = 1, step 1, one step, 0 to 1.
  const int steps = std::max(1, static_cast<int>(std::ceil(raw / step)));
  axis->setRange(0, steps * step);
  axis->setTickCount(steps + 1);
}

void style(QChart* chart, const QString& title) {
  chart->setTitle(title);
  chart->setTitleFont(chartFont(9, true));
  chart->setTitleBrush(kInk);
  chart->setBackgroundRoundness(0);
  chart->setBackgroundPen(QPen(QColor(0xd5, 0xdb, 0xe5), 0.8));
  chart->setBackgroundBrush(Qt::white);
  chart->setDropShadowEnabled(false);
  chart->setMargins(QMargins(4, 2, 4, 2));
  chart->setAnimationOptions(QChart::NoAnimation);
}

// `size` is in points; the image is `size` times `scale` pixels, and the scene is drawn from a
// point-sized source rectangle into the pixel-sized image, which scales every item.
QImage render(QChart* chart, QSizeF size, double scale) {
  QGraphicsScene scene;
  scene.addItem(chart);  // the scene owns the chart now
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  // The target rectangle is in image pixels and the source rectangle in chart points, so for scale
  // 3 a 100-point-wide chart fills 300 pixels.
  scene.render(&p, QRectF(QPointF(0, 0), image.size()), QRectF(QPointF(0, 0), size));
  p.end();
  return image;
}

}  // namespace

QImage RenderBarChart(const ChartData& data, QSizeF size, double scale) {
  auto* chart = new QChart;
  style(chart, data.title);
  qint64 top = 0;
  // Only the first bar's colour decides the mode: valid means every bar is drawn in its own
  // colour, otherwise all in the default blue.
  const bool coloured = !data.bars.empty() && data.bars.front().colour.isValid();
  QStringList categories;
  QAbstractBarSeries* series = nullptr;
  if (coloured) {
    // One set per bar, each holding its value at its own category only, so
    // that every bar has its colour and its label under it.
    auto* stacked = new QStackedBarSeries;
    for (std::size_t i = 0; i < data.bars.size(); ++i) {
      const ChartBar& b = data.bars[i];
      auto* set = new QBarSet(b.label);
      // For three bars, the set of bar 1 is {0, v, 0}. Stacking these puts exactly one coloured
      // bar at each category.
      for (std::size_t j = 0; j < data.bars.size(); ++j) *set << (i == j ? static_cast<double>(b.value) : 0.0);
      set->setColor(b.colour);
      set->setBorderColor(b.colour.darker(115));
      // Dark bars (grey level below 150 out of 255) get white labels, light ones the ink colour.
      set->setLabelColor(qGray(b.colour.rgb()) < 150 ? QColor(Qt::white) : kInk);  // readable on the bar
      set->setLabelFont(chartFont(9, true));
      stacked->append(set);
      categories << b.label;
      top = std::max(top, b.value);
    }
    stacked->setBarWidth(0.6);
    series = stacked;
  } else {
    auto* plain = new QBarSeries;
    // A single set holding every value, so all bars share one colour; its name is never shown
    // because the legend is hidden.
    auto* set = new QBarSet(data.title);
    for (const ChartBar& b : data.bars) {
      *set << static_cast<double>(b.value);
      categories << b.label;
      top = std::max(top, b.value);
    }
    set->setColor(kDefaultBar);
    set->setBorderColor(kDefaultBar.darker(115));
    set->setLabelColor(kInk);
    set->setLabelFont(chartFont(8, true));
    plain->append(set);
    plain->setBarWidth(0.55);
    series = plain;
  }
  chart->legend()->setVisible(false);
  series->setLabelsVisible(true);
  // Stacked bars cannot put their labels above the bar: inside its top then.
  series->setLabelsPosition(coloured ? QAbstractBarSeries::LabelsInsideEnd : QAbstractBarSeries::LabelsOutsideEnd);
  series->setLabelsFormat(QStringLiteral("@value"));
  chart->addSeries(series);

  auto* x = new QBarCategoryAxis;
  x->append(categories);
  // A smaller category font when there are more than two bars, since they share the same width.
  x->setLabelsFont(chartFont(categories.size() > 2 ? 7 : 8));
  x->setLabelsBrush(kInk);
  x->setGridLineVisible(false);
  x->setTruncateLabels(false);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto* y = new QValueAxis;
  // `top` is the largest bar value, so the tallest bar stays below the axis top.
  niceAxis(y, top);
  // Values are whole counts, so ticks show no decimals.
  y->setLabelFormat(QStringLiteral("%.0f"));
  y->setTruncateLabels(false);
  y->setLabelsFont(chartFont(7));
  y->setLabelsBrush(QColor(0x55, 0x5f, 0x70));
  y->setGridLineColor(QColor(0xe4, 0xe8, 0xee));
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  return render(chart, size, scale);
}

QImage RenderPieChart(const ChartData& data, QSizeF size, double scale) {
  auto* chart = new QChart;
  style(chart, data.title);
  chart->legend()->setVisible(false);
  // The whole width for the pie and the labels beside it.
  chart->setMargins(QMargins(0, 0, 0, 0));
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  auto* series = new QPieSeries;
  qint64 total = 0;
  for (const ChartBar& b : data.bars) total += b.value;
  // With nothing to count, a single placeholder slice of weight 1 and no label draws a full grey
  // disc.
  if (total == 0) {
    // An empty grey disc, captioned below.
    QPieSlice* s = series->append(QString(), 1);
    s->setColor(QColor(0xe4, 0xe8, 0xee));
    s->setBorderColor(QColor(0xe4, 0xe8, 0xee));
  }
  for (const ChartBar& b : data.bars) {
    // Zero-valued entries get no slice. When the total is zero every entry is skipped, leaving
    // only the placeholder.
    if (b.value == 0 || total == 0) continue;
    // For values 3 and 1 the total is 4, giving 75.0 and 25.0; the percentage, to one decimal, is
    // appended straight after the label.
    const double percent = 100.0 * static_cast<double>(b.value) / static_cast<double>(total);
    QPieSlice* s = series->append(b.label + QStringLiteral("%1%").arg(percent, 0, 'f', 1), static_cast<double>(b.value));
    s->setColor(b.colour);
    s->setBorderColor(Qt::white);
    s->setBorderWidth(1.5);
    s->setLabelVisible(true);
    s->setLabelPosition(QPieSlice::LabelOutside);
    s->setLabelArmLengthFactor(0.08);
    s->setLabelFont(chartFont(7, true));
    s->setLabelColor(kInk);
  }
  // Small enough that the labels outside fit beside it.
  series->setPieSize(0.5);
  chart->addSeries(series);
  // The caption is painted on the rendered image afterwards, because the placeholder slice carries
  // no text.
  QImage image = render(chart, size, scale);
  if (total == 0) {
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Scaling by `scale` lets the caption be placed in points like the chart. Its 16-point box
    // starts 24 points above the bottom edge.
    p.scale(scale, scale);
    p.setFont(chartFont(9));
    p.setPen(QColor(0x55, 0x5f, 0x70));
    p.drawText(QRectF(0, size.height() - 24, size.width(), 16), Qt::AlignCenter, QStringLiteral("No matching pairs"));
  }
  return image;
}

// Paints directly with QPainter onto a transparent image, in points scaled by `scale`.
QImage RenderLogo(QSizeF size, double scale) {
  QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  p.scale(scale, scale);
  const double h = size.height();
  // Each card is 78 % of the height, centred vertically. The front card starts 0.38 card to the
  // right and 0.12 card lower, ending at 1.18 card wide and about 98 % of the height. For h = 30:
  // card = 23.4, top = 3.3.
  const double card = h * 0.78;
  const double top = (h - card) / 2;
  QPainterPath back, front;
  back.addRoundedRect(QRectF(0, top, card * 0.8, card), card * 0.14, card * 0.14);
  front.addRoundedRect(QRectF(card * 0.38, top + card * 0.12, card * 0.8, card), card * 0.14, card * 0.14);
  p.fillPath(back, QColor(0x1f, 0x5f, 0xbf));
  p.fillPath(front, QColor(0xf2, 0xc2, 0x1b));
  p.setPen(QPen(Qt::white, h * 0.05));
  p.drawPath(front);
  // The text starts at 1.35 card, just past the front card's right edge at 1.18 card. Its pixel
  // size is 55 % of the height, kept at least 1 so a tiny logo still yields a valid font.
  QFont f = chartFont(std::max(1, static_cast<int>(h * 0.55)), true);
  p.setFont(f);
  p.setPen(kInk);
  p.drawText(QRectF(card * 1.35, 0, size.width() - card * 1.35, h), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Twinsift"));
  p.end();
  return image;
}

}  // namespace twinsift::output
