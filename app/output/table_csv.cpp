#include "output/table_csv.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/replacing_file.h"
#include "tables/table.h"

namespace twinsift::output {

// The value as the table holds it in UTF-8, where a comma, a quote and the
// line breaks are single bytes that never occur inside another character.
void appendCsvValue(std::string_view v, std::string* line) {
  if (v.find_first_of(",\"\n\r") == std::string_view::npos) {
    *line += v;
    return;
  }
  *line += '"';
  for (const char ch : v) {
    if (ch == '"') *line += '"';
    *line += ch;
  }
  *line += '"';
}

namespace {

std::vector<int> columnPositions(const tables::Table& table, const QStringList& columns) {
  std::vector<int> index;
  for (const QString& c : columns) {
    const int i = table.fieldIndex(c);
    if (i < 0) throw OutputError(QStringLiteral("%1 has no column %2").arg(table.path(), c));
    index.push_back(i);
  }
  return index;
}

void writeRows(tables::Table& table, const std::vector<int>& index, const QStringList& columns, ReplacingWriter& out) {
  out.Write(columns.join(QLatin1Char(',')).toUtf8() + '\n');
  std::string line;
  tables::Cursor cur = table.cursor(QString(), index);
  for (cur.first(); !cur.atEnd(); cur.next()) {
    line.clear();
    for (std::size_t k = 0; k < index.size(); ++k) {
      if (k) line += ',';
      appendCsvValue(cur.utf8(index[k]), &line);
    }
    line += '\n';
    out.Write(line.data(), static_cast<qsizetype>(line.size()));
  }
}

}  // namespace

void WriteTableCsv(tables::Table& table, const QStringList& columns, const QString& file) {
  const std::vector<int> index = columnPositions(table, columns);
  ReplacingWriter out(file);
  writeRows(table, index, columns, out);
  out.Commit();
}

BackgroundTableCsv::BackgroundTableCsv(const QString& tablePath, const QStringList& columns, const QString& file, bool onThread)
    : tablePath_(tablePath), columns_(columns) {
  // The temporary file is made here, on the caller's thread, which also
  // puts it in place; the thread only writes the rows into it.
  try {
    out_ = std::make_unique<ReplacingWriter>(file);
  } catch (...) {
    failed_ = std::current_exception();
    return;
  }
  if (onThread) thread_ = std::thread([this] { write(); }); else write();
}

BackgroundTableCsv::~BackgroundTableCsv() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundTableCsv::write() {
  try {
    const std::unique_ptr<tables::Table> table = tables::Table::open(tablePath_, tables::Table::Mode::Shared);
    writeRows(*table, columnPositions(*table, columns_), columns_, *out_);
  } catch (...) {
    failed_ = std::current_exception();
  }
}

void BackgroundTableCsv::Commit() {
  if (thread_.joinable()) thread_.join();
  if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
  out_->Commit();
}

}  // namespace twinsift::output
