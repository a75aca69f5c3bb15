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

QString padToWidth(const QString& value, int width) {
  if (value.size() >= width) return value.left(width);
  return value + QString(width - value.size(), QLatin1Char(' '));
}

int findColumn(const Columns& columns, const QString& name) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace twinsift::tables
