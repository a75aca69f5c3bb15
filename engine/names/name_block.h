// NameBlock: the name parser's working record, and its merge into the
// working copy.
//
// Generate fills a block from the input copy (load_name_block), hands it to
// parse_name (name_parser.h) and merges it into the working copy
// (merge_name_results). The block starts with the name fields as they were
// put; the parser overwrites the ones it determines, so an empty or
// unrecognised name leaves them as put.
//
// Besides the name fields the block carries what later steps of Generate
// read: the key words for NAME_field, NAME1-3 and NAMEKEY; each person's
// sex letter; NAME2FOUND; each person's surname prefix (particles such as
// "DE LA " kept out of the key surname; it ends in a blank and is written
// before KeySurname as it stands); SalutationTitle with its marker and
// SalutationStyle for the salutation; one marker text per name field for
// the casing step ("T" per word whose form came from the name tables, "F"
// per word left as written); the non-name text of a line that is not a
// person's name; the text of an extracted company, job title or
// department; and the facts DATAFLAG needs (an excluded word was seen; how
// Prefix came about; the second person's sex).
//
// A plain, trivially copyable value owned by the caller (one per Generate
// call, on the stack); no allocation.
#pragma once

#include <cstdint>
#include <type_traits>

#include "object/engine_record.h"
#include "object/fixed_text.h"

namespace lorvex {

using KeyWord = FixedText<20>;
using Marker = FixedText<25>;

// How the final Prefix came about, for DATAFLAG position 7.
enum class PrefixFact : char {
  kNone = ' ',      // Prefix is empty
  kSupplied = 'P',  // the parser supplied it (none was given)
  kReplaced = 'Q',  // a given prefix was replaced by its standard form
  kKeptAsGiven = 'S',  // the given prefix was kept as it was
};

struct NameMarkers {
  Marker Prefix, Suffix, Forenames, Surname, Qualification, Initials;
  Marker SecondPrefix, SecondForenames, SecondSurname, SecondInitials;
};

struct NameBlock {
  // The name fields, as put until the parser writes them.
  FixedText<100> Addressee, Prefix, Suffix, Forenames, Surname, Qualification;
  FixedText<9> Initials;
  FixedText<100> SecondPrefix, SecondForenames, SecondSurname;
  FixedText<9> SecondInitials;
  std::int16_t NameWordPositions[kNameWordPositionLists][kNameWordPositions];

  // What the host put, for the prefix fact and the parts entry.
  bool prefix_given = false;
  FixedText<100> given_prefix;
  bool surname_given = false;  // set by the parts entry when Surname came from Forenames too

  KeyWord KeySurname, KeyForename, KeyThird;
  KeyWord SecondKeySurname, SecondKeyForename, SecondKeyThird;
  FixedText<20> surname_prefix[2];
  bool surname_prefix_in_use[2] = {false, false};

  char sex[2] = {' ', ' '};  // person 1 and person 2: 'M', 'F' or ' '
  char name2found = '\0';    // 'Y', 'N', 'E', 'X' or NUL (none)
  bool second_person = false;

  FixedText<20> SalutationTitle;
  Marker SalutationTitleMarker;
  FixedText<2> SalutationStyle;
  NameMarkers markers;

  FixedText<99> non_name_text;
  FixedText<100> Company, JobTitle, Department;  // extracted from the addressee line

  bool excluded_word = false;  // DATAFLAG position 0
  PrefixFact prefix_fact = PrefixFact::kNone;
  bool changed = false;
  bool present = false;
};

static_assert(std::is_trivially_copyable_v<NameBlock>);

// A fresh block holding the name fields of `input` as put.
void load_name_block(const RecordFields& input, NameBlock& block);

// Copies the block into the working copy: each name field (and an extracted
// Company, JobTitle or Department) that is not empty only where the working
// field is still empty; SEX when the working SEX is NUL or a blank and the
// block has a sex for person 1; NAME2FOUND when the working one is NUL; the
// word positions always.
void merge_name_results(const NameBlock& block, WorkingCopy& working);

// The second person's sex letter (DATAFLAG position 11): 'M', 'F' or ' '.
inline char second_person_sex(const NameBlock& b) { return b.sex[1]; }

}  // namespace lorvex
