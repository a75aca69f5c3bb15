/*
 * Checks ReferenceData::load against temporary folders of one-record files. Each file carries a
 * two-character folder tag in a column outside its keys, so a probe can tell which folder a table
 * was built from, or return "" when its table holds nothing. The tests cover which slots fill, the
 * accepted path endings, the empty path, each missing file in load order, reloading, and the
 * identity hash. Every test builds its own folders and objects, so no state passes between tests.
 */
#include "refdata/reference_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "refdata/reference_file_fixture.h"
#include "refdata/reference_records.h"

namespace lorvex {
namespace {

using testing::record_line;
using testing::TempFolder;

// The five files, one record each; `tag` (two characters) marks the folder
// they came from in a field that is not a key.
void write_reference_files(const TempFolder& dir, std::string_view tag) {
  // Each line's length is its layout's record_length. The tags sit in non-key fields, so the same
  // keys find the records in every folder.
  dir.write("NAMES.DAT", record_line(72, {{0, "M"}, {26, "JAMES"}, {37, tag}}));
  dir.write("NAMES2.DAT", record_line(81, {{0, "S"}, {26, "VAN"}, {36, "DYKE"}, {47, tag}}));
  dir.write("SURNAMES.DAT", record_line(23, {{0, "SMITH"}, {11, tag}}));
  // District "AB10" at column 1 and "6" at column 5 give index 0 the key AB10, and give index 1,
  // which also takes the next character, the key AB106.
  dir.write("MAILSORT.DAT", record_line(13, {{0, "1"}, {1, "AB10"}, {5, "6"}, {6, tag}}));
  dir.write("TOWNS.DAT", record_line(16, {{1, "LONDON"}, {11, tag}}));
}

// One probe per slot: a key its file holds, and where the folder tag sits.
struct Probe {
  TableSlot slot;
  const char* key;
  std::size_t index;
  std::size_t tag_column;
};
// MAILSORT is probed twice, once per index, so both of its indexes are checked.
constexpr Probe kProbes[] = {
    {TableSlot::kNames, "JAMES", 0, 37},      {TableSlot::kNames2, "DYKE", 0, 47},
    {TableSlot::kSurnames, "SMITH", 0, 11},   {TableSlot::kMailsort, "AB10", 0, 6},
    {TableSlot::kMailsort, "AB106", 1, 6},    {TableSlot::kTowns, "LONDON", 0, 11},
};

// A failed lookup gives "", which is what every probe of an unbuilt or empty table must return.
std::string tag_of(ReferenceData& data, const Probe& p) {
  KeyedFileTable& t = data.table(p.slot);
  if (!t.lookup(p.key, p.index)) return "";
  return std::string(t.record().substr(p.tag_column, 2));
}

TEST(ReferenceData, LoadsTheFiveSlotsAndLeavesThreeEmpty) {
  TempFolder dir;
  write_reference_files(dir, "A1");
  ReferenceData data;
  const LoadOutcome out = data.load(dir.path().string());
  ASSERT_EQ(out.status, LoadStatus::kLoaded);
  EXPECT_EQ(out.message, "");
  EXPECT_TRUE(data.tables_loaded());
  for (const Probe& p : kProbes) EXPECT_EQ(tag_of(data, p), "A1") << p.key;
  // AB107 shares the first four characters with AB106 but differs in the fifth, so index 1 must
  // not match it.
  EXPECT_FALSE(data.mailsort().lookup("AB107", 1)) << "the second index keys on five columns";
  // Slots 5 to 7 are never built, so even the empty key finds nothing there.
  for (std::size_t slot = 5; slot < kTableSlotCount; ++slot) {
    EXPECT_FALSE(data.table(slot).lookup("JAMES")) << slot;
    EXPECT_FALSE(data.table(slot).lookup("")) << slot;
  }
}

TEST(ReferenceData, PathForms) {
  TempFolder dir;
  write_reference_files(dir, "P1");
  const std::string folder = dir.path().string();
  const std::string forms[] = {folder, folder + "/", folder + "/   ", folder + "\\", folder + "\\   "};
  for (const auto& path : forms) {
    ReferenceData data;
    EXPECT_EQ(data.load(path).status, LoadStatus::kLoaded) << '"' << path << '"';
    EXPECT_EQ(data.names().path(), folder + "/NAMES.DAT") << '"' << path << '"';
    EXPECT_EQ(tag_of(data, kProbes[0]), "P1") << '"' << path << '"';
  }
}

TEST(ReferenceData, AnEmptyPathIsRefused) {
  // Both the empty text and all blanks are empty once trailing blanks are trimmed.
  for (const char* path : {"", "   "}) {
    ReferenceData data;
    const LoadOutcome out = data.load(path);
    EXPECT_EQ(out.status, LoadStatus::kNoPath) << '"' << path << '"';
    EXPECT_EQ(out.message, "No DAT path passed to initialisation routine");
    EXPECT_FALSE(data.tables_loaded());
  }
}

// Each file missing in turn: its message, the files checked before it
// loaded, and nothing from it or after it.
TEST(ReferenceData, AMissingFileStopsTheLoadWithItsMessage) {
  struct Missing {
    const char* file;
    const char* message;
    // Example: with MAILSORT missing, NAMES, SURNAMES and NAMES2 loaded, so 3 probes hold the tag.
    // With TOWNS missing the count is 5, because MAILSORT contributes two probes.
    std::size_t probes_loaded;  // of kProbes, in load order below
  };
  const Missing cases[] = {
      {"NAMES.DAT", "The NAMES.DAT file in the path supplied doesn't exist, or could not be opened", 0},
      {"SURNAMES.DAT", "The SURNAMES.DAT file in the path supplied doesn't exist, or could not be opened", 1},
      {"NAMES2.DAT", "The NAMES2.DAT file in the path supplied doesn't exist, or could not be opened", 2},
      {"MAILSORT.DAT", "The MAILSORT.DAT file in the path supplied doesn't exist, or could not be opened", 3},
      {"TOWNS.DAT", "The TOWNS.DAT file in the path supplied doesn't exist, or could not be opened", 5},
  };
  // kProbes in the order the files load: NAMES, SURNAMES, NAMES2, MAILSORT (two), TOWNS.
  const Probe in_load_order[] = {kProbes[0], kProbes[2], kProbes[1], kProbes[3], kProbes[4], kProbes[5]};
  for (const auto& c : cases) {
    TempFolder dir;
    write_reference_files(dir, "M1");
    std::filesystem::remove(dir.file(c.file));
    ReferenceData data;
    const LoadOutcome out = data.load(dir.path().string());
    EXPECT_EQ(out.status, LoadStatus::kFileMissing) << c.file;
    EXPECT_EQ(out.message, c.message);
    EXPECT_FALSE(data.tables_loaded()) << c.file;
    for (std::size_t i = 0; i < std::size(in_load_order); ++i)
      EXPECT_EQ(tag_of(data, in_load_order[i]), i < c.probes_loaded ? "M1" : "")
          << c.file << " missing, probe " << in_load_order[i].key;
  }
}

TEST(ReferenceData, AFolderInPlaceOfAFileCountsAsMissing) {
  TempFolder dir;
  write_reference_files(dir, "D1");
  std::filesystem::remove(dir.file("TOWNS.DAT"));
  // A directory named TOWNS.DAT is not a regular file, so it must fail like an absent one.
  std::filesystem::create_directory(dir.file("TOWNS.DAT"));
  ReferenceData data;
  EXPECT_EQ(data.load(dir.path().string()).message,
            "The TOWNS.DAT file in the path supplied doesn't exist, or could not be opened");
}

TEST(ReferenceData, LoadingAgainBuildsNewTables) {
  TempFolder first, second, broken;
  write_reference_files(first, "F1");
  write_reference_files(second, "S2");
  write_reference_files(broken, "B3");
  // Without SURNAMES, the second file, only NAMES gets indexed from this folder.
  std::filesystem::remove(broken.file("SURNAMES.DAT"));

  ReferenceData data;
  ASSERT_EQ(data.load(first.path().string()).status, LoadStatus::kLoaded);
  ASSERT_EQ(data.load(second.path().string()).status, LoadStatus::kLoaded);
  for (const Probe& p : kProbes) EXPECT_EQ(tag_of(data, p), "S2") << p.key;

  // A failed load keeps nothing of the folder loaded before it.
  EXPECT_EQ(data.load(broken.path().string()).status, LoadStatus::kFileMissing);
  EXPECT_FALSE(data.tables_loaded());
  // NAMES holds the new tag, and every other slot is empty rather than keeping S2, so the failed
  // load cleared the earlier tables.
  EXPECT_EQ(tag_of(data, kProbes[0]), "B3");
  for (std::size_t i = 1; i < std::size(kProbes); ++i) EXPECT_EQ(tag_of(data, kProbes[i]), "") << kProbes[i].key;
}

// The identity follows the files' contents: the same files in another folder
// give the same one, a single character changed in any file another, and a
// failed load none.
TEST(ReferenceData, IdentityIsThatOfTheFilesContents) {
  TempFolder a, b;
  write_reference_files(a, "T1");
  write_reference_files(b, "T1");
  ReferenceData first, second;
  EXPECT_EQ(first.identity(), 0u);
  ASSERT_EQ(first.load(a.path().string()).status, LoadStatus::kLoaded);
  ASSERT_EQ(second.load(b.path().string()).status, LoadStatus::kLoaded);
  EXPECT_NE(first.identity(), 0u);
  EXPECT_EQ(first.identity(), second.identity());
  TempFolder tagged;
  write_reference_files(tagged, "T2");
  // Each pass copies the T1 set and replaces one file with its T2 version, so exactly one
  // character differs from the first folder.
  for (const char* file : {"NAMES.DAT", "NAMES2.DAT", "SURNAMES.DAT", "MAILSORT.DAT", "TOWNS.DAT"}) {
    // The folder with this one file's tag changed.
    TempFolder c;
    write_reference_files(c, "T1");
    std::ifstream in(tagged.file(file), std::ios::binary);
    c.write(file, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ReferenceData other;
    ASSERT_EQ(other.load(c.path().string()).status, LoadStatus::kLoaded);
    EXPECT_NE(other.identity(), first.identity()) << file;
  }
  // A failed reload drops the identity back to 0, even though this object had loaded successfully
  // before.
  std::filesystem::remove(a.path() / "TOWNS.DAT");
  EXPECT_NE(first.load(a.path().string()).status, LoadStatus::kLoaded);
  EXPECT_EQ(first.identity(), 0u);
}

}  // namespace
}  // namespace lorvex
