/*
 * Checks read_zip and write_zip against expected readings. A table of texts gives, for each text,
 * the cleaned form, state part, zip, extension, joined zip text and validity it should read as.
 * Two further tests cover a text longer than the reader keeps and the widths the zip block fields
 * are cut to.
 */
#include "address/zip_reader.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

TEST(ZipReader, TableOfTexts) {
  // The zip and extension columns are checked only for valid rows. The cleaned, state and zip_text
  // columns are checked on every row, so invalid rows list "" for them where the reader leaves
  // them empty.
  struct Case {
    const char* text;
    const char* cleaned;
    const char* state;
    const char* zip;
    const char* extension;
    const char* zip_text;
    bool valid;
    const char* why;
  };
  const Case cases[] = {
      {"NY 10001-1234", "NY 10001-1234", "NY", "10001", "1234", "10001-1234", true, "state, zip, extension"},
      {"10001", "10001", "", "10001", "", "10001 ", true, "the separator stands without an extension"},
      {"10001 1234", "10001 1234", "", "10001", "1234", "10001 1234", true, "blank separator"},
      {"12345 - 6789", "12345 - 6789", "", "12345", "6789", "12345-6789", true, "hyphen first, groups trimmed"},
      {"12345 67-89", "12345 67-89", "", "", "", "", false, "split at the hyphen, not the blank"},
      {"ny-10001", "NY-10001", "NY", "10001", "", "10001 ", true, "one hyphen after the state is skipped"},
      {"CA90210", "CA90210", "CA", "90210", "", "90210 ", true, "state written against the zip"},
      {"MA 02134-", "MA 02134", "MA", "02134", "", "02134 ", true, "trailing hyphen cleaned off"},
      {"(10001-1234)", "10001-1234", "", "10001", "1234", "10001-1234", true, "brackets cleaned off"},
      {"1234", "1234", "", "1234", "", "1234 ", true, "four digits are enough"},
      {"123", "123", "", "", "", "", false, "first group shorter than 4"},
      {"12345-12", "12345-12", "", "", "", "", false, "extension shorter than 4"},
      {"ABCD 12345", "ABCD 12345", "", "", "", "", false, "4 leading letters"},
      {"NY 1000A", "NY 1000A", "", "", "", "", false, "a letter among the digits"},
      {"NY", "NY", "", "", "", "", false, "a state alone"},
      {"K1A 0B1", "K1A 0B1", "", "K1A 0B1", "", "K1A 0B1", true, "Canadian-style"},
      {"k1a0b1", "K1A0B1", "", "K1A 0B1", "", "K1A 0B1", true, "Canadian-style, lower case, no blank"},
      {"K1A 0B", "K1A 0B", "", "", "", "", false, "five characters"},
      {"SW1A 1AA", "SW1A 1AA", "", "", "", "", false, "a UK postcode"},
      {"  ", "", "", "", "", "", false, "blank"},
  };
  for (const Case& c : cases) {
    // The trace puts the row's text and reason into any failure message, so a failing row can be
    // found without a row number.
    SCOPED_TRACE(std::string(c.text) + " (" + c.why + ")");
    const ZipResult z = read_zip(c.text);
    EXPECT_EQ(z.cleaned.view(), c.cleaned);
    EXPECT_EQ(z.state_part.view(), c.state);
    // An invalid reading must leave zip and extension empty, whatever those columns hold.
    EXPECT_EQ(z.zip.view(), c.valid ? c.zip : "");
    EXPECT_EQ(z.extension.view(), c.valid ? c.extension : "");
    EXPECT_EQ(z.zip_text.view(), c.zip_text);
    EXPECT_EQ(z.valid(), c.valid);
  }
}

TEST(ZipReader, OverLongTextIsCutNotOverrun) {
  const std::string digits(300, '7');
  const ZipResult z = read_zip(digits);
  // Of the 300 sevens only the first 100 are kept in cleaned. The cut text still reads as valid,
  // and all 100 digits become the zip.
  EXPECT_EQ(z.cleaned.size(), 100u);
  EXPECT_TRUE(z.valid());
  EXPECT_EQ(z.zip.size(), 100u);
  EXPECT_EQ(z.zip_text.size(), 100u);  // the separator no longer fits
}

TEST(ZipReader, WritesTheZipBlockCutToItsWidths) {
  ZipBlock block{};
  // The reading keeps the whole "123456789-12345" as zip text. The block's Zip and Extension
  // fields are narrower, so they receive only "12345" and "1234".
  write_zip(read_zip("NY 123456789-12345"), block);
  EXPECT_EQ(block.StatePart.view(), "NY");
  EXPECT_EQ(block.ZipText.view(), "123456789-12345");
  EXPECT_EQ(block.Zip.view(), "12345");
  EXPECT_EQ(block.Extension.view(), "1234");

  // Writing an invalid reading into the same block empties the fields the previous call filled, so
  // no stale values are left behind.
  write_zip(read_zip("123"), block);
  EXPECT_EQ(block.ZipText.view(), "");
  EXPECT_EQ(block.Zip.view(), "");
  EXPECT_EQ(block.StatePart.view(), "");
}

}  // namespace
}  // namespace lorvex
