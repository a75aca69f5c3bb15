/*
 * Tests a byte store keyed by row number. Strings put under rows become visible to find only after
 * map. A later put replaces a row's string, and forgetting a row twice is harmless. The store's
 * file is gone once the store is destroyed. Large values and many rows survive mapping. A store
 * whose folder does not exist throws a TableError that names the path.
 */
#include "tables/row_blobs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/table_error.h"

namespace twinsift::tables {
namespace {

// Converts between std::string and byte spans, so expectations can compare plain text with what
// the store returns.
std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string text(std::span<const std::uint8_t> b) { return {b.begin(), b.end()}; }

TEST(RowBlobsTest, TheLatestStringOfEachRowIsFoundOnceMapped) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.records"));
  {
    RowBlobs store(path);
    store.put(1, bytes("first"));
    store.put(3, bytes("third"));
    store.put(2, bytes(""));  // an empty string is a string
    EXPECT_TRUE(store.find(1).empty());  // not mapped yet
    store.map();
    EXPECT_EQ(text(store.find(1)), "first");
    EXPECT_EQ(text(store.find(3)), "third");
    EXPECT_TRUE(store.has(2));
    EXPECT_EQ(store.count(), 3);
    // Row ids that were never put, including zero, a negative id and a far-off id, must find an
    // empty span rather than fail.
    for (std::int64_t missing : {0, -1, 4, 1'000'000}) EXPECT_TRUE(store.find(missing).empty()) << missing;

    store.put(1, bytes("first again"));
    store.forget(3);
    store.forget(3);
    store.map();
    EXPECT_EQ(text(store.find(1)), "first again");
    EXPECT_TRUE(store.find(3).empty());
    EXPECT_EQ(store.count(), 2);
    EXPECT_TRUE(QFileInfo::exists(path));
  }
  EXPECT_FALSE(QFileInfo::exists(path));  // the store's file goes with it
}

TEST(RowBlobsTest, StringsBeyondTheWriteBufferAndManyRows) {
  QTemporaryDir dir;
  RowBlobs store(dir.filePath(QStringLiteral("t.records")));
  // 3 << 20 is 3,145,728 bytes, enough for the single value to exceed the buffer the comment
  // names; only its size is checked afterwards.
  const std::string big(3 << 20, 'x');  // larger than the write buffer
  for (std::int64_t row = 1; row <= 20'000; ++row) store.put(row, bytes("row " + std::to_string(row)));
  store.put(20'001, bytes(big));
  store.map();
  for (std::int64_t row : {1, 777, 19'999, 20'000}) EXPECT_EQ(text(store.find(row)), "row " + std::to_string(row));
  EXPECT_EQ(store.find(20'001).size(), big.size());
}

TEST(RowBlobsTest, AStoreThatCannotBeCreatedSaysWhere) {
  QTemporaryDir dir;
  // The folder "missing" is never created, so constructing the store must throw before FAIL is
  // reached.
  const QString path = dir.filePath(QStringLiteral("missing/t.records"));
  try {
    RowBlobs store(path);
    FAIL() << "created in a folder that does not exist";
  } catch (const TableError& e) {
    EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
  }
}

}  // namespace
}  // namespace twinsift::tables
