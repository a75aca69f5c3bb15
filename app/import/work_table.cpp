#include "import/work_table.h"

#include <QDir>
#include <QFileInfo>

#include <climits>

#include "import/source_format.h"
#include "tables/row_blobs.h"
#include "services/progress.h"
#include "services/status.h"

namespace twinsift::import {
namespace {

const char* const kGeneratedNames[] = {"NAME",     "NAME1",   "NAME2",   "NAME3",    "SEX",      "NAME2FOUND",
                                       "NAME_KEY", "COY_NAME", "COY_KEY", "ADD_KEY",  "POST_OUT", "POST_IN",
                                       "AREA_TEL", "LOCAL_TEL", "AREA_FAX", "LOCAL_FAX", "FLAG",    "UNIQUE_REF"};
static_assert(std::size(kGeneratedNames) == static_cast<std::size_t>(Generated::Count));

}  // namespace

QString generatedColumnName(Generated g) { return QLatin1String(kGeneratedNames[static_cast<std::size_t>(g)]); }

TWorkTable::TWorkTable(const QString& workFolder, const QString& programFolder)
    : workFolder_(workFolder), programFolder_(programFolder) {
  positions_.fill(-1);
}

TWorkTable::~TWorkTable() = default;

QString TWorkTable::TablePath() const { return QDir(workFolder_).filePath(QLatin1String(kFileName)); }

QString TWorkTable::SavedRecordsPath() const { return QDir(workFolder_).filePath(QLatin1String(kSavedRecordsFileName)); }

tables::RowBlobs& TWorkTable::EnsureSavedRecords() {
  if (!savedRecords_) savedRecords_ = std::make_unique<tables::RowBlobs>(SavedRecordsPath());
  return *savedRecords_;
}

void TWorkTable::clearConnected() {
  roleColumns = RoleColumns{};
  positions_.fill(-1);
  presence = PresenceFlags{};
  SourceFile.clear();
  SourceTable.clear();
  counters = ImportCounters{};
  for (auto& votes : layout.RoleVotes) votes.fill(0);
  layout.HeaderFlag = false;
  layout.HeaderLines = 0;
}

void TWorkTable::Connect(TLorvexControl* engineHost, services::TStatus* status, services::Progress* progress) {
  engineHost_ = engineHost;
  status_ = status;
  progress_ = progress;
  TemplateFolder = QDir(programFolder_).filePath(QStringLiteral("DATUK")) + QLatin1Char('/');
  clearConnected();
  layout.FieldWidths.fill(40);
}

void TWorkTable::Reset() {
  clearConnected();
  roleColumns.addressCount = 0;
  layout.PreviouslyProcessed = false;
  layout.FormatName.clear();
  layout.QuoteChar = QChar();
  layout.Delimiter = QChar();
  layout.FieldCount = 0;
  for (auto& line : layout.SampleStarts) line.fill(0);
  for (auto& line : layout.SampleWidths) line.fill(0);
  layout.QuotedText = false;
  FileSize = 0;
  for (QString& s : layout.RoleNames) s.clear();
  for (QString& s : layout.TableFieldNames) s.clear();
  layout.FieldWidths.fill(0);
  layout.CurrentColumn = 0;
}

void TWorkTable::CreateTable(const QString& sourceFile, const QString& nationality) {
  const int n = std::clamp(layout.FieldCount, 0, kMaxFields);
  std::vector<QString> roles;
  std::vector<int> widths;
  for (int i = 1; i <= n; ++i) {
    roles.push_back(layout.RoleNames[static_cast<std::size_t>(i)]);
    widths.push_back(layout.FieldWidths[static_cast<std::size_t>(i)]);
  }
  const SourceColumnNames names = NameSourceColumns(roles);
  for (int i = 1; i <= n; ++i) layout.TableFieldNames[static_cast<std::size_t>(i)] = names.tableFieldNames[static_cast<std::size_t>(i - 1)];
  roleColumns = names.roles;
  presence = names.presence;

  SourceFile = sourceFile;
  if (status_) status_->AddLatestFile(sourceFile);

  workTable1_.reset();
  columns_ = WorkTableColumns(names, widths, nationality);
  tables::Table::create(TablePath(), columns_);
}

void TWorkTable::OpenWorkTable1(tables::Table::Mode mode) {
  workTable1_.reset();
  workTable1_ = tables::Table::open(TablePath(), mode);
  row_ = workTable1_->newRecord();
}

bool TWorkTable::OpenForLoading(const QString& file) {
  OpenWorkTable1(tables::Table::Mode::Exclusive);
  workTable1_->empty();
  // The rows go in without the index, which LoadFile builds at once at the end.
  workTable1_->dropIndex(QLatin1String(kRefIndex));
  savedRecords_.reset();
  savedRecords_ = std::make_unique<tables::RowBlobs>(SavedRecordsPath());

  positions_.fill(-1);
  auto locate = [&](Generated g, bool wanted) {
    if (wanted) positions_[static_cast<std::size_t>(g)] = workTable1_->fieldIndex(generatedColumnName(g));
  };
  const bool company = HasField(QStringLiteral("COMPANY"));
  const bool postcode = HasField(QStringLiteral("POSTCODE"));
  for (Generated g : {Generated::Name, Generated::Name1, Generated::Name2, Generated::Name3, Generated::Sex,
                      Generated::Name2Found, Generated::NameKey, Generated::AddKey, Generated::Flag, Generated::UniqueRef})
    locate(g, true);
  locate(Generated::CoyName, company);
  locate(Generated::CoyKey, company);
  locate(Generated::PostOut, postcode);
  locate(Generated::PostIn, postcode);
  locate(Generated::AreaTel, presence.telephone);
  locate(Generated::LocalTel, presence.telephone);
  locate(Generated::AreaFax, presence.fax);
  locate(Generated::LocalFax, presence.fax);

  const QFileInfo info(file);
  FileSize = info.exists() ? info.size() : 0;

  if (progress_) {
    progress_->BeginJob(file);
    progress_->BeginStep(services::Step::Import, FileSize, FileSize > kFineResolutionBytes ? 1 : 0);
  }
  return FileSize > 0;
}

int TWorkTable::LoadFile() {
  OpenForLoading(SourceFile);
  if (progress_) progress_->RecordCount(-1, /*estimate=*/true);
  int count = 0;
  if (FileSize > 0 && readers_) {
    // A layout of no known format is read as delimited text.
    const SourceFormatRow& row = RowOf(SourceFormatNamed(layout.FormatName).value_or(SourceFormat::Delimited));
    try {
      count = (readers_->*row.read)(*this);
      if (rowHolder_) rowHolder_->FlushRows();
    } catch (...) {
      // A reader that gives up leaves the table incomplete: closed, and
      // refused to any shared opening until the next import rebuilds it.
      workTable1_.reset();
      throw;
    }
  }
  // Only an orderly end (a user's stop included) marks the table usable.
  FinishLoading();
  OpenWorkTable1(tables::Table::Mode::Shared);
  if (progress_) progress_->RecordCount(count, /*estimate=*/false);
  return count;
}

bool TWorkTable::HasField(const QString& name) const {
  if (workTable1_) return workTable1_->hasField(name);
  return tables::findColumn(columns_, name) >= 0;
}

tables::Record& TWorkTable::NewRow() {
  // A holder that took the last row may have left an empty row in its place.
  if (row_.texts().size() != workTable1_->columns().size())
    row_ = workTable1_->newRecord();
  else
    row_.clear();
  return row_;
}

void TWorkTable::SetSourceValue(int field, const QString& value) {
  if (field >= 1 && field <= layout.FieldCount) row_.setText(field - 1, value);
}

QString TWorkTable::SourceValue(int field) const {
  if (field < 1 || field > layout.FieldCount || static_cast<std::size_t>(field) > row_.texts().size()) return QString();
  return row_.text(field - 1);
}

void TWorkTable::SetGenerated(Generated column, const QString& value) { SetGenerated(row_, column, value); }

void TWorkTable::SetGenerated(tables::Record& row, Generated column, const QString& value) const {
  const int position = GeneratedPosition(column);
  if (position >= 0) row.setText(position, value);
}

void TWorkTable::PostRow() {
  if (rowHolder_)
    rowHolder_->HoldRow(row_);
  else
    workTable1_->append(row_);
}

void TWorkTable::FinishLoading() {
  workTable1_->addIndex(QLatin1String(kRefIndex), QLatin1String(kRefIndex));
  workTable1_->markComplete();
}

void TWorkTable::DeleteTable() {
  workTable1_.reset();
  savedRecords_.reset();
  tables::Table::remove(TablePath());
}

}  // namespace twinsift::import
