/*
 * Tests the mailsort functions against the small MAILSORT.DAT fixture and hand-built
 * PostcodeResults. The lookup cases run through whole, split and unknown districts. The code cases
 * check that each take step fills a selection code only while it is empty, that trimming obeys its
 * switch and skips town codes, and that a foreign reset blocks a later town code.
 */
#include "address/mailsort.h"

#include <gtest/gtest.h>

#include "address/mailsort_fixture.h"

namespace lorvex {
namespace {

TEST(MailsortLookup, ThroughBothIndexes) {
  testing::MailsortFixture mailsort;
  struct Case {
    const char* outward;
    const char* inward;
    const char* sector;
    bool district_known;
    const char* code;
    char residue;
    const char* why;
  };
  // The W1 and W14 cases show the padding: W1 with sector 4 searches "W1  4", a key no W14 record
  // has, so W14 keeps its own whole-district code.
  const Case cases[] = {
      {"SW1A", "1AA", "", true, "12345", 'A', "whole district"},
      {"SW1A", "9ZZ", "", true, "12345", 'A', "whole district, whatever the inward code"},
      {"SW1A", "", "", true, "12345", 'A', "whole district, no inward code"},
      {"W1", "4AB", "", true, "33334", 'F', "split: W1 padded to 4, then 4"},
      {"W1", "0AX", "", true, "33330", 'E', "split: sector 0"},
      {"W1", "", "4", true, "33334", 'F', "split, through the sector part"},
      {"W1", "7AA", "", true, "", '9', "split, no record for the sector: known, no code"},
      {"W1", "", "", true, "", '9', "split, nothing to tell the sector"},
      {"W14", "4AB", "", true, "44444", 'X', "W14 is its own district"},
      {"M60", "1NW", "", true, "22221", 'B', "split, the only sector"},
      {"ZZ9", "9ZZ", "", false, "", '9', "unknown district"},
      {"", "", "", false, "", '9', "no outward code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    MailsortMatch m;
    // The return value, district_known, the code and the residue are checked separately, since a
    // known district may still give an empty code with residue '9'.
    EXPECT_EQ(mailsort_lookup(mailsort.table(), c.outward, c.inward, c.sector, m), c.district_known);
    EXPECT_EQ(m.district_known, c.district_known);
    EXPECT_EQ(m.selection_code.view(), c.code);
    EXPECT_EQ(m.residue_code, c.residue);
  }
}

// A table that was never built answers no lookup, so even a district the fixture knows is not
// found.
TEST(MailsortLookup, AnEmptyTableFindsNothing) {
  KeyedFileTable empty;
  MailsortMatch m;
  EXPECT_FALSE(mailsort_lookup(empty, "SW1A", "1AA", "", m));
}

// The second match is refused because the first already filled the selection code; the residue
// follows the code and stays too.
TEST(MailsortCode, IsTakenOnlyWhileTheResultHasNone) {
  MailsortMatch match;
  match.selection_code.assign("12345");
  match.residue_code = 'A';
  PostcodeResult r{};
  take_mailsort_code(match, r);
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "12345");
  EXPECT_EQ(r.RESIDUECODE, 'A');

  MailsortMatch other;
  other.selection_code.assign("99999");
  other.residue_code = 'Z';
  take_mailsort_code(other, r);
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "12345");
  EXPECT_EQ(r.RESIDUECODE, 'A');
}

// A code beginning with a letter is ignored and leaves the result not present; with the lookup
// switch off, the default residue remains.
TEST(MailsortCode, TownCodeFillsAnEmptyCodeWhenItBeginsWithADigit) {
  const MailsortSwitches on{true, false};
  PostcodeResult r{};
  take_town_code("A12", on, r);
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "");
  EXPECT_FALSE(r.present);
  take_town_code("123", on, r);
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "123");
  EXPECT_EQ(r.RESIDUECODE, '4');
  EXPECT_TRUE(r.present);
  take_town_code("456", on, r);  // a code already there stays
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "123");

  PostcodeResult off{};
  take_town_code("123", MailsortSwitches{false, false}, off);
  EXPECT_EQ(off.MAILSORTSELECTIONCODE.view(), "");
  EXPECT_EQ(off.RESIDUECODE, '9');
}

TEST(MailsortCode, TrimmingCutsToTheDistrictOrZeroesTheSector) {
  const MailsortSwitches trim{true, true};
  struct Case {
    const char* post_in;
    const char* sector;
    const char* code;
    char residue;
    const char* trimmed;
    char residue_after;
  };
  // The third case expects the cut to three characters, so a PostIn that only repeats the Sector
  // part counts as no inward code.
  const Case cases[] = {
      {"1AA", "", "12345", 'A', "12340", 'A'},  // inward code: fifth character "0"
      {"", "", "12345", 'A', "123", '1'},       // outward only: district part
      {"4", "4", "33334", 'F', "333", '1'},     // a sector part is no inward code
      {"", "", "123", '4', "123", '4'},         // a town code is left alone
      {"1AA", "", "", '9', "", '9'},            // nothing to trim
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    PostcodeResult r{};
    r.PostIn.assign(c.post_in);
    r.Sector.assign(c.sector);
    r.MAILSORTSELECTIONCODE.assign(c.code);
    r.RESIDUECODE = c.residue;
    trim_mailsort_code(trim, r);
    EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), c.trimmed);
    EXPECT_EQ(r.RESIDUECODE, c.residue_after);

    // Resets the copy to the case's input and runs it with trimming off, which must leave the code
    // as given.
    PostcodeResult untouched = r;
    untouched.MAILSORTSELECTIONCODE.assign(c.code);
    untouched.RESIDUECODE = c.residue;
    trim_mailsort_code(MailsortSwitches{true, false}, untouched);
    EXPECT_EQ(untouched.MAILSORTSELECTIONCODE.view(), c.code);
  }
}

TEST(MailsortCode, ForeignAddressEndsWithNoCodeAndResidueG) {
  PostcodeResult r{};
  r.Postcode.assign("SW1A 1AA");
  r.PostOut.assign("SW1A");
  r.PostIn.assign("1AA");
  r.MAILSORTSELECTIONCODE.assign("12345");
  r.RESIDUECODE = 'A';
  reset_for_foreign_address("75008", r);
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "");
  EXPECT_EQ(r.RESIDUECODE, 'G');
  EXPECT_EQ(r.PostOut.view(), "");
  EXPECT_EQ(r.PostIn.view(), "");
  EXPECT_EQ(r.Postcode.view(), "75008");
  EXPECT_TRUE(r.present);

  // A town code found later does not bring a code back.
  take_town_code("123", MailsortSwitches{}, r);
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "");
}

}  // namespace
}  // namespace lorvex
