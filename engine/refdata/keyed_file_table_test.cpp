#include "refdata/keyed_file_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "refdata/reference_file_fixture.h"

namespace lorvex {
namespace {

using testing::record_line;
using testing::TempFolder;

// A small layout: the key in columns 0-9, a marker in columns 10-13.
constexpr std::size_t kLength = 16;
constexpr KeyColumns kKey[] = {{0, 9}};

std::string line(std::string_view key, std::string_view marker) {
  return record_line(kLength, {{0, key}, {10, marker}});
}

std::string marker_of(const KeyedFileTable& t) { return std::string(t.record().substr(10, 4)); }

TEST(KeyedFileTable, IndexingStopsAtTheFirstEmptyLine) {
  struct Case {
    std::string content;
    std::size_t lines;
    const char* why;
  };
  const Case cases[] = {
      {"ALPHA\r\nBRAVO\r\n\r\nCHARLIE\r\n", 2, "an empty third line ends the index"},
      {"ALPHA\nBRAVO\n\nCHARLIE\n", 2, "line feeds alone end lines too"},
      {"ALPHA\r\nBRAVO", 2, "a last line without a line end counts"},
      {"\r\nALPHA\r\n", 0, "an empty first line leaves nothing"},
      {"", 0, "a file with no lines"},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    KeyedFileTable t;
    t.build(dir.write("T.DAT", c.content), kLength, kKey);
    EXPECT_EQ(t.entry_count(), c.lines) << c.why;
    EXPECT_EQ(t.lookup("ALPHA"), c.lines > 0) << c.why;
    EXPECT_EQ(t.lookup("BRAVO"), c.lines > 1) << c.why;
    EXPECT_FALSE(t.lookup("CHARLIE")) << c.why;
    EXPECT_FALSE(t.lookup("")) << c.why;
  }
}

TEST(KeyedFileTable, AFileThatCannotBeReadGivesAnEmptyTable) {
  TempFolder dir;
  KeyedFileTable t;
  t.build(dir.file("MISSING.DAT"), kLength, kKey);
  EXPECT_EQ(t.entry_count(), 0u);
  EXPECT_FALSE(t.lookup("ALPHA"));
  EXPECT_EQ(t.record(), "");
  EXPECT_EQ(t.shared_key_count(), 0u);
}

// Records sharing a key are met in file order, whatever shape of the tree
// the run happens to take. Other keys around them push the run off the
// middle of the array.
class SharedKeys : public ::testing::TestWithParam<int> {};

TEST_P(SharedKeys, ComeInFileOrderWithTheirCount) {
  const int n = GetParam();
  std::string content;
  for (int i = 0; i < n; ++i) {
    const std::string digits = std::to_string(i);
    content += line(std::string("BEFORE").append(digits), "B");
    content += line("smith", std::to_string(1000 + i));
    content += line(std::string("SMYTH").append(digits), "A");
  }
  TempFolder dir;
  KeyedFileTable t;
  t.build(dir.write("T.DAT", content), kLength, kKey);

  ASSERT_TRUE(t.lookup("SMITH", 0, 0));
  EXPECT_EQ(marker_of(t), "1000") << "a plain lookup finds the first in the file";
  EXPECT_EQ(t.shared_key_count(), static_cast<std::uint32_t>(n));
  for (int k = 1; k <= n; ++k) {
    ASSERT_TRUE(t.lookup("SMITH     ", 0, static_cast<std::uint32_t>(k))) << k;
    EXPECT_EQ(marker_of(t), std::to_string(1000 + k - 1)) << "occurrence " << k;
    EXPECT_EQ(t.shared_key_count(), static_cast<std::uint32_t>(n));
  }
  EXPECT_FALSE(t.lookup("SMITH", 0, static_cast<std::uint32_t>(n + 1)));
  EXPECT_EQ(t.record(), "");
}

INSTANTIATE_TEST_SUITE_P(RunLengths, SharedKeys, ::testing::Values(3, 4, 7));

TEST(KeyedFileTable, EveryKeyFindsAllItsRecordsInFileOrder) {
  // Uneven runs of many lengths over a tree of a few hundred entries.
  std::map<std::string, std::vector<std::string>> expected;
  std::string content;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    std::string key = "K";
    key += std::to_string((seed >> 16) % 37 * ((seed >> 8) % 3));
    const std::string marker = std::to_string(1000 + i);
    content += line(key, marker);
    expected[key].push_back(marker);
  }
  TempFolder dir;
  KeyedFileTable t;
  t.build(dir.write("T.DAT", content), kLength, kKey);
  ASSERT_EQ(t.entry_count(), 400u);
  for (const auto& [key, markers] : expected) {
    ASSERT_TRUE(t.lookup(key)) << key;
    EXPECT_EQ(marker_of(t), markers.front()) << key;
    EXPECT_EQ(t.shared_key_count(), markers.size()) << key;
    for (std::size_t k = 0; k < markers.size(); ++k) {
      ASSERT_TRUE(t.lookup(key, 0, static_cast<std::uint32_t>(k + 1))) << key << " #" << k + 1;
      EXPECT_EQ(marker_of(t), markers[k]) << key << " #" << k + 1;
    }
    EXPECT_FALSE(t.lookup(key, 0, static_cast<std::uint32_t>(markers.size() + 1))) << key;
  }
  EXPECT_FALSE(t.lookup("K9999"));
  EXPECT_FALSE(t.lookup("KZ"));
}

TEST(KeyedFileTable, LongAndShortLines) {
  std::string content = "LONG      ";
  content.append(800, 'x');
  content += "NOTAKEY\r\n";
  content += "SHORT\r\n";  // ends before the marker columns
  content += line("NEXT", "0001");
  TempFolder dir;
  KeyedFileTable t;
  t.build(dir.write("T.DAT", content), kLength, kKey);
  EXPECT_EQ(t.entry_count(), 3u) << "the rest of an over-long line is not a line of its own";
  ASSERT_TRUE(t.lookup("LONG"));
  EXPECT_EQ(t.record().size(), kLength) << "a record is cut to the record length";
  EXPECT_FALSE(t.lookup("NOTAKEY"));
  ASSERT_TRUE(t.lookup("SHORT"));
  EXPECT_EQ(t.record(), "SHORT");
  ASSERT_TRUE(t.lookup("NEXT"));
  EXPECT_EQ(marker_of(t), "0001");
  EXPECT_EQ(t.record().size(), kLength - 2) << "the line end is not part of the record";
}

TEST(KeyedFileTable, ARecordThatCannotBeReadIsNotFound) {
  TempFolder dir;
  KeyedFileTable t;
  t.build(dir.write("T.DAT", line("ALPHA", "0001") + line("BRAVO", "0002")), kLength, kKey);
  dir.write("T.DAT", "");  // gone before the first lookup maps the file
  EXPECT_FALSE(t.lookup("BRAVO"));
  EXPECT_EQ(t.record(), "");
  EXPECT_FALSE(t.found());
  EXPECT_FALSE(t.lookup("ALPHA"));
}

TEST(KeyedFileTable, AnEmptyReadMapsTheFileAgain) {
  TempFolder dir;
  const std::string full = line("ALPHA", "0001") + line("BRAVO", "0002") + line("CHARLIE", "0003");
  KeyedFileTable t;
  t.build(dir.write("T.DAT", full), kLength, kKey);
  // The first lookup maps a shorter file; then the full one comes back.
  dir.write("T.DAT", line("ALPHA", "0001"));
  ASSERT_TRUE(t.lookup("ALPHA"));
  EXPECT_TRUE(t.stream_open()) << "the mapping stays open between lookups";
  dir.write("T.DAT", full);
  ASSERT_TRUE(t.lookup("CHARLIE")) << "past the end of the old mapping: reopened and read again";
  EXPECT_EQ(marker_of(t), "0003");
}

TEST(KeyedFileTable, AnIndexTheTableDoesNotHaveFindsNothing) {
  TempFolder dir;
  KeyedFileTable t;
  t.build(dir.write("T.DAT", line("ALPHA", "0001")), kLength, kKey);
  EXPECT_TRUE(t.lookup("ALPHA", 0));
  EXPECT_FALSE(t.lookup("ALPHA", 1));
  EXPECT_FALSE(t.lookup("ALPHA", 3));
  EXPECT_EQ(t.record(), "");
}

// Plain lookups are answered from the table's recent finds once a code has
// been looked up. Many more keys than it keeps, each looked up again and
// again in an order that mixes them, in two indexes where one text finds
// different lines, found or not: every lookup finds the line it must.
TEST(KeyedFileTable, RepeatedLookupsFindTheirOwnLines) {
  constexpr KeyColumns kTwoKeys[] = {{0, 9}, {10, 13}};  // the key, and the marker as a second key
  constexpr int kLines = 6000;
  // Line i: key 1000 + i, marker 1000 + (7i mod 9000), every marker different.
  const auto marker = [](int i) { return std::to_string(1000 + i * 7 % 9000); };
  std::map<std::string, int> line_of_marker;
  std::string content;
  for (int i = 0; i < kLines; ++i) {
    content += line(std::to_string(1000 + i), marker(i));
    line_of_marker[marker(i)] = i;
  }
  TempFolder dir;
  KeyedFileTable t;
  t.build(dir.write("T.DAT", content), kLength, kTwoKeys);
  std::uint32_t seed = 777;
  for (int n = 0; n < 100000; ++n) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t index = (seed >> 7) & 1;
    const std::string key = std::to_string(1000 + (seed >> 9) % 9000);
    const bool found = t.lookup(key, index);
    if (index == 0) {
      const int i = std::stoi(key) - 1000;
      ASSERT_EQ(found, i < kLines) << key << " as a key";
      if (found) {
        ASSERT_EQ(marker_of(t), marker(i)) << key << " as a key";
      }
    } else {
      ASSERT_EQ(found, line_of_marker.count(key) == 1) << key << " as a marker";
      if (found) {
        ASSERT_EQ(marker_of(t), key) << key << " as a marker";
      }
    }
  }
}

// Building the table again forgets what lookups found in the file before.
TEST(KeyedFileTable, ABuildForgetsTheLookupsBefore) {
  TempFolder dir;
  KeyedFileTable t;
  t.build(dir.write("A.DAT", line("ALPHA", "0001") + line("BRAVO", "0002")), kLength, kKey);
  ASSERT_TRUE(t.lookup("ALPHA"));
  ASSERT_TRUE(t.lookup("BRAVO"));
  ASSERT_FALSE(t.lookup("CHARLIE"));
  t.build(dir.write("B.DAT", line("BRAVO", "0003") + line("CHARLIE", "0004") + line("DELTA", "0005")), kLength, kKey);
  EXPECT_FALSE(t.lookup("ALPHA"));
  ASSERT_TRUE(t.lookup("BRAVO"));
  EXPECT_EQ(marker_of(t), "0003");
  ASSERT_TRUE(t.lookup("CHARLIE"));
  EXPECT_EQ(marker_of(t), "0004");
}

}  // namespace
}  // namespace lorvex
