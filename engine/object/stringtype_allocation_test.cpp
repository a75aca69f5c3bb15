// The import wizard classifies every word of up to 200 sample lines, so the
// classifier must not touch the heap once the tables are open. This test
// counts every operator new of the process while the calls run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "support/counting_allocator.h"
#include "object/settings.h"
#include "object/stringtype_classifier.h"
#include "refdata/reference_data.h"
#include "refdata/reference_file_fixture.h"
#include "refdata/reference_records.h"

using twinsift::testing::allocations;
using twinsift::testing::counting;

namespace lorvex {
namespace {

TEST(StringtypeAllocation, ClassifyingAllocatesNothing) {
  testing::TempFolder dir;
  std::string names;
  struct Entry {
    const char *cls, *key, *by_neighbour;
  };
  for (const Entry& e : {Entry{"P", "MR", ""}, Entry{"M", "JOHN", ""}, Entry{"S", "SMITH", ""}, Entry{"B", "LTD", ""},
                         Entry{"A", "ROAD", ""}, Entry{"E", "THE", "T"}, Entry{"J", "DIRECTOR", ""},
                         Entry{"D", "SALES", ""}})
    names += testing::record_line(kNamesFile.record_length, {{0, e.cls}, {26, e.key}, {69, e.by_neighbour}});
  dir.write("NAMES.DAT", names);
  dir.write("NAMES2.DAT", testing::record_line(kNames2File.record_length,
                                               {{0, "P"}, {26, "THE"}, {36, "REVD"}, {46, "E"}, {47, "PS"}}));
  for (const char* f : {"SURNAMES.DAT", "MAILSORT.DAT", "TOWNS.DAT"}) dir.write(f, "");
  ReferenceData tables;
  ASSERT_EQ(tables.load(dir.path().string()).status, LoadStatus::kLoaded);

  const std::string long_text(249, 'X');
  counting = true;
  for (const char* text : {"Mr John Smith", "The Revd", "J. R.", "Acme Ltd", "12 High Road", "SW1A 1AA", "SW1",
                           "(01632) 960123", "10001-1234", "Director", "Sales", "a@b.com", "UNITED", "", "Road"})
    for (std::int16_t nationality : {kNationalityUK, kNationalityUS}) classify_stringtype(text, nationality, tables);
  classify_stringtype(long_text, kNationalityUK, tables);
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace lorvex
