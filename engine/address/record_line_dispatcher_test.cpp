// The scan of the first address lines hands its lines through
// RecordLineDispatcher to the company, job-title and name analysis.
// name_block.h (through the fixture) comes before address_words.h: the
// other way round, PrefixFact::kKeptAsGiven trips -Wshadow against the global kKept.
#include "address/company_fixture.h"
#include "address/record_line_dispatcher.h"

#include <gtest/gtest.h>

#include "address/postcode.h"
#include "names/name_block.h"

namespace lorvex {
namespace {

// The fixture supplies `tables`, which is passed to both the analysis under test and the analyser.
class ScanThroughTheDispatcher : public testing::CompanyTablesFixture {};

TEST_F(ScanThroughTheDispatcher, LinesLeaveTheAddressForTheirAnalysers) {
  struct Case {
    const char* first_line;
    bool extract_company, extract_jobtitle;
    const char* company;
    const char* job_title;
    const char* surname;
    const char* address1;  // the rebuilt first line
    const char* why;
  };
  // An empty expected string means the field must stay empty. A line taken by an analyser leaves
  // Address[0] empty, while a line no analyser takes stays there, cased.
  const Case cases[] = {
      {"ACME LTD", true, false, "ACME Ltd", "", "", "", "a company line goes to Company"},
      {"ACME LTD", false, false, "", "", "", "ACME Ltd", "without extract_company it stays (cased)"},
      {"DIRECTOR", false, true, "", "Director", "", "", "a job-title line goes to JobTitle"},
      {"MR JOHN SMITH", false, false, "", "", "Smith", "", "a name line goes to name parsing"},
  };
  for (const auto& c : cases) {
    GenerationSettings s{};
    // Turns on the scan of the first address lines, which is what hands lines to the dispatcher.
    s.scan_addresses = 1;
    s.extract_company = c.extract_company;
    s.extract_jobtitle = c.extract_jobtitle;
    // The analysis is built with the same switches the scan uses, so company and job-title
    // extraction follow the case's flags.
    testing::AnalysisUnderTest t(tables, scan_switches(s));
    t.settings = s;
    // Loading the name block from empty fields means any surname found can only come from the
    // dispatched line.
    load_name_block(RecordFields{}, t.name_block);
    // The dispatcher holds only a reference to t.analysis, which lives for the whole loop body.
    RecordLineDispatcher dispatcher(t.analysis);

    InputCopy input = make_blank_input_copy();
    AddressBlock& block = input.Fields.Address;
    // The counter is declared in the range-for's init statement. The second, plain street line
    // gives the analyser a real address besides the line under test.
    for (std::size_t i = 0; const char* line : {c.first_line, "12 HIGH STREET"}) {
      block.Address[i].text.assign(line);
      block.Address[i++].given = 1;
    }
    PostcodeResult postcode = make_postcode_result();
    AddressResult result{};
    AddressAnalyser analyser;
    // Passing the dispatcher is what lets a matched first line reach the company, job-title or
    // name analysis.
    analyser.analyse(AddressAnalyserInput{block}, s, tables, postcode, result, &dispatcher);

    EXPECT_EQ(t.company.Company.view(), c.company) << c.first_line << ": " << c.why;
    EXPECT_EQ(t.job.JobTitle.view(), c.job_title) << c.first_line << ": " << c.why;
    EXPECT_EQ(t.name_block.Surname.view(), c.surname) << c.first_line << ": " << c.why;
    // Address[0] holds the rebuilt first line.
    EXPECT_EQ(result.Address[0].view(), c.address1) << c.first_line << ": " << c.why;
  }
}

}  // namespace
}  // namespace lorvex
