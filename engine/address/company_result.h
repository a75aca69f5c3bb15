// CompanyResult and JobResult: the company group and the job-title group of
// Generate's results area.
//
// The company analysis (company.h) fills CompanyResult: the Company text as
// it is to be written, with one casing marker per word ("T" when the word's
// form came from the name tables, "F" when it was left as written); up to
// three key words (the key texts, at most 20 characters each) with a sound
// flag each (on: coded by the phonetic_type coder; off: coded plainly); and,
// once build_company_keys (company_key.h) has run, the code of each key
// word. The job-title analysis (job_title.h) fills JobResult the same way
// for JobTitle and Department.
//
// Key words fill from the first: key_words[0] empty means the record has no
// company key. The key texts are kept beside the codes (rather than being
// overwritten by them) because COY_NAME is built from the texts.
//
// Plain, trivially copyable values owned by Generate for one call; a fresh
// value ({}) is an empty result. No allocation.
#pragma once

#include <array>
#include <type_traits>

#include "object/fixed_text.h"

namespace lorvex {

inline constexpr std::size_t kCompanyKeyWords = 3;
inline constexpr std::size_t kCompanyKeyWordLength = 20;

using CompanyKeyText = FixedText<kCompanyKeyWordLength>;
using CasingMarker = FixedText<25>;

struct CompanyResult {
  FixedText<100> Company{};
  CasingMarker CompanyMarker{};
  std::array<CompanyKeyText, kCompanyKeyWords> key_words{};
  std::array<bool, kCompanyKeyWords> sound{true, true, true};
  std::array<CompanyKeyText, kCompanyKeyWords> key_codes{};  // filled by build_company_keys
  bool excluded_word = false;  // the company held a word of class E
  bool present = false;
};

struct JobResult {
  FixedText<100> JobTitle{};
  CasingMarker JobTitleMarker{};
  FixedText<100> Department{};
  CasingMarker DepartmentMarker{};
  bool excluded_word = false;
  bool present = false;
};

static_assert(std::is_trivially_copyable_v<CompanyResult> && std::is_trivially_copyable_v<JobResult>);

}  // namespace lorvex
