#include "address/job_title.h"

#include "address/company_words.h"
#include "address/line_dispatch.h"

namespace lorvex {
namespace {

// The words of one text, classified; returns the line type it is handed on
// as, or kNothing when it stays.
LineType read_text(std::string_view text, CompanyWords& words, LineAnalysis& a, bool decided, bool& excluded) {
  const char delimiter = a.settings.name_delimiter == '\0' ? ' ' : a.settings.name_delimiter;
  cut_company_words(text, delimiter, words);
  if (words.n == 0) return LineType::kNothing;
  excluded = classify_company_words(words, a.tables, a.settings.DropExcludedWords != 0) || excluded;
  if (decided) return LineType::kNothing;
  char pattern[kMaxWords];
  const std::size_t n = class_pattern(words, pattern);
  const LineType type = classify_line({pattern, n}, true, a.found, a.supplied);
  if (type == LineType::kNothing || type == LineType::kJobTitle || type == LineType::kDepartment)
    return LineType::kNothing;
  return dispatch_line(type, text, a) ? type : LineType::kNothing;
}

void write_kept(const CompanyWords& words, bool proper_address, FixedText<100>& out, CasingMarker& marker) {
  if (words.n == 0 || !out.empty()) return;
  std::array<bool, kMaxWords> take{};
  for (std::size_t i = 0; i < words.n; ++i) take[i] = words.w[i].role != kRoleDropped;
  write_words(words, take, proper_address, out, marker);
}

}  // namespace

LineType analyse_job(std::string_view job_title, std::string_view department, LineAnalysis& a, bool decided) {
  JobResult& r = a.job;
  const bool proper = a.settings.proper_address != 0;
  bool excluded = false;
  // JobTitle is written before Department is read, so that a Department
  // handed over as a job title finds JobTitle taken and stays a department.
  CompanyWords words;
  const LineType title_type = read_text(job_title, words, a, decided, excluded);
  const bool title_kept = title_type == LineType::kNothing && words.n > 0;
  if (title_kept) write_kept(words, proper, r.JobTitle, r.JobTitleMarker);
  const LineType department_type = read_text(department, words, a, decided, excluded);
  const bool department_kept = department_type == LineType::kNothing && words.n > 0;
  if (department_kept) write_kept(words, proper, r.Department, r.DepartmentMarker);
  if (title_kept || department_kept) {
    r.excluded_word = r.excluded_word || excluded;
    r.present = true;
    a.found.job_title_or_department = true;
  }
  if (title_type != LineType::kNothing) return title_type;
  if (department_type != LineType::kNothing) return department_type;
  return LineType::kJobTitle;
}

}  // namespace lorvex
