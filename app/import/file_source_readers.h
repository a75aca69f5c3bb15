// FileSourceReaders: the readers the record loader dispatches to, one per
// source kind, reading the ImportSource's SourceFile with the layout the
// recognition described.
//
// Every reader streams its source: a text file line by line through
// TextLineReader (LF, CR LF or CR line ends, one kind throughout; UTF-8 converted, else Windows-1252,
// probed as the recognition probed it), a dBase table record by record
// (deleted records are passed over), an Access table or Excel sheet row by
// row. Per record it keeps the record number (from 1; a skipped header line
// of a text file and the name row of an Excel sheet are counted, so numbers
// are the source's line or row numbers) and the bytes read, and yields the
// record to the sink (see source_record.h). Values go to the source columns
// in source order; a record's values beyond FieldCount have no column and
// are dropped. A value longer than 254 characters (the most a column holds) is
// cut to its column's width like any other, and counted: after the load a
// message tells how many were cut. After each record the user interface
// is asked whether the user wants to stop (Progress::StopRequested, which
// also lets the display catch up); a stop ends the loop as an orderly end.
//
// Bad input (the file cannot be opened, a quote not closed on its line, a
// line longer than TextLineReader allows, a table that cannot be read) is
// shown through the prompt with the file and the line or record, then
// thrown as SourceError: the load ends there and the work table is left
// incomplete, so it cannot be used half-made.
//
// Holds (does not own) the prompt and the progress; either may be null.
// User-interface thread only.
#pragma once


#include <limits>
#include <optional>

#include "import/source_record.h"
#include "import/text_encoding.h"

namespace twinsift::services {
class Prompt;
class Progress;
}  // namespace twinsift::services

namespace twinsift::import {

// A stretch of a source, for reading a large source in parts: the records
// numbered first..last (numbers as a whole read gives them). A text file's
// part starts at byte `offset`, where line `first` begins, read in the
// encoding the whole file settled (a line-by-line scan of it tells: both
// must come from reading the file from its start); a table's part is read
// from its start, the records before `first` passed over.
struct SourceRange {
  qint64 offset = 0;
  int first = 1;
  int last = std::numeric_limits<int>::max();
  std::optional<TextEncoding> encoding;  // text: the whole file's settled encoding
};

class FileSourceReaders : public SourceReaders {
 public:
  FileSourceReaders(services::Prompt* prompt, services::Progress* progress) : prompt_(prompt), progress_(progress) {}

  // The next loads read only `range` (by default the whole source).
  void SetRange(const SourceRange& range) { range_ = range; }

  int ReadDelimited(const ImportSource& source, RecordSink& sink) override;
  int ReadFixedWidth(const ImportSource& source, RecordSink& sink) override;
  int ReadDBase(const ImportSource& source, RecordSink& sink) override;
  int ReadDatabase(const ImportSource& source, RecordSink& sink) override;

  // Lines of the last load holding more than the layout's columns (values
  // past the last column of a delimited line, text past the last field of a
  // fixed-width line: not imported), and the first such.
  int LinesWithExtraValues() const { return extraLines_; }
  qint64 FirstLineWithExtraValues() const { return firstExtraLine_; }

 private:
  template <typename PerLine>
  int readText(const ImportSource& source, RecordSink& sink, PerLine&& perLine);
  // Ready for a load of `source`.
  void begin(const ImportSource& source);
  // A new record: no values yet.
  void newRecord(int number);
  // The next value of the record (source column fields.size() + 1).
  void store(const QString& value);
  // The record to the sink; true when the loop must end (a stop request).
  bool yield(RecordSink& sink, qint64 bytesRead);
  // A table's row as record `number`, its values' characters added to
  // `bytes` (a table reader's position); as yield.
  template <typename Values>
  bool yieldRow(RecordSink& sink, int number, const Values& values, qint64& bytes);
  int end(const ImportSource& source, int count);
  [[noreturn]] void fail(const QString& text, const QString& detail);

  int fieldCount_ = 0;
  SourceRange range_;
  SourceRecord record_;
  services::Prompt* prompt_;
  services::Progress* progress_;
  int extraLines_ = 0;
  qint64 firstExtraLine_ = 0;
  bool extraInLine_ = false;
};

}  // namespace twinsift::import
