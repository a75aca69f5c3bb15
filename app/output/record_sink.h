// RecordSink: where TFileOutput sends the records it writes, one
// implementation per output format (text_output.h, table_output.h).
//
// A sink is created on a temporary file beside its target (ReplacingFile);
// Write takes the source values of one record, in source order, and whether
// the record is deleted (used only when the layout asks for the deleted
// marker); Finish completes the file and renames it into place. A sink
// destroyed without Finish leaves the target untouched and removes its
// temporary file. Every failure is an OutputError naming the file and the
// reason. One thread.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

#include "import/text_encoding.h"

namespace twinsift::output {

// What a sink needs to know of the source and of the output asked for.
struct OutputLayout {
  QChar delimiter = QLatin1Char(',');
  QChar quoteChar = QLatin1Char(' ');  // a space: no quote character was seen
  bool quotedText = false;
  std::vector<QString> fieldNames;  // the source's column names (table formats)
  std::vector<int> widths;          // one per source field
  bool withMarker = false;          // "All Records": the deleted marker is added
  // Text formats: the source's header line as it stands in the file (without
  // its line end), written first when `hasHeaderLine`; the encoding and
  // byte-order mark of the source, which the output keeps.
  bool hasHeaderLine = false;
  QByteArray headerLine;
  import::TextEncoding encoding = import::TextEncoding::Windows1252;
  bool byteOrderMark = false;
};

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void Write(const QStringList& values, bool deleted) = 0;
  // The same record with its values as UTF-8 bytes, as the work table holds
  // them. This takes them as QStrings; a text sink writes a record of plain
  // ASCII values from the bytes themselves, to the same bytes.
  virtual void WriteUtf8(const std::vector<std::string_view>& values, bool deleted) {
    utf8Values_.clear();
    for (const std::string_view v : values) utf8Values_ << QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
    Write(utf8Values_, deleted);
  }
  virtual void Finish() = 0;

 private:
  QStringList utf8Values_;
};

}  // namespace twinsift::output
