// The name levels: how one person of record 1 relates to one person of
// record 2, and the NameScore of two records.
//
// All functions work on a NameWorkspace that prepare() built for the record
// pair; `i` is a person of record 1 and `j` a person of record 2 (0 or 1).
//
// surname_level(w, i, j)     the table index of the name matrix, always one
//                            of EQUAL..SOUNDS_APPROX (two empty surnames are
//                            EQUAL). Joined head+surname, then the heads,
//                            then a surname against the other record's head,
//                            then the surnames by spelling and sound, then
//                            containment and a surname standing in the other
//                            record's forename, which sets that record's
//                            swap flag.
// forename_level(w, i, j)    the row index. A single letter against a name
//                            with that initial is EQUAL; a forename matching
//                            the other's third part sets the initial-cross
//                            flag; a forename equal to the other record's
//                            surname counts (CONTAINS) only while that
//                            record's swap flag is clear.
// third_part_level(w, i, j)  the column index; reads the forename level and
//                            the initial-cross flag, so it runs after
//                            forename_level for the same pair.
// person_pair_verdict(w, i, j, matrix)
//                            the three levels in order, the third taken as
//                            UNEQUAL unread when the forename is UNEQUAL and
//                            the surname neither EQUAL nor SOUNDS_EQUAL, and
//                            the name matrix entry they index. The levels are
//                            left in the workspace.
// compare_names(w, name_weight, matrix)
//                            NameScore: 0 with level 0 when NAME is off; the
//                            BothEmpty or OneEmpty weight (levels BOTH_EMPTY,
//                            ONE_EMPTY) when person 0's surname is missing on
//                            both or one side; otherwise the best pair score
//                            over every person with a surname (never below
//                            0, stopping once it reaches the Sure weight),
//                            with level 1.
//
// Requires: w.prepare() for this record pair. No allocation; single-threaded
// use of the workspace.
#pragma once

#include <cstdint>

#include "compare/comparison_level.h"
#include "compare/field_score.h"
#include "compare/matching_matrix.h"
#include "compare/name_workspace.h"
#include "compare/weights_table.h"

namespace lorvex {

Level surname_level(NameWorkspace& w, int i, int j);
Level forename_level(NameWorkspace& w, int i, int j);
Level third_part_level(NameWorkspace& w, int i, int j);
Verdict person_pair_verdict(NameWorkspace& w, int i, int j, const MatchingMatrix& matrix);

FieldScore compare_names(NameWorkspace& w, const Weight& name_weight, const MatchingMatrix& matrix);

}  // namespace lorvex
