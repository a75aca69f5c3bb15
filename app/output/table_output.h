// The table outputs: a dBase table (for dBase and FoxPro sources, and for
// Access sources, whose format nothing on this platform writes) and an Excel
// workbook (.xlsx) for Excel sources.
//
// dBase: one character column per source field, named after the source's
// column (made a valid dBase name: at most 10 letters, digits or "_", unique
// regardless of case), as wide as the field (1 to 254); with the marker a
// column DELFLAG of width 1 holding "D" for a deleted record. Windows-1252.
//
// Excel: one sheet "Sheet1"; its first row holds the source's column names
// (then "DELFLAG" with the marker), bold; each record follows as a row of
// text cells, "D" in the DELFLAG column for a deleted record. The workbook
// is written as its XML parts into a zip through QuaZip: libxlsxwriter
// cannot share a process with QuaZip (see app/README.md), and the sheet is
// streamed, never held in memory. Characters XML cannot hold (controls other
// than tab, LF and CR) are written as "?". A sheet holds at most
// kMaxSheetRows rows; more records than fit are refused before anything is
// written.
#pragma once

#include <memory>

#include "output/record_sink.h"

namespace twinsift::output {

inline constexpr qint64 kMaxSheetRows = 1'048'576;

// The dBase column names for `names`, in order (the marker's DELFLAG too
// when `withMarker`).
QStringList DbfColumnNames(const std::vector<QString>& names, bool withMarker);

std::unique_ptr<RecordSink> CreateDbfSink(const QString& target, const OutputLayout& layout);
std::unique_ptr<RecordSink> CreateXlsxSink(const QString& target, const OutputLayout& layout);

}  // namespace twinsift::output
