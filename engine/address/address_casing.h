// Casing the working copy's address fields with the markers the address
// analyser wrote (Generate's casing step, when proper_address is on, or the
// analyser asks for it, and Address1 was supplied).
//
// case_address_fields(block, markers, settings, names):
//   - Address1-Address9 with Mac length mac_name_treatment;
//   - Thoroughfare and County with Mac length 6, and the Country field;
//   - PostTown with Mac length 6, unless upper_case_town is on (the
//     analyser then wrote it in capitals already);
//   - State without its trailing blanks: upper-cased when it has exactly two
//     characters ("il" gives "IL"), else cased with Mac length 6 as if every
//     word were left as written (marker "F").
// Each field is cased by proper_case() (names/proper_case.h) with its marker
// from `markers` (an AddressResult); a field the host supplied, for which
// the analyser wrote no marker, has every word cased. `names` is the
// NAMES.DAT table for the casing lookups, or null for none.
//
// Runs on the caller's thread; no allocation (the table's record buffer
// changes).
#pragma once

#include "address/address_result.h"
#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex {

class KeyedFileTable;

void case_address_fields(AddressBlock& block, const AddressResult& markers, const GenerationSettings& settings,
                         KeyedFileTable* names) noexcept;

}  // namespace lorvex
