/*
 * Tests read_zip_form on a table of values, checking recognition and the split into zip and
 * extension. It also tests compare_zips on pairs scored in both orders, plus the one-empty,
 * both-empty and switched-off scores.
 */
#include "compare/zip_level.h"

#include <gtest/gtest.h>

#include "compare/level_test_records.h"

namespace lorvex {
namespace {

using testing::RecordBuilder;

struct FormCase {
  const char* value;
  bool recognised;
  const char* zip;
  const char* extension;
};

const FormCase kFormCases[] = {
    {"12345", true, "12345", ""},
    {"12345-6789", true, "12345", "6789"},
    {"12345 6789", true, "12345", "6789"},
    {"NY 12345", true, "12345", ""},           // the blank after the state does not split
    {"ny-12345-6789", true, "12345", "6789"},  // one hyphen after the state is skipped
    {"(12345)", true, "12345", ""},            // punctuation at both ends is cleaned off
    {"k1a 0b1", true, "K1A 0B1", ""},          // Canadian-style
    {"K1A0B1", true, "K1A 0B1", ""},
    {"ABCD 12345", false, "", ""},             // four leading letters
    {"123", false, "", ""},                    // first group too short
    {"12345-67", false, "", ""},               // second group too short
    {"12345X", false, "", ""},                 // a letter after the digits
};

TEST(ZipForm, Table) {
  for (const FormCase& c : kFormCases) {
    const ZipForm f = read_zip_form(c.value);
    EXPECT_EQ(f.recognised, c.recognised) << c.value;
    // For an unrecognised value, only the flag is checked; zip and extension are not.
    if (!c.recognised) continue;
    EXPECT_EQ(f.zip.view(), c.zip) << c.value;
    EXPECT_EQ(f.extension.view(), c.extension) << c.value;
  }
}

struct ZipCase {
  const char* zip1;
  const char* zip2;
  Verdict verdict;
  const char* why;
};

const ZipCase kZipCases[] = {
    {"12345", "12345", kLikely, "identical but short"},
    {"12345-6789", "12345-6789", kSure, "identical and full"},
    {"12345", "12345-6789", kLikely, "one extension empty"},
    {"12345-6789", "12345-6798", kLikely, "extensions near"},
    {"12345-6789", "12354-6789", kLikely, "zip parts near"},
    {"1234", "1243", kPossible, "zip parts near and short"},
    {"12345-6789", "12345-1111", kNoVerdict, "extensions differ"},
    {"12345-6789", "12354-6798", kNoVerdict, "both parts near but neither identical"},
    {"12345", "67890", kNoVerdict, "not near"},
    {"SW1A1AA", "sw1a 1aa", kSure, "unrecognised, identical, 6 or more"},
    {"ABCDE", "ABCDE", kLikely, "unrecognised, identical, under 6"},
    {"ABCDEF", "ABCDEG", kLikely, "unrecognised, near, 6 or more"},
    {"ABCD", "ABCE", kPossible, "unrecognised, near, under 6"},
    {"ABCDXYZ", "XYZ", kPossible, "unrecognised, the shorter (3) inside the longer"},
    {"ABCDXY", "XY", kNoVerdict, "unrecognised, the shorter too short to look for"},
};

TEST(ZipLevel, Table) {
  Weight w;
  w.sure = 30;
  w.likely = 20;
  w.possible = 10;
  w.one_empty = -4;
  w.both_empty = 3;
  w.active = 1;
  for (const ZipCase& c : kZipCases) {
    const FieldScore s = compare_zips(RecordBuilder().zipcode(c.zip1), RecordBuilder().zipcode(c.zip2), w);
    EXPECT_EQ(s.verdict, c.verdict) << c.zip1 << " / " << c.zip2 << ": " << c.why;
    // Each pair is scored again in reverse, so every verdict in the table must not depend on which
    // record comes first.
    const FieldScore r = compare_zips(RecordBuilder().zipcode(c.zip2), RecordBuilder().zipcode(c.zip1), w);
    EXPECT_EQ(r.verdict, c.verdict) << c.zip2 << " / " << c.zip1 << " (reversed): " << c.why;
  }
  // One blank value scores OneEmpty (-4); "" against " " counts as both empty and scores BothEmpty
  // (3).
  EXPECT_EQ(compare_zips(RecordBuilder().zipcode(""), RecordBuilder().zipcode("12345"), w).score, -4);
  EXPECT_EQ(compare_zips(RecordBuilder().zipcode(""), RecordBuilder().zipcode(" "), w).score, 3);
  w.active = 0;
  // Switched off, identical zips that would score Likely (20) score 0.
  EXPECT_EQ(compare_zips(RecordBuilder().zipcode("12345"), RecordBuilder().zipcode("12345"), w).score, 0);
}

}  // namespace
}  // namespace lorvex
