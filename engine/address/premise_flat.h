// Premise and flat: which numbers of the address are the premise (house)
// number and the flat number.
//
// find_premise_and_flat(analysis, premise_given, flat_given, premise_first):
//   - The Premise field's words (line code 'p') all become "p", the last of
//     them the premise word; the flat-number field's words ('f') become "f",
//     the last the flat word. With both fields given nothing is searched.
//   - Otherwise the words are scanned from the first; words that already
//     hold a role, and removed words, are passed over. The scan ends at a
//     word whose line code exceeds the premise's, or the flat's, by more
//     than two (line codes compared as characters). When the last word is a
//     number, the last three words are no candidates, to leave a trailing
//     state and zip alone; a flat-like candidate is still taken there, as a
//     number after FLAT or UNIT is never a zip ("12 HIGH STREET / FLAT 3").
//   - A hyphen after the premise or flat word, followed by a number-like
//     word, makes a range: when the word before was the flat, a premise
//     found earlier becomes the flat instead; the three words become "p"
//     (marked in_range, written "12-14") and the last is the premise word.
//   - A candidate is a number (class 0) holding a digit (FIFTH in FIFTH
//     AVENUE is none), or a single letter (class I). It is
//     number-like when it holds a digit and at most one letter ("12",
//     "12A"), flat-like when it is number-like or a single letter and the
//     word before it is FLAT, UNIT, UNITS, SUITE, APARTMENT or APT (a "."
//     after it allowed). A single letter that is not flat-like is none.
//   - A candidate that is not flat-like counts only before the limit: for UK
//     data the address word (with none, the last word, which thus never
//     counts); for other data the end of the address word's line (with none,
//     the end). Flat-like candidates count anywhere.
//   - The first candidate becomes the premise with premise_first on when it
//     is not flat-like, else the flat. A later one becomes the flat when a
//     premise is known (replacing an earlier flat); the premise when only a
//     flat is known and it is not flat-like; and when only a flat is known
//     and it is flat-like, the earlier flat becomes the premise and it the
//     flat. Candidates passed over keep class 0 (the leftover-number rule
//     gives them a role later).
//   - At the end a flat without a premise becomes the premise.
// The premise word gets role "p" and the flat word "f".
//
// Requires: words read and the address word chosen. No allocation.
#pragma once

#include "address/address_analysis.h"

namespace lorvex {

void find_premise_and_flat(AddressAnalysis& analysis, bool premise_given, bool flat_given, bool premise_first) noexcept;

// FLAT, UNIT, UNITS, SUITE, APARTMENT, APT (upper case, without a "." after it).
bool is_flat_word(std::string_view word) noexcept;

// "12", "12A": holds a digit and at most one letter.
bool is_number_like(std::string_view word) noexcept;

}  // namespace lorvex
