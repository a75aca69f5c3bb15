// Reading the address lines into classified address words.
//
// read_address_words(block, handed_over_line, tables, analysis):
//   - The lines are read in this order, each only when it holds text: the
//     line handed over by name parsing (line code 'R'), the flat number
//     ('f'), Premise ('p'), Address1-Address9 ('1'-'9'), Country ('c').
//   - A line is trimmed of blanks and of leading and trailing hyphens. It is
//     cut into words at blanks, tabs, carriage returns and line feeds; each
//     of & ( { [ ) } ] and - is a word of its own; a "." "," or "/" ends a
//     word and stays on it ("12," "ST." "12/"). A word longer than 100
//     characters keeps its first 100 and the rest up to the next separator
//     is skipped. At most 50 words are kept over all lines; later words are
//     ignored.
//   - Each word is classified with the name parser's word classifier over
//     NAMES.DAT and NAMES2.DAT, on its upper-cased text without the "," "."
//     or "/" that ended it, preferring a reading of the address classes A,
//     C, O, L or T among the records of one key. A NAMES2.DAT reading is
//     looked for only with the next word of the same line, and that next
//     word becomes the continuation ">". A word the tables do not know is
//     "U" (a single letter "I"); one that begins with a digit and holds only
//     letters and digits is a number, "0".
// The analysis is reset for the nationality beforehand by the caller.
//
// Requires: `analysis` was reset. Allocates nothing; the tables' record
// buffers change.
#pragma once

#include <string_view>

#include "address/address_analysis.h"
#include "object/engine_record.h"

namespace lorvex {

class ReferenceData;

inline constexpr std::string_view kAddressClassesPreferred = "ACOLT";

void read_address_words(const AddressBlock& block, std::string_view handed_over_line, ReferenceData& tables,
                        AddressAnalysis& analysis) noexcept;

// Splits one line into words with the rules above, appending them to
// `analysis.words` with `line_code` (no classification). Returns false once
// the list is full.
bool split_address_line(std::string_view line, char line_code, AddressAnalysis& analysis) noexcept;

}  // namespace lorvex
