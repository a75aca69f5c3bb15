// A table written out as CSV (UTF-8, a header of column names, LF line
// ends, a value quoted when it holds a comma, a quote or a line break): the
// batch mode's --pairs and --work outputs.
//
// The file is written whole or not at all (ReplacingWriter); a failure is an
// OutputError naming the file and the system's reason. One thread.
#pragma once

#include <QString>
#include <QStringList>

namespace twinsift::tables {
class Table;
}

namespace twinsift::output {

// Writes `columns` of every row of `table`, in its append order, to `file`.
// Throws OutputError when a column is missing or the file cannot be written.
void WriteTableCsv(tables::Table& table, const QStringList& columns, const QString& file);

}  // namespace twinsift::output
