// Access databases through mdbtools (libmdb).
#include <QFile>

#include <mdbtools.h>

#include "import/database_source.h"
#include "import/source_error.h"

namespace twinsift::import {
namespace {

QString utf8(const char* s) { return QString::fromUtf8(s); }

class AccessSource : public DatabaseSource {
 public:
  // The source takes over the open handle; its destructor closes it.
  AccessSource(const QString& path, MdbHandle* mdb) : path_(path), mdb_(mdb) {}
  // Reads the list of tables; separate from the constructor so that a refusal
  // still closes the file.
  void Init() {
    mdb_set_date_fmt(mdb_, "%Y-%m-%d %H:%M:%S");
    // The bind size matches the per-column buffers of kBindSize + 1 bytes that OpenTable
    // allocates.
    mdb_set_bind_size(mdb_, kBindSize);
    if (!mdb_read_catalog(mdb_, MDB_TABLE)) fail(QStringLiteral("Its list of tables cannot be read."));
    for (unsigned int i = 0; i < mdb_->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      // System tables are left out of the names offered.
      if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry)) names_ << utf8(entry->object_name);
    }
  }
  ~AccessSource() override {
    closeTable();
    mdb_close(mdb_);
  }

  Kind kind() const override { return Kind::Access; }
  QStringList TableNames() const override { return names_; }

  void OpenTable(const QString& name) override {
    // Frees the previous table's definition before reading another, so only one is held at a time.
    closeTable();
    QByteArray n = name.toUtf8();
    table_ = mdb_read_table_by_name(mdb_, n.data(), MDB_TABLE);
    if (!table_ || !mdb_read_columns(table_)) fail(QStringLiteral("The table %1 cannot be read.").arg(name));
    const int count = static_cast<int>(table_->num_cols);
    // Every column gets a buffer and a length, even non-text ones, because every column is bound.
    bound_.assign(static_cast<std::size_t>(count), std::vector<char>(kBindSize + 1));
    lengths_.assign(static_cast<std::size_t>(count), 0);
    columns_.clear();
    ole_.clear();
    for (int i = 0; i < count; ++i) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, static_cast<guint>(i)));
      int size = 0;
      // Jet 4 keeps text as UTF-16: its size is in bytes, two per character.
      if (col->col_type == MDB_TEXT) size = IS_JET3(mdb_) ? col->col_size : col->col_size / 2;
      columns_.push_back({utf8(col->name), size});
      ole_.push_back(col->col_type == MDB_OLE);
      // libmdb numbers columns from 1, hence i + 1.
      mdb_bind_column(table_, i + 1, bound_[static_cast<std::size_t>(i)].data(), &lengths_[static_cast<std::size_t>(i)]);
    }
    // Rewinds so the first NextRow returns the table's first row.
    mdb_rewind_table(table_);
  }

  const std::vector<SourceColumn>& Columns() const override { return columns_; }
  // Column names come from the table definition, so there are no header rows to skip.
  int HeaderRows() const override { return 0; }

  bool NextRow(std::vector<QString>* values) override {
    // Answers false when no table is open and when the rows run out.
    if (!table_ || !mdb_fetch_row(table_)) return false;
    values->resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      // OLE objects (pictures, documents) have no text.
      const int len = ole_[i] ? 0 : std::clamp(lengths_[i], 0, kBindSize);
      (*values)[i] = QString::fromUtf8(bound_[i].data(), len);
    }
    return true;
  }

  void Rewind() override {
    if (table_) mdb_rewind_table(table_);
  }

 private:
  static constexpr int kBindSize = 65536;

  [[noreturn]] void fail(const QString& reason) const {
    throw SourceError(QStringLiteral("Twinsift cannot read this Access database."), QLatin1String(kErrorOpeningFile),
                      FileDetail(path_, reason));
  }
  void closeTable() {
    if (table_) mdb_free_tabledef(table_);
    // Clearing the pointer lets both OpenTable and the destructor call this without freeing the
    // same definition twice.
    table_ = nullptr;
  }

  QString path_;
  MdbHandle* mdb_;
  MdbTableDef* table_ = nullptr;
  QStringList names_;
  std::vector<SourceColumn> columns_;
  std::vector<bool> ole_;
  std::vector<std::vector<char>> bound_;
  std::vector<int> lengths_;
};

}  // namespace

std::unique_ptr<DatabaseSource> OpenAccessSource(const QString& path) {
  // encodeName gives the path in the file system's own byte encoding.
  MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
  if (!mdb)
    throw SourceError(QStringLiteral("Twinsift cannot read this Access database."), QLatin1String(kErrorOpeningFile),
                      FileDetail(path, QStringLiteral("It is not an Access database (.mdb), or it is damaged.")));
  // Init runs only after the unique_ptr owns the source, so if Init throws, the source is
  // destroyed and its destructor closes the handle.
  auto source = std::make_unique<AccessSource>(path, mdb);
  source->Init();
  return source;
}

}  // namespace twinsift::import
