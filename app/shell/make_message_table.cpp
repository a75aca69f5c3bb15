// Build tool: writes the message catalogue table from its text source.
//
//   twinsift_make_message_table SOURCE.txt OUTPUT.dbf
//
// The source is UTF-8, one row per line, fields separated by tabs; the first
// non-comment line names the columns (ID first); lines starting with "#" and
// empty lines are skipped. In a text, "\n" is a line break and "\\" a
// backslash. Each text column is as wide as its longest value.
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

#include "tables/dbf_file.h"

namespace {

QString unescape(const QString& s) {
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
      const QChar n = s[++i];
      out += n == QLatin1Char('n') ? QStringLiteral("\n") : n == QLatin1Char('r') ? QStringLiteral("\r") : QString(n);
    } else {
      out += s[i];
    }
  }
  return out;
}

int fail(const QString& why) {
  std::fprintf(stderr, "twinsift_make_message_table: %s\n", why.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail(QStringLiteral("usage: twinsift_make_message_table SOURCE.txt OUTPUT.dbf"));
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) return fail(QStringLiteral("cannot read %1").arg(source.fileName()));
  QTextStream in(&source);
  QStringList header;
  std::vector<QStringList> rows;
  int lineNumber = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    ++lineNumber;
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    QStringList fields = line.split(QLatin1Char('\t'));
    if (header.isEmpty()) {
      header = fields;
      if (header.first() != QLatin1String("ID")) return fail(QStringLiteral("the first column must be ID"));
      continue;
    }
    if (fields.size() != header.size())
      return fail(QStringLiteral("%1 line %2: %3 fields, the header has %4")
                      .arg(source.fileName()).arg(lineNumber).arg(fields.size()).arg(header.size()));
    bool ok = false;
    fields.first().toInt(&ok);
    if (!ok) return fail(QStringLiteral("%1 line %2: the ID is not a number").arg(source.fileName()).arg(lineNumber));
    for (QString& f : fields) f = unescape(f);
    rows.push_back(fields);
  }
  std::vector<twinsift::tables::DbfField> defs{{QStringLiteral("ID"), 'N', 5, 0}};
  for (qsizetype c = 1; c < header.size(); ++c) {
    int width = 1;
    for (const QStringList& r : rows) width = std::max(width, static_cast<int>(r.at(c).size()));
    if (width > twinsift::tables::kMaxColumnWidth)
      return fail(QStringLiteral("column %1 has a text longer than %2 characters").arg(header.at(c)).arg(twinsift::tables::kMaxColumnWidth));
    defs.push_back({header.at(c), 'C', width, 0});
  }
  try {
    twinsift::tables::DbfWriter out(QString::fromLocal8Bit(argv[2]), defs);
    for (const QStringList& r : rows) out.append(r);
    out.close();
  } catch (const twinsift::tables::TableError& e) {
    return fail(e.message());
  }
  return 0;
}
