// Test and benchmark support for the matching run: a deterministic list of
// UK name-and-address records with known duplicates, and loading records
// into the work table the way an import does (the source columns through
// TWorkTable's row writing, the generated columns from the engine's
// Generate, UNIQUE_REF the record number), without the import wizard.
//
// The list: people drawn from the given forenames, surnames, streets and
// postcode districts with the program's own random-number generator (the
// same list for the same seed on every platform). A postcode covers one
// stretch of 20 house numbers of one street. After each original record,
// with probability duplicateRate, comes a second record of an earlier
// original person, changed one way (SampleVariant), marked with the index of
// its original.
//
// Test-only code: not part of the program.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "enginehost/engine_calls.h"
#include "enginehost/lorvex_control.h"
#include "import/work_table.h"

namespace twinsift::matching::sample {

enum class SampleVariant { Original, ExactCopy, ForenameInitial, NoPostcode, NoPrefix, StreetAbbreviated };

struct SampleRecord {
  QString prefix, forenames, surname, address1, town, postcode;
  int original = -1;  // index of the record this one duplicates; -1 for an original
  SampleVariant variant = SampleVariant::Original;
};

struct SampleLists {
  QStringList maleForenames, femaleForenames, surnames, streets;
  QStringList districts;  // outward codes, with the post town after a tab
  // Running totals of the surnames' frequencies; empty: all equally likely.
  std::vector<std::uint64_t> surnameTotals;
};

inline SampleLists smallUkLists() {
  SampleLists l;
  l.maleForenames = {"John", "David", "Michael", "Peter", "Robert", "James", "Andrew", "Stephen", "Paul", "Richard",
                     "Thomas", "Mark"};
  l.femaleForenames = {"Mary", "Susan", "Margaret", "Sarah", "Elizabeth", "Helen", "Julie", "Karen", "Alison",
                       "Claire", "Joanne", "Rachel"};
  l.surnames = {"Smith",   "Jones",  "Taylor",  "Brown",   "Wilson",  "Evans",   "Thomas",   "Roberts",
                "Walker",  "Wright", "Robinson", "Thompson", "White",  "Hughes",  "Edwards",  "Green",
                "Hall",    "Wood",   "Harris",  "Lewis",   "Martin",  "Jackson", "Clarke",   "Clark",
                "Turner",  "Hill",   "Scott",   "Cooper",  "Morris",  "Ward",    "Moore",    "King",
                "Watson",  "Baker",  "Harrison", "Morgan", "Patel",   "Young",   "Allen",    "Mitchell"};
  l.streets = {"Church", "Station", "Victoria", "Park", "Manor", "Mill", "Queens", "Kings", "Grange", "Albert",
               "Windsor", "Springfield", "Highfield", "Chestnut", "Elm", "Oak"};
  l.districts = {"AB10\tABERDEEN", "B15\tBIRMINGHAM", "BS8\tBRISTOL", "CF10\tCARDIFF", "EH3\tEDINBURGH",
                 "LS6\tLEEDS",     "M20\tMANCHESTER", "NE2\tNEWCASTLE UPON TYNE", "OX4\tOXFORD", "YO31\tYORK"};
  return l;
}

// The program's own generator, so the list is the same everywhere.
class SampleRandom {
 public:
  explicit SampleRandom(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  std::uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  std::uint64_t below64(std::uint64_t n) { return ((static_cast<std::uint64_t>(next()) << 32) | next()) % n; }

 private:
  std::uint64_t state_;
};

inline QString abbreviateStreet(const QString& line) {
  QString s = line;
  if (s.endsWith(QLatin1String(" Road"))) return s.chopped(4) + QStringLiteral("Rd");
  if (s.endsWith(QLatin1String(" Street"))) return s.chopped(6) + QStringLiteral("St");
  if (s.endsWith(QLatin1String(" Avenue"))) return s.chopped(6) + QStringLiteral("Ave");
  return s;
}

inline std::vector<SampleRecord> sampleUkRecords(int count, std::uint64_t seed, double duplicateRate,
                                                 const SampleLists& lists = smallUkLists()) {
  static const char* const kTypes[] = {"Road", "Street", "Avenue", "Lane", "Close"};
  static const char kLetters[] = "ABDEFGHJLNPQRSTUWXYZ";
  SampleRandom r(seed);
  std::vector<SampleRecord> out;
  std::vector<int> originals;
  out.reserve(static_cast<std::size_t>(count));
  while (static_cast<int>(out.size()) < count) {
    const bool duplicate = !originals.empty() && r.below(1000) < static_cast<int>(duplicateRate * 1000);
    if (duplicate) {
      const int of = originals[static_cast<std::size_t>(r.below(static_cast<int>(originals.size())))];
      SampleRecord d = out[static_cast<std::size_t>(of)];
      d.original = of;
      d.variant = static_cast<SampleVariant>(1 + r.below(5));
      switch (d.variant) {
        case SampleVariant::ForenameInitial: d.forenames = d.forenames.left(1); break;
        case SampleVariant::NoPostcode: d.postcode.clear(); break;
        case SampleVariant::NoPrefix: d.prefix.clear(); break;
        case SampleVariant::StreetAbbreviated: d.address1 = abbreviateStreet(d.address1); break;
        default: break;
      }
      out.push_back(d);
      continue;
    }
    SampleRecord p;
    const bool male = r.below(2) == 0;
    const QStringList& forenames = male ? lists.maleForenames : lists.femaleForenames;
    p.forenames = forenames[r.below(static_cast<int>(forenames.size()))];
    p.prefix = male ? QStringLiteral("Mr") : (r.below(2) ? QStringLiteral("Mrs") : QStringLiteral("Ms"));
    if (lists.surnameTotals.empty()) {
      p.surname = lists.surnames[r.below(static_cast<int>(lists.surnames.size()))];
    } else {
      const std::uint64_t pick = r.below64(lists.surnameTotals.back());
      const auto at = std::upper_bound(lists.surnameTotals.begin(), lists.surnameTotals.end(), pick);
      p.surname = lists.surnames[static_cast<int>(at - lists.surnameTotals.begin())];
    }
    const int street = r.below(static_cast<int>(lists.streets.size()));
    const int type = r.below(5);
    const int number = 1 + r.below(120);
    p.address1 = QStringLiteral("%1 %2 %3").arg(number).arg(lists.streets[street], QLatin1String(kTypes[type]));
    const QStringList district = lists.districts[r.below(static_cast<int>(lists.districts.size()))].split(QLatin1Char('\t'));
    p.town = district.value(1);
    // One postcode per stretch of 20 numbers of one street in a district.
    const int unit = (street * 5 + type) * 7 + number / 20;
    p.postcode = QStringLiteral("%1 %2%3%4")
                     .arg(district.value(0))
                     .arg(1 + unit % 9)
                     .arg(QLatin1Char(kLetters[(unit / 9) % 20]))
                     .arg(QLatin1Char(kLetters[(unit / 180) % 20]));
    originals.push_back(static_cast<int>(out.size()));
    out.push_back(p);
  }
  return out;
}

// The source columns of the sample's work table, in order.
inline const char* const kSampleRoles[] = {"PREFIX", "FORENAMES", "SURNAME", "ADDRESS", "ADDRESS", "POSTCODE"};
inline constexpr int kSampleWidths[] = {10, 30, 30, 50, 50, 10};

// Runs one record through the engine as the import does: the non-empty name
// parts joined into Addressee, each non-empty value put, Generate.
inline void generateAsImport(lorvex::ILorvex2& e, const SampleRecord& s) {
  using lorvex::ILorvex2;
  check(e, e.put_CurrentRecord(1), "CurrentRecord");
  check(e, e.WipeInputFields(), "WipeInputFields");
  QStringList name;
  for (const QString& part : {s.prefix, s.forenames, s.surname})
    if (!part.trimmed().isEmpty()) name << part.trimmed();
  const std::pair<QString, com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR)> puts[] = {
      {name.join(QLatin1Char(' ')), &ILorvex2::put_Addressee},
      {s.address1, &ILorvex2::put_Address1},
      {s.town, &ILorvex2::put_Address2},
      {s.postcode, &ILorvex2::put_Postcode}};
  for (const auto& [value, put] : puts)
    if (!value.isEmpty()) put_text(e, put, value.toStdString(), "input");
  check(e, e.Generate(), "Generate");
}

// Writes the records' rows: source values, the generated columns read back
// from the engine, UNIQUE_REF the 1-based record number.
class SampleReaders : public import::SourceReaders {
 public:
  SampleReaders(const std::vector<SampleRecord>& records, lorvex::ILorvex2& engine) : records_(records), engine_(engine) {}
  int ReadDelimited(import::TWorkTable& w) override {
    using import::Generated;
    using lorvex::ILorvex2;
    int n = 0;
    for (const SampleRecord& s : records_) {
      ++n;
      w.NewRow();
      const QString values[] = {s.prefix, s.forenames, s.surname, s.address1, s.town, s.postcode};
      for (int i = 0; i < 6; ++i) w.SetSourceValue(i + 1, values[i]);
      generateAsImport(engine_, s);
      auto get = [&](com::HRESULT (COM_CALL ILorvex2::*g)(com::BSTR*)) {
        return QString::fromStdString(get_text(engine_, g, "output"));
      };
      w.SetGenerated(Generated::Name, get(&ILorvex2::get_NAME_field));
      w.SetGenerated(Generated::Name1, get(&ILorvex2::get_NAME1));
      w.SetGenerated(Generated::Name2, get(&ILorvex2::get_NAME2));
      w.SetGenerated(Generated::Name3, get(&ILorvex2::get_NAME3));
      w.SetGenerated(Generated::Sex, get(&ILorvex2::get_SEX));
      w.SetGenerated(Generated::Name2Found, get(&ILorvex2::get_NAME2FOUND));
      w.SetGenerated(Generated::NameKey, get(&ILorvex2::get_NAMEKEY));
      w.SetGenerated(Generated::AddKey, get(&ILorvex2::get_ADDRESSKEY));
      w.SetGenerated(Generated::PostOut, get(&ILorvex2::get_PostOut));
      w.SetGenerated(Generated::PostIn, get(&ILorvex2::get_PostIn));
      w.SetGenerated(Generated::Flag, get(&ILorvex2::get_DATAFLAG));
      w.SetGenerated(Generated::UniqueRef, QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')));
      w.PostRow();
    }
    return n;
  }
  int ReadFixedWidth(import::TWorkTable& w) override { return ReadDelimited(w); }
  int ReadDBase(import::TWorkTable& w) override { return ReadDelimited(w); }
  int ReadDatabase(import::TWorkTable& w) override { return ReadDelimited(w); }

 private:
  const std::vector<SampleRecord>& records_;
  lorvex::ILorvex2& engine_;
};

// Creates and loads the work table from `records`; `sourceFile` (created
// here) stands for the source. The engine must be initialised and set up.
inline void loadSample(import::TWorkTable& work, lorvex::ILorvex2& engine, const std::vector<SampleRecord>& records,
                       const QString& sourceFile) {
  QFile f(sourceFile);
  if (f.open(QIODevice::WriteOnly)) f.write("sample\n");
  f.close();
  work.Reset();
  work.layout.FieldCount = 6;
  work.layout.FormatName = QStringLiteral("Delimited");
  for (int i = 1; i <= 6; ++i) {
    work.layout.RoleNames[static_cast<std::size_t>(i)] = QLatin1String(kSampleRoles[i - 1]);
    work.layout.FieldWidths[static_cast<std::size_t>(i)] = kSampleWidths[i - 1];
  }
  work.CreateTable(sourceFile, QStringLiteral("UK"));
  SampleReaders readers(records, engine);
  work.SetReaders(&readers);
  work.SourceFile = sourceFile;
  work.LoadFile();
  work.SetReaders(nullptr);
}

}  // namespace twinsift::matching::sample
