// Column definitions of a table and the rules for values stored in them.
//
// A table has character columns of a fixed width (1 to 254 characters, as a
// dBase character field) and 32-bit integer columns. A character column
// keeps at most `width` characters of a value: a longer value is cut when it
// is stored, unless the column is `whole`: then the width is only the width
// it is shown and written out with, and every value is kept whole (the work
// table's copies of the source's values, which go back out unchanged). Trailing spaces are not kept, exactly as a dBase field pads them
// back on disk and drops them on reading; a reader that wants the padded form
// asks for it (padToWidth), as the index expressions do.
// Plain values; any thread.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace twinsift::tables {

enum class ColumnType { Character, Integer };

struct Column {
  QString name;  // at most 10 characters, unique in its table regardless of case
  ColumnType type = ColumnType::Character;
  int width = 1;  // characters; ignored for Integer columns
  bool whole = false;  // values are never cut (Character columns)
};

using Columns = std::vector<Column>;

inline Column character(const QString& name, int width) { return {name, ColumnType::Character, width}; }
inline Column wholeCharacter(const QString& name, int width) { return {name, ColumnType::Character, width, true}; }
inline Column integer(const QString& name) { return {name, ColumnType::Integer, 10}; }

constexpr int kMaxColumnWidth = 254;
constexpr int kMaxColumnNameLength = 10;

// The first `width` characters of `value` (a surrogate pair is never split),
// without trailing spaces: what a character column of that width stores.
QString storedForm(const QString& value, int width);
// What a character column `c` stores of `value`: cut to its width unless
// it keeps values whole, without trailing spaces.
QString storedValue(const Column& c, const QString& value);
// The same as a view of `value`, which must outlive it.
QStringView storedView(const Column& c, QStringView value);
// What reading the column gives back after `value` was written to it: the
// stored value through the file's UTF-8 (a lone surrogate, which UTF-8
// cannot hold, comes back replaced).
QString readBack(const Column& c, const QString& value);
// `value` cut or right-padded with spaces to exactly `width` characters.
QString padToWidth(const QString& value, int width);
// Trailing spaces removed.
QString trimRight(const QString& value);

// Position of the column named `name`, compared without regard to case, or -1.
int findColumn(const Columns& columns, const QString& name);

}  // namespace twinsift::tables
