/*
 * Checks classify_line against class patterns, with each case's expected line type and a reason
 * printed on failure. The first table runs with once-only off and nothing found or supplied, so
 * only the letter scoring decides. The second table sets once-only, found elements and supplied
 * fields, to show which tests they knock out and when a pass turns into kNothing.
 */
#include "address/line_classifier.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

// By default a case is not once-only and has nothing found or supplied, so the first table needs
// only pattern, type and reason.
struct Case {
  const char* pattern;
  LineType type;
  const char* why;
  bool once_only = false;
  FoundElements found{};
  SuppliedFields supplied{};
};

// Each constant sets a single found element, matching one test's element.
constexpr FoundElements kNameFound{.name = true};
constexpr FoundElements kCompanyFound{.company = true};
constexpr FoundElements kTitleFound{.job_title_or_department = true};
constexpr FoundElements kAddressFound{.address_line = true};

TEST(LineClassifier, ClassPatterns) {
  // Example, "NMM": special scores 1 N against 2 M and fails; company finds all letters neutral
  // and fails 0 against 0; name scores 2 M against 1 N, has a person letter and passes.
  const Case cases[] = {
      {"PMS", LineType::kName, "title, male forename, surname word"},
      {"FS", LineType::kName, "female forename and surname"},
      {"IIS", LineType::kNothing, "initials alone are positives but need M, F or P"},
      {"PM0S", LineType::kNothing, "a number word is never a name"},
      {"MMMMF0", LineType::kNothing, "however many forenames it holds"},
      {"UUB", LineType::kCompany, "unknown words and a business word last"},
      {"MB", LineType::kCompany, "forenames are neutral for a company"},
      {"BAA", LineType::kAddressLine, "a business word first does not make a company"},
      {"AAB", LineType::kCompany, "a business word last does, against the count"},
      {"PAB", LineType::kNothing, "but not after a title"},
      {"UB>", LineType::kCompany, "a continuation counts as the business word before it"},
      {"NS", LineType::kSpecialShape, "forename of either sex and surname: the special shape"},
      {"NSA", LineType::kNothing, "one negative fails the strict test, and N counts against a name"},
      {"NN", LineType::kSpecialShape, "strict and all positive"},
      {"NMM", LineType::kName, "a negative fails the strict test; the name test takes it"},
      {"D", LineType::kDepartment, "department word"},
      {"JD", LineType::kJobTitle, "one job-title word keeps it from the department test"},
      {"JJU", LineType::kJobTitle, "job-title words"},
      {"J", LineType::kJobTitle, "a single job-title word"},
      {"0UA", LineType::kAddressLine, "number and thoroughfare word"},
      {"CO", LineType::kAddressLine, "county and country"},
      {"L", LineType::kNothing, "a home-country word is no test's positive"},
      {">A", LineType::kNothing, "a leading continuation counts as itself, a negative"},
      {"0>", LineType::kAddressLine, "a continuation after a number counts as a number"},
      {"  P M S   ", LineType::kName, "blanks are not words"},
      {"", LineType::kNothing, "an empty pattern"},
      {"UUSS", LineType::kNothing, "only neutral letters"},
  };
  // Once-only is off and nothing is found or supplied, so only the scores and the extra rules
  // decide.
  for (const auto& c : cases) EXPECT_EQ(classify_line(c.pattern, false, {}, {}), c.type) << c.pattern << ": " << c.why;
}

TEST(LineClassifier, OnceOnlyAndSuppliedFields) {
  // Example, "PMS" with a name found: the name test is skipped. The department, job-title and
  // address tests each count P and M as negatives with no positive, so the result is kNothing.
  const Case cases[] = {
      {"PMS", LineType::kNothing, "a name already found: no later test has more positives", true, kNameFound},
      {"PMS", LineType::kName, "without once-only the found name does not count", false, kNameFound},
      {"PMS", LineType::kName, "another element found does not stop the name", true, kCompanyFound},
      {"UUB", LineType::kNothing, "a company already found", true, kCompanyFound},
      {"BD", LineType::kNothing, "job title or department found: both tests fail", true, kTitleFound},
      {"0A", LineType::kNothing, "an address line already found", true, kAddressFound},
      {"NS", LineType::kSpecialShape, "the special shape has no element", true,
       {.name = true, .company = true, .job_title_or_department = true, .address_line = true}},
      {"UUB", LineType::kNothing, "company supplied: nothing, and no later test", false, {}, {.company = true}},
      {"AAAB", LineType::kNothing, "company supplied stops before the address test", false, {},
       {.company = true}},
      {"AAAB", LineType::kAddressLine, "with the company test out of the way the address test passes", true,
       kCompanyFound},
      {"PMS", LineType::kNothing, "name supplied", false, {}, {.name = true}},
      {"D", LineType::kNothing, "department supplied", false, {}, {.department = true}},
      {"D", LineType::kDepartment, "job title supplied does not touch the department", false, {},
       {.job_title = true}},
      {"J", LineType::kNothing, "job title supplied", false, {}, {.job_title = true}},
      {"PMS", LineType::kName, "a supplied field of a test that does not pass is no matter", false, {},
       {.company = true, .department = true}},
  };
  // The reason string is printed with the pattern whenever a case fails.
  for (const auto& c : cases)
    EXPECT_EQ(classify_line(c.pattern, c.once_only, c.found, c.supplied), c.type) << c.pattern << ": " << c.why;
}

}  // namespace
}  // namespace lorvex
