// The plain-field and single-character levels: the points of every
// weights-table entry that has no level rules of its own (all but NAME,
// ADDRESS, POSTCODE, ZIP and COMPANY).
//
// plain_field_points(a, b, weight)
//   Both values are cut to 100 characters, trimmed of blanks and
//   upper-cased. Both empty: BothEmpty weight; one empty: OneEmpty weight;
//   identical: the Sure weight, except that a Sure weight of exactly -999
//   adds nothing; near (near_match.h): the Likely weight; otherwise 0.
// single_character_points(a, b, weight)
//   For SEX and RESIDUECODE: each value one character, upper-cased, NUL read
//   as a blank. Both non-blank: equal gives Sure, different 0; both blank
//   gives BothEmpty; one blank gives OneEmpty.
//
// other_fields() lists the entries Compare scores after the zip, in the
// order it scores them, each with the working-copy field it reads and its
// rule; other_field_points() scores one of them for two records. The points
// go straight into Compare's running total; LOCALCODE's are also
// TelephoneScore.
//
// Pure; no allocation; safe from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "compare/weights_table.h"
#include "object/engine_record.h"

namespace lorvex {

std::int32_t plain_field_points(std::string_view a, std::string_view b, const Weight& weight);
std::int32_t single_character_points(char a, char b, const Weight& weight);

enum class OtherFieldRule : std::uint8_t { kPlain, kSingleCharacter };

struct OtherField {
  WeightField field;
  OtherFieldRule rule;
  std::string_view (*text)(const WorkingCopy&);  // the value read; for a single character, its first byte counts
};

std::span<const OtherField> other_fields();

std::int32_t other_field_points(const OtherField& entry, const WorkingCopy& record1, const WorkingCopy& record2,
                                const Weight& weight);

}  // namespace lorvex
