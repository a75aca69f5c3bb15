// The text outputs: delimited and fixed-width files, one record per line,
// each line ended by CR LF, in the source's own encoding (Windows-1252, or
// UTF-8 with the byte-order mark when the source had one). When the source's
// first line was a header (it never reaches the work table), that line is
// written first, as it stood in the source; a delimited "All Records" output
// adds the name DELFLAG to it for the marker column.
//
// Delimited: the values in source order separated by the delimiter. A value
// is enclosed in quotes when the source was quoted, or when reading it back
// would otherwise change it: it holds a comma or the delimiter, or starts
// with a space or a quote character (the reader drops leading spaces and
// takes a leading quote as an opening one). The quote character is the
// source's, or '"' when the source showed none; a value holding that
// character is enclosed in the other one (' or ") when it does not hold that
// too, since the reader knows no escape for a quote inside quotes. With the
// marker, one more field follows: "D" for a deleted record, empty otherwise.
//
// Fixed width: each value padded with spaces (or cut) to its width; with the
// marker, "D" follows a deleted record and nothing a kept one.
#pragma once

#include <memory>

#include "output/record_sink.h"

namespace twinsift::output {

// The value as it is written into a delimited line.
QString DelimitedField(const QString& value, QChar delimiter, QChar quoteChar, bool quotedText);

std::unique_ptr<RecordSink> CreateDelimitedSink(const QString& target, const OutputLayout& layout);
std::unique_ptr<RecordSink> CreateFixedWidthSink(const QString& target, const OutputLayout& layout);

// What the output keeps of a text source: its encoding (an ASCII start is
// read on until a line settles it), its byte-order mark and its first line.
// `found` is false when the source cannot be read any more.
struct SourceTextFacts {
  bool found = false;
  import::TextEncoding encoding = import::TextEncoding::Windows1252;
  bool byteOrderMark = false;
  QByteArray firstLine;  // without its line end
};
SourceTextFacts ReadSourceTextFacts(const QString& sourcePath);

}  // namespace twinsift::output
