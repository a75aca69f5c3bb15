// The line dispatcher: a line whose class turned out other than its field
// says goes to the analyser of its type.
//
// dispatch_line(type, text, analysis) -> taken
//   - kName: to name parsing (the text becomes the Addressee of
//     analysis.name_block, parsed in addressee mode) when the name switch
//     is on and a block was given; found.name is set;
//   - kCompany: to analyse_company (as decided) when the company switch is
//     on;
//   - kAddressLine: stored as the handed-over address line when the
//     address switch is on, a line was given and it is still empty;
//     found.address_line is set;
//   - kJobTitle: to analyse_job as a job title when the job switch is on
//     and extract_jobtitle is on;
//   - kDepartment: to analyse_job as a department when the job switch and
//     the department switch are on;
//   - anything else (nothing, the special shape) is not taken.
// A company, job-title or department line is taken only while its result
// is still empty, and a name only once: the first of a kind found in a
// record stays, and a second one stays in its own field rather than being
// taken and lost.
// Returns whether the line was taken; a line not taken stays with its
// caller, which treats it as what its field says.
//
// The name block must have been loaded by the caller (load_name_block);
// merging it into the working copy is the caller's (merge_name_results).
//
// Runs on the caller's thread; no allocation; the tables' read buffers
// change.
#pragma once

#include <string_view>

#include "address/line_analysis.h"

namespace lorvex {

bool dispatch_line(LineType type, std::string_view text, LineAnalysis& analysis);

}  // namespace lorvex
