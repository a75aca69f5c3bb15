// The job-title and department analysis: the JobTitle and Department texts
// into the job result.
//
// analyse_job(job_title, department, analysis, decided) -> line type
//   The JobTitle text and then the Department text are cut into words and
//   classified as a company is (company_words.h; excluded words dropped
//   with DropExcludedWords). No words in either: kJobTitle, nothing
//   written. Unless `decided`, each text's words are classified as a line
//   in once-only mode; a type other than nothing, job title or department
//   is handed to dispatch_line, and when the dispatcher takes the line that
//   type is returned (the JobTitle's type first). A text that is not handed
//   on goes to its result even when the other one was: a Department is
//   never lost because its JobTitle turned out to be a company. The words
//   go to the JobTitle and Department results, each word in its cased form
//   with proper_address on (marker "T"), else as written ("F"), into a
//   result field that is still empty; analysis.found.job_title_or_department
//   is set and the result is kJobTitle.
//
// The dispatcher calls it with `decided` set: a job-title line as
// job_title, a department line as department.
//
// Requires: the tables of analysis are loaded. Runs on the caller's
// thread; no allocation; the tables' read buffers change.
#pragma once

#include <string_view>

#include "address/line_analysis.h"

namespace lorvex {

LineType analyse_job(std::string_view job_title, std::string_view department, LineAnalysis& analysis,
                     bool decided = false);

}  // namespace lorvex
