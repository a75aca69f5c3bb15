/*
 * Loads each record's company data into the workspace: the COY_NAME parts split on the name
 * delimiter, the upper-cased and alphanumeric Company field, its blank flag and DATAFLAG position
 * 2. code() fills sound codes on demand and caches them, and the coded flags are reset on every
 * load, so a reused workspace never returns the previous pair's codes.
 */
#include "compare/company_workspace.h"

#include "compare/comparison_text.h"
#include "compare/delimited_fields.h"

namespace lorvex {

void load_company_parts(const WorkingCopy& record, char name_delimiter, CompanyRecordParts& out) {
  const DelimitedFields f = split_delimited(text_of(record.Out.COY_NAME), name_delimiter);
  for (int k = 0; k < kCompanyParts; ++k) {
    assign_upper(out.part[k], f[static_cast<std::size_t>(k)]);
    out.coded[k] = false;
  }
  const std::string_view company = text_of(record.Fields.Company.text);
  assign_upper(out.company, company);
  assign_alphanumeric(out.company_alphanumeric, company);
  out.company_empty = is_blank(company);
  const FixedText<20>& flag = record.Out.DATAFLAG;
  // A DATAFLAG of 2 characters or fewer has no position 2, so the flag becomes NUL.
  out.initials_flag = flag.size() > 2 ? flag.chars[2] : '\0';
}

void CompanyWorkspace::prepare(const WorkingCopy& record1, const WorkingCopy& record2,
                               const ComparisonSettings& settings) {
  // phonetic_type is stored before any code() call, because code() reads it when it fills the
  // cache.
  phonetic_type = settings.phonetic_type;
  load_company_parts(record1, settings.name_delimiter, record[0]);
  load_company_parts(record2, settings.name_delimiter, record[1]);
}

std::string_view CompanyWorkspace::code(int r, int p) {
  CompanyRecordParts& c = record[r];
  if (!c.coded[p]) {
    sound_code(phonetic_type, text_of(c.part[p]), c.code[p]);
    c.coded[p] = true;
  }
  return text_of(c.code[p]);
}

}  // namespace lorvex
