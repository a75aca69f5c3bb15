/*
 * Tests the postcode analysis end to end: a table of texts checked through both read_postcode's
 * reading and the fields analyse_postcode_text writes, mailsort codes taken with and without the
 * lookup switch, the order in which the Postcode, PostOut and PostIn fields are tried, and the
 * changed and found letters of postcode_dataflags. Only the cases that need a selection code use
 * the mailsort fixture; the table of texts runs against a default-constructed table.
 */
#include "address/postcode.h"

#include <gtest/gtest.h>

#include <cstring>

#include "address/mailsort_fixture.h"
#include "address/postcode_pattern.h"

namespace lorvex {
namespace {

// One row of kTextCases: the input, the Postcode, PostOut, PostIn and Sector expected in the
// result, the BFPO flag, read_postcode's reading, and a label for the trace.
struct TextCase {
  const char* text;
  const char* postcode;
  const char* post_out;
  const char* post_in;
  const char* sector;
  bool bfpo;
  PostcodeReading reading;
  const char* why;
};

// Every outward shape, letter case, blanks, corrections, the word test,
// sectors, BFPO and texts that are no postcode (Postcode stays as given).
const TextCase kTextCases[] = {
    {"SW18 1AA", "SW18 1AA", "SW18", "1AA", "", false, PostcodeReading::kPattern, "AANN"},
    {"W1 1AA", "W1 1AA", "W1", "1AA", "", false, PostcodeReading::kPattern, "AN"},
    {"M60 1NW", "M60 1NW", "M60", "1NW", "", false, PostcodeReading::kPattern, "ANN"},
    {"CR2 6XH", "CR2 6XH", "CR2", "6XH", "", false, PostcodeReading::kPattern, "AAN"},
    {"EC1A 1BB", "EC1A 1BB", "EC1A", "1BB", "", false, PostcodeReading::kPattern, "AANA"},
    {"W1A 0AX", "W1A 0AX", "W1A", "0AX", "", false, PostcodeReading::kPattern, "ANA"},
    {"SW1A 1AA", "SW1A 1AA", "SW1A", "1AA", "", false, PostcodeReading::kPattern, "as written"},
    {"sw1a 1aa", "SW1A 1AA", "SW1A", "1AA", "", false, PostcodeReading::kPattern, "lower case"},
    {"sw1a1aa", "SW1A 1AA", "SW1A", "1AA", "", false, PostcodeReading::kPattern, "lower case, no blank"},
    {"SW1A1AA", "SW1A 1AA", "SW1A", "1AA", "", false, PostcodeReading::kPattern, "no blank"},
    {"M601NW", "M60 1NW", "M60", "1NW", "", false, PostcodeReading::kPattern, "no blank, 6 characters"},
    {"  SW1A  1AA ", "SW1A 1AA", "SW1A", "1AA", "", false, PostcodeReading::kPattern, "blanks skipped"},
    {"SW1A 1A8", "SW1A 1AB", "SW1A", "1AB", "", false, PostcodeReading::kCorrected, "8 read as B"},
    {"5W1A 1AA", "SW1A 1AA", "SW1A", "1AA", "", false, PostcodeReading::kCorrected, "5 read as S"},
    {"SW1A IAA", "SW1A 1AA", "SW1A", "1AA", "", false, PostcodeReading::kCorrected, "I read as 1"},
    {"ECIA 1BB", "EC1A 1BB", "EC1A", "1BB", "", false, PostcodeReading::kCorrected, "I read as 1 in the outward"},
    {"CR2 6X0", "CR2 6XO", "CR2", "6XO", "", false, PostcodeReading::kCorrected, "0 read as O"},
    {"SW1A OAA", "SW1A 0AA", "SW1A", "0AA", "", false, PostcodeReading::kCorrected, "O read as 0"},
    {"SW1A BAA", "SW1A 8AA", "SW1A", "8AA", "", false, PostcodeReading::kCorrected, "B read as 8"},
    {"SW1A SAA", "SW1A 5AA", "SW1A", "5AA", "", false, PostcodeReading::kCorrected, "S read as 5"},
    {"SW1A XAA", "SW1A XAA", "", "", "", false, PostcodeReading::kNone, "X has no partner"},
    {"5W1A 1A8", "5W1A 1A8", "", "", "", false, PostcodeReading::kNone, "two corrections"},
    {"SW1A 1AAA", "SW1A 1AAA", "", "", "", false, PostcodeReading::kNone, "8 letters and digits"},
    {"SW1A1AAX", "SW1A1AAX", "", "", "", false, PostcodeReading::kNone, "8 letters and digits, no blank"},
    {"SW1A-1AA", "SW1A 1AA", "SW1A", "1AA", "", false, PostcodeReading::kWord, "hyphen: word test"},
    {"SW1A 1AA.", "SW1A 1AA", "SW1A", "1AA", "", false, PostcodeReading::kWord, "full stop: word test"},
    {"SW1A 1A#", "SW1A 1A#", "", "", "", false, PostcodeReading::kNone, "rest is neither inward nor digits"},
    {"SW1A 1", "SW1A 1", "SW1A", "1", "1", false, PostcodeReading::kWord, "sector part"},
    {"M60 12", "M60 12", "M60", "12", "12", false, PostcodeReading::kWord, "two-digit sector part"},
    {"SW1A XY", "SW1A XY", "", "", "", false, PostcodeReading::kNone, "letters are no sector"},
    {"SW1A", "SW1A", "SW1A", "", "", false, PostcodeReading::kWord, "outward code alone"},
    {"sw1a", "SW1A", "SW1A", "", "", false, PostcodeReading::kWord, "outward code alone, lower case"},
    {"SW1A1", "SW1A1", "", "", "", false, PostcodeReading::kNone, "5 characters split 3 from the end"},
    {"BFPO 105", "BFPO 105", "BFPO", "105", "", true, PostcodeReading::kBfpo, "BFPO"},
    {"bfpo105", "BFPO 105", "BFPO", "105", "", true, PostcodeReading::kBfpo, "BFPO, lower case, no blank"},
    {"BFP0 2", "BFPO 2", "BFPO", "2", "", true, PostcodeReading::kBfpo, "BFP0 with a zero"},
    {"BFPO 1234", "BFPO 1234", "", "", "", false, PostcodeReading::kNone, "4 digits after the blank"},
    {"BFPO", "BFPO", "", "", "", false, PostcodeReading::kNone, "BFPO without a number"},
    {"LONDON SW1A", "LONDON SW1A", "", "", "", false, PostcodeReading::kNone, "blank after 6 characters"},
    {"S W1A1", "S W1A1", "", "", "", false, PostcodeReading::kNone, "blank after 1 character"},
    {"12345", "12345", "", "", "", false, PostcodeReading::kNone, "a zip is no postcode"},
    {"", "", "", "", "", false, PostcodeReading::kNone, "empty"},
};

TEST(PostcodeText, TableOfTexts) {
  // Default-constructed, so no row expects a selection code and every row keeps residue 9.
  KeyedFileTable no_mailsort;
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(std::string(c.text) + " (" + c.why + ")");
    // The reading column tells the pattern, corrected, word and BFPO paths apart even where the
    // result fields look alike, e.g. SW1A 1AA through kPattern and SW1A-1AA through kWord.
    EXPECT_EQ(read_postcode(c.text).reading, c.reading);
    PostcodeResult r{};
    analyse_postcode_text(c.text, MailsortSwitches{}, no_mailsort, r);
    // A text that is no postcode still lands in Postcode as given, so SW1A 1AAA stays unsplit with
    // PostOut and PostIn empty; a recognised one is written as outward, blank, inward, so sw1a1aa
    // gives SW1A 1AA.
    EXPECT_EQ(r.Postcode.view(), c.postcode);
    EXPECT_EQ(r.PostOut.view(), c.post_out);
    EXPECT_EQ(r.PostIn.view(), c.post_in);
    // Sector is filled only in the digit-only rows, where PostIn carries the same digits, e.g. M60
    // 12.
    EXPECT_EQ(r.Sector.view(), c.sector);
    EXPECT_EQ(r.bfpo, c.bfpo);
    // Every row, even the empty text, expects present to be set.
    EXPECT_TRUE(r.present);
    EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "");
    EXPECT_EQ(r.RESIDUECODE, '9');
  }
}

TEST(PostcodeText, TakesTheMailsortCodeWithTheLookupSwitchOnly) {
  testing::MailsortFixture mailsort;
  PostcodeResult on{};
  // With the first switch on, the fixture's code for SW1A and its residue A are taken.
  analyse_postcode_text("sw1a 1aa", MailsortSwitches{true, false}, mailsort.table(), on);
  EXPECT_EQ(on.MAILSORTSELECTIONCODE.view(), "12345");
  EXPECT_EQ(on.RESIDUECODE, 'A');

  PostcodeResult off{};
  // With the first switch off, the postcode is still written, but the selection code stays empty
  // and the residue stays at 9, the no-code value.
  analyse_postcode_text("sw1a 1aa", MailsortSwitches{false, false}, mailsort.table(), off);
  EXPECT_EQ(off.Postcode.view(), "SW1A 1AA");
  EXPECT_EQ(off.MAILSORTSELECTIONCODE.view(), "");
  EXPECT_EQ(off.RESIDUECODE, '9');

  // A district the file does not know: still a postcode, with no code.
  PostcodeResult unknown{};
  analyse_postcode_text("ZZ9 9ZZ", MailsortSwitches{}, mailsort.table(), unknown);
  EXPECT_EQ(unknown.PostOut.view(), "ZZ9");
  EXPECT_EQ(unknown.MAILSORTSELECTIONCODE.view(), "");
  EXPECT_EQ(unknown.RESIDUECODE, '9');

  // A split district reached through the sector part.
  PostcodeResult sector{};
  // W1 4 has no inward code, only the sector part 4, yet the lookup still finds a code through it.
  analyse_postcode_text("W1 4", MailsortSwitches{}, mailsort.table(), sector);
  EXPECT_EQ(sector.Postcode.view(), "W1 4");
  EXPECT_EQ(sector.MAILSORTSELECTIONCODE.view(), "33334");
}

TEST(PostcodeFields, PostcodeFirstThenPostOutAndPostInThenNothing) {
  testing::MailsortFixture mailsort;
  PostcodeBlock input{};
  input.Postcode.text.assign("- ");  // no letter or digit: as if empty
  input.PostOut.text.assign("sw1a");
  input.PostIn.text.assign("1aa");
  PostcodeResult r{};
  // With Postcode treated as empty, PostOut and PostIn are read as a pair and upper-cased.
  ASSERT_TRUE(analyse_postcode_fields(input, MailsortSwitches{}, mailsort.table(), r));
  EXPECT_EQ(r.Postcode.view(), "SW1A 1AA");
  EXPECT_EQ(r.PostOut.view(), "SW1A");
  EXPECT_EQ(r.PostIn.view(), "1AA");
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "12345");

  // Once Postcode holds a postcode, it is used instead of PostOut and PostIn, which still hold
  // sw1a and 1aa; the result shows W1 4AB and its code.
  input.Postcode.text.assign("W1 4AB");
  PostcodeResult field{};
  ASSERT_TRUE(analyse_postcode_fields(input, MailsortSwitches{}, mailsort.table(), field));
  EXPECT_EQ(field.Postcode.view(), "W1 4AB");
  EXPECT_EQ(field.MAILSORTSELECTIONCODE.view(), "33334");

  // PostIn alone is not enough: the call returns false, and the result stays not present with an
  // empty Postcode.
  PostcodeBlock only_in{};
  only_in.PostIn.text.assign("1AA");
  PostcodeResult none{};
  EXPECT_FALSE(analyse_postcode_fields(only_in, MailsortSwitches{}, mailsort.table(), none));
  EXPECT_FALSE(none.present);
  EXPECT_EQ(none.Postcode.view(), "");
}

// Each row gives the three supplied fields, the working-copy postcode and the letters expected:
// changed is V when a supplied postcode differs from the working one, and found is E when none was
// supplied but the working copy has one.
TEST(PostcodeDataflags, ChangedAndFoundLetters) {
  struct Case {
    const char* postcode;
    const char* post_out;
    const char* post_in;
    const char* working;
    char changed;
    char found;
  };
  const Case cases[] = {
      {"", "", "", "SW1A 1AA", ' ', 'E'},          // found in the lines
      {"", "", "", "", ' ', ' '},                  // none anywhere
      {"-", "", "", "SW1A 1AA", ' ', 'E'},         // punctuation is no postcode supplied
      {"sw1a1aa", "", "", "SW1A 1AA", ' ', ' '},   // same compact form
      {" SW1A 1AA", "", "", "SW1A 1AA", ' ', ' '},  // a leading blank still counts as supplied
      {"SW1A 1A8", "", "", "SW1A 1AB", 'V', ' '},  // corrected
      {"", "SW1A", "1AA", "SW1A 1AA", ' ', ' '},   // PostOut and PostIn
      {"", "sw1a", "1ab", "SW1A 1AA", 'V', ' '},
      {"SW1A 1AA", "", "", "", 'V', ' '},          // supplied, then lost (a foreign address)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.postcode) + "|" + c.post_out + "|" + c.post_in + " -> " + c.working);
    PostcodeBlock input{};
    input.Postcode.text.assign(c.postcode);
    input.PostOut.text.assign(c.post_out);
    input.PostIn.text.assign(c.post_in);
    // As the rows show, letter case and blanks do not count as a change: sw1a1aa against SW1A 1AA
    // gives a blank changed letter, while SW1A 1A8 against SW1A 1AB gives V.
    const PostcodeDataflags f = postcode_dataflags(input, c.working);
    EXPECT_EQ(f.changed, c.changed);
    EXPECT_EQ(f.found, c.found);
  }
}

}  // namespace
}  // namespace lorvex
