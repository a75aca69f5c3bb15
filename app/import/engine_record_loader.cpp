#include "import/engine_record_loader.h"

#include <climits>
#include <cstring>
#include <string>

#include "enginehost/engine_calls.h"
#include "enginehost/lorvex_control.h"
#include "import/work_table.h"
#include "shell/status.h"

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

// The engine only reads the BSTR it is given, during the call: one laid out
// in a buffer kept from value to value (its byte length, its characters, a
// NUL) serves as well as an allocated one.
void put(ILorvex2& e, Put p, const QString& v, const char* name) {
  thread_local std::u16string buffer;
  const std::uint32_t bytes = static_cast<std::uint32_t>(v.size()) * sizeof(char16_t);
  buffer.resize(2);
  std::memcpy(buffer.data(), &bytes, sizeof bytes);
  buffer.append(reinterpret_cast<const char16_t*>(v.utf16()), static_cast<std::size_t>(v.size()));
  buffer.push_back(u'\0');
  check(e, (e.*p)(buffer.data() + 2), name);
}

}  // namespace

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
}

void EngineRecordLoader::BeginRecord() {
  ILorvex2& e = host_.Engine();
  check(e, e.WipeInputFields(), "WipeInputFields");
  work_.currentName = CurrentName{};
}

void EngineRecordLoader::PassField(int column) {
  if (column < 1 || static_cast<std::size_t>(column) >= roles_.size()) return;
  const ColumnRole role = roles_[static_cast<std::size_t>(column)];
  if (role.action == Action::None) return;
  const QString value = work_.SourceValue(column);
  if (value.isEmpty()) return;
  ILorvex2& e = host_.Engine();
  CurrentName& name = work_.currentName;
  ImportCounters& counts = work_.counters;
  switch (role.action) {
    case Action::Addressee:
      put(e, &ILorvex2::put_Addressee, value, "Addressee");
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
      put(e, kAddressPuts[role.addressLine - 1], value, kAddressNames[role.addressLine - 1]);
      if (role.addressLine == 1 && present(value)) ++counts.address1Present;
      break;
    case Action::Postcode:
      put(e, &ILorvex2::put_Postcode, value, "Postcode");
      if (present(value)) ++counts.postcodePresent;
      break;
    case Action::Zip:
      put(e, &ILorvex2::put_Zipcode, value, "Zipcode");
      if (present(value)) ++counts.zipPresent;
      break;
    case Action::Company:
      put(e, &ILorvex2::put_Company, value, "Company");
      if (present(value)) ++counts.companyPresent;
      break;
    case Action::Telephone:
      put(e, &ILorvex2::put_TelephoneNumber, value, "TelephoneNumber");
      if (present(value)) ++counts.telephonePresent;
      break;
    case Action::Fax:
      put(e, &ILorvex2::put_FaxNumber, value, "FaxNumber");
      break;
    case Action::None:
      break;
  }
}

void EngineRecordLoader::FinishRecord(int record, qint64 bytesRead) {
  ILorvex2& e = host_.Engine();
  CurrentName& name = work_.currentName;
  if (!name.addresseeGiven) {
    QStringList parts;
    for (const QString* part : {&name.prefix, &name.forenames, &name.initials, &name.surname}) {
      const QString t = part->trimmed();
      if (!t.isEmpty()) parts << t;
    }
    put(e, &ILorvex2::put_Addressee, parts.join(QLatin1Char(' ')), "Addressee");
  }
  check(e, e.Generate(), "Generate");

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
  for (const auto& g : generated)
    if (work_.GeneratedPosition(g.column) >= 0) work_.SetGenerated(g.column, read(e, g.get, g.name));

  // SEX and NAME2FOUND feed the statistics as well as their columns.
  const QString sex = read(e, &ILorvex2::get_SEX, "SEX");
  const QString found = read(e, &ILorvex2::get_NAME2FOUND, "NAME2FOUND");
  work_.SetGenerated(Generated::Sex, sex);
  work_.SetGenerated(Generated::Name2Found, found);
  ImportCounters& counts = work_.counters;
  if (sex.startsWith(QLatin1Char('M')))
    ++counts.male;
  else if (sex.startsWith(QLatin1Char('F')))
    ++counts.female;
  else
    ++counts.sexUnknown;
  if (found.startsWith(QLatin1Char('Y'))) ++counts.forenamesFound;
  const QString surname = read(e, &ILorvex2::get_Surname, "Surname");
  if (present(surname)) ++counts.surnamesFound;

  work_.SetGenerated(Generated::UniqueRef, QStringLiteral("%1").arg(record, 10, 10, QLatin1Char('0')));
  showProgress(record, bytesRead);
}

void EngineRecordLoader::Finish() {
  if (status_ && lastBytes_ >= 0 && lastBytes_ != lastBytesSet_) {
    lastBytesSet_ = lastBytes_;
    status_->SetStepBar(static_cast<int>(std::min<qint64>(lastBytes_, INT_MAX)));
  }
}

void EngineRecordLoader::showProgress(int record, qint64 bytesRead) {
  if (!status_) return;
  lastBytes_ = bytesRead;
  // The step bar is set when what it can show changes (setting it also
  // reads the clock for the time estimate), not for every record.
  const qint64 shown = work_.FileSize > 0 ? bytesRead * 1000 / work_.FileSize : bytesRead;
  if (shown != lastStepShown_ || bytesRead >= work_.FileSize) {
    lastStepShown_ = shown;
    lastBytesSet_ = bytesRead;
    status_->SetStepBar(static_cast<int>(std::min<qint64>(bytesRead, INT_MAX)));
  }
  if (work_.FileSize <= 0) return;
  const int percent = static_cast<int>(bytesRead * 100 / work_.FileSize);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  status_->SetJobBar(percent / 4);
  status_->SetStepSoFar(record);
  // A percentage of 0 gives no estimate (and no division by it).
  if (record - lastEstimate_ > kRecordsPerEstimate && percent > 0) {
    lastEstimate_ = record;
    status_->SetMaxRecords(static_cast<qint64>(record) * 100 / percent);
  }
  const ImportCounters& c = work_.counters;
  status_->SetImportBarsMax(record);
  status_->SetImportBarSurname(c.surnamesFound);
  status_->SetImportBarMale(c.male);
  status_->SetImportBarFemale(c.female);
  status_->SetImportBarUnknown(c.sexUnknown);
  status_->SetImportBarCompany(c.companyPresent);
  status_->SetImportBarAddress1(c.address1Present);
  status_->SetImportBarForenames(c.forenamesFound);
  status_->SetImportBarPostcode(uk_ ? c.postcodePresent : c.zipPresent);
  status_->SetImportBarTelephone(c.telephonePresent);
}

}  // namespace twinsift::import
