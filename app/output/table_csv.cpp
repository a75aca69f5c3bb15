#include "output/table_csv.h"

#include <string>
#include <string_view>
#include <vector>

#include "output/replacing_file.h"
#include "tables/table.h"

namespace twinsift::output {
namespace {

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

}  // namespace

void WriteTableCsv(tables::Table& table, const QStringList& columns, const QString& file) {
  std::vector<int> index;
  for (const QString& c : columns) {
    const int i = table.fieldIndex(c);
    if (i < 0) throw OutputError(QStringLiteral("%1 has no column %2").arg(table.path(), c));
    index.push_back(i);
  }
  ReplacingWriter out(file);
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
  out.Commit();
}

}  // namespace twinsift::output
