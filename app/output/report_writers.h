// The report file formats of our own: plain text, HTML and RTF. Each
// returns the whole file's bytes; TReporting writes them through a
// temporary file renamed into place.
//
// Text (UTF-8, CR LF): the summary as labelled figures with each chart as a
// table of bars drawn in "#"; the pairs as pages of 60 lines separated by a
// form feed, each with the title, the column header and a footer "Page: n of
// N"; values wrap within their column.
//
// HTML: the pages of the printed layout (report_layout.h) as layers, each
// item placed where the printed page has it, pictures (charts, logo)
// embedded as PNG images, and under every page the links "Previous Page" and
// "Next Page" (plain text where there is no such page).
//
// RTF: a flowing document of the same content with A4 page setup: headings,
// label rows, the charts as embedded PNG pictures (two side by side), the
// pairs as a table whose header row repeats on every page, and a footer with
// the printing date and (pairs) "Page: n of N" fields.
#pragma once

#include <QByteArray>

#include "output/report_layout.h"
#include "output/report_model.h"

namespace twinsift::output {

QByteArray SummaryReportText(const SummaryReport& report);
QByteArray PairsReportText(const PairsReport& report);

QByteArray ReportHtml(const ReportDocument& document);

QByteArray SummaryReportRtf(const SummaryReport& report);
QByteArray PairsReportRtf(const PairsReport& report);

}  // namespace twinsift::output
