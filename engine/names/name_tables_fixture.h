// Test helper: small NAMES.DAT, NAMES2.DAT and SURNAMES.DAT written into a
// temporary folder and loaded as the engine loads its data folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "refdata/reference_data.h"
#include "refdata/reference_file_fixture.h"
#include "refdata/reference_records.h"

namespace lorvex::testing {

// One NAMES.DAT reading; SetUp writes each member at a fixed column of the record: 0, 1, 26, 36,
// 37, 39 and 69.
struct NameEntry {
  std::string_view cls, equivalent, key, cls2, code, cased, by_neighbour;
};
// One NAMES2.DAT reading for a word taken together with its neighbour, written at columns 0, 1,
// 26, 36, 46, 47 and 49.
struct Names2Entry {
  std::string_view cls, equivalent, word, neighbour, cls2, code, cased;
};

// Each test gets its own folder, files and loaded tables, rebuilt in SetUp.
class NameTablesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string names, names2, surnames;
    // record_line places each string at its column in a record of the file's record length, and
    // the records are joined one after another.
    for (const NameEntry& e : kNames)
      names += record_line(kNamesFile.record_length, {{0, e.cls}, {1, e.equivalent}, {26, e.key}, {36, e.cls2},
                                                      {37, e.code}, {39, e.cased}, {69, e.by_neighbour}});
    for (const Names2Entry& e : kNames2)
      names2 += record_line(kNames2File.record_length, {{0, e.cls}, {1, e.equivalent}, {26, e.word},
                                                        {36, e.neighbour}, {46, e.cls2}, {47, e.code}, {49, e.cased}});
    // SURNAMES.DAT holds only a surname at column 0 of each record.
    for (std::string_view s : {"SMITH", "JONES", "DOE", "BROWN", "NG"})
      surnames += record_line(kSurnamesFile.record_length, {{0, s}});
    dir.write("NAMES.DAT", names);
    dir.write("NAMES2.DAT", names2);
    dir.write("SURNAMES.DAT", surnames);
    // MAILSORT.DAT and TOWNS.DAT are written with no records, so the folder has every file name
    // the load is given, with nothing in those two.
    dir.write("MAILSORT.DAT", "");
    dir.write("TOWNS.DAT", "");
    // A failed load ends the test in SetUp, before its body runs against missing tables.
    ASSERT_EQ(tables.load(dir.path().string()).status, LoadStatus::kLoaded);
  }

  // Readings in file order: the first of a key is its most likely one.
  static constexpr NameEntry kNames[] = {
      {"P", "", "MR", "M", "PS", "Mr", ""},          {"P", "", "MRS", "F", "PS", "Mrs", ""},
      {"P", "", "MS", "F", "PS", "Ms", ""},          {"P", "", "DR", "E", "PS", "Dr", ""},
      {"P", "", "SIR", "M", "PF", "Sir", ""},        {"P", "REVEREND", "REVD", "E", "PT", "Revd", ""},
      {"P", "", "CANON", "E", "PT", "Canon", ""},    {"E", "", "THE", "", "", "", "T"},
      {"M", "", "JOHN", "M", "", "John", ""},        {"F", "", "JANE", "F", "", "Jane", ""},
      {"F", "", "MARY", "F", "", "Mary", ""},        {"M", "", "PAUL", "M", "", "Paul", ""},
      {"M", "", "RONALD", "M", "", "Ronald", ""},    {"N", "", "JEAN", "E", "", "Jean", ""},
      {"M", "WILLIAM", "BILL", "M", "", "Bill", ""}, {"S", "", "JAMES", "", "", "James", ""},
      {"M", "", "JAMES", "M", "", "James", ""},      {"S", "", "SMITH", "", "", "Smith", ""},
      {"S", "", "JONES", "", "", "Jones", ""},       {"S", "", "BROWN", "", "", "Brown", ""},
      {"S", "", "WATSON", "", "", "Watson", ""},     {"S", "", "MCCARTNEY", "", "", "McCartney", ""},
      {"S", "", "MAC", "", "", "Mac", "T"},          {"Q", "", "PHD", "", "", "PhD", ""},
      {"Q", "", "JR", "", "", "Jr", ""},             {"E", "", "OCCUPIER", "", "", "", ""},
      {"E", "", "ESTATE", "", "", "", ""},           {"E", "", "OF", "", "", "", ""},
      {"B", "", "WIDGETS", "", "", "", ""},          {"B", "", "LTD", "", "", "Ltd", ""},
      {"D", "", "SALES", "", "", "", ""},            {"J", "", "DIRECTOR", "", "", "", ""},
      {"J", "", "BAKER", "", "", "", ""},
  };
  // Pairs read through a neighbour: THE before REVD as a title, THE LATE as excluded, and MAC
  // DONALD keyed as MACDONALD.
  static constexpr Names2Entry kNames2[] = {
      {"P", "", "THE", "REVD", "E", "PT", "The"},
      {"E", "", "THE", "LATE", "", "", ""},
      {"S", "MACDONALD", "MAC", "DONALD", "", "", "Mac"},
  };

  // Owns the files for the fixture's lifetime.
  TempFolder dir;
  // Tests pass these tables to parse_name, whose lookups change their read buffers.
  ReferenceData tables;
};

}  // namespace lorvex::testing
