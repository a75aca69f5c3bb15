// NameWorkspace: the two records' names taken apart for the name levels,
// and the levels and flags of the person pair being scored.
//
// For each record (0, 1) and each person (0, 1) the workspace holds four
// upper-cased parts of up to 99 characters, read from NAME_field:
//   surname   part 1, or its text after the split character (below);
//   head      part 1 before the split character; empty without one
//             (SMITH-JONES: head SMITH, surname JONES);
//   forename  part 2;  third  part 3 (a further forename or initials);
// and the person's first initial: for person 0 DATAFLAG position 9 (the
// upper-cased first letter of Forenames that Generate stores), for person 1
// the upper-cased first letter of SecondForenames; NUL when there is none.
// The split character is the last backquote when part 1 holds one, else the
// last hyphen, else the last apostrophe: D'ARCY-SMITH splits at the hyphen.
//
// NAME_field is read as delimited fields (delimited_fields.h). Fields 1-3
// fill person 0; when one of them is exactly "&", person 0 ends there and
// the next three fields fill person 1. An "&" in field 4 or later is not
// looked for, so a joint name whose first person has all three parts is one
// person.
//
// The sound code of each part (sound_code.h) is computed on first use, so a
// pair that is settled by spelling never runs the coder.
//
// The six small integers (three levels starting at UNEQUAL, the
// initial-cross flag, the two swap flags) are cleared by prepare(); the name
// levels set them as they go and they stay set across the person pairs of
// one record pair.
//
// The workspace is a flat block the caller owns (typically one per engine
// object); prepare() allocates nothing. Single-threaded use.
#pragma once

#include <cstdint>
#include <string_view>

#include "compare/comparison_level.h"
#include "compare/comparison_text.h"
#include "compare/sound_code.h"
#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex {

enum NamePart : int { kSurnamePart = 0, kHeadPart, kForenamePart, kThirdPart, kNamePartCount };

struct NamePerson {
  FixedText<99> part[kNamePartCount];
  char first_initial;  // NUL: none
  bool has_surname;    // NAME_field part 1 is not empty
  bool coded[kNamePartCount];
  SoundCode code[kNamePartCount];

  std::string_view text(NamePart p) const { return text_of(part[p]); }
};

// Reads one record's NAME_field into its two persons.
void load_name_persons(const WorkingCopy& record, char name_delimiter, NamePerson (&persons)[2]);

struct NameWorkspace {
  NamePerson person[2][2];  // [record][person]
  std::int16_t phonetic_type;
  Level surname_level;
  Level forename_level;
  Level third_level;
  bool initial_cross;
  bool swap[2];  // per record

  // Builds both records' parts and clears the levels and flags.
  void prepare(const WorkingCopy& record1, const WorkingCopy& record2, const ComparisonSettings& settings);
  // Clears the levels and flags only (record parts kept), for a caller that
  // reloads one record's persons itself.
  void clear_flags();

  // The sound code of a part, computed on first use.
  std::string_view code(int record, int person_index, NamePart p);
};

}  // namespace lorvex
