// Builds the records of NAMES.DAT, NAMES2.DAT and SURNAMES.DAT for one
// nationality from the source lists.
//
// NAMES.DAT holds one record per reading of a word. Records sharing a key
// stand together in the most likely order, because the engine's lookup
// returns them in file order and takes the first one whose class fits:
//   excluded, business, job-title and department words (curated lists that
//   leave out common surnames), titles, qualifications and suffixes, then the
//   name readings (forename or surname, whichever is more frequent), number
//   words, and last the address classes A, C, T, O, L (the address analyser
//   prefers those by itself). ST reads STREET first. A title that is also a
//   very common forename (EARL) comes after the forename.
// At most one record per class is kept for a key (the most frequent word:
// CHRISTOPHER wins over CHRISTOPHE, both keyed CHRISTOPHE) and at most 12
// per key, the most a lookup looks at.
//
// NAMES2.DAT holds the readings a following word decides: ST before a
// saint's name reads SAINT; a surname particle before the rest of a surname
// (VAN DER, DE LA, MAC DONALD); the first word of a place or a title of two
// words (NEW YORK, WEST YORKSHIRE, LT COL, THE REV). Every NAMES.DAT record
// of a word with such readings carries the "T" mark, and only those.
//
// Single-threaded; the builder owns what it returns.
#pragma once

#include <filesystem>
#include <vector>

#include "fixed_records.h"
#include "nationality.h"

namespace refdata {

struct NameFiles {
  std::vector<NamesRecord> names;    // in file order
  std::vector<Names2Record> names2;  // in file order
  std::vector<SurnamesRecord> surnames;
  std::size_t contexts_dropped = 0;  // beyond the 12 a lookup reaches per neighbour
};

// Throws SourceError for a missing or malformed list.
NameFiles build_name_files(const std::filesystem::path& sources, Nationality nationality);

}  // namespace refdata
