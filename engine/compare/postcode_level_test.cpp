/*
 * Table-driven test of compare_postcodes. Each case builds two working copies from a postcode
 * side: the full postcode, its outward and inward parts, and a foreign mark. It scores the pair
 * under fixed weights and checks both the verdict and the score. The expected scores follow from
 * the weights listed above the table, so changing one weight means changing the rows that use it.
 * A last check switches the entry off and expects 0.
 */
#include "compare/postcode_level.h"

#include <gtest/gtest.h>

#include "compare/level_test_records.h"

namespace lorvex {
namespace {

using testing::RecordBuilder;

// One record's postcode as the builder takes it. The outward and inward parts are given separately
// from the full postcode, so a row can set them to disagree with it, as the "a prefix without both
// inward" row does.
struct PostSide {
  const char* postcode;
  const char* out;
  const char* in;
  bool foreign;
};

WorkingCopy record_of(const PostSide& s) {
  RecordBuilder b;
  b.postcode(s.postcode, s.out, s.in);
  // A foreign record is marked by data flag 12 set to 'F'. The "both foreign" and "one foreign"
  // rows depend on this mark.
  if (s.foreign) b.dataflag(12, 'F');
  return b.w;
}

struct PostCase {
  PostSide r1;
  PostSide r2;
  Verdict verdict;
  std::int32_t score;
  const char* why;
};

// Weights: Sure 30, Likely 20, Possible 10, OneEmpty -4, BothEmpty 3.
const PostCase kPostCases[] = {
    {{"AB1 2CD", "AB1", "2CD", false}, {"ab1 2cd", "AB1", "2CD", false}, kSure, 30, "identical, any case"},
    {{"AB1", "AB1", "", false}, {"AB1", "AB1", "", false}, kLikely, 20, "identical outward codes alone"},
    {{"AB1", "AB1", "", true}, {"AB1", "AB1", "", true}, kSure, 30, "both foreign: outward-only counts as whole"},
    {{"AB1", "AB1", "", true}, {"AB1", "AB1", "", false}, kLikely, 20, "one foreign is not both"},
    {{"AB1 2CD", "AB1", "2CD", false}, {"AB1", "AB1", "", false}, kPossible, 10,
     "a prefix, lengths differ by more than 2"},
    {{"AB1 2CD", "AB1", "2CD", false}, {"AB1 2C", "AB1", "2C", false}, kLikely, 20,
     "a prefix, lengths differ by 1, both inward"},
    {{"AB1 2CD", "AB1", "2CD", false}, {"AB1 2C", "AB1", "", false}, kPossible, 10, "a prefix without both inward"},
    {{"AB1 2CD", "AB1", "2CD", false}, {"AB1 2DC", "AB1", "2DC", false}, kLikely, 20, "near"},
    {{"AB1", "AB1", "", false}, {"AB2", "AB2", "", false}, kPossible, 10, "near, record 1 outward only"},
    {{"AB2", "AB2", "9ZZ", false}, {"AB1", "AB1", "", false}, kLikely, 20,
     "near, only record 2 outward only: the order of the records matters"},
    {{"AB1 2CD", "AB1", "2CD", false}, {"ZZ9 9ZZ", "ZZ9", "9ZZ", false}, kNoVerdict, 0, "not near"},
    {{"", "", "", false}, {"AB1 2CD", "AB1", "2CD", false}, kNoVerdict, -4, "one empty"},
    {{" ", "", "", false}, {"", "", "", false}, kNoVerdict, 3, "both empty"},
};

TEST(PostcodeLevel, Table) {
  Weight w;
  w.sure = 30;
  w.likely = 20;
  w.possible = 10;
  w.one_empty = -4;
  w.both_empty = 3;
  w.active = 1;
  for (const PostCase& c : kPostCases) {
    const FieldScore s = compare_postcodes(record_of(c.r1), record_of(c.r2), w);
    // The message names both postcodes and the row's reason, so a failing row can be found in the
    // table.
    EXPECT_EQ(s.verdict, c.verdict) << c.r1.postcode << " / " << c.r2.postcode << ": " << c.why;
    EXPECT_EQ(s.score, c.score) << c.r1.postcode << " / " << c.r2.postcode << ": " << c.why;
  }
  // Switched off, the first row, which scores Sure (30) while active, is expected to score 0.
  w.active = 0;
  EXPECT_EQ(compare_postcodes(record_of(kPostCases[0].r1), record_of(kPostCases[0].r2), w).score, 0);
}

}  // namespace
}  // namespace lorvex
