// ADDRESSKEY: the match key of a record's address, in which two records at
// the same address agree even when their thoroughfare and town are spelt
// differently. The second matching pass reads its characters 5 to 8.
//
// build_address_key(address lines, key thoroughfare, key town, fast_address,
// phonetic_type, out), called by Generate only when Address1 was supplied:
//   - fast_address on: Address1 to Address5 as supplied, each reduced to its
//     letters and digits (upper-cased) and taken while the key is shorter
//     than 100 characters, concatenated and cut to 99 characters;
//   - otherwise part 1 is the codes of the key thoroughfare's words (Soundex
//     for SOUNDEX, SOUNDIT's key variant for SOUNDIT, the plain code
//     otherwise) run together and padded with blanks to at least 4
//     characters, four blanks when there are none; part 2 the same for the
//     key town without padding (four blanks when empty); the key is part 1
//     followed by part 2, at most 99 characters.
// A pure function over caller buffers; no allocation.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/engine_record.h"
#include "object/fixed_text.h"

namespace lorvex {

void build_address_key(const AddressBlock& input, std::string_view key_thoroughfare, std::string_view key_town,
                       bool fast_address, std::int16_t phonetic_type, FixedText<100>& out) noexcept;

}  // namespace lorvex
