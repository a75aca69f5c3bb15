// The dBase index expressions the matching passes and the results table use,
// e.g. "UPPER(post_out)+UPPER(name1)+Unique_ref", "UPPER(substr(zip,1,5))"
// or "Ref1 + Ref2".
//
// Grammar (names of functions and columns in any letter case, spaces allowed
// between tokens):
//   expression := term { "+" term }
//   term       := "UPPER(" inner ")" | inner
//   inner      := "substr(" column "," start "," length ")" | column
// An expression may also be a single integer column, which orders by number.
//
// The key of a record is the concatenation of its parts, each the column's
// stored value right-padded with spaces to the column width (a substr part
// to its own length) and upper-cased when asked; so every key of one
// expression has the same length, and keys order as dBase orders them. The
// group key a matching pass compares is the key without its last part (the
// record's reference), trimmed of leading and trailing spaces.
// Plain value; any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

#include "tables/column.h"

namespace twinsift::tables {

struct KeyPart {
  int column = 0;  // position in the table's columns
  int start = 1;   // 1-based first character taken
  int length = 0;  // characters this part adds to the key
  bool upper = false;
};

class KeyExpression {
 public:
  // Throws TableError when the text is not an expression of the grammar or
  // names a column the table lacks.
  static KeyExpression parse(const QString& text, const Columns& columns);

  const QString& text() const { return text_; }
  const std::vector<KeyPart>& parts() const { return parts_; }
  bool isIntegerColumn() const { return integer_; }
  // Length of every key in characters.
  int width() const;

  // The same key as an SQL expression over the table's columns. Uses the SQL
  // function ts_upper, which every connection of the table layer registers.
  QString sql() const;

  // The key of one part for a column value (stored form or not).
  QString partKey(std::size_t part, const QString& value) const;
  // The key of a record given the values of all its columns.
  QString keyOf(const std::vector<QString>& values) const;
  // The group key within a full key: without the last part, trimmed.
  QString groupKey(const QString& fullKey) const;

 private:
  QString text_;
  Columns columns_;
  std::vector<KeyPart> parts_;
  bool integer_ = false;
};

// dBase UPPER: each character upper-cased by its simple (one-to-one) case
// mapping when the capital has a Windows-1252 form; others stay as they are.
// The length never changes.
QString upperKey(const QString& text);
// The same over UTF-8 bytes, for the SQL function; ASCII takes a fast path.
void upperKeyUtf8(const char* text, int length, std::string* out);

// A part's key for a column's stored value in UTF-8, appended to `key`, byte
// for byte what the part's SQL term (KeyExpression::sql) gives: the value
// followed by `pad` spaces (pad: the larger of the column's width and the
// part's end), SQLite's substr of it (characters counted as SQLite counts
// them in UTF-8, stopping at a NUL), upper-cased by upperKeyUtf8 when the
// part asks. `scratch` is room the call may use.
void appendPartKeyUtf8(const KeyPart& part, int pad, std::string_view value, std::string* key, std::string* scratch);

}  // namespace twinsift::tables
