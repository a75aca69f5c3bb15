// The postcode analysis of Generate: the Postcode field (or PostOut and
// PostIn) into the postcode result, and the DATAFLAG letters that report a
// changed or a new postcode.
//
// analyse_postcode_text(text): reads the text with read_postcode()
// (postcode_pattern.h). With the mailsort lookup switch on and a postcode
// recognised, its district and sector are looked up (mailsort.h). The result
// then gets PostOut = the outward code, PostIn = the inward code or else the
// sector part, Postcode = PostOut, a blank and PostIn (PostOut alone when
// there is neither), or the text as supplied when it is no postcode; the
// lookup's code and residue while the selection code is still empty; the
// BFPO flag; and the present flag, which is set even for a text that is no
// postcode.
//
// analyse_postcode_parts(PostOut, PostIn): for a record whose Postcode field
// is empty; both are upper-cased and taken as they stand (blanks around them
// dropped), looked up like a recognised postcode, and written the same way.
//
// analyse_postcode_fields(input): what Generate calls. A Postcode holding a
// letter or digit is analysed as text; otherwise a PostOut holding one is
// analysed with PostIn as parts (a PostIn alone is no postcode); otherwise
// nothing is written and the function returns false, which is when the
// address analyser may look for a postcode among the address words
// (postcode_search.h).
//
// postcode_dataflags(input, working Postcode): the letters of DATAFLAG
// positions 4 and 5. A postcode counts as supplied when the input Postcode or
// PostOut holds a letter or digit (a value of blanks or punctuation is no
// postcode). "E": none was supplied and the working Postcode is not empty.
// "V": one was supplied and its compact form (letters and digits,
// upper-cased: of Postcode, or of PostOut then PostIn when Postcode has no
// letter or digit) differs from that of the working Postcode.
//
// All of these write into a PostcodeResult the caller owns and started from
// make_postcode_result(); the MAILSORT.DAT table is used for lookups only
// (its record buffer changes). One thread at a time; nothing allocates.
#pragma once

#include <string_view>

#include "address/mailsort.h"
#include "address/postcode_result.h"
#include "object/engine_record.h"
#include "refdata/keyed_file_table.h"

namespace lorvex {

inline constexpr std::size_t kDataflagPostcodeChanged = 4;  // "V"
inline constexpr std::size_t kDataflagPostcodeFound = 5;    // "E"

void analyse_postcode_text(std::string_view text, const MailsortSwitches& switches, KeyedFileTable& mailsort,
                           PostcodeResult& result) noexcept;

void analyse_postcode_parts(std::string_view post_out, std::string_view post_in, const MailsortSwitches& switches,
                            KeyedFileTable& mailsort, PostcodeResult& result) noexcept;

// Returns true when the fields supplied a postcode (and the result was written).
bool analyse_postcode_fields(const PostcodeBlock& input, const MailsortSwitches& switches, KeyedFileTable& mailsort,
                             PostcodeResult& result) noexcept;

// Writes the outward code and the inward code or sector part into the
// result's Postcode, PostOut, PostIn and Sector (shared by the field analysis
// and the search among the address words).
void write_postcode(std::string_view outward, std::string_view inward, std::string_view sector,
                    PostcodeResult& result) noexcept;

struct PostcodeDataflags {
  char changed = ' ';  // 'V' at kDataflagPostcodeChanged
  char found = ' ';    // 'E' at kDataflagPostcodeFound
};

PostcodeDataflags postcode_dataflags(const PostcodeBlock& input, std::string_view working_postcode) noexcept;

}  // namespace lorvex
