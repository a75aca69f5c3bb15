// The kinds of source a list comes in, one row each: the name the layout
// description carries (LayoutDescription::FormatName, as the recognition
// sets it), the name shown to the user, whether it is a table (dBase,
// Access, Excel: read through a table layer, its widths fixed) or text, and
// the reader that loads it (source_record.h). The file output keeps its own
// rows for the writing side (output/file_output.cpp), keyed by the same
// enumeration. Plain data; any thread.
#pragma once

#include <QString>

#include <optional>

namespace twinsift::import {

struct ImportSource;
class RecordSink;
class SourceReaders;

enum class SourceFormat { Delimited, FixedWidth, FoxPro, Access, Excel };

struct SourceFormatRow {
  SourceFormat format;
  const char* name;   // FormatName
  const char* shown;  // what the wizard shows
  bool table;
  int (SourceReaders::*read)(const ImportSource&, RecordSink&);
};

const SourceFormatRow& RowOf(SourceFormat format);
// The format a FormatName names, or nothing ("ERROR - Unknown format", empty).
std::optional<SourceFormat> SourceFormatNamed(const QString& formatName);
// True for a FormatName of a table format.
bool IsTableFormat(const QString& formatName);

}  // namespace twinsift::import
