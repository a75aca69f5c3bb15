// The postcode level: PostcodeScore of two records from Postcode, PostOut
// and PostIn of their working copies.
//
// compare_postcodes(record1, record2, postcode_weight) -> FieldScore
//   POSTCODE off: 0. The Postcode values are trimmed of blanks and
//   upper-cased. A record "has an outward code" when PostOut is not blank
//   and "an inward code" when PostIn is not blank; it carries the foreign
//   mark when DATAFLAG position 12 is "F".
//   - both blank: BothEmpty weight (BOTH_EMPTY); one blank: OneEmpty
//     (ONE_EMPTY);
//   - identical (EQUAL): Likely when record 1 has an outward code without an
//     inward code and the records are not both foreign, else Sure;
//   - the shorter a prefix of the longer (CONTAINS): Likely when the lengths
//     differ by less than 3 and both records have an inward code, else
//     Possible (AB1 2CD against AB1: Possible);
//   - near (APPROX): Possible when record 1 has an outward code without an
//     inward code and the records are not both foreign, else Likely;
//   - otherwise UNEQUAL and 0.
// The order of the records matters: only record 1's outward-only form lowers
// the verdict.
//
// Pure; no allocation; safe from any thread.
#pragma once

#include "compare/field_score.h"
#include "compare/weights_table.h"
#include "object/engine_record.h"

namespace lorvex {

FieldScore compare_postcodes(const WorkingCopy& record1, const WorkingCopy& record2, const Weight& postcode_weight);

}  // namespace lorvex
