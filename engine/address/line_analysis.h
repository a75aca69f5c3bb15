// LineAnalysis: what the company, job-title and line-dispatch analysers of
// one Generate call share.
//
// A line of text (the Company field, the JobTitle or Department field, an
// address line of the scan, a line extracted from the addressee) may turn
// out to be something else: a company in the JobTitle field, a job title in
// an address line. The analysers classify such a line with the line
// classifier in once-only mode and hand it to dispatch_line
// (line_dispatch.h), which sends it to the analyser of its type when the
// switches allow. LineAnalysis carries everything those calls need:
//   - the generation settings and the reference tables (not owned);
//   - the switches: which kinds of line may be taken over from the line's
//     own field (field_switches() for the Company, JobTitle and Department
//     fields, scan_switches() for the scan of the first address lines);
//   - the host's presence flags and the elements already found in the
//     record, which the analysers update as they take a line;
//   - where each kind of line goes: the company and job results, and
//     optionally a name block for a name line and a text for a handed-over
//     address line (null: that kind of line is never taken).
//
// Owned by Generate, one per call, on the stack; the pointers must outlive
// the analyser calls. Single-threaded like the engine object; no
// allocation.
#pragma once

#include "address/company_result.h"
#include "address/line_classifier.h"
#include "object/fixed_text.h"
#include "object/settings.h"

namespace lorvex {

class ReferenceData;
struct NameBlock;

// The department switch has no property; departments are only ever taken
// from the Department field itself.
inline constexpr bool kDepartmentSwitch = false;

struct LineSwitches {
  bool name = false;        // a name line goes to name parsing
  bool company = false;     // a company line goes to the company analysis
  bool address = false;     // an address line is stored as the handed-over line
  bool job_title = false;   // a job-title or department line goes to the job analysis
  bool department = false;  // ... and a department line only with this on too
};

// For the Company, JobTitle and Department fields: a field is never taken
// for a name or an address line (the host said what it is; "John Lewis" is
// a company), but may move between company and job title with the
// matching extraction on.
inline LineSwitches field_switches(const GenerationSettings& s) {
  return {false, s.extract_company != 0, false, s.extract_jobtitle != 0, kDepartmentSwitch};
}

// For the scan of the first address lines.
inline LineSwitches scan_switches(const GenerationSettings& s) {
  return {true, s.extract_company != 0, true, s.extract_jobtitle != 0, kDepartmentSwitch};
}

struct LineAnalysis {
  const GenerationSettings& settings;
  ReferenceData& tables;
  LineSwitches switches;
  SuppliedFields supplied;
  FoundElements found;
  CompanyResult& company;
  JobResult& job;
  NameBlock* name_block = nullptr;                  // null: a name line is not taken
  FixedText<100>* handed_address_line = nullptr;    // null: an address line is not taken
};

}  // namespace lorvex
