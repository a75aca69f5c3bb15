// The zip level: ZipScore of two records from the Zipcode of their working
// copies.
//
// read_zip_form(value) -> ZipForm
//   The value is cleaned of non-alphanumeric characters at both ends and
//   upper-cased.
//   1. Ignoring blanks, exactly letter-digit-letter-digit-letter-digit: a
//      Canadian-style code; the zip part is the six characters with a blank
//      after the third ("K1A 0B1"), no extension.
//   2. Otherwise up to 3 leading letters are a state prefix (4 or more: not
//      recognised) and one "-" after them is skipped. The rest, trimmed of
//      blanks, must hold only digits, blanks and hyphens; it splits at its
//      first hyphen, else at its first blank, into two groups, each trimmed
//      of blanks. Recognised when the first group has at least 4 characters
//      and the second is empty or has at least 4: the zip part is the first
//      group, the extension the second ("NY 12345-6789": 12345 and 6789).
//
// compare_zips(record1, record2, zip_weight) -> FieldScore
//   ZIP off: 0. Both raw values blank: BothEmpty weight; one blank: OneEmpty.
//   Either value unrecognised: the alphanumeric forms A and B (longest L,
//   shortest S) decide: identical, Sure when L is 6 or more, else Likely;
//   near, Possible when L is under 6, else Likely; otherwise Possible when
//   S is more than 2 and the shorter is contained in the longer, else 0.
//   Both recognised (zip parts Z1, Z2, extensions E1, E2; "short" when the
//   longer of Z1+E1 and Z2+E2 is under 6 characters):
//     Z and E identical        Likely when short, else Sure;
//     Z identical, E1 or E2 empty   Likely;
//     Z identical, E near      Possible when short, else Likely;
//     E identical, Z near      Possible when short, else Likely;
//     anything else            0 (Z near with E near but different included).
//
// Pure; no allocation; safe from any thread.
#pragma once

#include <string_view>

#include "compare/field_score.h"
#include "compare/weights_table.h"
#include "object/engine_record.h"

namespace lorvex {

struct ZipForm {
  bool recognised = false;
  FixedText<100> zip;        // the five-digit (or Canadian) part
  FixedText<100> extension;  // may be empty
};

ZipForm read_zip_form(std::string_view value);

FieldScore compare_zips(const WorkingCopy& record1, const WorkingCopy& record2, const Weight& zip_weight);

}  // namespace lorvex
