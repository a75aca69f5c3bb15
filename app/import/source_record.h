// How records flow out of a source: each reader yields SourceRecords, in
// source order, to a RecordSink (the record loader, engine_record_loader.h),
// which makes the work table's row of each.
#pragma once

#include <QString>

#include <vector>

namespace twinsift::import {

struct ImportSource;

// One record as the source gives it.
struct SourceRecord {
  // 1-based number in the source: a skipped header line of a text file and
  // the name row of an Excel sheet are counted, so numbers are the source's
  // line or row numbers.
  int number = 0;
  // How far the reader is through the source (bytes of a text file; the
  // characters of the values read so far for a table), for the progress.
  qint64 bytesRead = 0;
  // The values of source columns 1..fields.size(), as read (not trimmed);
  // never more than the layout's FieldCount.
  std::vector<QString> fields;
};

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // The next record; the reader reuses `record` for the one after.
  virtual void Take(const SourceRecord& record) = 0;
};

// Reads every record of the source into the sink; each returns the number
// of lines or rows read (header lines included).
class SourceReaders {
 public:
  virtual ~SourceReaders() = default;
  virtual int ReadDelimited(const ImportSource& source, RecordSink& sink) = 0;
  virtual int ReadFixedWidth(const ImportSource& source, RecordSink& sink) = 0;
  virtual int ReadDBase(const ImportSource& source, RecordSink& sink) = 0;
  virtual int ReadDatabase(const ImportSource& source, RecordSink& sink) = 0;
};

}  // namespace twinsift::import
