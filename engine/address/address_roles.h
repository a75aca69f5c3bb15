// The role rules: which address word is the thoroughfare type, the county,
// the state and the country, and the role of every other word by where it
// stands.
//
// choose_address_word(analysis): counts the A words; when more than one
// remains, keeps one and turns the others into "U": for UK data the last;
// otherwise the first, or the next A word after it when the first is a PO
// prefix word (PO, POST, BOX, with or without a "." after it).
//
// assign_roles(analysis, tables, country_field_given):
//   1. State from an A word (non-UK data): the last A word, when it is a
//      two-letter word that NAMES.DAT knows as a state (a class T record)
//      and either no word follows it on a later line or exactly one does
//      while some word stands on an earlier line, becomes the state word.
//   2. Thoroughfare type: each A word whose line (its words without the
//      hyphens) is not a town in TOWNS.DAT is tested; the last that passes
//      is the type. It passes when it is the last word; the next word is on
//      a later line; it ends with a comma; it is not the first word, the
//      word before it is on its line and the word after the next is missing
//      or on a later line than the next; the word after the next is missing
//      or on a later line than the next and the next is a flat, premise or
//      number word; or the next is its continuation, the one after that a
//      flat, premise or number word and the one after that missing or on a
//      later line. A type alone on its line is no type.
//   3. County (UK data): the last C word, unless the word before it is on
//      its line without a comma after it, a word other than a continuation
//      follows it on its line, or it stands before the type.
//   4. State (non-UK data, when rule 1 found none): the last T word, unless
//      a later word of Address1-9 is of another class than O, 0, ">" or "-"
//      or, not a continuation, stands more than one line after it, or it
//      stands before the type.
//   5. Country: the Country field's first word when the field has words (a
//      word of another class than O or L is taken as written, without a
//      table form); otherwise the later of the last O and the last L word,
//      rejected when more than one later line follows it; with exactly one,
//      the words after it on its own line must be numbers, continuations or
//      hyphens; the words after it (of the later line, or else the rest of
//      its own line) must read as a zip unless they are one word on one
//      later line; and it must not stand before the county word or the
//      type. A country word that is not the first word sets the
//      home-country flag (class L) or the foreign-address flag (others).
//   6. Roles by position, over the words still holding a class: before the
//      type "t", the type "a", after it and before the county or state word
//      "b"; else the county "c", the state "s", the country "o", after the
//      country "q". A flat word (FLAT, UNIT, ...) just before the flat or
//      premise number becomes "d": it stays in its line but is neither house name nor
//      locality. Then every word still holding a class, or "t", on a line
//      before the type's line becomes the house name "h". Then the words
//      still holding a class become "d" at or after the county word, else
//      "b". A continuation keeps ">" here: it is written with the role of
//      the word it belongs to (its text is never lost), and the rules above
//      step over it. Numbers keep class 0 for the leftover rule.
//   7. first_thoroughfare is the first "t" or "a" word.
//
// Requires: words read, premise and flat found. No allocation; the tables'
// record buffers change.
#pragma once

#include "address/address_analysis.h"

namespace lorvex {

class ReferenceData;

void choose_address_word(AddressAnalysis& analysis) noexcept;
void assign_roles(AddressAnalysis& analysis, ReferenceData& tables, bool country_field_given) noexcept;

// Whether NAMES.DAT holds a state (class T) record for the word.
bool is_state_word(ReferenceData& tables, std::string_view word) noexcept;

}  // namespace lorvex
