// Builds the records of MAILSORT.DAT and TOWNS.DAT for one nationality.
//
// Mailsort codes are our own scheme, built from the UK postcode districts:
//   selection code (5 characters) = district number (3) + district kind (1)
//                                   + sector (1)
//   district number: the district's place in postcode order (area, then
//     district number), written in base 36 from "100" on, so it always
//     begins with a digit;
//   district kind: "0" geographic, "1" non-geographic (PO boxes, large users);
//   sector: "0" for a whole district, else the sector digit.
// The residue code of a record says how far its code can be trusted:
//   "2" a geographic district of one post town, "3" a geographic district
//   shared by several post towns, "5" non-geographic, "6" non-geographic and
//   shared. (The engine itself writes "9", "4", "1" and "G".)
// The source gives no sector boundaries, so every district is one record
// with a blank sector mark. BFPO gets a record of its own.
//
// TOWNS.DAT (UK): every post town, with the district number of its first
// district as town code (so a town can supply a mailsort code), and the
// larger localities with a blank code. A town named after a saint is also
// written "ST X" and "SAINT X". Hyphens become blanks, as the address
// analyser leaves them out when it joins a line's words. One record per
// key: a post town wins over a locality. TOWNS.DAT (US): every city; its
// code is "U" and the state with the most zip codes of that name.
//
// Single-threaded; returns plain records.
#pragma once

#include <filesystem>
#include <vector>

#include "fixed_records.h"
#include "nationality.h"

namespace refdata {

struct PlaceFiles {
  std::vector<MailsortRecord> mailsort;  // empty for US data
  std::vector<TownsRecord> towns;
};

PlaceFiles build_place_files(const std::filesystem::path& sources, Nationality nationality);

// The district number of the n-th district (0-based) in postcode order.
std::string district_number(std::size_t n);

}  // namespace refdata
