/*
 * Applies a column's storage rules to a value: an optional cut to the width that never leaves half
 * a surrogate pair, then removal of trailing spaces. storedView does the same on a view without
 * copying, and readBack adds the round trip through UTF-8.
 */
#include "tables/column.h"

namespace twinsift::tables {

QString trimRight(const QString& value) {
  qsizetype n = value.size();
  while (n > 0 && value.at(n - 1) == QLatin1Char(' ')) --n;
  return n == value.size() ? value : value.left(n);
}

QString storedForm(const QString& value, int width) {
  if (value.size() <= width) return trimRight(value);
  qsizetype n = width;
  // Cutting between the halves of a surrogate pair would store half a character.
  if (n > 0 && value.at(n - 1).isHighSurrogate()) --n;
  return trimRight(value.left(n));
}

QString storedValue(const Column& c, const QString& value) {
  return c.whole ? trimRight(value) : storedForm(value, c.width);
}

QStringView storedView(const Column& c, QStringView value) {
  if (!c.whole && value.size() > c.width) {
    qsizetype n = c.width;
    // Cutting between the halves of a surrogate pair would store half a character.
    if (n > 0 && value[n - 1].isHighSurrogate()) --n;
    value = value.first(n);
  }
  while (!value.isEmpty() && value.back() == QLatin1Char(' ')) value.chop(1);
  return value;
}

QString readBack(const Column& c, const QString& value) {
  QString stored = storedValue(c, value);
  for (const QChar ch : stored)
    if (ch.isSurrogate()) return QString::fromUtf8(stored.toUtf8());
  return stored;
}

QString padToWidth(const QString& value, int width) {
  if (value.size() >= width) return value.left(width);
  // Width 5 and "ab" give "ab" followed by three spaces.
  return value + QString(width - value.size(), QLatin1Char(' '));
}

int findColumn(const Columns& columns, const QString& name) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace twinsift::tables
