#include "output/table_csv.h"

#include "output/replacing_file.h"
#include "tables/table.h"

namespace twinsift::output {
namespace {

void appendCsvValue(const QString& v, QString* line) {
  if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\n')) &&
      !v.contains(QLatin1Char('\r'))) {
    *line += v;
    return;
  }
  *line += QLatin1Char('"') + QString(v).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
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
  QString line;
  tables::Cursor cur = table.cursor(QString(), index);
  for (cur.first(); !cur.atEnd(); cur.next()) {
    line.clear();
    for (std::size_t k = 0; k < index.size(); ++k) {
      if (k) line += QLatin1Char(',');
      appendCsvValue(cur.text(index[k]), &line);
    }
    line += QLatin1Char('\n');
    out.Write(line.toUtf8());
  }
  out.Commit();
}

}  // namespace twinsift::output
