// Writing the analysed words into the address result: each word to the
// element field of its role when that field's extraction mode allows it,
// and to the rebuilt text of its own line unless the mode moves it out.
//
// | Role | To its element field when                         | Out of its line when    |
// |------|---------------------------------------------------|-------------------------|
// | t, a | extract_thoroughfare not LEAVE, Thoroughfare not given | extract_thoroughfare EXTRACT |
// | b    | always (Locality)                                 | never                   |
// | h    | always (HouseName)                                | never                   |
// | w    | extract_town not LEAVE, PostTown not given        | extract_town EXTRACT    |
// | c    | extract_county not LEAVE, County not given, not foreign | extract_county EXTRACT |
// | s    | extract_state not LEAVE, State not given          | extract_state EXTRACT   |
// | o, q | extract_country not LEAVE, Country not given, not a Country field word | extract_country EXTRACT |
// | p    | extract_premise not LEAVE, not a Premise field word | extract_premise EXTRACT |
// | f    | not a flat-number field word                      | never                   |
// | z    | none (Generate writes the zip)                    | extract_zip EXTRACT     |
// | d    | none                                              | never                   |
// Excluded, removed and postcode-moved-out words are written nowhere. A
// continuation is written with the role of the word it belongs to; an
// opening bracket goes with the word after it and a closing one with the
// word before it; a hyphen or "&" between two words of one role goes with
// them to that role's field, and otherwise stays in its line only. Words of the
// Premise, flat-number and Country fields are their field's "line".
//
// Joining: a blank between words, none around "-", after "/" or "(" or
// before ")", none inside a premise range ("12-14"). The text of a word is the word as written;
// with proper_address on, the tables' cased form (marker "T") when there is
// one; a town word with upper_case_town and proper_address on is written in
// capitals (marker "T"). A "," or "." that ended a word stays on it in its
// line but is not written to an element field. With abbreviate_state a
// state word's table code is written instead of it. With an extraction mode
// of EXTRACT the comma after the word before the first thoroughfare, county,
// state or country word is dropped, as its line no longer goes on after it.
//
// Then the given Thoroughfare, PostTown, County and State replace their
// fields; TownLine is the town words, else the locality; KeyThoroughfare
// takes every thoroughfare word "t" of two or more characters (a single
// character only while it is empty and the next word is no thoroughfare
// word) and KeyTown every town word, upper-cased, blank-separated.
//
// Requires: every step of the analysis has run. No allocation.
#pragma once

#include "address/address_analysis.h"
#include "address/address_result.h"
#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex {

struct GivenElements {
  bool thoroughfare = false;
  bool post_town = false;
  bool county = false;
  bool state = false;
  bool country = false;
};

void write_address_result(const AddressAnalysis& analysis, const AddressBlock& input, const GivenElements& given,
                          const GenerationSettings& settings, AddressResult& out) noexcept;

// The role a word is written with: a continuation takes the role of the
// word it belongs to.
char written_role(const AddressAnalysis& analysis, int i) noexcept;

}  // namespace lorvex
