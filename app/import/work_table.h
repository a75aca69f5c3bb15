// TWorkTable: owner of the work table TWTEMP, the system's working copy of
// the list being deduplicated, and of everything known about its source: the
// layout description the import wizard fills, the source columns' roles, the
// positions of the generated columns and the import statistics.
//
// The table file is TWTEMP.db in the per-user work folder (see
// services/app_paths.h). CreateTable builds it anew for every import; LoadFile
// empties it, has the source's reader append one row per record, builds the
// UNIQUE_REF index over them, and leaves it complete and open shared
// through WorkTable1. Every later step works on
// WorkTable1; the inspector opens a second handle on TablePath().
//
// The job controller creates the one instance and frees it; the wizard
// connects it. Holds (does not own) the engine host and the status object.
// The readers of the source kinds are given through SetReaders
// (FileSourceReaders in file_source_readers.h). User-interface
// thread only. Table-layer errors (tables::TableError) are not caught here.
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "import/work_table_columns.h"
#include "tables/table.h"

namespace twinsift::tables {
class RowBlobs;
}

namespace twinsift::services {
class Progress;
class TStatus;
}
namespace twinsift {
class TLorvexControl;  // the engine host
}

namespace twinsift::import {

constexpr int kMaxFields = 500;
constexpr int kMaxSampleLines = 200;
constexpr int kVoteCategories = 16;

class TWorkTable;

// Reads every record of the source into the work table; each returns the
// number of lines or rows read (header lines included).
class SourceReaders {
 public:
  virtual ~SourceReaders() = default;
  virtual int ReadDelimited(TWorkTable& work) = 0;
  virtual int ReadFixedWidth(TWorkTable& work) = 0;
  virtual int ReadDBase(TWorkTable& work) = 0;
  virtual int ReadDatabase(TWorkTable& work) = 0;
};

// The source file's layout. Field arrays are 1-based (entry 0 unused) except
// SourceFieldNames.
struct LayoutDescription {
  QString FormatName;
  QChar Delimiter;
  QChar QuoteChar;
  bool QuotedText = false;
  bool HeaderFlag = false;
  int HeaderLines = 0;
  int FieldCount = 0;
  std::array<int, kMaxFields + 1> FieldWidths{};
  std::array<QString, kMaxFields + 1> RoleNames;
  std::array<QString, kMaxFields + 1> TableFieldNames;
  std::vector<QString> SourceFieldNames;
  int CurrentColumn = 0;
  std::vector<std::array<int, kMaxFields + 1>> SampleStarts = std::vector<std::array<int, kMaxFields + 1>>(kMaxSampleLines + 1);
  std::vector<std::array<int, kMaxFields + 1>> SampleWidths = std::vector<std::array<int, kMaxFields + 1>>(kMaxSampleLines + 1);
  std::vector<std::array<int, kVoteCategories + 1>> RoleVotes = std::vector<std::array<int, kVoteCategories + 1>>(kMaxFields + 1);
  bool PreviouslyProcessed = false;
  int NameColumn = 0;
};

// The generated columns whose positions OpenForLoading looks up.
enum class Generated {
  Name, Name1, Name2, Name3, Sex, Name2Found, NameKey, CoyName, CoyKey, AddKey,
  PostOut, PostIn, AreaTel, LocalTel, AreaFax, LocalFax, Flag, UniqueRef, Count
};
// The column name of each, in the order above.
QString generatedColumnName(Generated g);

struct ImportCounters {
  qint32 surnamesFound = 0, forenamesFound = 0, male = 0, female = 0, sexUnknown = 0;
  qint32 companyPresent = 0, address1Present = 0, addressTruncation = 0;
  qint32 postcodePresent = 0, zipPresent = 0, telephonePresent = 0;
};

// The name parts of the record being loaded.
struct CurrentName {
  QString prefix, forenames, initials, surname;
  bool addresseeGiven = false;
};

class TWorkTable {
 public:
  static constexpr const char* kFileName = "TWTEMP.db";
  static constexpr const char* kSavedRecordsFileName = "TWTEMP.records";
  // The index on the references, built when a load ends.
  static constexpr const char* kRefIndex = "UNIQUE_REF";
  // Files above this size show the step bar with one decimal.
  static constexpr qint64 kFineResolutionBytes = 20'000'000;

  // `workFolder` holds the table; `programFolder` the data folders.
  TWorkTable(const QString& workFolder, const QString& programFolder);
  ~TWorkTable();

  // Stores the references (the status object for the recent files, the
  // progress for the import's display); clears the source description
  // (widths := 40).
  void Connect(TLorvexControl* engineHost, services::TStatus* status, services::Progress* progress);
  // At the start of every import: clears what Connect clears and the rest of
  // the layout (widths := 0). SourceFieldNames are kept.
  void Reset();
  void SetReaders(SourceReaders* readers) { readers_ = readers; }

  // The table side of the wizard's CreateTable: names the source columns
  // (TableFieldNames, roles, presence), records SourceFile in the recent
  // files, and builds an empty table (LoadFile gives it its UNIQUE_REF index).
  // Requires: Connect; layout.FieldCount and RoleNames/FieldWidths set.
  // Throws TableError (e.g. a width above 254).
  void CreateTable(const QString& sourceFile, const QString& nationality);
  // Opens the table exclusively and empties it, finds the generated columns,
  // reads FileSize and readies the status display. True when the file has bytes.
  bool OpenForLoading(const QString& file);
  // Loads SourceFile through the reader of FormatName; returns the lines or
  // rows read, 0 when the file has no bytes or cannot be found. An exception
  // from a reader (import::SourceError for bad input, already shown to the
  // user) leaves WorkTable1 closed and the table incomplete, and propagates.
  int LoadFile();
  // WorkTable1 (or, when it is closed, the last created layout) has a field
  // of that name, regardless of case.
  bool HasField(const QString& name) const;

  // A loader that generates rows on other threads holds them back: PostRow
  // hands it the row instead of appending it, and it appends the rows with
  // AppendRow, in order; LoadFile has it append the rows it still holds
  // (FlushRows) before marking the table complete. HoldRow takes the row
  // and leaves in its place a row it no longer needs (of this table's
  // columns, or empty), which NewRow clears for the next record.
  class RowHolder {
   public:
    virtual void HoldRow(tables::Record& row) = 0;
    virtual void FlushRows() = 0;

   protected:
    ~RowHolder() = default;
  };
  // Null: PostRow appends.
  void SetRowHolder(RowHolder* holder) { rowHolder_ = holder; }

  // Row writing for the readers: a cleared row, the value of source field k
  // (1-based), a generated value (skipped when its column is absent), append.
  tables::Record& NewRow();
  // The row being built.
  tables::Record& CurrentRow() { return row_; }
  void SetSourceValue(int field, const QString& value);
  // The value of source field k of the row being built, as stored (empty
  // for a field out of range); the record loader hands it to the engine.
  QString SourceValue(int field) const;
  void SetGenerated(Generated column, const QString& value);
  // The same into a row held back.
  void SetGenerated(tables::Record& row, Generated column, const QString& value) const;
  void PostRow();
  // Ends a load that opened the table with OpenForLoading: builds the
  // UNIQUE_REF index over the rows and marks the table complete.
  void FinishLoading();
  // Appends `row`; returns its row id.
  qint64 AppendRow(const tables::Record& row) { return workTable1_->append(row); }

  // WorkTable1: the primary handle; null while closed.
  tables::Table* WorkTable1() { return workTable1_.get(); }
  void OpenWorkTable1(tables::Table::Mode mode);
  void CloseWorkTable1() { workTable1_.reset(); }
  // Closes WorkTable1 and deletes the table file (at exit).
  void DeleteTable();
  QString TablePath() const;
  int GeneratedPosition(Generated g) const { return positions_[static_cast<std::size_t>(g)]; }
  // The columns of the table the last CreateTable made.
  const tables::Columns& Columns() const { return columns_; }
  // Each row's engine record as the matching run generates it, saved by
  // the import (see SavedRecordsPath); made empty by every load, null before
  // the first one and after DeleteTable.
  tables::RowBlobs* SavedRecords() { return savedRecords_.get(); }
  // The same, made empty first when there is none.
  tables::RowBlobs& EnsureSavedRecords();
  QString SavedRecordsPath() const;

  // The object's state, as the wizard, the readers and the output use it.
  LayoutDescription layout;
  RoleColumns roleColumns;
  PresenceFlags presence;
  ImportCounters counters;
  CurrentName currentName;
  QString TemplateFolder;
  QString SourceFile;
  QString SourceTable;
  qint64 FileSize = 0;

 private:
  void clearConnected();

  QString workFolder_;
  QString programFolder_;
  TLorvexControl* engineHost_ = nullptr;
  services::TStatus* status_ = nullptr;
  services::Progress* progress_ = nullptr;
  SourceReaders* readers_ = nullptr;
  RowHolder* rowHolder_ = nullptr;
  std::unique_ptr<tables::Table> workTable1_;
  tables::Columns columns_;
  tables::Record row_;
  std::array<int, static_cast<std::size_t>(Generated::Count)> positions_{};
  std::unique_ptr<tables::RowBlobs> savedRecords_;
};

}  // namespace twinsift::import
