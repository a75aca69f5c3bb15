/*
 * Scores the postcode field for a pair of records. It returns the points, the level reached and
 * the verdict. Points come from verdict_weight for the verdict, which is chosen from the trimmed,
 * upper-cased Postcode values. Record 1's outward-only form and both records' foreign marks can
 * move the verdict a step.
 */
#include "compare/postcode_level.h"

#include "compare/comparison_text.h"
#include "compare/near_match.h"
#include "compare/verdict_weight.h"

namespace lorvex {
namespace {

FieldScore scored(const Weight& w, Level level, Verdict v) { return {verdict_weight(w, v), level, v}; }

// DATAFLAG must be longer than 12 characters before position 12 is read; shorter flags are never
// foreign.
bool foreign(const WorkingCopy& r) { return r.Out.DATAFLAG.size() > 12 && r.Out.DATAFLAG.chars[12] == 'F'; }

}  // namespace

FieldScore compare_postcodes(const WorkingCopy& record1, const WorkingCopy& record2, const Weight& weight) {
  // An inactive weight returns a default-built FieldScore, without reading the records.
  if (!weight.is_active()) return {};
  FixedText<100> p1, p2;
  assign_upper(p1, trim_blanks(text_of(record1.Fields.Post.Postcode.text)));
  assign_upper(p2, trim_blanks(text_of(record2.Fields.Post.Postcode.text)));
  if (p1.empty() && p2.empty()) return {weight.both_empty, kBothEmpty, kNoVerdict};
  if (p1.empty() || p2.empty()) return {weight.one_empty, kOneEmpty, kNoVerdict};

  const bool outward_only1 =
      !is_blank(text_of(record1.Fields.Post.PostOut.text)) && is_blank(text_of(record1.Fields.Post.PostIn.text));
  const bool both_foreign = foreign(record1) && foreign(record2);
  const std::string_view a = text_of(p1), b = text_of(p2);
  // Example: AB1 against AB1, where record 1 has PostOut but a blank PostIn and the records are
  // not both foreign, gives Likely, not Sure.
  if (a == b) return scored(weight, kEqual, outward_only1 && !both_foreign ? kLikely : kSure);
  // The prefix test needs different lengths, because equal values were already handled above.
  if (a.size() != b.size()) {
    const std::string_view shorter = a.size() < b.size() ? a : b;
    const std::string_view longer = a.size() < b.size() ? b : a;
    if (longer.starts_with(shorter)) {
      const bool both_inward =
          !is_blank(text_of(record1.Fields.Post.PostIn.text)) && !is_blank(text_of(record2.Fields.Post.PostIn.text));
      // Example: AB1 2CD against AB1 2C, both with PostIn, differ by 1 and give Likely; without
      // both inward codes they give Possible.
      return scored(weight, kContains, longer.size() - shorter.size() < 3 && both_inward ? kLikely : kPossible);
    }
  }
  if (!is_near(a, b)) return {0, kUnequal, kNoVerdict};
  return scored(weight, kApprox, outward_only1 && !both_foreign ? kPossible : kLikely);
}

}  // namespace lorvex
