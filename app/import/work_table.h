// TWorkTable: owner of the work table TWTEMP, the system's working copy of
// the list being deduplicated: the table file, its columns, the positions of
// the generated columns, and each row's saved engine record beside it.
//
// The table file is TWTEMP.db in the per-user work folder (see
// services/app_paths.h). CreateTable builds it anew for every import; a load
// (the record loader, engine_record_loader.h) opens it with BeginLoading,
// appends one row per record, and ends with FinishLoading, which builds the
// UNIQUE_REF index and leaves it complete and open shared through
// WorkTable1. Every later step works on WorkTable1; the inspector opens a
// second handle on TablePath(). What is known of the source (its layout,
// roles and counts) is the ImportSource's (import_source.h), not the table's.
//
// The composition root creates the one instance and frees it. User-interface
// thread only, but for SetGenerated on a row, which only reads. Table-layer
// errors (tables::TableError) are not caught here.
#pragma once

#include <QString>

#include <array>
#include <memory>

#include "tables/table.h"

namespace twinsift::tables {
class RowBlobs;
}

namespace twinsift::import {

// The generated columns whose positions BeginLoading looks up.
enum class Generated {
  Name, Name1, Name2, Name3, Sex, Name2Found, NameKey, CoyName, CoyKey, AddKey,
  PostOut, PostIn, AreaTel, LocalTel, AreaFax, LocalFax, Flag, UniqueRef, Count
};
// The column name of each, in the order above.
QString generatedColumnName(Generated g);

class TWorkTable {
 public:
  static constexpr const char* kFileName = "TWTEMP.db";
  static constexpr const char* kSavedRecordsFileName = "TWTEMP.records";
  // The index on the references, built when a load ends.
  static constexpr const char* kRefIndex = "UNIQUE_REF";

  // `workFolder` holds the table.
  explicit TWorkTable(const QString& workFolder);
  ~TWorkTable();

  // Builds an empty table of these columns (closing WorkTable1); a load
  // fills it. Throws TableError (e.g. a width above 254).
  void CreateTable(const tables::Columns& columns);
  // Opens the table exclusively and empties it, makes the saved records
  // empty, and finds the generated columns: COY_NAME and COY_KEY are filled
  // only when the table has a COMPANY column, POST_OUT and POST_IN only when
  // it has a POSTCODE one, the telephone and fax parts when it has them.
  void BeginLoading();
  // Ends a load that BeginLoading opened: builds the UNIQUE_REF index over
  // the rows, marks the table complete and reopens it shared.
  void FinishLoading();
  // Ends a load that failed: WorkTable1 closed, the table left incomplete,
  // so that it is refused to any shared opening until the next import
  // rebuilds it.
  void AbandonLoading() { workTable1_.reset(); }
  // WorkTable1 (or, when it is closed, the last created layout) has a field
  // of that name, regardless of case.
  bool HasField(const QString& name) const;

  // A generated value into a row of this table (skipped when its column is
  // absent or was not found by BeginLoading).
  void SetGenerated(tables::Record& row, Generated column, const QString& value) const;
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

 private:
  QString workFolder_;
  std::unique_ptr<tables::Table> workTable1_;
  tables::Columns columns_;
  std::array<int, static_cast<std::size_t>(Generated::Count)> positions_{};
  std::unique_ptr<tables::RowBlobs> savedRecords_;
};

}  // namespace twinsift::import
