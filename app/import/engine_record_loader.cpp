/*
 * Loads a source's records into the work table, putting each record through the name-and-address
 * engine to fill the generated columns. A reader hands records one by one to Take. Take writes
 * each record's values into a table row and lays out the engine's input in a PendingRecord, and
 * the records are gathered into batches. Through OrderedBatches, generate runs each batch on a
 * worker's engine, and takeBack then appends the rows on this thread in source order. takeBack
 * also updates the counters and the progress display, and returns the records to a spare pool.
 * Load must wrap the whole run: it sets source_, the roles, the table columns and the batches that
 * every other method relies on.
 */
#include "import/engine_record_loader.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "enginehost/engine_calls.h"
#include "enginehost/engine_record.h"
#include "enginehost/ordered_batches.h"
#include "enginehost/lorvex_control.h"
#include "enginehost/saved_working_copy.h"
#include "import/import_source.h"
#include "import/source_format.h"
#include "matching/engine_input.h"
#include "services/progress.h"
#include "tables/row_blobs.h"

namespace twinsift::import {
namespace {

using lorvex::ILorvex2;
using lorvex::RecordText;

// A new estimate of the total record count is made only after more than this many records have
// passed since the last one.
constexpr int kRecordsPerEstimate = 1000;

// A value that starts with a space counts as absent, so " 12 High St" adds to no counter.
bool present(const QString& v) { return !v.isEmpty() && v.front() != QLatin1Char(' '); }

}  // namespace

// A record's values as they will be put into a worker's engine: every BSTR
// laid out in one block (its byte length, its characters, a NUL), in the
// order the reader handed them over; its name parts, its row and what
// Generate made of it.
struct EngineRecordLoader::PendingRecord {
  // Holds an offset rather than a pointer because a later add can reallocate block.
  struct Value {
    RecordText field;
    std::size_t offset;  // of the first character in block
  };
  // Two char16_t units carry the 32-bit byte length, in native byte order. Each value's offset
  // points just after them, at its first character, the way a BSTR is passed.
  std::u16string block;
  std::vector<Value> values;
  std::array<QString, kNameParts> nameParts;
  bool addresseeGiven = false;
  int record = 0;
  qint64 bytesRead = 0;
  tables::Record row;
  GeneratedValues generated;
  // Filled by saveForMatching on the worker, and stored beside the appended row in takeBack.
  std::vector<std::uint8_t> saved;  // the record as the matching run generates it

  // Ready for another record; the room of its buffers and its row is kept.
  // The generated values are left for the next Generate to overwrite: by
  // then the row that shared them has been cleared, and each is read back
  // into its own room.
  void reset() {
    block.clear();
    values.clear();
    for (QString& part : nameParts) part.clear();
    addresseeGiven = false;
    record = 0;
    bytesRead = 0;
  }
  // "Leeds" adds 10 as the length, then its 5 characters and a NUL. That is 8 units of block, with
  // the offset at the first 'L'.
  void add(RecordText field, const QString& v) {
    const std::uint32_t bytes = static_cast<std::uint32_t>(v.size()) * sizeof(char16_t);
    char16_t length[2];
    std::memcpy(length, &bytes, sizeof bytes);
    block.append(length, 2);
    values.push_back({field, block.size()});
    block.append(reinterpret_cast<const char16_t*>(v.utf16()), static_cast<std::size_t>(v.size()));
    block.push_back(u'\0');
  }
  void load(ILorvex2& e) const {
    // The engine is reused from one record to the next, so its input is wiped first. Otherwise a
    // field this record leaves empty would keep the previous record's value.
    check(e, e.WipeInputFields(), "WipeInputFields");
    for (const Value& v : values) {
      const lorvex::TextProperty& p = lorvex::text_property(v.field);
      // Each field is put through the setter that the text_property table holds for it.
      check(e, (e.*p.put)(const_cast<char16_t*>(block.data()) + v.offset), p.name);
    }
  }
};

struct EngineRecordLoader::RecordBatch {
  std::vector<std::unique_ptr<PendingRecord>> records;
};

// The worker count is fixed when the loader is made. start uses it for every load.
EngineRecordLoader::EngineRecordLoader(TWorkTable& work, TLorvexControl& engineHost, services::Progress* progress)
    : work_(work), host_(engineHost), progress_(progress), workerThreads_(EngineWorkers::DefaultCount()) {}

EngineRecordLoader::~EngineRecordLoader() = default;

int EngineRecordLoader::Load(ImportSource& source, SourceReaders& readers, bool uk) {
  // source_ is valid only for this call, and the catch and the normal end both set it back to
  // null.
  source_ = &source;
  source.counters = ImportCounters{};
  work_.BeginLoading();
  const QFileInfo info(source.SourceFile);
  // A file that is gone by now gets size 0. In that case no reader runs, and the load finishes
  // with no records.
  source.FileSize = info.exists() ? info.size() : 0;
  if (progress_) {
    progress_->BeginJob(source.SourceFile);
    progress_->BeginStep(services::Step::Import, source.FileSize, source.FileSize > kFineResolutionBytes ? 1 : 0);
    // The total is unknown at this point, so -1 is shown as an estimate until showProgress has
    // enough to work from.
    progress_->RecordCount(-1, /*estimate=*/true);
  }
  int count = 0;
  try {
    start(uk);
    if (source.FileSize > 0) {
      // A format name that names no known format is read as delimited. The reader gets this loader
      // to hand its records to.
      const SourceFormatRow& format = RowOf(SourceFormatNamed(source.layout.FormatName).value_or(SourceFormat::Delimited));
      count = (readers.*format.read)(source, *this);
      // The last batch is usually only partly filled, so it is submitted here before drain.
      submitBatch();
      batches_->drain();
    }
  } catch (...) {
    // Pending batches and spare records are dropped, and the table is told to abandon the load,
    // before the exception goes on.
    release();
    work_.AbandonLoading();
    source_ = nullptr;
    throw;
  }
  release();
  work_.FinishLoading();
  if (progress_) {
    progress_->RecordCount(count, /*estimate=*/false);
    // The bar may have been set last at a smaller byte count than the final record reached, so it
    // is set once more here. lastBytes_ stays -1 when no record was shown.
    if (lastBytes_ >= 0 && lastBytes_ != lastBytesSet_) {
      lastBytesSet_ = lastBytes_;
      progress_->StepDone(lastBytes_);
    }
  }
  source_ = nullptr;
  return count;
}

// Resets the progress trackers and builds roles_, one entry per layout column, from the source's
// role columns.
void EngineRecordLoader::start(bool uk) {
  uk_ = uk;
  lastPercent_ = 0;
  lastEstimate_ = 0;
  lastStepShown_ = lastBytes_ = lastBytesSet_ = -1;
  const RoleColumns& r = source_->roleColumns;
  // FieldCount is clamped to 0 to kMaxFields, so a negative or oversized count cannot size the
  // table past its limit.
  roles_.assign(static_cast<std::size_t>(std::clamp(source_->layout.FieldCount, 0, kMaxFields)), ColumnRole{});
  auto set = [&](int column, const ColumnRole& role) {
    // Column numbers count from 1, and any number outside the layout, such as 0 for an unassigned
    // role, is ignored.
    if (column >= 1 && static_cast<std::size_t>(column) <= roles_.size()) roles_[static_cast<std::size_t>(column - 1)] = role;
  };
  // A put role can carry a pointer to the counter it adds to when the value is present.
  auto put = [](RecordText field, qint32 ImportCounters::*count = nullptr) {
    return ColumnRole{Action::Put, kPrefix, field, count};
  };
  auto part = [](NamePart p) { return ColumnRole{Action::NamePart, p}; };
  set(r.addressee, ColumnRole{Action::Addressee});
  set(r.prefix, part(kPrefix));
  set(r.forenames, part(kForenames));
  set(r.initials, part(kInitials));
  set(r.surname, part(kSurname));
  set(r.postcode, put(RecordText::Postcode, &ImportCounters::postcodePresent));
  set(r.zip, put(RecordText::Zipcode, &ImportCounters::zipPresent));
  set(r.company, put(RecordText::Company, &ImportCounters::companyPresent));
  set(r.telephone, put(RecordText::TelephoneNumber, &ImportCounters::telephonePresent));
  set(r.fax, put(RecordText::FaxNumber));
  for (int n = 1; n <= std::min(r.addressCount, kMaxEngineAddressLines); ++n)
    set(r.address[static_cast<std::size_t>(n)], put(lorvex::address_line(n), n == 1 ? &ImportCounters::address1Present : nullptr));

  // The work table found its generated columns when the load opened it.
  for (std::size_t g = 0; g < wanted_.size(); ++g) wanted_[g] = work_.GeneratedPosition(static_cast<Generated>(g)) >= 0;
  // Read once per load. From here on, the workers only read them, so they must not change while
  // batches run.
  tableColumns_ = work_.Columns();
  inputColumns_ = matching::EngineInputColumns::resolve(tableColumns_);

  // Clears anything left from an earlier load before new batches are built.
  release();
  batches_ = std::make_unique<OrderedBatches<RecordBatch>>(
      host_, workerThreads_, [this](RecordBatch& b, ILorvex2& e) { generate(b, e); },
      [this](RecordBatch& b) { takeBack(b); });
  // On one thread each record is done as it is taken.
  batchRecords_ = batches_->threaded() ? kBatchRecords : 1;
}

// Reuses a spare record when one is free, which keeps its buffers and its row.
void EngineRecordLoader::Take(const SourceRecord& source) {
  std::unique_ptr<PendingRecord> pending;
  if (spare_.empty()) {
    pending = std::make_unique<PendingRecord>();
  } else {
    pending = std::move(spare_.back());
    spare_.pop_back();
  }
  PendingRecord& r = *pending;
  // A row that does not match the table's column count, such as a fresh record's empty row, is
  // made anew from the table. Otherwise the row is cleared and reused.
  if (r.row.texts().size() != tableColumns_.size())
    r.row = work_.WorkTable1()->newRecord();
  else
    r.row.clear();
  ImportCounters& counts = source_->counters;
  // Fields beyond the layout's columns are dropped. Columns the source did not fill stay empty in
  // the cleared row.
  const std::size_t n = std::min(source.fields.size(), roles_.size());
  bool addressGiven = false, numbered = false;
  for (std::size_t k = 0; k < n; ++k) {
    const QString& value = source.fields[k];
    // Every value reaches the row, whatever its role, and only valued fields with a role go on to
    // the engine.
    r.row.setText(static_cast<int>(k), value);
    const ColumnRole& role = roles_[k];
    if (role.action == Action::None || value.isEmpty()) continue;
    switch (role.action) {
      case Action::Addressee:
        r.add(RecordText::Addressee, value);
        // A blank addressee is still passed on, but it does not count as given, so the name parts
        // are joined as well.
        if (!value.trimmed().isEmpty()) r.addresseeGiven = true;
        break;
      case Action::NamePart:
        r.nameParts[static_cast<std::size_t>(role.namePart)] = value;
        break;
      case Action::Put:
        r.add(role.field, value);
        if (role.present && present(value)) ++(counts.*role.present);
        // Any digit in a present address line counts as a house number. Lines "High Street" and
        // "Leeds" with no digit add one to addressWithoutNumber.
        if (role.field >= lorvex::address_line(1) && role.field <= lorvex::address_line(9) && present(value)) {
          addressGiven = true;
          numbered = numbered || std::any_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); });
        }
        break;
      case Action::None:
        break;
    }
  }
  if (addressGiven && !numbered) ++counts.addressWithoutNumber;
  // With no addressee of its own, the record gets one joined from its prefix, forenames, initials
  // and surname, leaving out the parts that are empty.
  if (!r.addresseeGiven)
    r.add(RecordText::Addressee,
          engine_record::AssembleAddressee({r.nameParts[kPrefix], r.nameParts[kForenames], r.nameParts[kInitials], r.nameParts[kSurname]},
                                           engine_record::AddresseeJoin::SkippingEmptyParts));
  r.record = source.number;
  r.bytesRead = source.bytesRead;

  // A batch is made only when a record arrives for it, and its size is reserved in advance.
  if (!filling_) {
    filling_ = std::make_shared<RecordBatch>();
    filling_->records.reserve(batchRecords_);
  }
  filling_->records.push_back(std::move(pending));
  // With one thread, batchRecords_ is 1, so each record is submitted as soon as it is taken.
  if (filling_->records.size() >= batchRecords_) submitBatch();
}

// Must run after Generate on the same engine. Only the generated columns the table has are read,
// apart from the three values below.
void EngineRecordLoader::readGenerated(ILorvex2& e, const GeneratedWanted& wanted, GeneratedValues& out) {
  const std::pair<Generated, RecordText> generated[] = {
      {Generated::Name, RecordText::NAME_field},    {Generated::Name1, RecordText::NAME1},
      {Generated::Name2, RecordText::NAME2},        {Generated::Name3, RecordText::NAME3},
      {Generated::NameKey, RecordText::NAMEKEY},    {Generated::CoyName, RecordText::COY_NAME},
      {Generated::CoyKey, RecordText::COMPANYKEY},  {Generated::AddKey, RecordText::ADDRESSKEY},
      {Generated::PostOut, RecordText::PostOut},    {Generated::PostIn, RecordText::PostIn},
      {Generated::AreaTel, RecordText::TelAreaCode}, {Generated::LocalTel, RecordText::TelLocalCode},
      {Generated::AreaFax, RecordText::FaxAreaCode}, {Generated::LocalFax, RecordText::FaxLocalCode},
      {Generated::Flag, RecordText::DATAFLAG},
  };
  auto at = [&out](Generated g) -> QString& { return out.column[static_cast<std::size_t>(g)]; };
  for (const auto& [column, field] : generated)
    if (wanted[static_cast<std::size_t>(column)]) engine_record::GetInto(e, field, at(column));
  // SEX and NAME2FOUND feed the statistics as well as their columns.
  engine_record::GetInto(e, RecordText::SEX, at(Generated::Sex));
  engine_record::GetInto(e, RecordText::NAME2FOUND, at(Generated::Name2Found));
  engine_record::GetInto(e, RecordText::Surname, out.surname);
}

// Every generated value except UniqueRef goes into its column. UniqueRef is the record number
// padded with zeros, so record 42 becomes "42" preceded by enough zeros to make kUniqueRefWidth
// digits.
void EngineRecordLoader::completeRow(const TWorkTable& work, const GeneratedValues& values, int record,
                                     tables::Record& row) {
  for (std::size_t g = 0; g < values.column.size(); ++g)
    if (static_cast<Generated>(g) != Generated::UniqueRef) work.SetGenerated(row, static_cast<Generated>(g), values.column[g]);
  work.SetGenerated(row, Generated::UniqueRef, QStringLiteral("%1").arg(record, kUniqueRefWidth, 10, QLatin1Char('0')));
}

void EngineRecordLoader::saveForMatching(ILorvex2& e, SavedWorkingCopy& copies, const tables::Columns& tableColumns,
                                         const matching::EngineInputColumns& inputColumns, const tables::Record& row,
                                         std::vector<std::uint8_t>& out) {
  // The engine is loaded from the completed row as stored, not from the source values. The saved
  // copy then holds what the matching run will generate from that row.
  matching::EngineInput::readAsStored(row, tableColumns, inputColumns)->load(e);
  check(e, e.Generate(), "Generate");
  copies.save(out);
}

void EngineRecordLoader::count(const GeneratedValues& values) {
  const QString& sex = values.column[static_cast<std::size_t>(Generated::Sex)];
  const QString& found = values.column[static_cast<std::size_t>(Generated::Name2Found)];
  ImportCounters& counts = source_->counters;
  // Only the first letter decides the sex count. A value that is empty or has any other letter
  // counts as unknown.
  if (sex.startsWith(QLatin1Char('M')))
    ++counts.male;
  else if (sex.startsWith(QLatin1Char('F')))
    ++counts.female;
  else
    ++counts.sexUnknown;
  if (found.startsWith(QLatin1Char('Y'))) ++counts.forenamesFound;
  if (present(values.surname)) ++counts.surnamesFound;
}

void EngineRecordLoader::submitBatch() {
  // An empty batch is not submitted, and filling_ is null afterwards either way.
  if (filling_ && !filling_->records.empty()) batches_->submit(std::move(filling_));
  filling_.reset();
}

// On a worker, or on this thread: each record generated, its row completed,
// and generated again as the matching run will read the row, and saved. The
// work table's positions, the columns and wanted_ stay as they are for the
// whole load: the workers only read them.
void EngineRecordLoader::generate(RecordBatch& batch, ILorvex2& e) const {
  // One saved-copy helper serves the whole batch on this engine.
  SavedWorkingCopy copies(e);
  for (const std::unique_ptr<PendingRecord>& r : batch.records) {
    r->load(e);
    check(e, e.Generate(), "Generate");
    // Read before completeRow, which writes these values into the row.
    readGenerated(e, wanted_, r->generated);
    completeRow(work_, r->generated, r->record, r->row);
    saveForMatching(e, copies, tableColumns_, inputColumns_, r->row, r->saved);
  }
}

// On this thread, in source order.
void EngineRecordLoader::takeBack(RecordBatch& batch) {
  for (std::unique_ptr<PendingRecord>& r : batch.records) {
    count(r->generated);
    // The saved copy is stored under the position AppendRow gives the row.
    work_.SavedRecords()->put(work_.AppendRow(r->row), r->saved);
    showProgress(r->record, r->bytesRead);
    // Reset and put back in the pool; the next Take reuses its buffers.
    r->reset();
    spare_.push_back(std::move(r));
  }
}

// Clears filling_ first, then the batches and then the pool, which leaves the loader ready for
// start.
void EngineRecordLoader::release() {
  filling_.reset();
  batches_.reset();
  spare_.clear();
}

void EngineRecordLoader::showProgress(int record, qint64 bytesRead) {
  if (!progress_) return;
  lastBytes_ = bytesRead;
  // The step bar is set when what it can show changes (setting it also
  // reads the clock for the time estimate), not for every record.
  const qint64 fileSize = source_->FileSize;
  // In per-mille of the file, so a 2,000,000-byte file at 1,234,567 bytes shows 617. With no file
  // size, the raw byte count is used.
  const qint64 shown = fileSize > 0 ? bytesRead * 1000 / fileSize : bytesRead;
  if (shown != lastStepShown_ || bytesRead >= fileSize) {
    lastStepShown_ = shown;
    lastBytesSet_ = bytesRead;
    progress_->StepDone(bytesRead);
  }
  if (fileSize <= 0) return;
  // The remaining steps run only when the whole percentage changes. At 61 percent the job bar is
  // set to 61 / 4, which gives 15.
  const int percent = static_cast<int>(bytesRead * 100 / fileSize);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  progress_->JobDone(percent / 4);
  progress_->RecordsDone(record);
  // A percentage of 0 gives no estimate (and no division by it).
  if (record - lastEstimate_ > kRecordsPerEstimate && percent > 0) {
    lastEstimate_ = record;
    // 5000 records at 25 percent gives an estimate of 20000 records.
    progress_->RecordCount(static_cast<qint64>(record) * 100 / percent, /*estimate=*/true);
  }
  const ImportCounters& c = source_->counters;
  using services::Counter;
  // The postcode counter shows postcodes for UK data and zip codes otherwise.
  const std::pair<Counter, int> counts[] = {
      {Counter::Surname, c.surnamesFound},       {Counter::Male, c.male},
      {Counter::Female, c.female},               {Counter::SexUnknown, c.sexUnknown},
      {Counter::Company, c.companyPresent},      {Counter::Address1, c.address1Present},
      {Counter::Forenames, c.forenamesFound},    {Counter::Postcode, uk_ ? c.postcodePresent : c.zipPresent},
      {Counter::Telephone, c.telephonePresent}};
  for (const auto& [counter, value] : counts) progress_->Count(counter, value, record);
}

}  // namespace twinsift::import
