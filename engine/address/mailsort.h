// The mailsort selection code: finding it in MAILSORT.DAT by a postcode,
// taking a town's TOWNS.DAT code instead, trimming it, and the reset for a
// foreign address.
//
// MAILSORT.DAT records (see refdata/reference_records.h): column 0 the
// residue code, columns 1-4 the district, column 5 the sector mark (blank
// when the whole district has one code, else the sector digit of the
// record), columns 6-10 the selection code. Index 0 is the district, index 1
// the district padded to 4 and the sector mark.
//
// mailsort_lookup(outward, inward, sector):
//   - the district (the outward code) is looked up in index 0; unknown: not
//     found;
//   - a record with a blank sector mark gives its code and residue at once,
//     whatever the inward code;
//   - otherwise the district is split by sector: the sector character is the
//     inward code's first character, else the sector part's first; with one,
//     index 1 is searched for the padded district and that character, and a
//     record found gives the code and residue;
//   - a known district counts as found even when no sector record matched
//     (code_found stays false and the residue stays '9').
// The selection code is kept without the blanks that pad it in the file.
//
// The switches. Two generation settings govern this code and have no
// property; their values are fixed here until the settings record carries
// them:
//   - kMailsortLookupSwitch, on: the Postcode field's postcode is looked up
//     and a town's code may fill an empty selection code. Off would leave
//     every record whose postcode stands in its own field without a code,
//     which defeats the purpose of the field for UK lists.
//   - kMailsortTrimmingSwitch, off: codes stay at the precision the data
//     file gives them; trimming would coarsen every code to district or
//     sector-0 level, which is a choice for a mailing house, not a default.
//
// Everything takes the MAILSORT.DAT table by reference: lookups change its
// record buffer, so the table belongs to the caller's thread (the engine
// object's). Nothing here allocates.
#pragma once

#include <string_view>

#include "address/postcode_result.h"
#include "object/fixed_text.h"
#include "refdata/keyed_file_table.h"

namespace lorvex {

inline constexpr bool kMailsortLookupSwitch = true;
inline constexpr bool kMailsortTrimmingSwitch = false;

struct MailsortSwitches {
  bool lookup = kMailsortLookupSwitch;
  bool trimming = kMailsortTrimmingSwitch;
};

inline constexpr std::size_t kSelectionCodeLength = 5;
inline constexpr std::size_t kDistrictKeyLength = 4;

struct MailsortMatch {
  bool district_known = false;
  bool code_found = false;
  FixedText<kSelectionCodeLength> selection_code{};
  char residue_code = kResidueNoCode;
};

// Requires: `mailsort` is the MAILSORT.DAT table (two indexes); an empty
// table finds nothing. Returns out.district_known.
bool mailsort_lookup(KeyedFileTable& mailsort, std::string_view outward, std::string_view inward,
                     std::string_view sector, MailsortMatch& out) noexcept;

// Takes the match's code and residue into the result while its selection
// code is still empty (a district without a code brings the empty code and
// residue '9').
void take_mailsort_code(const MailsortMatch& match, PostcodeResult& result) noexcept;

// After the town search: a TOWNS.DAT code beginning with a digit fills an
// empty selection code (residue '4') and makes the postcode result present.
// Does nothing with the lookup switch off, nor for an address already taken
// as foreign (residue 'G'), whichever of the two steps runs first.
void take_town_code(std::string_view town_code, const MailsortSwitches& switches, PostcodeResult& result) noexcept;

// Once the postcode and town have been analysed (run it after
// take_town_code): with the trimming switch on, a code that did not come
// from a town is cut to its first 3 characters (residue '1') when the
// postcode has no inward code, or gets "0" as its fifth character when it
// has one (a code shorter than 5 is then left as it is).
void trim_mailsort_code(const MailsortSwitches& switches, PostcodeResult& result) noexcept;

// A foreign address: no selection code, residue 'G', no PostOut or PostIn,
// and Postcode the text as supplied (for a zip, its zip text).
void reset_for_foreign_address(std::string_view supplied_postcode, PostcodeResult& result) noexcept;

}  // namespace lorvex
