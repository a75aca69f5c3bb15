/*
 * Checks the record parsers through lines built column by column with record_line. Each
 * expectation compares a field's full-width view, blanks included, so a wrong column or width in a
 * layout shows as a shifted or cut value. The NAMES test also covers short input and the flag
 * rule; the other test reads one line for each of the remaining four layouts.
 */
#include "refdata/reference_records.h"

#include <gtest/gtest.h>

#include <string>

#include "refdata/reference_file_fixture.h"

namespace lorvex {
namespace {

using testing::record_line;

// Each field is the raw text of its columns at full width; the layouts are
// read back through a line built column by column.
TEST(ReferenceRecords, NamesFieldsAtFullWidth) {
  const std::string full = record_line(72, {{0, "M"}, {1, "JAMES"}, {26, "JIM"}, {36, "N"}, {37, "XY"},
                                            {39, "Jim"}, {69, "T"}});
  NamesRecord r;
  // The line is cut to 70 characters, dropping the CR and LF; the flag at column 69 is still
  // inside, and parsing must not depend on the line ending.
  parse_record(full.substr(0, 70), r);
  EXPECT_EQ(r.word_class.view(), "M");
  EXPECT_EQ(r.equivalent_name.view(), "JAMES" + std::string(20, ' '));
  EXPECT_EQ(r.key.view(), "JIM       ");
  EXPECT_EQ(r.second_class.view(), "N");
  EXPECT_EQ(r.code.view(), "XY");
  EXPECT_EQ(r.cased_form.view(), "Jim" + std::string(27, ' '));
  EXPECT_TRUE(r.resolve_by_neighbour);

  // A line that stops early reads as blanks; only "T" sets the flag.
  parse_record("SSMITH", r);
  EXPECT_EQ(r.word_class.view(), "S");
  EXPECT_EQ(r.equivalent_name.view(), "SMITH" + std::string(20, ' '));
  EXPECT_EQ(r.key.view(), std::string(10, ' '));
  EXPECT_EQ(r.cased_form.view(), std::string(30, ' '));
  EXPECT_FALSE(r.resolve_by_neighbour);
  parse_record(record_line(72, {{69, "t"}}), r);
  EXPECT_FALSE(r.resolve_by_neighbour);
}

TEST(ReferenceRecords, TheOtherLayouts) {
  Names2Record n2;
  parse_record(record_line(81, {{0, "S"}, {1, "EQUIV"}, {26, "VAN"}, {36, "DYKE"}, {46, "-"}, {47, "AB"},
                                {49, "van"}}), n2);
  EXPECT_EQ(n2.word_class.view(), "S");
  EXPECT_EQ(n2.word.view(), "VAN       ");
  EXPECT_EQ(n2.neighbour.view(), "DYKE      ");
  EXPECT_EQ(n2.second_class.view(), "-");
  EXPECT_EQ(n2.code.view(), "AB");
  EXPECT_EQ(n2.cased_form.view(), "van" + std::string(27, ' '));

  SurnamesRecord s;
  // A 9-character surname in the 10-wide key leaves one trailing blank, while the text field is
  // filled exactly.
  parse_record(record_line(23, {{0, "MACDONALD"}, {10, "X"}, {11, "0123456789"}}), s);
  EXPECT_EQ(s.key.view(), "MACDONALD ");
  EXPECT_EQ(s.code.view(), "X");
  EXPECT_EQ(s.text.view(), "0123456789");

  MailsortRecord m;
  parse_record(record_line(13, {{0, "1"}, {1, "AB10"}, {5, "6"}, {6, "12345"}}), m);
  EXPECT_EQ(m.code.view(), "1");
  EXPECT_EQ(m.district.view(), "AB10");
  EXPECT_EQ(m.next_character.view(), "6");
  EXPECT_EQ(m.selection_code.view(), "12345");

  TownsRecord t;
  // The "Z" in column 0 must not appear in any field, since the TOWNS layout starts at column 1.
  parse_record(record_line(16, {{0, "Z"}, {1, "LONDON"}, {11, "LDN"}}), t);
  EXPECT_EQ(t.key.view(), "LONDON    ");
  EXPECT_EQ(t.code.view(), "LDN");
}

}  // namespace
}  // namespace lorvex
