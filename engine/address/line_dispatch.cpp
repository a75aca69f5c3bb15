/*
 * Routes one line, already classed by type, into the LineAnalysis slot for that type. A name is
 * parsed into the caller's name block, a company or job line goes to its analyser, and an address
 * line is copied into the handed-over buffer. Each branch first checks its switch and whether its
 * slot is already filled, so only the first line of a kind is taken.
 */
#include "address/line_dispatch.h"

#include "address/company.h"
#include "address/job_title.h"
#include "names/name_block.h"
#include "names/name_parser.h"

namespace lorvex {

bool dispatch_line(LineType type, std::string_view text, LineAnalysis& a) {
  const LineSwitches& s = a.switches;
  switch (type) {
    case LineType::kName:
      if (!s.name || a.name_block == nullptr || a.found.name) return false;
      a.name_block->Addressee.assign(text);
      parse_name(*a.name_block, EntryMode::kAddressee, a.settings, a.tables, a.supplied);
      a.found.name = true;
      return true;
    case LineType::kCompany:
      if (!s.company || a.company.present) return false;
      analyse_company(text, a, true);
      return true;
    case LineType::kAddressLine:
      if (!s.address || a.handed_address_line == nullptr || !a.handed_address_line->empty()) return false;
      a.handed_address_line->assign(text);
      a.found.address_line = true;
      return true;
    case LineType::kJobTitle:
      if (!s.job_title || a.settings.extract_jobtitle == 0 || !a.job.JobTitle.empty()) return false;
      analyse_job(text, {}, a, true);
      return true;
    case LineType::kDepartment:
      // A department line needs both the job-title and the department switch, but not
      // extract_jobtitle, unlike the job-title branch above.
      if (!s.job_title || !s.department || !a.job.Department.empty()) return false;
      analyse_job({}, text, a, true);
      return true;
    default:
      return false;
  }
}

}  // namespace lorvex
