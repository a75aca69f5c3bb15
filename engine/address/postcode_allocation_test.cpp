// The postcode and zip code runs for every record at import speed, so none
// of it may touch the heap once the tables are open. This test counts every
// operator new of the process while the calls run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/counting_allocator.h"
#include "address/mailsort_fixture.h"
#include "address/postcode.h"
#include "address/postcode_search.h"
#include "address/zip_reader.h"
#include "address/zip_search.h"
#include "object/settings.h"

using twinsift::testing::allocations;
using twinsift::testing::counting;

namespace lorvex {
namespace {

void run_every_entry_point(KeyedFileTable& mailsort) {
  for (const char* text : {"SW1A 1AA", "sw1a1a8", "W1 4", "BFPO 105", "SW1A-1AA", "not a postcode", ""}) {
    PostcodeResult r{};
    analyse_postcode_text(text, MailsortSwitches{}, mailsort, r);
    take_town_code("123", MailsortSwitches{}, r);
    trim_mailsort_code(MailsortSwitches{true, true}, r);
  }
  PostcodeBlock input{};
  input.PostOut.text.assign("W1");
  input.PostIn.text.assign("4AB");
  PostcodeResult parts{};
  analyse_postcode_fields(input, MailsortSwitches{}, mailsort, parts);
  (void)postcode_dataflags(input, parts.Postcode.view());

  AddressWords words;
  words.add("12", 'p', '1');
  words.add("High", 't', '1');
  words.add("Street", 'a', '1');
  words.add("London", 'U', '2');
  words.add("SW1A", 'U', '2');
  words.add("1AA", 'U', '2');
  PostcodeResult found{};
  find_postcode_in_words(words.span(), kExtract, mailsort, found);
  reset_for_foreign_address("SW1A 1AA", found);

  AddressWords us;
  us.add("12", 'p', '1');
  us.add("Main", 't', '1');
  us.add("Street", 'a', '1');
  us.add("NY", 'U', '2');
  us.add("10001", '0', '2');
  us.add("-", '-', '2');
  us.add("1234", '0', '2');
  ZipSearchMarks marks{0, kNoWord, 2};
  ZipResult zip;
  find_zip_in_words(us.span(), marks, zip);
  ZipBlock block{};
  write_zip(read_zip("ny 10001-1234"), block);
  write_zip(read_zip("K1A 0B1"), block);
}

TEST(PostcodeAllocation, NoEntryPointAllocates) {
  testing::MailsortFixture mailsort;
  run_every_entry_point(mailsort.table());  // the first lookup maps the file
  allocations = 0;
  counting = true;
  run_every_entry_point(mailsort.table());
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace lorvex
