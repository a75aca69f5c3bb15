// A table of the work or results kind: one SQLite database file holding one
// table of fixed-width character and integer columns, with named expression
// indexes (see key_expression.h), ordered cursors with bookmarks and key
// search. This is what the workers need of a desktop database, and no more.
//
// Opening. A table file is opened Shared (any number of handles at once) or
// Exclusive (one handle, and only while no other handle of this process has
// the file open); an open that would break this rule is refused with a
// TableError, as is an open of a file that does not exist. Emptying the table
// and adding or dropping an index need an Exclusive handle.
//
// Writing. `append` and the `set` operations of a handle are grouped into
// transactions of kBatchRows changes; `post` commits the open batch at once,
// and closing the handle posts it. A handle sees its own unposted changes.
// The file is in write-ahead-log mode with synchronous=NORMAL: a commit costs
// no disk flush, yet the file is consistent after any crash (it holds the
// last committed batch). A table that is rebuilt per import must also never
// be *used* half-written after a crash: `create` marks the file incomplete,
// the writer calls `markComplete` in the transaction of its last rows, and a
// Shared open of an incomplete file is refused. (The work folder is also
// cleared of a previous session's tables at start-up.)
//
// Reading. A Cursor steps through the table in the order of one index (or
// in the order rows were appended) without loading the table: it is one SQL
// statement walking the index. Bookmarks remember a row by its key and row
// id, so a cursor can come back to it in O(log n). Pages are read through a
// memory map of the file (its first GiB), not copied through the kernel one
// read at a time: a matching pass reads rows in key order, all over the
// file. Mapped pages count in the process's resident size while they are
// in memory.
//
// Threads: a handle and its cursors belong to the thread that opened it. A
// cursor must be destroyed before its table handle, and before its handle
// adds or drops an index (the matching run reopens the table for that).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/column.h"
#include "tables/key_expression.h"
#include "tables/keyed_rows.h"
#include "tables/table_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace twinsift::tables {

// The values of one row, in column order: text for character columns,
// numbers for integer columns.
class Record {
 public:
  explicit Record(std::size_t columnCount = 0) : text_(columnCount), number_(columnCount, 0) {}
  // Requires: column < column count.
  void setText(int column, const QString& value) { text_[static_cast<std::size_t>(column)] = value; }
  void setInt(int column, qint64 value) { number_[static_cast<std::size_t>(column)] = value; }
  const QString& text(int column) const { return text_[static_cast<std::size_t>(column)]; }
  qint64 integer(int column) const { return number_[static_cast<std::size_t>(column)]; }
  const std::vector<QString>& texts() const { return text_; }
  void clear();

 private:
  std::vector<QString> text_;
  std::vector<qint64> number_;
};

struct Bookmark {
  QVariant key;     // the index key of the row (empty for the append order)
  qint64 rowId = 0;
  bool isValid() const { return rowId > 0; }
};

class Table;

class Cursor {
 public:
  Cursor(Cursor&& other) noexcept;
  Cursor& operator=(Cursor&&) = delete;
  Cursor(const Cursor&) = delete;
  ~Cursor();

  // To the first row in order; atEnd() when the table is empty.
  void first();
  // Requires: !atEnd().
  void next();
  bool atEnd() const { return atEnd_; }

  // Requires: !atEnd().
  Bookmark bookmark() const;
  // To the bookmarked row, or, when it has gone, to the row after its place.
  void seek(const Bookmark& mark);

  // Values of the current row. Requires: !atEnd().
  qint64 rowId() const;
  QString text(int column) const;    // as stored: no trailing spaces
  QString padded(int column) const;  // right-padded to the column width
  // The stored text as UTF-8 (an integer column's number in decimal, a
  // column not read empty), without a QString between: for a walk that
  // writes the bytes out. Valid until the cursor moves.
  std::string_view utf8(int column) const;
  qint64 integer(int column) const;
  Record record() const;
  // The index key of the current row (full length), and its group key: the
  // key without its last part, trimmed. Empty for the append order.
  QString key() const;
  QString groupKey() const;

 private:
  friend class Table;
  Cursor(Table* table, const KeyExpression* index, std::vector<bool> read = {});
  void step();
  void prepare(bool from);

  Table* table_;
  const KeyExpression* index_;  // null: append order
  std::vector<bool> read_;      // by column, the columns read; empty: all
  sqlite3_stmt* stmt_ = nullptr;
  bool atEnd_ = true;
  int keyColumn_ = 0;
};

class Table {
 public:
  enum class Mode { Shared, Exclusive };
  static constexpr int kBatchRows = 50000;

  // Creates an empty table file with these columns, replacing any file of
  // that name. Throws TableError on a bad definition (no columns, a name
  // empty, longer than 10 characters or repeated, a character width outside
  // 1 to 254), when the file is open in this process, or cannot be written.
  static void create(const QString& path, const Columns& columns);
  // Deletes the table file and its log files; nothing when it is missing.
  // Throws TableError when it is open in this process or cannot be deleted.
  static void remove(const QString& path);
  static bool exists(const QString& path);
  // Throws TableError when the file is missing, is not a table, is already
  // open in a way the mode excludes, or is incomplete and Mode is Shared.
  static std::unique_ptr<Table> open(const QString& path, Mode mode);

  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const QString& path() const { return path_; }
  Mode mode() const { return mode_; }
  const Columns& columns() const { return columns_; }
  int fieldIndex(const QString& name) const { return findColumn(columns_, name); }
  bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
  qint64 recordCount();

  // Requires Exclusive (else TableError).
  void empty();
  // Adds a maintained, non-unique, ascending index; replaces one of the same
  // name. Throws TableError on a bad expression.
  void addIndex(const QString& name, const QString& expression);
  // Drops every index whose name equals `name` regardless of case.
  void dropIndex(const QString& name);
  QStringList indexNames() const;
  // Requires: the index exists (else TableError).
  const KeyExpression& indexExpression(const QString& name) const;

  Record newRecord() const { return Record(columns_.size()); }
  // Appends a row (values cut to width); returns its row id.
  qint64 append(const Record& record);
  // Changes one value of the row `rowId`.
  void setText(qint64 rowId, int column, const QString& value);
  void setInt(qint64 rowId, int column, qint64 value);
  // setText(row, column, value) for every row of `rowIds` (in ascending
  // order, so that each page is written once), in the same batches, with one
  // statement for up to kRowsPerStatement rows instead of one a row.
  void setTexts(const std::vector<qint64>& rowIds, int column, const QString& value);
  static constexpr int kRowsPerStatement = 256;
  // Commits the open batch.
  void post();
  // Marks the table complete in the transaction of the last changes and posts.
  void markComplete();
  bool isComplete();

  // A cursor in the order of the named index, or in append order when the
  // name is empty. Throws TableError for an unknown index.
  Cursor cursor(const QString& indexName = QString());
  // The same reading only the columns `read`; the others read as empty text
  // or 0 (a walk that needs a few of many columns decodes only those).
  Cursor cursor(const QString& indexName, const std::vector<int>& read);
  // The row of the first record whose key in the named index equals the key
  // built from `parts` (one value per part of the expression, each padded or
  // cut to its part and upper-cased as the part is).
  std::optional<qint64> find(const QString& indexName, const QStringList& parts);
  // The same with the whole key already built (KeyExpression::partKey of
  // each part, joined), for a caller that needs the key itself too.
  std::optional<qint64> findKey(const QString& indexName, const QString& key);
  // Every row's keys under `expressions` (as an index on each would hold
  // them) and its text in column `textColumn`, read in one scan, with each
  // expression's order sorted in memory: see keyed_rows.h. Throws
  // TableError for an expression that is not one, or orders by number.
  KeyedRows keyedRows(const QStringList& expressions, int textColumn);
  // The whole row.
  Record read(qint64 rowId);
  // The rows whose value in the character column `column` is not empty, in
  // the order rows were appended, each with that value: one scan of the
  // table that reads nothing else (a flag column, say, set on a few rows).
  // Throws TableError for a column out of range or of integer type.
  std::vector<std::pair<qint64, QString>> nonEmpty(int column);

 private:
  friend class Cursor;
  Table(const QString& path, Mode mode);
  void exec(const char* sql);
  void exec(const QString& sql);
  sqlite3_stmt* prepare(const QString& sql);
  [[noreturn]] void fail(const QString& what);
  void beginChange();
  void loadSchema();
  void requireExclusive(const char* operation) const;
  // Every column, or with `read` given only those (the others as NULL, so
  // that each keeps its place).
  QString selectList(const std::vector<bool>* read = nullptr) const;
  void finalizeCached();
  template <typename Bind>
  std::optional<qint64> findBound(const QString& indexName, const KeyExpression& e, Bind&& bind);

  QString path_;
  Mode mode_;
  sqlite3* db_ = nullptr;
  Columns columns_;
  std::map<QString, KeyExpression> indexes_;  // keyed by upper-case name
  std::map<QString, QString> indexNames_;     // upper-case name -> name as given
  sqlite3_stmt* insert_ = nullptr;
  std::vector<std::string> insertText_;  // the texts bound to insert_, by column
  // Prepared once per index and per column: key search and updates run per record.
  std::map<QString, sqlite3_stmt*> findStatements_;
  std::map<int, sqlite3_stmt*> updateStatements_;
  sqlite3_stmt* readStatement_ = nullptr;  // read(rowId)
  bool inTransaction_ = false;
  int pending_ = 0;
};

}  // namespace twinsift::tables
