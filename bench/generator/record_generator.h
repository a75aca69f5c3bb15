// A deterministic generator of realistic UK and US name-and-address files
// with duplicates, and the true clusters beside them.
//
// The generator draws people (forenames and surnames weighted by their
// frequency), places them at addresses (a house number, a street, a
// locality, a post town with its county and a postcode of its district for
// UK data; a city, its state and a zip for US data) and, for a share of
// them, writes further records of the same person as a list-keeper would
// have them: typing errors, nicknames, initials in place of forenames,
// missing or changed titles, abbreviated street types, postcodes without a
// blank or in lower case, lines moved up, telephone numbers written another
// way. Near misses that are NOT duplicates of the person come too: other
// members of the household (same surname and address, another forename) and
// neighbours (same street, another house number).
//
// On request, a share of the records are business records: streets of
// businesses (several on one street, some of them units of one building),
// each company with one or more contacts (different people at the same
// company and address), its name written several ways (Ltd or Limited, &
// or and, "The" dropped, upper or lower case, abbreviated words, a word
// left out or mistyped), branches of a company at another number of the
// street or in another town, and sole traders (a person's name alone at a
// business address).
//
// Records are shuffled, so duplicates do not stand together. Every record
// carries its cluster (one per person) and household (one per address)
// number in the clusters file, keyed by the record's reference: its 1-based
// line number in the output, the header line counted, so the first record is
// reference 2. On request an entities file gives every record's true entity
// at each matching level (see generate_records).
//
// Output is the same for the same seed, count and source lists on every
// platform: the generator uses its own random-number generator and integer
// arithmetic only.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace twinsift::bench {

enum class Nationality { kUK, kUS };

struct WeightedWord {
  std::string word;
  std::uint64_t weight = 1;
};

// The word lists the generator draws from, read from the reference data
// sources (data/sources).
struct GeneratorLists {
  std::vector<WeightedWord> male_forenames;
  std::vector<WeightedWord> female_forenames;
  std::vector<WeightedWord> surnames;
  std::vector<std::string> street_stems;              // place names used as street names
  std::vector<std::pair<std::string, std::string>> uk_street_types;  // ROAD, RD
  std::vector<std::pair<std::string, std::string>> us_street_types;  // AVENUE, AVE
  struct District {
    std::string district, post_town, county;
  };
  std::vector<District> uk_districts;
  struct City {
    std::string city, state;
    std::uint64_t weight = 1;
  };
  std::vector<City> us_cities;
  // A formal forename and the nicknames it is known by (ROBERT: BOB, ROB).
  std::vector<std::pair<std::string, std::vector<std::string>>> nicknames;
  std::vector<std::string> business_words;  // LTD, PLC, ...
};

// Reads the lists from `sources_folder`; throws std::runtime_error naming
// the file and the reason when a list cannot be read.
GeneratorLists read_generator_lists(const std::string& sources_folder);

struct GeneratorOptions {
  Nationality nationality = Nationality::kUK;
  std::uint64_t records = 1000;  // records written in all, duplicates included
  std::uint64_t seed = 1;
  int duplicate_percent = 25;    // of people, how many get one or more further records
  int household_percent = 8;     // of addresses, how many hold a second person
  int neighbour_percent = 5;     // of people, how many get a neighbour of the same surname
  int company_percent = 6;       // of people, how many are written with a company
  // Of records, about how many are written at business addresses (0: none,
  // and then not a single random number is drawn for them, so that the
  // files are those of a generator without business records).
  int business_percent = 0;
};

struct GeneratorCounts {
  std::uint64_t records = 0;
  std::uint64_t people = 0;      // clusters
  std::uint64_t households = 0;
  std::uint64_t duplicate_records = 0;  // records beyond the first of their cluster
  std::uint64_t business_records = 0;   // records written at business addresses
  std::uint64_t company_sites = 0;      // a company at one address (a branch is a site of its own)
  std::uint64_t sole_traders = 0;
};

// Writes the records as CSV to `records` (a header line first) and the
// clusters as CSV ("Ref,Cluster,Household") to `clusters`.
//
// With `entities`, writes there too every record's true entity at each
// matching level, as CSV "Ref,Cluster,Family,Household,Company,Persons":
// - Cluster: the person (as in the clusters file; a joint record of a
//   couple is an entity of its own).
// - Family: the person's true surname at the household: the members of a
//   household of one surname and their joint record are one family; a
//   relative next door is another family (another household).
// - Household: the address: a house or flat, or a business's site (each
//   unit of a building is a site of its own).
// - Company: a company at one site: its contacts and their further records
//   are one entity whatever way the name is written; a branch at another
//   address is another entity. A record without a company is an entity of
//   its own, together with the other records of the same person without a
//   company (a person's duplicates at home, a sole trader's records): the
//   members of a household without a company are different entities.
// - Persons: the people the record names, by their clusters: its own
//   cluster, or for a joint record the clusters of the two people of the
//   couple, joined by "+". A person is still on a list that keeps a joint
//   record naming them.
// Family, Household and Company are numbered in the order of generation;
// the records and clusters written are the same with or without it.
GeneratorCounts generate_records(const GeneratorLists& lists, const GeneratorOptions& options, std::ostream& records,
                                 std::ostream& clusters, std::ostream* entities = nullptr);

}  // namespace twinsift::bench
