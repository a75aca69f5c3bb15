/*
 * Writes a small table with DbfWriter, then checks the raw bytes on disk and what DbfReader gives
 * back: field definitions, case-insensitive field lookup, trimming, cutting to width, the
 * replacement of text the code page cannot hold, and TableError for missing files, non-table
 * files, out-of-range records and a field too wide.
 */
#include "tables/dbf_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace twinsift::tables {
namespace {

TEST(DbfFile, WritesAndReadsBackWindows1252Text) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.dbf"));
  {
    // The writer's destructor at the end of this block completes and closes the file, so the
    // reader below sees all three records.
    DbfWriter w(path, {{QStringLiteral("ID"), 'N', 5, 0}, {QStringLiteral("ENGLISH"), 'C', 12, 0}});
    w.append({QStringLiteral("3"), QString::fromUtf8("  Caf\xC3\xA9 \xE2\x82\xAC" "5")});
    // Eighteen characters into a width of 12 keep "longer than " (twelve characters with the
    // space); reading drops that trailing space, giving "longer than".
    w.append({QStringLiteral("12"), QStringLiteral("longer than twelve")});
    w.append({QString(), QString::fromUtf8("\xD0\x96")});
  }
  // On disk the text is Windows-1252 bytes.
  QFile raw(path);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_TRUE(raw.readAll().contains(QByteArray("  Caf\xE9 \x80" "5")));

  DbfReader r(path);
  ASSERT_EQ(r.fields().size(), 2u);
  EXPECT_EQ(r.fields()[1].name, QStringLiteral("ENGLISH"));
  EXPECT_EQ(r.fields()[1].width, 12);
  EXPECT_EQ(r.fieldIndex(QStringLiteral("english")), 1);
  ASSERT_EQ(r.recordCount(), 3);
  // Leading spaces of a character value survive; trailing ones do not.
  EXPECT_EQ(r.record(0), (QStringList{QStringLiteral("3"), QString::fromUtf8("  Caf\xC3\xA9 \xE2\x82\xAC" "5")}));
  EXPECT_EQ(r.record(1), (QStringList{QStringLiteral("12"), QStringLiteral("longer than")}));
  // The third record's text has no Windows-1252 byte, and the assertion expects it to read back as
  // a question mark.
  EXPECT_EQ(r.record(2).at(1), QStringLiteral("?"));
  EXPECT_FALSE(r.isDeleted(0));
  // Only records 0 to 2 exist, so record 3 is out of range and must throw rather than return empty
  // values.
  EXPECT_THROW(r.record(3), TableError);
}

TEST(DbfFile, RefusesMissingAndMalformedFiles) {
  QTemporaryDir dir;
  EXPECT_THROW(DbfReader(dir.filePath(QStringLiteral("none.dbf"))), TableError);
  const QString junk = dir.filePath(QStringLiteral("junk.dbf"));
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a table at all");
  f.close();
  EXPECT_THROW(DbfReader{junk}, TableError);
  // A character field may be at most 254 wide, so 255 is refused when the writer is made.
  EXPECT_THROW(DbfWriter(dir.filePath(QStringLiteral("w.dbf")), {{QStringLiteral("WIDE"), 'C', 255, 0}}), TableError);
}

}  // namespace
}  // namespace twinsift::tables
