// DatabaseSource: the tables of an Access database or the sheets of an Excel
// workbook, read row by row with every value as text.
//
// Kinds: Access (.mdb) through mdbtools; Excel 97-2003 (.xls) through freexl;
// Excel 2007 and later (.xlsx) through QuaZip and QXmlStreamReader. Each
// lists its tables (user tables only; sheets that hold no cell are left
// out), opens one, names its columns, and hands out its rows in order.
//
// Columns: an Access table's columns are its fields, and a text field's size
// is its character size; every other field (numbers, dates, memos) has size
// 0. An Excel sheet's first row holds the column names (an empty one is
// named F1, F2, ... after its position, as the desktop database engine names
// it); its columns span the sheet's used range and have size 0. Values:
// text as stored; numbers in the shortest form that keeps 15 significant
// digits (12345, 12.5); dates as YYYY-MM-DD (with HH:MM:SS when the value
// has a time); booleans as TRUE/FALSE in Excel, 1/0 in Access.
//
// Memory: mdbtools and QuaZip stream the rows; freexl holds the workbook's
// cells in memory (its way of reading), and the .xlsx reader holds the shared
// string table. One object per open file; one thread.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace twinsift::import {

struct SourceColumn {
  QString name;
  int size = 0;  // character size; 0 when the field has none
};

class DatabaseSource {
 public:
  enum class Kind { Access, Xls, Xlsx };
  virtual ~DatabaseSource() = default;

  virtual Kind kind() const = 0;
  virtual QStringList TableNames() const = 0;
  // Throws SourceError when the table cannot be read.
  virtual void OpenTable(const QString& name) = 0;
  // Requires: OpenTable.
  virtual const std::vector<SourceColumn>& Columns() const = 0;
  // Rows before the first record that OpenTable used up (the Excel name row).
  virtual int HeaderRows() const = 0;
  // The next row, one value per column; false at the end of the table.
  virtual bool NextRow(std::vector<QString>* values) = 0;
  // Back to the first record.
  virtual void Rewind() = 0;
};

// Opens `path` as `kind`. Throws SourceError (caption "Error opening file",
// the file named) when the file cannot be read or is not of that kind.
std::unique_ptr<DatabaseSource> OpenDatabaseSource(const QString& path, DatabaseSource::Kind kind);

// The kind for a file name by its extension (.mdb, .xls, .xlsx, any case),
// or false when the name has none of these.
bool DatabaseKindOf(const QString& path, DatabaseSource::Kind* kind);

// Implementations, one file each.
std::unique_ptr<DatabaseSource> OpenAccessSource(const QString& path);
std::unique_ptr<DatabaseSource> OpenXlsSource(const QString& path);
std::unique_ptr<DatabaseSource> OpenXlsxSource(const QString& path);

// The text shown when an Excel workbook cannot be opened.
QString ExcelRefusalText();

// Helpers the implementations share.
QString NumberText(double value);
QString DateText(double serial, bool date1904);

}  // namespace twinsift::import
