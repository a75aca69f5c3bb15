// The town search, the country written in initials, and PO boxes.
//
// find_town(analysis, tables, post_town, code):
//   - A PostTown given by the host is looked up for its code only
//     (town_lookup.h); no word becomes a town word.
//   - Otherwise the lines are tried from the last word upwards, and at most
//     two lines are looked up. A country word that has made the address
//     foreign stops the search on its line; a line holding the thoroughfare
//     type ends it. A line made only of numbers, a line whose first word is
//     the country word, and the Country field's line are passed over
//     without counting.
//   - A line's town text is its words from the first, hyphens and postcode
//     words left out, ending before the first number, premise, flat or
//     state word (for non-UK data also before a two-letter word that
//     NAMES.DAT knows as a state, as CT which reads as a thoroughfare type
//     first), before a county or country word that follows a town word,
//     or after the first word that ends with a comma; each word is taken
//     without the "," or "." after it. So "SPRINGFIELD IL 62704" looks up
//     SPRINGFIELD, "LEEDS, YORKSHIRE" looks up LEEDS, "LEEDS YORKSHIRE"
//     (YORKSHIRE no county there) the two words together, and "LONDON"
//     alone is looked up even when NAMES.DAT calls it a county (it then is
//     the town, not the county).
//   - When TOWNS.DAT has the text and the line above is not a premise alone
//     (a premise ending a longer line is a suite or box number, and the town
//     may follow it), those words become town words "w", the town-found flag is
//     set, and an address made foreign by its country word is not foreign
//     after all: the words from the country word on that are not town words
//     become locality words "b".
//   Returns whether a town (given or found) is in TOWNS.DAT; `code`
//   receives its three-character code.
//
// country_from_initials(analysis, names, country_field_given): when no
// country word was found, or the Country field was given, the last run of
// two or more single letters on one line (from the Country field when it
// was given), beginning after the thoroughfare type and the county word, is
// joined ("U S A" gives "USA") and looked up in NAMES.DAT; a first record of
// class O or L makes the run's first word the country word "o" with that
// text and the record's forms, the other letters are removed, and the
// address is foreign for class O and not foreign for class L.
//
// find_po_box(analysis): the first number still without a role, when the
// word before it (or before a hyphen before it) is BOX, BOITE or POSTFACH:
// that word is marked as the PO box word, and when it is a thoroughfare
// word ("t" or "a") it becomes "t" and the number the premise "p".
//
// Requires: roles assigned. No allocation; table record buffers change.
#pragma once

#include <string_view>

#include "address/address_analysis.h"
#include "object/fixed_text.h"

namespace lorvex {

class KeyedFileTable;
class ReferenceData;

bool find_town(AddressAnalysis& analysis, ReferenceData& tables, std::string_view post_town,
               FixedText<3>& code) noexcept;
void country_from_initials(AddressAnalysis& analysis, KeyedFileTable& names, bool country_field_given) noexcept;
void find_po_box(AddressAnalysis& analysis) noexcept;

// The leftover numbers.
//
// assign_leftover_numbers(analysis): every number that did not become a
// premise, flat, postcode or zip word: after the thoroughfare type (or with
// none) "d" when the word just before it is the county word, "q" after the
// country word, else "b"; before the type "t" when it is on the type's line
// or a later one, else the house name "h". (The default thoroughfare that
// follows it is one of the word-role rules: address_word_roles.h.)
void assign_leftover_numbers(AddressAnalysis& analysis) noexcept;

}  // namespace lorvex
