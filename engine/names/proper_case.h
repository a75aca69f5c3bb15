// Proper casing of a name or address field, word by word.
//
// proper_case(field, markers, names, mac_length, out, out_markers):
//   - a field without letters is copied unchanged;
//   - the field is split at blanks; word i has marker markers[i] ("T" when
//     its form came from the name tables; a missing marker counts as "F");
//   - with a NAMES.DAT table, each word not already marked "T" is looked
//     up (a "T" word keeps the form its reader chose, which may depend on
//     its neighbours, as "la" after "de" or a state's "CT"): a record with
//     a cased form replaces the word (marker "T"), keeping the marks after
//     it that the lookup read as blanks ("LEEDS," becomes "Leeds,"); one
//     whose code begins with "P" gives marker "P";
//   - a "P" word that is not the first is written in lower case ("Jean de
//     la Fontaine"); every other word not marked "T" is cased part by part
//     at its hyphens (case_word below);
//   - the words are rejoined with single blanks, with no blank after "/",
//     "(" or "-" nor before ")" or "-".
// out_markers (may be null) receives the final marker of each word.
//
// case_word(word, mac_length): a word that is all capitals or holds a digit
// is capitalised: the first letter of every run of letters upper case, the
// rest lower ("O'BRIEN" -> "O'Brien", "2B" -> "2B"), except an ordinal
// number (1ST, 2ND, 3RD, 4TH, ... 21ST) which is written in lower case, and a
// lone "S" after an apostrophe at the end ("JOHN'S" -> "John's"). A
// capitalised word of at least 5 letters beginning "Mc" gets its third
// letter upper case ("McKay"); one of at least mac_length letters beginning
// "Mac" whose fourth letter is not "h" its fourth ("MacDonald"; "Mack" and
// "Machin" stay). A word in mixed or lower case is the writer's choice and
// is kept.
//
// Pure functions over caller buffers (the table lookup aside, which changes
// the table's record buffer); no allocation.
#pragma once

#include <cstddef>
#include <string_view>

#include "object/fixed_text.h"

namespace lorvex {

class KeyedFileTable;

// Cases `word` in place (size characters). Requires: no blanks in it.
void case_word(char* word, std::size_t size, int mac_length) noexcept;

// Requires: out and out_markers have room for kCapacity characters.
void proper_case(std::string_view field, std::string_view markers, KeyedFileTable* names, int mac_length,
                 FixedText<100>& out, FixedText<25>* out_markers);

}  // namespace lorvex
