// dBase and FoxPro table files (.dbf) through shapelib: reading sources and
// the message catalogue, writing outputs and the catalogue itself.
//
// Text in the file is Windows-1252; values cross this interface as QString.
// A character value reads without its trailing spaces (as dBase reads it);
// any other field type reads as its text with surrounding spaces removed.
// Writing supports character fields ('C', width 1 to 254) and whole-number
// fields ('N'); a value longer than its field is cut to the field width.
// One object per open file; not shared between threads.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "tables/column.h"
#include "tables/table_error.h"

namespace twinsift::tables {

struct DbfField {
  QString name;     // at most 10 ASCII characters when written
  char type = 'C';  // 'C' character, 'N' number, 'D', 'L', 'F', ... as stored
  int width = 10;
  int decimals = 0;
};

class DbfReader {
 public:
  // Throws TableError when the file is missing or not a dBase table.
  explicit DbfReader(const QString& path);
  ~DbfReader();
  DbfReader(const DbfReader&) = delete;
  DbfReader& operator=(const DbfReader&) = delete;

  const std::vector<DbfField>& fields() const { return fields_; }
  // Position of the field named `name` regardless of case, or -1.
  int fieldIndex(const QString& name) const;
  int recordCount() const;
  // Requires: 0 <= record < recordCount().
  bool isDeleted(int record) const;
  // All values of one record. Throws TableError when the record cannot be read.
  QStringList record(int record) const;

 private:
  QString path_;
  void* handle_ = nullptr;  // shapelib's DBFHandle
  std::vector<DbfField> fields_;
};

class DbfWriter {
 public:
  // Creates the file, replacing any file of that name. Throws TableError on a
  // bad field definition or when the file cannot be written.
  DbfWriter(const QString& path, const std::vector<DbfField>& fields);
  ~DbfWriter();
  DbfWriter(const DbfWriter&) = delete;
  DbfWriter& operator=(const DbfWriter&) = delete;

  // One value per field, in field order; missing values are empty.
  void append(const QStringList& values);
  // Completes the file; the destructor closes it too.
  void close();

 private:
  QString path_;
  void* handle_ = nullptr;  // shapelib's DBFHandle
  std::vector<DbfField> fields_;
  int records_ = 0;
};

}  // namespace twinsift::tables
