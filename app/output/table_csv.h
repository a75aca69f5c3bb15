// A table written out as CSV (UTF-8, a header of column names, LF line
// ends, a value quoted when it holds a comma, a quote or a line break): the
// batch mode's --pairs and --work outputs.
//
// The file is written whole or not at all (ReplacingWriter); a failure is an
// OutputError naming the file and the system's reason. One thread.
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace twinsift::tables {
class Table;
}

namespace twinsift::output {

class ReplacingWriter;

// `v` (UTF-8) as one CSV value at the end of `line`, quoted when it holds
// a comma, a quote or a line break.
void appendCsvValue(std::string_view v, std::string* line);

// Writes `columns` of every row of `table`, in its append order, to `file`.
// Throws OutputError when a column is missing or the file cannot be written.
void WriteTableCsv(tables::Table& table, const QStringList& columns, const QString& file);

// The same for the table in the file `tablePath`, written meanwhile on a
// thread of its own (through a handle of its own, opened shared) while the
// caller goes on with work that does not change that table; or, with
// `onThread` false, at once on the caller's. Commit puts the file in place;
// destroyed without it, the writer waits for its thread and leaves the file
// as it was.
class BackgroundTableCsv {
 public:
  BackgroundTableCsv(const QString& tablePath, const QStringList& columns, const QString& file, bool onThread);
  ~BackgroundTableCsv();
  BackgroundTableCsv(const BackgroundTableCsv&) = delete;
  BackgroundTableCsv& operator=(const BackgroundTableCsv&) = delete;

  // Waits for the rows to be written, then puts the file in place. Throws
  // what writing them threw (OutputError, or a tables::TableError when the
  // table cannot be opened), or OutputError when the file cannot be put in
  // place.
  void Commit();

 private:
  void write();

  QString tablePath_;
  QStringList columns_;
  std::unique_ptr<ReplacingWriter> out_;
  std::exception_ptr failed_;
  std::thread thread_;
};

}  // namespace twinsift::output
