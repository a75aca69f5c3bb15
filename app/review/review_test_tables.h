// Test support: a small work table and results table in a temporary folder,
// filled through TWorkTable and TResults as the import and the matching run
// fill them. Records are numbered 1, 2, ... (UNIQUE_REF 0000000001, ...).
#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>

#include "import/import_source.h"
#include "import/work_table.h"
#include "import/work_table_columns.h"
#include "matching/results.h"
#include "services/status.h"

// Failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace twinsift::review::testing {

// Pads to ten decimal digits, so ref(7) gives "0000000007". These are the UNIQUE_REF values that
// record() writes and the keys that pair() and the lookups use.
inline QString ref(int n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }

// Owns the temporary folder and both tables. After construction the work table is loading and the
// results table is open for a run. Tests then add records and pairs and call finish() once before
// showing a window.
class ReviewTables {
 public:
  // A work table whose source fields have these roles (width 30 each).
  explicit ReviewTables(const QStringList& roles = {QStringLiteral("SURNAME"), QStringLiteral("ADDRESS")},
                        const QString& nationality = QStringLiteral("UK")) {
    // A folder that could not be created is reported, but construction goes on.
    EXPECT_TRUE(dir.isValid());
    // Both settings files live inside the temporary folder, so the status object reads and writes
    // only there.
    status = std::make_unique<services::TStatus>(std::make_unique<services::SettingsStore>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("m.ini")), QSettings::IniFormat)));
    work = std::make_unique<import::TWorkTable>(dir.path());
    source.Reset();
    // The layout arrays are used from index 1. For the default roles this gives FieldCount 2,
    // RoleNames[1] SURNAME and RoleNames[2] ADDRESS, each 30 wide.
    source.layout.FieldCount = static_cast<int>(roles.size());
    for (int i = 1; i <= roles.size(); ++i) {
      source.layout.RoleNames[static_cast<std::size_t>(i)] = roles[i - 1];
      source.layout.FieldWidths[static_cast<std::size_t>(i)] = 30;
    }
    std::vector<int> widths;
    // NameColumns fills the widths alongside the names, and the column names are its output, not
    // the roles. The tests read the ADDRESS role's column as "ADDRESS1".
    const import::SourceColumnNames names = source.NameColumns(&widths);
    work->CreateTable(import::WorkTableColumns(names, widths, nationality));
    source.SourceFile = dir.filePath(QStringLiteral("list.txt"));
    // Loading must begin before record() appends rows, and finish() ends it.
    work->BeginLoading();
    results = std::make_unique<matching::TResults>(dir.path());
    results->CreateResultsTable(10);
    results->OpenForRun();
  }

  // The next record, with its source values in field order.
  void record(const QStringList& values) {
    // Values are set by position from 0, so they must come in source field order.
    tables::Record row = work->WorkTable1()->newRecord();
    for (int i = 0; i < values.size(); ++i) row.setText(i, values[i]);
    // The counter is incremented before use, so the first record gets ref(1), the second ref(2),
    // and so on.
    work->SetGenerated(row, import::Generated::UniqueRef, ref(++records_));
    work->AppendRow(row);
  }
  void records(int n) {
    // Assumes the two default fields: record 3 gets "Name 3" and "3 High St".
    for (int i = 1; i <= n; ++i) record({QStringLiteral("Name %1").arg(i), QStringLiteral("%1 High St").arg(i)});
  }
  // Nothing checks that either reference exists as a record; a pair can name a missing record.
  void pair(int ref1, int ref2, int score) {
    matching::MatchPair p;
    p.ref1 = ref(ref1);
    p.ref2 = ref(ref2);
    p.matchScore = score;
    p.indexName = QStringLiteral("postcode");
    results->AppendPair(p);
  }
  // Both tables complete and open shared, as after a matching run.
  void finish() {
    work->FinishLoading();
    results->FinishRun();
  }

  QString workValue(int reference, const QString& field) {
    tables::Table* t = work->WorkTable1();
    const auto row = t->find(QStringLiteral("UNIQUE_REF"), {ref(reference)});
    return row ? t->read(*row).text(t->fieldIndex(field)) : QStringLiteral("<none>");
  }
  void setWorkValue(int reference, const QString& field, const QString& value) {
    tables::Table* t = work->WorkTable1();
    const auto row = t->find(QStringLiteral("UNIQUE_REF"), {ref(reference)});
    // A failed ASSERT returns only from this helper. The calling test carries on.
    ASSERT_TRUE(row);
    t->setText(*row, t->fieldIndex(field), value);
    t->post();
  }
  QString delflag(int reference) { return workValue(reference, QStringLiteral("DELFLAG")); }
  // The references whose DELFLAG (or another flag) is set, in order.
  std::vector<int> flagged(const QString& field = QStringLiteral("DELFLAG")) {
    std::vector<int> out;
    tables::Table* t = work->WorkTable1();
    const int f = t->fieldIndex(field);
    const int u = t->fieldIndex(QStringLiteral("UNIQUE_REF"));
    for (tables::Cursor c = t->cursor(QStringLiteral("UNIQUE_REF")); !c.atEnd(); c.next())
      if (!c.text(f).isEmpty()) out.push_back(c.text(u).toInt());
    return out;
  }
  QString pairFlag(int ref1, int ref2) {
    tables::Table* t = results->TblMatches();
    // The MatchRef key takes the two references in the order the pair was appended.
    const auto row = t->find(QStringLiteral("MatchRef"), {ref(ref1), ref(ref2)});
    return row ? t->read(*row).text(matching::col(matching::ResultsColumn::DELFLAG)) : QStringLiteral("<none>");
  }
  void setPairFlag(int ref1, int ref2, const QString& value) {
    tables::Table* t = results->TblMatches();
    const auto row = t->find(QStringLiteral("MatchRef"), {ref(ref1), ref(ref2)});
    ASSERT_TRUE(row);
    t->setText(*row, matching::col(matching::ResultsColumn::DELFLAG), value);
    t->post();
  }

  QTemporaryDir dir;
  std::unique_ptr<services::TStatus> status;
  std::unique_ptr<import::TWorkTable> work;
  import::ImportSource source;
  std::unique_ptr<matching::TResults> results;

 private:
  int records_ = 0;
};

}  // namespace twinsift::review::testing
