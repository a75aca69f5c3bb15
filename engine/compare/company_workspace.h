// CompanyWorkspace: the two records' companies taken apart for the company
// level.
//
// For each record: the three parts of COY_NAME (delimited fields 1-3, read
// like NAME_field, see delimited_fields.h), upper-cased and cut to 99
// characters; their sound codes (sound_code.h), computed on first use; the
// whole Company field upper-cased and its alphanumeric form (letters and
// digits only), for the containment test and the identity test of step one;
// and the initials flag, DATAFLAG position 2, which Generate sets to the
// number of the lowest company key word it coded plainly ("1" when key word
// 1 was, for instance a run of initials merged into one word).
//
// A flat block the caller owns; prepare() allocates nothing. Single-threaded.
#pragma once

#include <cstdint>
#include <string_view>

#include "compare/sound_code.h"
#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex {

inline constexpr int kCompanyParts = 3;

struct CompanyRecordParts {
  FixedText<99> part[kCompanyParts];
  bool coded[kCompanyParts];
  SoundCode code[kCompanyParts];
  FixedText<100> company;               // upper-cased
  FixedText<100> company_alphanumeric;  // letters and digits of it
  bool company_empty;                   // nothing but blanks
  char initials_flag;                   // DATAFLAG position 2; NUL when absent
};

void load_company_parts(const WorkingCopy& record, char name_delimiter, CompanyRecordParts& out);

struct CompanyWorkspace {
  CompanyRecordParts record[2];
  std::int16_t phonetic_type;

  void prepare(const WorkingCopy& record1, const WorkingCopy& record2, const ComparisonSettings& settings);
  // The sound code of part `p` (0-2) of record `r` (0-1), computed on first use.
  std::string_view code(int r, int p);
};

}  // namespace lorvex
