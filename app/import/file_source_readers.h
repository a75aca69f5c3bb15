// FileSourceReaders: the readers TWorkTable::LoadFile dispatches to, one per
// source kind, reading SourceFile with the layout the recognition described.
//
// Every reader streams its source: a text file line by line through
// TextLineReader (LF, CR LF or CR line ends, one kind throughout; UTF-8 converted, else Windows-1252,
// probed as the recognition probed it), a dBase table record by record
// (deleted records are passed over), an Access table or Excel sheet row by
// row. Per record it keeps the record number (from 1; a skipped header line
// of a text file and the name row of an Excel sheet are counted, so numbers
// are the source's line or row numbers) and the bytes read, and drives the
// RecordLoader (see record_loader.h). Values go to the source columns in
// source order; a record's values beyond FieldCount have no column and are
// dropped. A value longer than 254 characters (the most a column holds) is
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
// Holds (does not own) the loader, the prompt and the progress; any may
// be null but the loader. User-interface thread only.
#pragma once


#include "import/record_loader.h"
#include "import/work_table.h"

namespace twinsift::services {
class Prompt;
class Progress;
}  // namespace twinsift::services

namespace twinsift::import {

class FileSourceReaders : public SourceReaders {
 public:
  FileSourceReaders(RecordLoader* loader, services::Prompt* prompt, services::Progress* progress)
      : loader_(loader), prompt_(prompt), progress_(progress) {}

  int ReadDelimited(TWorkTable& work) override;
  int ReadFixedWidth(TWorkTable& work) override;
  int ReadDBase(TWorkTable& work) override;
  int ReadDatabase(TWorkTable& work) override;

  // Lines of the last load holding more than the layout's columns (values
  // past the last column of a delimited line, text past the last field of a
  // fixed-width line: not imported), and the first such.
  int LinesWithExtraValues() const { return extraLines_; }
  qint64 FirstLineWithExtraValues() const { return firstExtraLine_; }

 private:
  template <typename PerLine>
  int readText(TWorkTable& work, PerLine&& perLine);
  void begin();
  void store(TWorkTable& work, int field, const QString& value);
  // True when the loop must end (a stop request).
  bool poll();
  int end(TWorkTable& work, int count);
  [[noreturn]] void fail(const QString& text, const QString& detail);

  RecordLoader* loader_;
  services::Prompt* prompt_;
  services::Progress* progress_;
  int extraLines_ = 0;
  qint64 firstExtraLine_ = 0;
  bool extraInLine_ = false;
};

}  // namespace twinsift::import
