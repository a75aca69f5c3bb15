// Test and benchmark support for the matching run: a deterministic list of
// UK name-and-address records with known duplicates, and loading records
// into the work table through the import's own record loader, without the
// import wizard.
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

#include "import/engine_record_loader.h"
#include "import/import_source.h"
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

// Yields the records as a source reader does: numbered from 1, their
// values in the order of kSampleRoles.
class SampleReaders : public import::SourceReaders {
 public:
  explicit SampleReaders(const std::vector<SampleRecord>& records) : records_(records) {}
  int ReadDelimited(const import::ImportSource&, import::RecordSink& sink) override {
    import::SourceRecord r;
    int n = 0;
    for (const SampleRecord& s : records_) {
      r.number = ++n;
      r.bytesRead = n;
      r.fields = {s.prefix, s.forenames, s.surname, s.address1, s.town, s.postcode};
      sink.Take(r);
    }
    return n;
  }
  int ReadFixedWidth(const import::ImportSource& s, import::RecordSink& sink) override { return ReadDelimited(s, sink); }
  int ReadDBase(const import::ImportSource& s, import::RecordSink& sink) override { return ReadDelimited(s, sink); }
  int ReadDatabase(const import::ImportSource& s, import::RecordSink& sink) override { return ReadDelimited(s, sink); }

 private:
  const std::vector<SampleRecord>& records_;
};

// Creates the work table for the sample's columns and loads `records`
// through the import's record loader (each generated once and saved), as
// an import of a file would; `sourceFile` (created here) stands for the
// source. The host's engine must be initialised and set up.
inline void loadSample(import::TWorkTable& work, import::ImportSource& source, TLorvexControl& host,
                       const std::vector<SampleRecord>& records, const QString& sourceFile) {
  QFile f(sourceFile);
  if (f.open(QIODevice::WriteOnly)) f.write("sample\n");
  f.close();
  source.Reset();
  source.layout.FieldCount = 6;
  source.layout.FormatName = QStringLiteral("Delimited");
  for (int i = 1; i <= 6; ++i) {
    source.layout.RoleNames[static_cast<std::size_t>(i)] = QLatin1String(kSampleRoles[i - 1]);
    source.layout.FieldWidths[static_cast<std::size_t>(i)] = kSampleWidths[i - 1];
  }
  std::vector<int> widths;
  const import::SourceColumnNames names = source.NameColumns(&widths);
  work.CreateTable(import::WorkTableColumns(names, widths, QStringLiteral("UK")));
  source.SourceFile = sourceFile;
  SampleReaders readers(records);
  import::EngineRecordLoader(work, host, nullptr).Load(source, readers, true);
}

}  // namespace twinsift::matching::sample
