/*
 * Checks lookup_word_of_class over a NAMES.DAT that has one word with thirteen readings and one
 * with a single reading. Each case compares the returned result and the cased form then left in
 * the table's record buffer. This shows which record the lookup settled on, including the first
 * record given back when nothing fits. All cases run on one table in sequence, so each case
 * depends only on its own lookup.
 */
#include "refdata/shared_key_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "refdata/reference_file_fixture.h"
#include "refdata/reference_records.h"

namespace lorvex {
namespace {

using testing::record_line;
using testing::TempFolder;

std::string names_line(std::string_view word_class, std::string_view key, std::string_view cased) {
  return record_line(kNamesFile.record_length, {{0, word_class}, {26, key}, {39, cased}});
}

class WordOfClass : public ::testing::Test {
 protected:
  void SetUp() override {
    // FLOWER: thirteen readings, the M one fifth and a D one thirteenth;
    // JAMES: one reading.
    std::string content;
    // Letters in file order: the first B is the third reading, the only M the fifth, and the only
    // D the thirteenth, beyond the twelve tries.
    const char* classes = "SSBSMSSSSSSSD";
    for (int i = 0; i < 13; ++i)
      content += names_line(std::string(1, classes[i]), "FLOWER", "reading" + std::to_string(i + 1));
    content += names_line("M", "JAMES", "James");
    // write() returns the file's path, so the table is built over the file just written, with the
    // NAMES layout's record length and single key.
    table.build(dir.write("NAMES.DAT", content), kNamesFile.record_length,
                std::span<const KeyColumns>(kNamesFile.keys.data(), kNamesFile.key_count));
  }
  std::string cased() const {
    NamesRecord r;
    parse_record(table.record(), r);
    std::string s(r.cased_form.view());
    // Keeps the cased form up to its first blank. An empty record buffer parses to all blanks and
    // so gives "", which is what the not-found case expects.
    return s.substr(0, s.find(' '));
  }
  TempFolder dir;
  KeyedFileTable table;
};

TEST_F(WordOfClass, TakesTheFirstRecordOfAnAllowedClass) {
  struct Case {
    const char* word;
    const char* allowed;
    SharedKeyLookup result;
    const char* reading;
    const char* why;
  };
  const Case cases[] = {
      {"FLOWER", "", SharedKeyLookup::kAccepted, "reading1", "no restriction: the first record"},
      {"FLOWER", "S", SharedKeyLookup::kAccepted, "reading1", "the first record fits"},
      {"flower", "BM", SharedKeyLookup::kAccepted, "reading3", "the first of the allowed, in file order"},
      {"FLOWER", "MF", SharedKeyLookup::kAccepted, "reading5", "found past the first records"},
      {"FLOWER", "D", SharedKeyLookup::kNoneAccepted, "reading1",
       "the thirteenth is never tried; the first record is given back"},
      {"JAMES", "F", SharedKeyLookup::kNoneAccepted, "James", "an unshared key is not tried further"},
      {"ROSE", "", SharedKeyLookup::kNotFound, "", "not in the table"},
  };
  for (const auto& c : cases) {
    // The lowercase "flower" case expects reading3, so the word matches the uppercase key. With
    // "D", thirteen records exceed the twelve-try limit, and the result is kNoneAccepted on record
    // one.
    EXPECT_EQ(lookup_word_of_class(table, c.word, c.allowed), c.result) << c.why;
    EXPECT_EQ(cased(), c.reading) << c.why;
  }
}

}  // namespace
}  // namespace lorvex
