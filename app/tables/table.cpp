/*
 * Stores tables of named columns in SQLite files. create writes a schema of column definitions,
 * index definitions and a completion flag beside a records table. open records the file in a
 * process-wide registry that allows many shared openers or one exclusive one, loads that schema,
 * and refuses shared use of an incomplete table. Changes join a transaction begun by beginChange,
 * which post commits once kBatchRows changes are pending or the Table is destroyed. Cursor walks
 * rows by rowid or by an index key, and keyedRows bulk-reads keys, splitting large tables across
 * two threads.
 */
#include "tables/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace twinsift::tables {
namespace {

// Which table files this process has open, and how.
struct OpenState {
  // Number of Table objects opened in Shared mode on this file; while it is above zero an
  // Exclusive open is refused.
  int shared = 0;
  // Set while an Exclusive Table exists on this file; open then refuses every further opener.
  bool exclusive = false;
};

// Function-local statics give the mutex and the registry initialisation on first use, independent
// of the order in which static objects of different files are built.
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
std::map<QString, OpenState>& registry() {
  static std::map<QString, OpenState> r;
  return r;
}
// Keys by absolute path, so a relative and an absolute spelling of the same file share one entry.
QString registryKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// SQLite keeps memory statistics under a global mutex taken on every
// allocation; nothing here reads them. Must run before SQLite's first use.
void configureSqliteOnce() {
  // The static initialiser runs the lambda once, thread-safely under C++ rules, so sqlite3_config
  // is called only on the first create or open.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

// An entry left with zero shared handles and no exclusive flag counts as not open.
bool isOpenHere(const QString& path) {
  std::lock_guard lock(registryMutex());
  auto it = registry().find(registryKey(path));
  return it != registry().end() && (it->second.shared > 0 || it->second.exclusive);
}

// Makes an SQL identifier by doubling embedded double quotes and wrapping the result, e.g. a"b
// becomes "a""b".
QString quoted(const QString& name) {
  QString escaped = name;
  escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}
// Upper-cases the name and prefixes ix_, so names that differ only in case map to one SQL index,
// matching the upper-cased keys of indexes_.
QString sqlIndexName(const QString& name) { return quoted(QStringLiteral("ix_") + name.toUpper()); }

// SQL function ts_upper. A NULL argument gives NULL. Otherwise upperKeyUtf8 fills a per-thread
// buffer that is reused between calls, and SQLITE_TRANSIENT makes SQLite copy the result before
// the next call overwrites it.
void tsUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
  thread_local std::string buffer;
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  if (!text) {
    sqlite3_result_null(ctx);
    return;
  }
  upperKeyUtf8(text, sqlite3_value_bytes(argv[0]), &buffer);
  sqlite3_result_text(ctx, buffer.data(), static_cast<int>(buffer.size()), SQLITE_TRANSIENT);
}

// SQLITE_TRANSIENT is needed because the UTF-8 array is destroyed when this function returns.
void bindText(sqlite3_stmt* stmt, int position, const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  sqlite3_bind_text(stmt, position, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// The UTF-8 form of a value into a buffer kept from row to row: plain ASCII
// (nearly every value of a name-and-address list) is copied byte for byte.
void utf8Into(QStringView value, std::string& out) {
  // Scans the leading run of code units below 0x80. If the whole value is ASCII, each unit is
  // narrowed to one byte, so "Smith" becomes 5 bytes without a call to toUtf8.
  const char16_t* p = reinterpret_cast<const char16_t*>(value.utf16());
  const std::size_t n = static_cast<std::size_t>(value.size());
  std::size_t i = 0;
  while (i < n && p[i] < 0x80) ++i;
  if (i == n) {
    out.resize(n);
    for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<char>(p[k]);
    return;
  }
  // Any unit of 0x80 or above sends the whole value through Qt's full conversion.
  const QByteArray utf8 = value.toUtf8();
  out.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// A NULL column, such as one a cursor did not read, gives a null QString instead of failing.
QString columnText(sqlite3_stmt* stmt, int position) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, position));
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt, position)) : QString();
}

// Rejects a definition with no columns, an empty or over-long name, a character width outside
// 1..kMaxColumnWidth, or a name repeated ignoring case. Each failure throws a TableError naming
// the path and the reason.
void checkDefinition(const QString& path, const Columns& columns) {
  auto bad = [&](const QString& why) {
    throw TableError(QStringLiteral("Cannot create table %1: %2").arg(path, why));
  };
  if (columns.empty()) bad(QStringLiteral("it has no columns"));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    if (c.name.isEmpty() || c.name.size() > kMaxColumnNameLength) bad(QStringLiteral("bad column name \"%1\"").arg(c.name));
    if (c.type == ColumnType::Character && (c.width < 1 || c.width > kMaxColumnWidth))
      bad(QStringLiteral("column %1 has the width %2; a character column holds 1 to %3 characters")
              .arg(c.name)
              .arg(c.width)
              .arg(kMaxColumnWidth));
    // Comparing each column only with the earlier ones reports each duplicate once, at its second
    // occurrence.
    for (std::size_t j = 0; j < i; ++j)
      if (columns[j].name.compare(c.name, Qt::CaseInsensitive) == 0) bad(QStringLiteral("column %1 is defined twice").arg(c.name));
  }
}

}  // namespace

// Keeps both vectors' sizes, so the record can be refilled for the next row: every text becomes
// empty and every integer 0.
void Record::clear() {
  for (QString& t : text_) t.clear();
  for (qint64& n : number_) n = 0;
}

// ---------------------------------------------------------------------------
// Table

void Table::create(const QString& path, const Columns& columns) {
  // Settings are applied before any SQLite use. The definition is checked before remove, so a bad
  // definition leaves an existing file untouched.
  configureSqliteOnce();
  checkDefinition(path, columns);
  // Throws if the table is open in this process. It also deletes any old -wal and -shm files, so
  // the new file starts without a stale journal.
  remove(path);
  sqlite3* db = nullptr;
  const QByteArray native = QFile::encodeName(path);
  if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    const QString why = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    throw TableError(QStringLiteral("Cannot create table %1: %2").arg(path, why));
  }
  // Each column is NOT NULL with a default of 0 or '', so stored values never read back as NULL.
  // schemaRows records each column's name, kind, width (0 for integers) and whole flag by
  // position, for loadSchema.
  QStringList defs;
  QString schemaRows;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    const bool integer = c.type == ColumnType::Integer;
    defs << quoted(c.name) + (integer ? QStringLiteral(" INTEGER NOT NULL DEFAULT 0") : QStringLiteral(" TEXT NOT NULL DEFAULT ''"));
    // Column names go into the SQL literal with single quotes doubled, so O'Neil is written as
    // 'O''Neil'.
    schemaRows += QStringLiteral("INSERT INTO twinsift_columns VALUES(%1,'%2',%3,%4,%5);")
                      .arg(i)
                      .arg(QString(c.name).replace(QLatin1Char('\''), QLatin1String("''")))
                      .arg(integer ? 1 : 0)
                      .arg(integer ? 0 : c.width)
                      .arg(c.whole ? 1 : 0);
  }
  // WAL mode is set outside the transaction. The schema tables, the state row with complete=0 and
  // the records table are then created in one transaction, so a partly written schema is never
  // committed.
  const QString sql =
      QStringLiteral(
          "PRAGMA journal_mode=WAL;"
          "BEGIN;"
          "CREATE TABLE twinsift_columns(position INTEGER PRIMARY KEY, name TEXT, is_integer INTEGER, width INTEGER, whole INTEGER);"
          "CREATE TABLE twinsift_indexes(name TEXT PRIMARY KEY, expression TEXT);"
          "CREATE TABLE twinsift_state(complete INTEGER);"
          "INSERT INTO twinsift_state VALUES(0);"
          "CREATE TABLE records(%1);%2"
          "COMMIT;")
          .arg(defs.join(QLatin1Char(',')), schemaRows);
  char* error = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    const QString why = QString::fromUtf8(error ? error : "unknown error");
    sqlite3_free(error);
    sqlite3_close(db);
    // If the schema fails, the half-made file is deleted, so exists does not report it afterwards.
    QFile::remove(path);
    throw TableError(QStringLiteral("Cannot create table %1: %2").arg(path, why));
  }
  sqlite3_close(db);
}

// Fails while this process has the table open. Otherwise it deletes the main file and SQLite's
// -wal and -shm side files, skipping any that are absent.
void Table::remove(const QString& path) {
  if (isOpenHere(path)) throw TableError(QStringLiteral("Cannot delete table %1: it is open").arg(path));
  for (const QString& p : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
    if (QFile::exists(p) && !QFile::remove(p)) throw TableError(QStringLiteral("Cannot delete table file %1").arg(p));
  }
}

bool Table::exists(const QString& path) { return QFileInfo::exists(path); }

std::unique_ptr<Table> Table::open(const QString& path, Mode mode) {
  configureSqliteOnce();
  if (!QFileInfo::exists(path)) throw TableError(QStringLiteral("Table %1 does not exist").arg(path));
  {
    // The registry is checked and updated under one lock before SQLite opens the file, so two
    // threads cannot both obtain exclusive use.
    std::lock_guard lock(registryMutex());
    OpenState& s = registry()[registryKey(path)];
    if (s.exclusive) throw TableError(QStringLiteral("Table %1 is open exclusively").arg(path));
    if (mode == Mode::Exclusive && s.shared > 0)
      throw TableError(QStringLiteral("Table %1 cannot be opened exclusively: it is in use").arg(path));
    // Exclusive shuts out every other opener, while shared shuts out only an exclusive one.
    if (mode == Mode::Exclusive) s.exclusive = true; else ++s.shared;
  }
  // Constructing the Table right after the registry update means any later throw destroys it, and
  // its destructor undoes the count.
  std::unique_ptr<Table> table(new Table(path, mode));  // the destructor releases the registry entry
  const QByteArray native = QFile::encodeName(path);
  // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection mutex, so a Table's connection must not be
  // used by two threads at once. On failure, fail still reads the handle's error message.
  if (sqlite3_open_v2(native.constData(), &table->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    table->fail(QStringLiteral("cannot open"));
  // Registered before loadSchema and before any query. SQLite requires SQLITE_DETERMINISTIC of a
  // function used in an index expression.
  sqlite3_create_function_v2(table->db_, "ts_upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                             tsUpper, nullptr, nullptr, nullptr);
  // Waits up to 2000 ms for another connection's lock before a statement reports busy.
  sqlite3_busy_timeout(table->db_, 2000);
  // A negative cache_size is in KiB, so -65536 asks for 64 MiB of page cache; mmap_size allows up
  // to 1073741824 bytes (1 GiB) of memory mapping.
  table->exec("PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY; PRAGMA cache_size=-65536; PRAGMA mmap_size=1073741824;");
  // Throws "not a table file" when the schema tables are missing.
  table->loadSchema();
  // Only Shared openers are refused an incomplete table; an Exclusive opener can still write to it
  // and call markComplete.
  if (mode == Mode::Shared && !table->isComplete())
    throw TableError(QStringLiteral("Table %1 was not completely written and cannot be used").arg(path));
  return table;
}

Table::Table(const QString& path, Mode mode) : path_(path), mode_(mode) {}

// Commits any pending batch and swallows a commit error, since a destructor must not throw. Then
// it finalizes the cached statements, closes the connection, and decrements this handle's registry
// count, erasing the entry once no handle remains.
Table::~Table() {
  try {
    if (db_) post();
  } catch (const TableError&) {
    // A destructor cannot report; the batch is rolled back by closing.
  }
  // Finalized before sqlite3_close_v2, so the connection is closed with no statements of this
  // Table outstanding.
  finalizeCached();
  if (db_) sqlite3_close_v2(db_);
  std::lock_guard lock(registryMutex());
  auto it = registry().find(registryKey(path_));
  if (it != registry().end()) {
    if (mode_ == Mode::Exclusive) it->second.exclusive = false; else --it->second.shared;
    if (!it->second.exclusive && it->second.shared <= 0) registry().erase(it);
  }
}

// Clears the insert statement, the per-index find statements, the per-column update statements and
// the read statement. addIndex and dropIndex call it before changing the schema, and each cache is
// prepared again on its next use.
void Table::finalizeCached() {
  if (insert_) sqlite3_finalize(insert_);
  insert_ = nullptr;
  for (auto& [name, stmt] : findStatements_) sqlite3_finalize(stmt);
  findStatements_.clear();
  for (auto& [column, stmt] : updateStatements_) sqlite3_finalize(stmt);
  updateStatements_.clear();
  if (readStatement_) sqlite3_finalize(readStatement_);
  readStatement_ = nullptr;
}

// Always throws. It appends the connection's latest SQLite error message, or "no database" when
// there is no handle.
void Table::fail(const QString& what) {
  const QString why = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("no database");
  throw TableError(QStringLiteral("Table %1: %2 (%3)").arg(path_, what, why));
}

// Runs one or more statements separated by semicolons. SQLite's error text is copied before
// sqlite3_free releases it.
void Table::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const QString why = QString::fromUtf8(error ? error : "unknown error");
    sqlite3_free(error);
    throw TableError(QStringLiteral("Table %1: %2").arg(path_, why));
  }
}

void Table::exec(const QString& sql) { exec(sql.toUtf8().constData()); }

// SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and reused, as the cached
// statements are. A prepare error throws through fail.
sqlite3_stmt* Table::prepare(const QString& sql) {
  sqlite3_stmt* stmt = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    fail(QStringLiteral("cannot prepare a statement"));
  return stmt;
}

// Rebuilds columns_ in position order, then the index maps from the file's own tables. Both maps
// are keyed by the upper-cased name, and indexNames_ keeps the spelling that was stored.
void Table::loadSchema() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT name, is_integer, width, whole FROM twinsift_columns ORDER BY position", -1, &stmt, nullptr) != SQLITE_OK)
    fail(QStringLiteral("not a table file"));
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const bool integer = sqlite3_column_int(stmt, 1) != 0;
    columns_.push_back({columnText(stmt, 0), integer ? ColumnType::Integer : ColumnType::Character, sqlite3_column_int(stmt, 2),
                        sqlite3_column_int(stmt, 3) != 0});
  }
  sqlite3_finalize(stmt);
  if (sqlite3_prepare_v2(db_, "SELECT name, expression FROM twinsift_indexes", -1, &stmt, nullptr) != SQLITE_OK)
    fail(QStringLiteral("not a table file"));
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const QString name = columnText(stmt, 0);
    // Each stored expression text is parsed again against the columns just loaded.
    indexes_.insert_or_assign(name.toUpper(), KeyExpression::parse(columnText(stmt, 1), columns_));
    indexNames_[name.toUpper()] = name;
  }
  sqlite3_finalize(stmt);
}

void Table::requireExclusive(const char* operation) const {
  if (mode_ != Mode::Exclusive)
    throw TableError(QStringLiteral("Table %1: %2 needs the table open exclusively").arg(path_, QLatin1String(operation)));
}

// With a mask, unread columns are selected as the literal NULL, so every column keeps its position
// in the result; the mask {true,false} over columns a and b gives "a",NULL.
QString Table::selectList(const std::vector<bool>* read) const {
  QStringList names;
  for (std::size_t i = 0; i < columns_.size(); ++i)
    names << (read && !(*read)[i] ? QStringLiteral("NULL") : quoted(columns_[i].name));
  return names.join(QLatin1Char(','));
}

// Uses a fresh statement on each call; a step that returns no row counts as 0.
qint64 Table::recordCount() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM records", -1, &stmt, nullptr) != SQLITE_OK) fail(QStringLiteral("cannot count"));
  const qint64 n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  return n;
}

// Deletes every row and clears the complete flag in the same commit. Any pending batch is
// committed with it, and the table must be marked complete again before a shared open succeeds.
void Table::empty() {
  requireExclusive("emptying");
  beginChange();
  exec("DELETE FROM records; UPDATE twinsift_state SET complete=0;");
  post();
}

void Table::addIndex(const QString& name, const QString& expression) {
  requireExclusive("adding an index");
  // Parsing first means a bad expression throws before the existing index of that name is dropped.
  KeyExpression e = KeyExpression::parse(expression, columns_);
  dropIndex(name);
  // Commits pending changes because the SQL below starts its own BEGIN, and SQLite refuses to
  // begin a transaction inside one. The SQL index and its stored row are then created in one
  // transaction, with quotes doubled in the name and the expression.
  post();
  finalizeCached();
  exec(QStringLiteral("BEGIN; CREATE INDEX %1 ON records(%2);"
                      "INSERT INTO twinsift_indexes VALUES('%3','%4'); COMMIT;")
           .arg(sqlIndexName(name), e.sql(), QString(name).replace(QLatin1Char('\''), QLatin1String("''")),
                QString(expression).replace(QLatin1Char('\''), QLatin1String("''"))));
  indexes_.insert_or_assign(name.toUpper(), std::move(e));
  indexNames_[name.toUpper()] = name;
}

void Table::dropIndex(const QString& name) {
  requireExclusive("dropping an index");
  // Names are compared ignoring case, and an unknown name is not an error. The post before the
  // DROP exists for the same reason as in addIndex: the drop opens its own transaction.
  if (indexes_.find(name.toUpper()) == indexes_.end()) return;
  post();
  finalizeCached();
  exec(QStringLiteral("BEGIN; DROP INDEX IF EXISTS %1; DELETE FROM twinsift_indexes WHERE upper(name)='%2'; COMMIT;")
           .arg(sqlIndexName(name), name.toUpper().replace(QLatin1Char('\''), QLatin1String("''"))));
  indexes_.erase(name.toUpper());
  indexNames_.erase(name.toUpper());
}

QStringList Table::indexNames() const {
  QStringList names;
  // Gives each index name as it was spelled when added, not upper-cased.
  for (const auto& [upper, name] : indexNames_) names << name;
  return names;
}

// The lookup ignores case, and an unknown name throws rather than returning null.
const KeyExpression& Table::indexExpression(const QString& name) const {
  auto it = indexes_.find(name.toUpper());
  if (it == indexes_.end()) throw TableError(QStringLiteral("Table %1 has no index %2").arg(path_, name));
  return it->second;
}

// Opens a transaction only when none is open, so consecutive changes share one until post commits
// them.
void Table::beginChange() {
  if (!inTransaction_) {
    exec("BEGIN");
    inTransaction_ = true;
  }
}

// Prepares the INSERT once and keeps it. Each call binds every column, steps, resets and returns
// the new rowid. Every row counts toward the batch, which commits after kBatchRows rows.
qint64 Table::append(const Record& record) {
  if (!insert_) {
    QStringList marks;
    for (std::size_t i = 0; i < columns_.size(); ++i) marks << QStringLiteral("?");
    insert_ = prepare(QStringLiteral("INSERT INTO records(%1) VALUES(%2)").arg(selectList(), marks.join(QLatin1Char(','))));
  }
  beginChange();
  // The texts are bound from buffers that stay put until the step, so that
  // SQLite takes no copy of them; the buffers keep their room from row to row.
  insertText_.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const Column& c = columns_[i];
    const int col = static_cast<int>(i);
    if (c.type == ColumnType::Integer) {
      sqlite3_bind_int64(insert_, col + 1, record.integer(col));
    } else {
      std::string& text = insertText_[i];
      const QString& value = record.text(col);
      // Non-empty text is first shaped for the column by storedView, then encoded into this
      // column's buffer. SQLITE_STATIC is valid because insertText_ is not touched again before
      // the step.
      if (value.isEmpty()) text.clear(); else utf8Into(storedView(c, value), text);
      sqlite3_bind_text(insert_, col + 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  const int rc = sqlite3_step(insert_);
  // Reset comes before the error check, so the cached statement stays usable even after a failed
  // step.
  sqlite3_reset(insert_);
  if (rc != SQLITE_DONE) fail(QStringLiteral("cannot append a row"));
  const qint64 row = sqlite3_last_insert_rowid(db_);
  if (++pending_ >= kBatchRows) post();
  return row;
}

// Prepares one UPDATE per column and caches it. An integer column takes value.toLongLong(), so
// text that is not a number stores 0; character values pass through storedValue. Each call counts
// toward the batch.
void Table::setText(qint64 rowId, int column, const QString& value) {
  const Column& c = columns_.at(static_cast<std::size_t>(column));
  sqlite3_stmt*& stmt = updateStatements_[column];
  if (!stmt) stmt = prepare(QStringLiteral("UPDATE records SET %1=?1 WHERE rowid=?2").arg(quoted(c.name)));
  beginChange();
  if (c.type == ColumnType::Integer) sqlite3_bind_int64(stmt, 1, value.toLongLong()); else bindText(stmt, 1, storedValue(c, value));
  sqlite3_bind_int64(stmt, 2, rowId);
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) fail(QStringLiteral("cannot change a row"));
  if (++pending_ >= kBatchRows) post();
}

// Goes through the text path, formatting the number and parsing it back, e.g. 42 becomes "42" and
// then 42.
void Table::setInt(qint64 rowId, int column, qint64 value) { setText(rowId, column, QString::number(value)); }

// Changes many rows with one statement that binds kRowsPerStatement row ids per step. The value is
// bound once as ?1 and stays bound, because sqlite3_reset keeps bindings.
void Table::setTexts(const std::vector<qint64>& rowIds, int column, const QString& value) {
  if (rowIds.empty()) return;
  const Column& c = columns_.at(static_cast<std::size_t>(column));
  QStringList rows;
  for (int k = 0; k < kRowsPerStatement; ++k) rows << QStringLiteral("?%1").arg(k + 2);
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(
      prepare(QStringLiteral("UPDATE records SET %1=?1 WHERE rowid IN (%2)").arg(quoted(c.name), rows.join(QLatin1Char(',')))),
      sqlite3_finalize);
  sqlite3_stmt* stmt = statement.get();
  // The value stays bound from statement to statement.
  if (c.type == ColumnType::Integer) sqlite3_bind_int64(stmt, 1, value.toLongLong()); else bindText(stmt, 1, storedValue(c, value));
  for (std::size_t done = 0; done < rowIds.size();) {
    beginChange();
    // No statement crosses the end of a batch; a short one repeats its last row.
    const std::size_t n = std::min({static_cast<std::size_t>(kRowsPerStatement), rowIds.size() - done,
                                    static_cast<std::size_t>(kBatchRows - pending_)});
    for (std::size_t k = 0; k < static_cast<std::size_t>(kRowsPerStatement); ++k)
      sqlite3_bind_int64(stmt, static_cast<int>(k) + 2, rowIds[done + std::min(k, n - 1)]);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) fail(QStringLiteral("cannot change rows"));
    done += n;
    // Counts only the distinct rows, so the batch reaches exactly kBatchRows and then commits.
    pending_ += static_cast<int>(n);
    if (pending_ >= kBatchRows) post();
  }
}

// Does nothing when no transaction is open. The flag and the count are cleared before COMMIT runs,
// so they are cleared even when COMMIT throws.
void Table::post() {
  if (!inTransaction_) return;
  inTransaction_ = false;
  pending_ = 0;
  exec("COMMIT");
}

// Sets the flag that open requires of Shared openers, committing it together with any pending
// changes.
void Table::markComplete() {
  beginChange();
  exec("UPDATE twinsift_state SET complete=1");
  post();
}

// A missing state row reads as incomplete.
bool Table::isComplete() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT complete FROM twinsift_state", -1, &stmt, nullptr) != SQLITE_OK) fail(QStringLiteral("not a table file"));
  const bool complete = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 0;
  sqlite3_finalize(stmt);
  return complete;
}

// An empty index name walks rows by rowid; otherwise rows are ordered by the index expression,
// then by rowid. The returned cursor already stands on its first row, or at the end for an empty
// table.
Cursor Table::cursor(const QString& indexName) {
  const KeyExpression* index = indexName.isEmpty() ? nullptr : &indexExpression(indexName);
  Cursor c(this, index);
  c.first();
  return c;
}

// Only the listed columns are fetched; the others come back NULL, which text gives as a null
// QString and integer as 0. A column out of range throws before any query.
Cursor Table::cursor(const QString& indexName, const std::vector<int>& read) {
  const KeyExpression* index = indexName.isEmpty() ? nullptr : &indexExpression(indexName);
  std::vector<bool> wanted(columns_.size(), false);
  for (const int column : read) {
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
      throw TableError(QStringLiteral("Table %1 has no column %2").arg(path_).arg(column));
    wanted[static_cast<std::size_t>(column)] = true;
  }
  Cursor c(this, index, std::move(wanted));
  c.first();
  return c;
}

// Reads the rows with row ids in [from, to] of a query of the form
// "SELECT rowid, text, ... FROM records WHERE rowid BETWEEN ?1 AND ?2
// ORDER BY rowid" into `out`. The query's further columns are the keys
// themselves, or, with `direct`, the stored values the keys are made of:
// each expression's parts, each naming the query column of its value.
// Returns the SQLite result of the last step (SQLITE_DONE when all were
// read).
struct KeyedRowsReading {
  struct DirectPart {
    KeyPart part;
    int pad;     // spaces after the value, as the part's SQL term adds them
    int source;  // the query's column holding the value
  };
  using Direct = std::vector<std::vector<DirectPart>>;
  static int read(sqlite3_stmt* stmt, std::int64_t from, std::int64_t to, const Direct* direct, KeyedRows::Parts& out);
};

// Binds the rowid range, then steps until the result is no longer a row. Each row adds its id, its
// text and one key per expression to the matching lists of out. key and scratch keep their room
// from row to row.
int KeyedRowsReading::read(sqlite3_stmt* stmt, std::int64_t from, std::int64_t to, const Direct* direct,
                           KeyedRows::Parts& out) {
  sqlite3_bind_int64(stmt, 1, from);
  sqlite3_bind_int64(stmt, 2, to);
  // Views point into SQLite's current row and are valid only until the next step, so each is added
  // to out before stepping again. A NULL column gives an empty view.
  auto bytes = [stmt](int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string_view();
  };
  std::string key, scratch;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    out.rowIds.push_back(sqlite3_column_int64(stmt, 0));
    const std::string_view text = bytes(1);
    out.texts.add(text.data(), text.size());
    for (std::size_t e = 0; e < out.keys.size(); ++e) {
      if (!direct) {
        const std::string_view k = bytes(static_cast<int>(e) + 2);
        out.keys[e].add(k.data(), k.size());
        continue;
      }
      key.clear();
      // An expression's key is the concatenation of its parts' keys, each built from the stored
      // text of its source column and padded as the part's SQL term pads it.
      for (const DirectPart& p : (*direct)[e]) appendPartKeyUtf8(p.part, p.pad, bytes(p.source), &key, &scratch);
      out.keys[e].add(key.data(), key.size());
    }
  }
  return rc;
}

// Each expression is parsed against the columns, and one that orders by an integer column throws,
// so every key is text. The text column must exist. Pending changes are committed before reading.
KeyedRows Table::keyedRows(const QStringList& expressions, int textColumn) {
  if (textColumn < 0 || static_cast<std::size_t>(textColumn) >= columns_.size())
    throw TableError(QStringLiteral("Table %1 has no column %2").arg(path_).arg(textColumn));
  KeyedRows out;
  for (const QString& text : expressions) {
    KeyExpression e = KeyExpression::parse(text, columns_);
    if (e.isIntegerColumn()) throw TableError(QStringLiteral("Table %1: the key %2 orders by number").arg(path_, text));
    out.expressions_.push_back(std::move(e));
  }
  // Keys over character columns are made here from the stored values, as
  // their SQL would make them (appendPartKeyUtf8), which is several times
  // quicker than SQLite evaluating the terms; a key that takes an integer
  // column is left to SQLite.
  QStringList select{QStringLiteral("rowid"), quoted(columns_[static_cast<std::size_t>(textColumn)].name)};
  KeyedRowsReading::Direct direct;
  bool characterKeys = true;
  for (const KeyExpression& e : out.expressions_)
    for (const KeyPart& p : e.parts())
      characterKeys = characterKeys && columns_[static_cast<std::size_t>(p.column)].type == ColumnType::Character;
  if (characterKeys) {
    // Maps a table column to its query column, so a column used by several parts or expressions is
    // selected only once. Slot 0 is rowid and slot 1 the text column, so the first key column
    // becomes query column 2.
    std::vector<int> sources(columns_.size(), -1);
    for (const KeyExpression& e : out.expressions_) {
      std::vector<KeyedRowsReading::DirectPart>& parts = direct.emplace_back();
      for (const KeyPart& p : e.parts()) {
        int& source = sources[static_cast<std::size_t>(p.column)];
        if (source < 0) {
          source = static_cast<int>(select.size());
          select << quoted(columns_[static_cast<std::size_t>(p.column)].name);
        }
        // The pad is the larger of the column width and the part's end, start - 1 + length; width
        // 10 with start 8 and length 5 pads to 12.
        parts.push_back({p, std::max(columns_[static_cast<std::size_t>(p.column)].width, p.start - 1 + p.length), source});
      }
    }
  } else {
    for (const KeyExpression& e : out.expressions_) select << e.sql();
  }
  const KeyedRowsReading::Direct* keysMadeHere = characterKeys ? &direct : nullptr;
  // Commits pending writes so the second connection, which only sees committed data, reads the
  // same rows as this one.
  post();
  const QByteArray sql =
      QStringLiteral("SELECT %1 FROM records WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid").arg(select.join(QLatin1Char(','))).toUtf8();
  // 1 to 0 is an empty range, so on an empty table the BETWEEN reads return nothing.
  std::int64_t first = 1, last = 0;
  {
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> range(prepare(QStringLiteral("SELECT min(rowid), max(rowid) FROM records")),
                                                                      sqlite3_finalize);
    // min and max are NULL on an empty table, which the type check catches.
    if (sqlite3_step(range.get()) == SQLITE_ROW && sqlite3_column_type(range.get(), 0) != SQLITE_NULL) {
      first = sqlite3_column_int64(range.get(), 0);
      last = sqlite3_column_int64(range.get(), 1);
    }
  }
  const auto rows = static_cast<std::size_t>(recordCount());
  // A large table is read in two halves of its row ids at once, the upper
  // half on a connection and thread of its own; the halves are joined in row
  // id order, so the rows are those one read would give.
  const bool split = rows >= KeyedRows::kParallelReadRows && std::thread::hardware_concurrency() > 1 && last > first;
  // With first 1 and last 100, middle is 50, so this thread reads ids 1..50 and the other reads
  // 51..100. Without a split, middle is last and this thread reads everything.
  const std::int64_t middle = split ? first + (last - first) / 2 : last;
  KeyedRows::Parts lower(out.expressions_.size()), upper(out.expressions_.size());
  // About half the rows per part, but the halves divide the id range, not the count, so their
  // sizes can differ.
  lower.reserve(split ? rows / 2 + 1 : rows);
  int upperResult = SQLITE_DONE;
  QString upperFailure;
  std::thread other;
  if (split) {
    // Captures locals by reference; the Join guard below waits for the thread before those locals
    // are destroyed, even when this thread throws. The upper half stores its errors instead of
    // throwing, and they are checked after the join.
    other = std::thread([&] {
      try {
        upper.reserve(rows / 2 + 1);
        sqlite3* db = nullptr;
        const QByteArray native = QFile::encodeName(path_);
        upperResult = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(db, sqlite3_close_v2);
        sqlite3_stmt* stmt = nullptr;
        if (upperResult == SQLITE_OK) {
          sqlite3_create_function_v2(db, "ts_upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                     tsUpper, nullptr, nullptr, nullptr);
          sqlite3_busy_timeout(db, 2000);
          sqlite3_exec(db, "PRAGMA mmap_size=1073741824;", nullptr, nullptr, nullptr);
          upperResult = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        }
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(stmt, sqlite3_finalize);
        if (upperResult == SQLITE_OK) upperResult = KeyedRowsReading::read(stmt, middle + 1, last, keysMadeHere, upper);
        // Any outcome other than SQLITE_DONE, including a failed open or prepare, keeps a message
        // for the error thrown later.
        if (upperResult != SQLITE_DONE) upperFailure = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open");
      } catch (const std::exception& e) {
        upperResult = SQLITE_ERROR;
        upperFailure = QString::fromUtf8(e.what());
      }
    });
  }
  // Joins the other thread when this scope ends, whether normally or by an exception.
  struct Join {
    std::thread& t;
    ~Join() {
      if (t.joinable()) t.join();
    }
  } join{other};
  int rc = SQLITE_DONE;
  try {
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepare(QString::fromUtf8(sql)), sqlite3_finalize);
    rc = KeyedRowsReading::read(statement.get(), first, middle, keysMadeHere, lower);
  } catch (const std::length_error&) {
    if (other.joinable()) other.join();
    fail(QStringLiteral("its rows' keys are too many to hold"));
  }
  if (other.joinable()) other.join();
  // An error in the lower half is reported first with this connection's message; the upper half's
  // error uses the text it saved.
  if (rc != SQLITE_DONE) fail(QStringLiteral("cannot read the rows' keys"));
  if (upperResult != SQLITE_DONE)
    throw TableError(QStringLiteral("Table %1: cannot read the rows' keys: %2").arg(path_, upperFailure));
  try {
    out.join(std::move(lower), std::move(upper));
  } catch (const std::length_error&) {
    fail(QStringLiteral("its rows' keys are too many to hold"));
  }
  out.sortAll();
  return out;
}

// The number of parts must equal the index's part count. An integer index binds the first part as
// a number; otherwise partKey builds each part of the key, and the parts are concatenated.
std::optional<qint64> Table::find(const QString& indexName, const QStringList& parts) {
  const KeyExpression& e = indexExpression(indexName);
  if (parts.size() != static_cast<qsizetype>(e.parts().size()))
    throw TableError(QStringLiteral("Table %1: index %2 has %3 parts").arg(path_, indexName).arg(e.parts().size()));
  if (e.isIntegerColumn())
    return findBound(indexName, e, [&](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 1, parts.front().toLongLong()); });
  QString key;
  for (std::size_t i = 0; i < e.parts().size(); ++i) key += e.partKey(i, parts.at(static_cast<qsizetype>(i)));
  return findKey(indexName, key);
}

// key must already have the form the index expression produces.
std::optional<qint64> Table::findKey(const QString& indexName, const QString& key) {
  const KeyExpression& e = indexExpression(indexName);
  return findBound(indexName, e, [&](sqlite3_stmt* stmt) { bindText(stmt, 1, key); });
}

// Caches one statement per index under the upper-cased name, and finalizeCached releases it. ORDER
// BY key, rowid with LIMIT 1 returns the lowest rowid among equal keys. No match gives an empty
// optional; any other error throws.
template <typename Bind>
std::optional<qint64> Table::findBound(const QString& indexName, const KeyExpression& e, Bind&& bind) {
  sqlite3_stmt*& stmt = findStatements_[indexName.toUpper()];
  if (!stmt) stmt = prepare(QStringLiteral("SELECT rowid FROM records WHERE %1=?1 ORDER BY %1, rowid LIMIT 1").arg(e.sql()));
  bind(stmt);
  std::optional<qint64> row;
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) row = sqlite3_column_int64(stmt, 0);
  sqlite3_reset(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(QStringLiteral("key search failed"));
  return row;
}

// Uses one cached statement that selects every column. The statement is reset before either throw,
// so it remains reusable. A missing row throws "has no row", and a SQLite error throws through
// fail.
Record Table::read(qint64 rowId) {
  if (!readStatement_) readStatement_ = prepare(QStringLiteral("SELECT %1 FROM records WHERE rowid=?1").arg(selectList()));
  sqlite3_stmt* stmt = readStatement_;
  sqlite3_bind_int64(stmt, 1, rowId);
  Record r(columns_.size());
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) fail(QStringLiteral("cannot read row %1").arg(rowId));
    throw TableError(QStringLiteral("Table %1 has no row %2").arg(path_).arg(rowId));
  }
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const int col = static_cast<int>(i);
    if (columns_[i].type == ColumnType::Integer) r.setInt(col, sqlite3_column_int64(stmt, col)); else r.setText(col, columnText(stmt, col));
  }
  sqlite3_reset(stmt);
  return r;
}

// Only character columns are accepted. Because every column is NOT NULL with a default of '', the
// test <>'' skips exactly the empty values; rows come in rowid order.
std::vector<std::pair<qint64, QString>> Table::nonEmpty(int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= columns_.size() ||
      columns_[static_cast<std::size_t>(column)].type != ColumnType::Character)
    throw TableError(QStringLiteral("Table %1 has no character column %2").arg(path_).arg(column));
  const QString name = quoted(columns_[static_cast<std::size_t>(column)].name);
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(
      prepare(QStringLiteral("SELECT rowid,%1 FROM records WHERE %1<>'' ORDER BY rowid").arg(name)), sqlite3_finalize);
  std::vector<std::pair<qint64, QString>> rows;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
    rows.emplace_back(sqlite3_column_int64(stmt.get(), 0), columnText(stmt.get(), 1));
  if (rc != SQLITE_DONE) fail(QStringLiteral("cannot read column %1").arg(name));
  return rows;
}

// ---------------------------------------------------------------------------
// Cursor: column 0 is the row id, 1..n the columns, n+1 the index key.

Cursor::Cursor(Table* table, const KeyExpression* index, std::vector<bool> read)
    : table_(table), index_(index), read_(std::move(read)), keyColumn_(static_cast<int>(table->columns_.size()) + 1) {}

// Leaves the source with no statement and at its end, so its destructor finalizes nothing.
Cursor::Cursor(Cursor&& other) noexcept
    : table_(other.table_),
      index_(other.index_),
      read_(std::move(other.read_)),
      stmt_(other.stmt_),
      atEnd_(other.atEnd_),
      keyColumn_(other.keyColumn_) {
  other.stmt_ = nullptr;
  other.atEnd_ = true;
}

Cursor::~Cursor() {
  if (stmt_) sqlite3_finalize(stmt_);
}

// from adds a lower bound: the index key >= ?1, or rowid >= ?2 when there is no index. Without an
// index the key column is the literal '', which keeps keyColumn_ at n+1.
void Cursor::prepare(bool from) {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  const QString key = index_ ? index_->sql() : QStringLiteral("''");
  const QString order = index_ ? index_->sql() + QStringLiteral(", rowid") : QStringLiteral("rowid");
  QString where;
  if (from) where = index_ ? QStringLiteral(" WHERE %1>=?1").arg(index_->sql()) : QStringLiteral(" WHERE rowid>=?2");
  stmt_ = table_->prepare(QStringLiteral("SELECT rowid,%1,%2 FROM records%3 ORDER BY %4").arg(table_->selectList(read_.empty() ? nullptr : &read_), key, where, order));
}

// SQLITE_DONE sets atEnd_; any other code also sets it and then throws.
void Cursor::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    atEnd_ = false;
  } else {
    atEnd_ = true;
    if (rc != SQLITE_DONE) table_->fail(QStringLiteral("cannot read the next row"));
  }
}

void Cursor::first() {
  prepare(false);
  step();
}

void Cursor::next() { step(); }

// Saves the current rowid and, with an index, the key as a number or as text, so seek can return
// to this row.
Bookmark Cursor::bookmark() const {
  Bookmark b;
  b.rowId = rowId();
  if (index_) b.key = index_->isIntegerColumn() ? QVariant(sqlite3_column_int64(stmt_, keyColumn_)) : QVariant(key());
  return b;
}

// Re-prepares the query from the mark's key, or its rowid, and steps to the first row at or beyond
// it. For mark key SMITH at rowid 7, SMITH rows 3 and 5 are skipped. The loop stops at rowid 7, at
// a later row, or at the first row with a different key.
void Cursor::seek(const Bookmark& mark) {
  prepare(true);
  if (index_) {
    if (index_->isIntegerColumn()) sqlite3_bind_int64(stmt_, 1, mark.key.toLongLong()); else bindText(stmt_, 1, mark.key.toString());
  } else {
    sqlite3_bind_int64(stmt_, 2, mark.rowId);
  }
  step();
  // Rows with an equal key come in row-id order; pass those before the mark.
  if (index_) {
    while (!atEnd_ && rowId() < mark.rowId) {
      const QVariant k = index_->isIntegerColumn() ? QVariant(integer(-1)) : QVariant(key());
      if (k != mark.key) break;
      step();
    }
  }
}

qint64 Cursor::rowId() const { return sqlite3_column_int64(stmt_, 0); }

QString Cursor::text(int column) const {
  // Integer columns are formatted as decimal text. Result column 0 is the rowid, hence column + 1.
  if (table_->columns_.at(static_cast<std::size_t>(column)).type == ColumnType::Integer) return QString::number(integer(column));
  return columnText(stmt_, column + 1);
}

// A view into SQLite's current row, valid until the next step; an unread or NULL column gives an
// empty view.
std::string_view Cursor::utf8(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column + 1));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column + 1))) : std::string_view();
}

QString Cursor::padded(int column) const {
  // Pads the column's text to its declared width using padToWidth.
  return padToWidth(text(column), table_->columns_.at(static_cast<std::size_t>(column)).width);
}

qint64 Cursor::integer(int column) const {
  // column -1 reads the key of an integer index
  return sqlite3_column_int64(stmt_, column < 0 ? keyColumn_ : column + 1);
}

// Copies every column into a new Record; columns the cursor did not read give 0 or a null text.
Record Cursor::record() const {
  Record r(table_->columns_.size());
  for (std::size_t i = 0; i < table_->columns_.size(); ++i) {
    const int col = static_cast<int>(i);
    if (table_->columns_[i].type == ColumnType::Integer) r.setInt(col, integer(col)); else r.setText(col, text(col));
  }
  return r;
}

// Empty without an index. Otherwise it is the index expression's value as SQLite computed it in
// the key column, formatted as decimal for an integer index.
QString Cursor::key() const {
  if (!index_) return QString();
  if (index_->isIntegerColumn()) return QString::number(sqlite3_column_int64(stmt_, keyColumn_));
  return columnText(stmt_, keyColumn_);
}

// Derives the group key from the current key through the index's groupKey; it is empty without an
// index.
QString Cursor::groupKey() const { return index_ ? index_->groupKey(key()) : QString(); }

}  // namespace twinsift::tables
