// The reports' charts, drawn with Qt Charts and rendered to an image: a bar
// chart (one bar per entry, in the entry's colour or the chart's default,
// each with its value shown on it) and a pie chart (each slice marked with
// its label and percentage; a chart with nothing to show says so). The
// images are used by every renderer (page, HTML, RTF).
//
// `size` is in points; the image has `scale` pixels per point, white
// background. Requires a QApplication (Qt Charts draws with Qt Widgets'
// graphics view). User-interface thread.
#pragma once

#include <QImage>
#include <QSizeF>

#include "output/report_model.h"

namespace twinsift::output {

QImage RenderBarChart(const ChartData& data, QSizeF size, double scale);
QImage RenderPieChart(const ChartData& data, QSizeF size, double scale);

// The logo in the reports' headers: two overlapping cards (the twins) and
// the word "Twinsift".
QImage RenderLogo(QSizeF size, double scale);

}  // namespace twinsift::output
