#include "import/engine_record_loader.h"

#include <climits>
#include <cstring>
#include <string>

#include "enginehost/engine_calls.h"
#include "enginehost/ordered_batches.h"
#include "enginehost/lorvex_control.h"
#include "enginehost/saved_working_copy.h"
#include "import/work_table.h"
#include "matching/engine_input.h"
#include "services/progress.h"
#include "tables/row_blobs.h"

namespace twinsift::import {
namespace {

using lorvex::ILorvex2;
using Get = com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR*);
using Put = com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR);

constexpr int kRecordsPerEstimate = 1000;

constexpr Put kAddressPuts[] = {&ILorvex2::put_Address1, &ILorvex2::put_Address2, &ILorvex2::put_Address3,
                                &ILorvex2::put_Address4, &ILorvex2::put_Address5, &ILorvex2::put_Address6,
                                &ILorvex2::put_Address7, &ILorvex2::put_Address8, &ILorvex2::put_Address9};
constexpr const char* kAddressNames[] = {"Address1", "Address2", "Address3", "Address4", "Address5",
                                         "Address6", "Address7", "Address8", "Address9"};

bool present(const QString& v) { return !v.isEmpty() && v.front() != QLatin1Char(' '); }

// Text goes to and from the engine as UTF-16, as QString holds it: no
// conversion through UTF-8 and no string but the engine's own BSTR.
QString read(ILorvex2& e, Get get, const char* name) {
  com::Bstr b;
  check(e, (e.*get)(b.out()), name);
  const std::u16string_view v = b.view();
  return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size()));
}

}  // namespace

// A record's values as they will be put into a worker's engine: every BSTR
// laid out in one block (its byte length, its characters, a NUL), in the
// order the reader handed them over; its row and what Generate made of it.
struct EngineRecordLoader::PendingRecord {
  struct Value {
    Put put;
    const char* name;
    std::size_t offset;  // of the first character in block
  };
  std::u16string block;
  std::vector<Value> values;
  int record = 0;
  qint64 bytesRead = 0;
  tables::Record row;
  GeneratedValues generated;
  std::vector<std::uint8_t> saved;  // the record as the matching run generates it

  // Ready for another record; the room of its buffers and its row is kept.
  void reset() {
    block.clear();
    values.clear();
    record = 0;
    bytesRead = 0;
    for (QString& c : generated.column) c.clear();
    generated.surname.clear();
  }
  void add(Put p, const char* name, const QString& v) {
    const std::uint32_t bytes = static_cast<std::uint32_t>(v.size()) * sizeof(char16_t);
    char16_t prefix[2];
    std::memcpy(prefix, &bytes, sizeof bytes);
    block.append(prefix, 2);
    values.push_back({p, name, block.size()});
    block.append(reinterpret_cast<const char16_t*>(v.utf16()), static_cast<std::size_t>(v.size()));
    block.push_back(u'\0');
  }
  void load(ILorvex2& e) const {
    check(e, e.WipeInputFields(), "WipeInputFields");
    for (const Value& v : values) check(e, (e.*v.put)(const_cast<char16_t*>(block.data()) + v.offset), v.name);
  }
};

struct EngineRecordLoader::RecordBatch {
  std::vector<std::unique_ptr<PendingRecord>> records;
};

EngineRecordLoader::EngineRecordLoader(TWorkTable& work, TLorvexControl& engineHost, services::Progress* progress)
    : work_(work), host_(engineHost), progress_(progress), workerThreads_(EngineWorkers::DefaultCount()) {}

EngineRecordLoader::~EngineRecordLoader() = default;

void EngineRecordLoader::Start(bool uk) {
  uk_ = uk;
  lastPercent_ = 0;
  lastEstimate_ = 0;
  lastStepShown_ = lastBytes_ = lastBytesSet_ = -1;
  const RoleColumns& r = work_.roleColumns;
  roles_.assign(static_cast<std::size_t>(std::max(work_.layout.FieldCount, 0)) + 1, ColumnRole{});
  auto set = [&](int column, Action a, int line = 0) {
    if (column >= 1 && static_cast<std::size_t>(column) < roles_.size()) roles_[static_cast<std::size_t>(column)] = {a, line};
  };
  set(r.addressee, Action::Addressee);
  set(r.prefix, Action::Prefix);
  set(r.forenames, Action::Forenames);
  set(r.initials, Action::Initials);
  set(r.surname, Action::Surname);
  set(r.postcode, Action::Postcode);
  set(r.zip, Action::Zip);
  set(r.company, Action::Company);
  set(r.telephone, Action::Telephone);
  set(r.fax, Action::Fax);
  for (int n = 1; n <= std::min(r.addressCount, kMaxEngineAddressLines); ++n)
    set(r.address[static_cast<std::size_t>(n)], Action::Address, n);

  wantedKnown_ = false;
  Release();
  batches_ = std::make_unique<OrderedBatches<RecordBatch>>(
      host_, workerThreads_, [this](RecordBatch& b, ILorvex2& e) { generate(b, e); },
      [this](RecordBatch& b) { takeBack(b); });
  // On one thread each record is done as its row is posted.
  batchRecords_ = batches_->threaded() ? kBatchRecords : 1;
  work_.SetRowHolder(this);
}

void EngineRecordLoader::BeginRecord() {
  if (!wantedKnown_) {
    // The work table finds its generated columns when the load opens it.
    for (std::size_t g = 0; g < wanted_.size(); ++g) wanted_[g] = work_.GeneratedPosition(static_cast<Generated>(g)) >= 0;
    tableColumns_ = work_.Columns();
    inputColumns_ = matching::EngineInputColumns::resolve(tableColumns_);
    wantedKnown_ = true;
  }
  if (spare_.empty()) {
    pending_ = std::make_unique<PendingRecord>();
  } else {
    pending_ = std::move(spare_.back());
    spare_.pop_back();
  }
  work_.currentName = CurrentName{};
}

void EngineRecordLoader::PassField(int column) {
  if (column < 1 || static_cast<std::size_t>(column) >= roles_.size()) return;
  const ColumnRole role = roles_[static_cast<std::size_t>(column)];
  if (role.action == Action::None) return;
  const QString value = work_.SourceValue(column);
  if (value.isEmpty()) return;
  auto send = [this](Put p, const QString& v, const char* propertyName) { pending_->add(p, propertyName, v); };
  CurrentName& name = work_.currentName;
  ImportCounters& counts = work_.counters;
  switch (role.action) {
    case Action::Addressee:
      send(&ILorvex2::put_Addressee, value, "Addressee");
      if (!value.trimmed().isEmpty()) name.addresseeGiven = true;
      break;
    case Action::Prefix:
      if (!name.addresseeGiven) name.prefix = value;
      break;
    case Action::Forenames:
      if (!name.addresseeGiven) name.forenames = value;
      break;
    case Action::Initials:
      if (!name.addresseeGiven) name.initials = value;
      break;
    case Action::Surname:
      if (!name.addresseeGiven) name.surname = value;
      break;
    case Action::Address:
      send(kAddressPuts[role.addressLine - 1], value, kAddressNames[role.addressLine - 1]);
      if (role.addressLine == 1 && present(value)) ++counts.address1Present;
      break;
    case Action::Postcode:
      send(&ILorvex2::put_Postcode, value, "Postcode");
      if (present(value)) ++counts.postcodePresent;
      break;
    case Action::Zip:
      send(&ILorvex2::put_Zipcode, value, "Zipcode");
      if (present(value)) ++counts.zipPresent;
      break;
    case Action::Company:
      send(&ILorvex2::put_Company, value, "Company");
      if (present(value)) ++counts.companyPresent;
      break;
    case Action::Telephone:
      send(&ILorvex2::put_TelephoneNumber, value, "TelephoneNumber");
      if (present(value)) ++counts.telephonePresent;
      break;
    case Action::Fax:
      send(&ILorvex2::put_FaxNumber, value, "FaxNumber");
      break;
    case Action::None:
      break;
  }
}

void EngineRecordLoader::FinishRecord(int record, qint64 bytesRead) {
  CurrentName& name = work_.currentName;
  QString addressee;
  if (!name.addresseeGiven) {
    QStringList parts;
    for (const QString* part : {&name.prefix, &name.forenames, &name.initials, &name.surname}) {
      const QString t = part->trimmed();
      if (!t.isEmpty()) parts << t;
    }
    addressee = parts.join(QLatin1Char(' '));
  }
  // The record waits for its row (PostRow) and goes to the engine with its batch.
  if (!name.addresseeGiven) pending_->add(&ILorvex2::put_Addressee, "Addressee", addressee);
  pending_->record = record;
  pending_->bytesRead = bytesRead;
}

void EngineRecordLoader::readGenerated(ILorvex2& e, const GeneratedWanted& wanted, GeneratedValues& out) {
  const struct {
    Generated column;
    Get get;
    const char* name;
  } generated[] = {
      {Generated::Name, &ILorvex2::get_NAME_field, "NAME_field"},
      {Generated::Name1, &ILorvex2::get_NAME1, "NAME1"},
      {Generated::Name2, &ILorvex2::get_NAME2, "NAME2"},
      {Generated::Name3, &ILorvex2::get_NAME3, "NAME3"},
      {Generated::NameKey, &ILorvex2::get_NAMEKEY, "NAMEKEY"},
      {Generated::CoyName, &ILorvex2::get_COY_NAME, "COY_NAME"},
      {Generated::CoyKey, &ILorvex2::get_COMPANYKEY, "COMPANYKEY"},
      {Generated::AddKey, &ILorvex2::get_ADDRESSKEY, "ADDRESSKEY"},
      {Generated::PostOut, &ILorvex2::get_PostOut, "PostOut"},
      {Generated::PostIn, &ILorvex2::get_PostIn, "PostIn"},
      {Generated::AreaTel, &ILorvex2::get_TelAreaCode, "TelAreaCode"},
      {Generated::LocalTel, &ILorvex2::get_TelLocalCode, "TelLocalCode"},
      {Generated::AreaFax, &ILorvex2::get_FaxAreaCode, "FaxAreaCode"},
      {Generated::LocalFax, &ILorvex2::get_FaxLocalCode, "FaxLocalCode"},
      {Generated::Flag, &ILorvex2::get_DATAFLAG, "DATAFLAG"},
  };
  auto at = [&out](Generated g) -> QString& { return out.column[static_cast<std::size_t>(g)]; };
  for (const auto& g : generated)
    if (wanted[static_cast<std::size_t>(g.column)]) at(g.column) = read(e, g.get, g.name);
  // SEX and NAME2FOUND feed the statistics as well as their columns.
  at(Generated::Sex) = read(e, &ILorvex2::get_SEX, "SEX");
  at(Generated::Name2Found) = read(e, &ILorvex2::get_NAME2FOUND, "NAME2FOUND");
  out.surname = read(e, &ILorvex2::get_Surname, "Surname");
}

void EngineRecordLoader::completeRow(const TWorkTable& work, const GeneratedValues& values, int record,
                                     tables::Record& row) {
  for (std::size_t g = 0; g < values.column.size(); ++g)
    if (static_cast<Generated>(g) != Generated::UniqueRef) work.SetGenerated(row, static_cast<Generated>(g), values.column[g]);
  work.SetGenerated(row, Generated::UniqueRef, QStringLiteral("%1").arg(record, 10, 10, QLatin1Char('0')));
}

void EngineRecordLoader::saveForMatching(ILorvex2& e, SavedWorkingCopy& copies, const tables::Columns& tableColumns,
                                         const matching::EngineInputColumns& inputColumns, const tables::Record& row,
                                         std::vector<std::uint8_t>& out) {
  matching::EngineInput::readAsStored(row, tableColumns, inputColumns)->load(e);
  check(e, e.Generate(), "Generate");
  copies.save(out);
}

void EngineRecordLoader::count(const GeneratedValues& values) {
  const QString& sex = values.column[static_cast<std::size_t>(Generated::Sex)];
  const QString& found = values.column[static_cast<std::size_t>(Generated::Name2Found)];
  ImportCounters& counts = work_.counters;
  if (sex.startsWith(QLatin1Char('M')))
    ++counts.male;
  else if (sex.startsWith(QLatin1Char('F')))
    ++counts.female;
  else
    ++counts.sexUnknown;
  if (found.startsWith(QLatin1Char('Y'))) ++counts.forenamesFound;
  if (present(values.surname)) ++counts.surnamesFound;
}

void EngineRecordLoader::appendRow(const tables::Record& row, const std::vector<std::uint8_t>* saved) {
  const qint64 id = work_.AppendRow(row);
  if (saved) work_.SavedRecords()->put(id, *saved);
}

void EngineRecordLoader::HoldRow(tables::Record& row) {
  if (!pending_) {
    // Not a record this loader read: appended in its place.
    FlushRows();
    appendRow(row, nullptr);
    return;
  }
  std::swap(pending_->row, row);
  if (!filling_) {
    filling_ = std::make_shared<RecordBatch>();
    filling_->records.reserve(batchRecords_);
  }
  filling_->records.push_back(std::move(pending_));
  if (filling_->records.size() >= batchRecords_) submitBatch();
}

void EngineRecordLoader::submitBatch() {
  if (filling_ && !filling_->records.empty()) batches_->submit(std::move(filling_));
  filling_.reset();
}

// On a worker, or on this thread: each record generated, its row completed,
// and generated again as the matching run will read the row, and saved. The
// work table's positions, the columns and wanted_ stay as they are for the
// whole load: the workers only read them.
void EngineRecordLoader::generate(RecordBatch& batch, ILorvex2& e) const {
  SavedWorkingCopy copies(e);
  for (const std::unique_ptr<PendingRecord>& r : batch.records) {
    r->load(e);
    check(e, e.Generate(), "Generate");
    readGenerated(e, wanted_, r->generated);
    completeRow(work_, r->generated, r->record, r->row);
    saveForMatching(e, copies, tableColumns_, inputColumns_, r->row, r->saved);
  }
}

// On this thread, in source order.
void EngineRecordLoader::takeBack(RecordBatch& batch) {
  for (std::unique_ptr<PendingRecord>& r : batch.records) {
    count(r->generated);
    appendRow(r->row, &r->saved);
    showProgress(r->record, r->bytesRead);
    r->reset();
    spare_.push_back(std::move(r));
  }
}

void EngineRecordLoader::FlushRows() {
  if (!batches_) return;
  submitBatch();
  batches_->drain();
}

void EngineRecordLoader::Release() {
  filling_.reset();
  batches_.reset();
  pending_.reset();
  spare_.clear();
  work_.SetRowHolder(nullptr);
}

void EngineRecordLoader::Finish() {
  Release();
  if (progress_ && lastBytes_ >= 0 && lastBytes_ != lastBytesSet_) {
    lastBytesSet_ = lastBytes_;
    progress_->StepDone(lastBytes_);
  }
}

void EngineRecordLoader::showProgress(int record, qint64 bytesRead) {
  if (!progress_) return;
  lastBytes_ = bytesRead;
  // The step bar is set when what it can show changes (setting it also
  // reads the clock for the time estimate), not for every record.
  const qint64 shown = work_.FileSize > 0 ? bytesRead * 1000 / work_.FileSize : bytesRead;
  if (shown != lastStepShown_ || bytesRead >= work_.FileSize) {
    lastStepShown_ = shown;
    lastBytesSet_ = bytesRead;
    progress_->StepDone(bytesRead);
  }
  if (work_.FileSize <= 0) return;
  const int percent = static_cast<int>(bytesRead * 100 / work_.FileSize);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  progress_->JobDone(percent / 4);
  progress_->RecordsDone(record);
  // A percentage of 0 gives no estimate (and no division by it).
  if (record - lastEstimate_ > kRecordsPerEstimate && percent > 0) {
    lastEstimate_ = record;
    progress_->RecordCount(static_cast<qint64>(record) * 100 / percent, /*estimate=*/true);
  }
  const ImportCounters& c = work_.counters;
  using services::Counter;
  const std::pair<Counter, int> counts[] = {
      {Counter::Surname, c.surnamesFound},       {Counter::Male, c.male},
      {Counter::Female, c.female},               {Counter::SexUnknown, c.sexUnknown},
      {Counter::Company, c.companyPresent},      {Counter::Address1, c.address1Present},
      {Counter::Forenames, c.forenamesFound},    {Counter::Postcode, uk_ ? c.postcodePresent : c.zipPresent},
      {Counter::Telephone, c.telephonePresent}};
  for (const auto& [counter, value] : counts) progress_->Count(counter, value, record);
}

}  // namespace twinsift::import
