// The company level: CompanyScore of two records from their Company fields,
// the parts of COY_NAME and the company matrix.
//
// compare_company(w, company_weight, matrix) -> FieldScore
//   COMPANY off: score 0, level 0, no verdict.
//   Both Company fields blank: the BothEmpty weight, level BOTH_EMPTY; one
//   blank: the OneEmpty weight, level ONE_EMPTY.
//   Otherwise a verdict, scored with the Sure, Likely or Possible weight:
//   1. the alphanumeric forms of the whole Company fields are identical:
//      Sure (A.B.C. Ltd and ABC LTD);
//   2. the initials rule. A record is initials-like when its initials flag
//      is "1", or COY_NAME part 1 has 2 or 3 characters, or parts 1 and 2
//      have one character each.
//      - Both initials-like: equal parts 1 are Sure when both parts 2 are
//        empty, else go on to the part levels; different parts 1 go on to
//        the part levels only when one record's part 1 equals the other's
//        parts 1 and 2 joined, and otherwise score nothing.
//      - One initials-like: its letters L (part 1 cut to 3 when it is 4 or
//        longer; the first characters of parts 1-3 when part 1 is shorter
//        than 2; else part 1) against the initials W of the other's Company
//        words (words 1, 2 and 3, an "&" as word 2 skipped; a single word
//        goes on to the part levels). Equal: Possible for two letters,
//        Likely for three; otherwise (and for a single letter) the part
//        levels decide.
//   3. the part levels (company_part_level) index the company matrix:
//      table part 1, row part 2, column part 3.
//   `level` is the part 1 level when the matrix was read, else 1 for a
//   verdict reached before it.
//
// company_part_level(w, p)  part p (0-2): spelling, then sound codes, then
//   the alphanumeric form of one record's part (at least 2 characters)
//   contained in the other's whole Company. Parts 2 and 3 test ONE_EMPTY and
//   BOTH_EMPTY first; two empty parts 1 are EQUAL.
//
// Requires: w.prepare() for this record pair. No allocation; single-threaded.
#pragma once

#include <cstdint>

#include "compare/company_workspace.h"
#include "compare/comparison_level.h"
#include "compare/field_score.h"
#include "compare/matching_matrix.h"
#include "compare/weights_table.h"

namespace lorvex {

Level company_part_level(CompanyWorkspace& w, int part);
FieldScore compare_company(CompanyWorkspace& w, const Weight& company_weight, const MatchingMatrix& matrix);

}  // namespace lorvex
