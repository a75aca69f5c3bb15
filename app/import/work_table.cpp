/*
 * Implements TWorkTable's file handling and load cycle. Paths are built from the work folder, and
 * CreateTable writes a new table and keeps its columns. BeginLoading opens the table exclusively,
 * clears its rows and saved records, and looks up the generated column positions that SetGenerated
 * then uses. FinishLoading indexes the table and reopens it shared. positions_ is the shared
 * state: -1 marks a column not looked up or not wanted. The constructor, CreateTable and
 * BeginLoading all reset it, so SetGenerated writes nothing until a load has begun.
 */
#include "import/work_table.h"

#include <QDir>

#include "tables/row_blobs.h"

namespace twinsift::import {
namespace {

const char* const kGeneratedNames[] = {"NAME",     "NAME1",   "NAME2",   "NAME3",    "SEX",      "NAME2FOUND",
                                       "NAME_KEY", "COY_NAME", "COY_KEY", "ADD_KEY",  "POST_OUT", "POST_IN",
                                       "AREA_TEL", "LOCAL_TEL", "AREA_FAX", "LOCAL_FAX", "FLAG",    "UNIQUE_REF"};
// Adding a Generated value without a name here fails to compile.
static_assert(std::size(kGeneratedNames) == static_cast<std::size_t>(Generated::Count));

}  // namespace

// This indexes by the enum value, so g must not be Count.
QString generatedColumnName(Generated g) { return QLatin1String(kGeneratedNames[static_cast<std::size_t>(g)]); }

TWorkTable::TWorkTable(const QString& workFolder) : workFolder_(workFolder) { positions_.fill(-1); }

TWorkTable::~TWorkTable() = default;

QString TWorkTable::TablePath() const { return QDir(workFolder_).filePath(QLatin1String(kFileName)); }

QString TWorkTable::SavedRecordsPath() const { return QDir(workFolder_).filePath(QLatin1String(kSavedRecordsFileName)); }

tables::RowBlobs& TWorkTable::EnsureSavedRecords() {
  if (!savedRecords_) savedRecords_ = std::make_unique<tables::RowBlobs>(SavedRecordsPath());
  return *savedRecords_;
}

void TWorkTable::CreateTable(const tables::Columns& columns) {
  workTable1_.reset();
  positions_.fill(-1);
  columns_ = columns;
  tables::Table::create(TablePath(), columns_);
}

void TWorkTable::OpenWorkTable1(tables::Table::Mode mode) {
  workTable1_.reset();
  workTable1_ = tables::Table::open(TablePath(), mode);
}

void TWorkTable::BeginLoading() {
  OpenWorkTable1(tables::Table::Mode::Exclusive);
  workTable1_->empty();
  // The rows go in without the index, which FinishLoading builds at once.
  workTable1_->dropIndex(QLatin1String(kRefIndex));
  savedRecords_.reset();
  savedRecords_ = std::make_unique<tables::RowBlobs>(SavedRecordsPath());

  positions_.fill(-1);
  // Columns that are not wanted keep -1, so SetGenerated leaves them unfilled even when the table
  // has them. For example, WorkTableColumns always adds COY_NAME and COY_KEY.
  auto locate = [&](Generated g, bool wanted) {
    if (wanted) positions_[static_cast<std::size_t>(g)] = workTable1_->fieldIndex(generatedColumnName(g));
  };
  const bool company = HasField(QStringLiteral("COMPANY"));
  const bool postcode = HasField(QStringLiteral("POSTCODE"));
  for (Generated g : {Generated::Name, Generated::Name1, Generated::Name2, Generated::Name3, Generated::Sex,
                      Generated::Name2Found, Generated::NameKey, Generated::AddKey, Generated::Flag, Generated::UniqueRef,
                      Generated::AreaTel, Generated::LocalTel, Generated::AreaFax, Generated::LocalFax})
    locate(g, true);
  locate(Generated::CoyName, company);
  locate(Generated::CoyKey, company);
  locate(Generated::PostOut, postcode);
  locate(Generated::PostIn, postcode);
}

// The index is built only after all rows are in. Reopening shared releases the exclusive handle.
void TWorkTable::FinishLoading() {
  workTable1_->addIndex(QLatin1String(kRefIndex), QLatin1String(kRefIndex));
  workTable1_->markComplete();
  OpenWorkTable1(tables::Table::Mode::Shared);
}

bool TWorkTable::HasField(const QString& name) const {
  if (workTable1_) return workTable1_->hasField(name);
  return tables::findColumn(columns_, name) >= 0;
}

void TWorkTable::SetGenerated(tables::Record& row, Generated column, const QString& value) const {
  const int position = GeneratedPosition(column);
  if (position >= 0) row.setText(position, value);
}

void TWorkTable::DeleteTable() {
  workTable1_.reset();
  savedRecords_.reset();
  tables::Table::remove(TablePath());
}

}  // namespace twinsift::import
