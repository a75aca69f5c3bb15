/*
 * Tests both CSV writers against a six-row table whose notes cover each quoting case. The direct
 * writer runs on an open handle; the background writer runs both on a thread and on the caller's
 * thread. The checks confirm that only Commit replaces an existing output and that no temporary
 * file is left behind.
 */
#include "output/table_csv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "output/replacing_file.h"
#include "tables/table.h"

namespace twinsift::output {
namespace {

// An unreadable file yields "<missing>", so the comparison fails visibly instead of matching empty
// output.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TableCsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    table_ = dir_.filePath(QStringLiteral("PAIRS.db"));
    tables::Table::create(table_, {tables::character("Ref", 10), tables::integer("Score"), tables::character("Note", 30)});
    // The exclusive handle is scoped to SetUp and closes before any test opens the table shared.
    auto t = tables::Table::open(table_, tables::Table::Mode::Exclusive);
    const struct {
      const char* ref;
      qint64 score;
      const char* note;
    } rows[] = {
        {"0000000001", 100, "plain"},
        {"0000000002", -5, "a, b"},
        {"0000000003", 0, "say \"hi\""},
        {"0000000004", 85, "two\nlines\r"},
        {"0000000005", 9999, "caf\xc3\xa9 \xe2\x82\xac"},
        {"0000000006", 80, ""},
    };
    for (const auto& r : rows) {
      tables::Record rec = t->newRecord();
      rec.setText(0, QString::fromUtf8(r.ref));
      rec.setInt(1, r.score);
      rec.setText(2, QString::fromUtf8(r.note));
      t->append(rec);
    }
    t->markComplete();
  }
  QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
  // The temporary files left in the folder.
  QStringList temporaryFiles() const {
    // The pattern matches the hidden ".*.tmp" files the replacing writer leaves beside the target.
    return QDir(dir_.path()).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
  }

  QTemporaryDir dir_;
  QString table_;
  // These columns are in a different order from the table's, showing that the output follows the
  // requested order.
  const QStringList columns_{QStringLiteral("Note"), QStringLiteral("Score"), QStringLiteral("Ref")};
  // The note with a comma is quoted, the embedded quotes are doubled, and the line breaks stay raw
  // inside quotes. The negative score is not quoted, and the empty note leaves an empty first
  // field.
  const QByteArray expected_ =
      "Note,Score,Ref\n"
      "plain,100,0000000001\n"
      "\"a, b\",-5,0000000002\n"
      "\"say \"\"hi\"\"\",0,0000000003\n"
      "\"two\nlines\r\",85,0000000004\n"
      "caf\xc3\xa9 \xe2\x82\xac,9999,0000000005\n"
      ",80,0000000006\n";
};

TEST_F(TableCsvTest, EveryRowInAppendOrderQuotedWhereNeeded) {
  auto t = tables::Table::open(table_, tables::Table::Mode::Shared);
  WriteTableCsv(*t, columns_, path("out.csv"));
  EXPECT_EQ(readAll(path("out.csv")), expected_);
  // The missing column is found before any file is opened, so nothing is created.
  EXPECT_THROW(WriteTableCsv(*t, {QStringLiteral("Ref"), QStringLiteral("Nothing")}, path("bad.csv")), OutputError);
  EXPECT_FALSE(QFile::exists(path("bad.csv")));
}

TEST_F(TableCsvTest, InTheBackgroundTheFileIsPutInPlaceOnlyByCommit) {
  for (const bool onThread : {true, false}) {
    SCOPED_TRACE(onThread ? "on a thread" : "on the caller's thread");
    const QString out = path("pairs.csv");
    QFile::remove(out);
    {
      QFile older(out);
      ASSERT_TRUE(older.open(QIODevice::WriteOnly));
      older.write("an older output");
    }
    // This keeps a shared handle open alongside the writer's own handle, opened shared by its
    // write.
    auto shared = tables::Table::open(table_, tables::Table::Mode::Shared);  // the caller's own handle stays open
    {
      // This writer is destroyed without Commit: its thread is joined, and the older content and
      // folder stay as they were.
      BackgroundTableCsv dropped(table_, columns_, out, onThread);
    }
    EXPECT_EQ(readAll(out), QByteArray("an older output"));
    EXPECT_TRUE(temporaryFiles().isEmpty());

    BackgroundTableCsv csv(table_, columns_, out, onThread);
    csv.Commit();
    EXPECT_EQ(readAll(out), expected_);

    BackgroundTableCsv missing(table_, {QStringLiteral("Ref"), QStringLiteral("Nothing")}, out, onThread);
    // Here the missing-column error is raised inside write, kept, and rethrown only by Commit.
    EXPECT_THROW(missing.Commit(), OutputError);
    EXPECT_EQ(readAll(out), expected_);
  }
  EXPECT_TRUE(temporaryFiles().isEmpty());
}

}  // namespace
}  // namespace twinsift::output
