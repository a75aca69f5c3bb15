// The search for a zip among the address words, after the address analyser
// has given the words their roles.
//
// find_zip_in_words(words, marks, zip):
//   1. Candidates: the premise word and the flat word when they come from an
//      address line (line code a digit), and the last word still of class
//      "0"; the one that stands last is the candidate. None: no zip.
//   2. No zip when the thoroughfare-type word stands after it on its line,
//   3. or a word two places after it stands on its line and that line is
//      not the last address line (the highest digit line code among the
//      words),
//   4. or the candidate is on Address1, or its line code is below the first
//      word's (compared as characters, so a record whose words begin with
//      the Premise or flat-number field gets no zip from Address2-9).
//   5. From the candidate, words are taken backwards while they are hyphens
//      or numbers (digits only) on its line. A "BOX", "BOITE" or
//      "POSTFACH" just before a taken word means a PO box: no zip. When the
//      first taken word holds no letter, one word just before it on its
//      line made only of letters, of at most 2 characters and not a state
//      word (role "s"), is taken as well (a state the tables missed), and
//      taking ends there.
//   6. No zip when the word before the first taken word is "(" or the word
//      after the candidate is ")".
//   7. The taken words joined with blanks (none around "-") must read as a
//      valid zip (zip_reader.h); `zip` receives that reading.
//   8. The taken words become role "z"; when one of them was the premise
//      word and there is a flat word, the flat word becomes the premise
//      (role "p"), and marks are updated.
// Returns the index of the first taken word, or kNoWord with the words,
// marks and `zip` left as they were.
//
// kUkZipSearchSwitch (off) is the generation setting without property that
// would also run this search for UK data. UK address lines hold house and
// unit numbers far more often than foreign zips, and a zip found there makes
// the address foreign, dropping its postcode parts and mailsort code; so
// for UK data the analyser does not search unless the switch is turned on.
//
// Requires: no zip result exists yet; marks index into `words` or are
// kNoWord. Nothing allocates; any thread (plain values only).
#pragma once

#include <span>

#include "address/address_words.h"
#include "address/zip_reader.h"

namespace lorvex {

inline constexpr bool kUkZipSearchSwitch = false;

// Word indexes the address analyser keeps, kNoWord when it has none.
struct ZipSearchMarks {
  int premise = kNoWord;
  int flat = kNoWord;
  int thoroughfare_type = kNoWord;
};

int find_zip_in_words(std::span<AddressWord> words, ZipSearchMarks& marks, ZipResult& zip) noexcept;

}  // namespace lorvex
