// The search for a UK postcode among the address words, for a record whose
// postcode fields gave none.
//
// find_postcode_in_words(words, extract_postcode, MAILSORT.DAT, result):
//   1. The words are walked from the last to the first; the first word that
//      holds a digit, is shorter than 8 characters and either (a) has 5 to 7
//      characters of which the first length - 3 are an outward code and the
//      last 3 an inward code, or (b) has at most 4 characters and is an
//      outward code, is the postcode's word. Every other word is passed
//      over, and so are removed words (line code '-'). A "," or "." ending a
//      word is not part of it here.
//   2. For (b) the next word is its inward code when it holds a digit, has
//      fewer than 4 characters, is an inward code and stands on the same
//      line. Without an inward code there is no postcode.
//   3. MAILSORT.DAT must know the outward code's district (mailsort.h,
//      always, whatever the lookup switch); otherwise there is no postcode.
//   4. The postcode's one or two words are taken: with EXTRACT they become
//      role "x", line code '-' and kept '-' (moved out of the lines); with
//      COPY they become role "d" and stay in their lines, line and kept
//      track unchanged. The lookup's code and residue go to the result
//      while its selection code is empty, and Postcode, PostOut and PostIn
//      are written from the words (postcode.h write_postcode); the result
//      is present.
// The returned PostcodeInWords tells the line code the words had (the
// address analyser needs it to put an extracted postcode back for a foreign
// address), where the words are and how many; line_code 0 means none was
// found and nothing was changed.
//
// Requires: extract_postcode is kCopy or kExtract (kLeave finds nothing);
// the postcode fields gave no postcode. One thread at a time (the table's
// record buffer changes); nothing allocates.
#pragma once

#include <cstdint>
#include <span>

#include "address/address_words.h"
#include "address/postcode_result.h"
#include "refdata/keyed_file_table.h"

namespace lorvex {

struct PostcodeInWords {
  char line_code = 0;
  int first_word = kNoWord;
  int word_count = 0;

  bool found() const noexcept { return line_code != 0; }
};

PostcodeInWords find_postcode_in_words(std::span<AddressWord> words, std::int16_t extract_postcode,
                                       KeyedFileTable& mailsort, PostcodeResult& result) noexcept;

}  // namespace lorvex
