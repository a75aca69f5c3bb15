/*
 * Tests the job, company and line-dispatch analysers against the company table fixture, mostly as
 * tables of cases whose last column names the rule checked and is printed on failure. Each case
 * builds a fresh AnalysisUnderTest, so no result or found flag carries over between cases. The
 * tests that reuse one analysis check that a second line of a kind is refused and the first kept.
 */
#include "address/line_dispatch.h"

#include <gtest/gtest.h>

#include "address/company.h"
#include "address/company_fixture.h"
#include "address/job_title.h"
#include "names/name_block.h"

namespace lorvex {
namespace {

using testing::AnalysisUnderTest;

// Two names for one fixture, so failures are grouped by the analyser under test.
class JobAnalysis : public testing::CompanyTablesFixture {};
class LineDispatch : public testing::CompanyTablesFixture {};

// Builds settings with only the two extraction flags set; every other field keeps its
// value-initialised default.
GenerationSettings extracting(bool company, bool jobtitle) {
  GenerationSettings s{};
  s.extract_company = company;
  s.extract_jobtitle = jobtitle;
  return s;
}

TEST_F(JobAnalysis, JobTitlesAndDepartments) {
  struct Case {
    const char* job_title;
    const char* department;
    bool extract_company;
    LineType type;
    const char* written_title;
    const char* written_department;
    const char* company;  // the company result's text
    const char* why;
  };
  const Case cases[] = {
      {"SALES DIRECTOR", "", false, LineType::kJobTitle, "Sales Director", "", "", "cased from the tables"},
      {"sales manager", "FINANCE", false, LineType::kJobTitle, "Sales Manager", "Finance", "", "both texts"},
      {"", "Sales", false, LineType::kJobTitle, "", "Sales", "", "a department alone"},
      {"Occupier Director", "", false, LineType::kJobTitle, "Director", "", "", "an excluded word is dropped"},
      {"", "", false, LineType::kJobTitle, "", "", "", "no words at all"},
      {"Widgets Ltd", "", false, LineType::kJobTitle, "Widgets Ltd", "", "",
       "a company without extract_company stays a job title"},
      {"Widgets Ltd", "", true, LineType::kCompany, "", "", "Widgets Ltd", "with it, the company analysis takes it"},
      {"Widgets Ltd", "Sales", true, LineType::kCompany, "", "Sales", "Widgets Ltd",
       "the Department is kept when the JobTitle is handed on"},
      {"Director", "Acme Ltd", true, LineType::kCompany, "Director", "", "Acme Ltd",
       "a Department may be a company too"},
      {"Mr John Smith", "", true, LineType::kJobTitle, "Mr John Smith", "", "",
       "a field is never taken for a name"},
  };
  for (const auto& c : cases) {
    // The switches are derived from the settings, and the settings are then assigned again because
    // dispatch_line, for one, reads both a.switches and a.settings; the two must agree or a case
    // tests a mix.
    AnalysisUnderTest t(tables, field_switches(extracting(c.extract_company, true)));
    t.settings = extracting(c.extract_company, true);
    // The supplied flags mirror whether each text is non-empty, tested by its first character.
    t.analysis.supplied.job_title = *c.job_title != '\0';
    t.analysis.supplied.department = *c.department != '\0';
    // The returned LineType says where the text ended up; the checks after it confirm that the job
    // title, department and company hold exactly what the case says and that nothing leaked
    // elsewhere.
    EXPECT_EQ(analyse_job(c.job_title, c.department, t.analysis), c.type) << c.job_title << ": " << c.why;
    EXPECT_EQ(t.job.JobTitle.view(), c.written_title) << c.job_title << ": " << c.why;
    EXPECT_EQ(t.job.Department.view(), c.written_department) << c.job_title << ": " << c.why;
    EXPECT_EQ(t.company.Company.view(), c.company) << c.job_title << ": " << c.why;
  }
}

// Checks the marker text and the two flags that analyse_job sets for this title, with default
// switches and settings.
TEST_F(JobAnalysis, MarkersAndFoundElement) {
  AnalysisUnderTest t(tables, {});
  analyse_job("ACME DIRECTOR", "", t.analysis);
  EXPECT_EQ(t.job.JobTitleMarker.view(), "FT");
  EXPECT_TRUE(t.job.present);
  EXPECT_TRUE(t.analysis.found.job_title_or_department);
}

// What the Company field becomes when its words say it is something else.
TEST_F(LineDispatch, CompanyFieldDecisions) {
  struct Case {
    const char* company;
    bool extract_jobtitle;
    LineType type;
    const char* company_text;
    const char* job_title;
    const char* why;
  };
  // Each case runs analyse_company with extract_company off and shows which line types it hands to
  // the job analysis and which it keeps as the company.
  const Case cases[] = {
      {"Director", true, LineType::kJobTitle, "", "Director", "a job title goes to JobTitle with extract_jobtitle"},
      {"Director", false, LineType::kCompany, "Director", "", "and stays a company without it"},
      {"Sales", true, LineType::kCompany, "Sales", "", "the department switch is off"},
      {"Mr John Smith", true, LineType::kCompany, "Mr John Smith", "", "no name is taken from a field"},
      {"12 High Street", true, LineType::kCompany, "12 High Street", "", "nor an address line"},
      {"Jean", true, LineType::kCompany, "Jean", "", "the special shape is never handed on"},
  };
  for (const auto& c : cases) {
    AnalysisUnderTest t(tables, field_switches(extracting(false, c.extract_jobtitle)));
    t.settings = extracting(false, c.extract_jobtitle);
    EXPECT_EQ(analyse_company(c.company, t.analysis), c.type) << c.company << ": " << c.why;
    EXPECT_EQ(t.company.Company.view(), c.company_text) << c.company << ": " << c.why;
    EXPECT_EQ(t.job.JobTitle.view(), c.job_title) << c.company << ": " << c.why;
  }
}

// The scan of the address lines hands every kind of line on.
TEST_F(LineDispatch, ScanDecisions) {
  struct Case {
    LineType type;
    const char* text;
    bool extract_company, extract_jobtitle;
    bool taken;
    const char* why;
  };
  // Each case pairs a LineType with the extraction flags that decide it; the department case
  // expects false even with both flags on, so the switches from scan_switches leave a department
  // unaccepted.
  const Case cases[] = {
      {LineType::kName, "Mr John Smith", false, false, true, "a name goes to name parsing"},
      {LineType::kCompany, "Acme Ltd", true, false, true, "a company with extract_company"},
      {LineType::kCompany, "Acme Ltd", false, false, false, "not without it"},
      {LineType::kAddressLine, "12 High Street", false, false, true, "an address line is handed over"},
      {LineType::kJobTitle, "Director", false, true, true, "a job title with extract_jobtitle"},
      {LineType::kJobTitle, "Director", false, false, false, "not without it"},
      {LineType::kDepartment, "Sales", true, true, false, "a department never"},
      {LineType::kSpecialShape, "Jean Smith", true, true, false, "the special shape never"},
      {LineType::kNothing, "xyz", true, true, false, "nothing is nothing"},
  };
  for (const auto& c : cases) {
    const GenerationSettings s = extracting(c.extract_company, c.extract_jobtitle);
    AnalysisUnderTest t(tables, scan_switches(s));
    t.settings = s;
    // Loads an empty record so the name block starts with no surname, which lets the surname check
    // below show whether a name was taken.
    load_name_block(RecordFields{}, t.name_block);
    EXPECT_EQ(dispatch_line(c.type, c.text, t.analysis), c.taken) << c.text << ": " << c.why;
    // These are exactly the outputs dispatch_line can write: a taken line must leave a trace in
    // one of them, and a refused line in none.
    const bool somewhere = !t.name_block.Surname.empty() || t.company.present || !t.handed_line.empty() ||
                           t.job.present;
    EXPECT_EQ(somewhere, c.taken) << c.text << ": " << c.why;
  }
}

TEST_F(LineDispatch, ANameLineIsParsedIntoTheBlock) {
  AnalysisUnderTest t(tables, scan_switches(GenerationSettings{}));
  load_name_block(RecordFields{}, t.name_block);
  ASSERT_TRUE(dispatch_line(LineType::kName, "Mr John Smith", t.analysis));
  EXPECT_EQ(t.name_block.Surname.view(), "Smith");
  EXPECT_EQ(t.name_block.Forenames.view(), "John");
  EXPECT_TRUE(t.analysis.found.name);
  // Refused because the first call set found.name.
  EXPECT_FALSE(dispatch_line(LineType::kName, "Mr John Jones", t.analysis)) << "one name per record";
}

// One analysis is reused so that the second line of each kind meets a filled result; the kept text
// shows the refused line did not overwrite it.
TEST_F(LineDispatch, ASecondLineOfAKindIsNotTakenAndLost) {
  AnalysisUnderTest t(tables, scan_switches(extracting(true, true)));
  t.settings = extracting(true, true);
  ASSERT_TRUE(dispatch_line(LineType::kCompany, "Acme Ltd", t.analysis));
  EXPECT_FALSE(dispatch_line(LineType::kCompany, "Widgets Ltd", t.analysis));
  ASSERT_TRUE(dispatch_line(LineType::kAddressLine, "12 High Street", t.analysis));
  EXPECT_FALSE(dispatch_line(LineType::kAddressLine, "14 High Street", t.analysis));
  EXPECT_EQ(t.handed_line.view(), "12 High Street");
  ASSERT_TRUE(dispatch_line(LineType::kJobTitle, "Director", t.analysis));
  EXPECT_FALSE(dispatch_line(LineType::kJobTitle, "Manager", t.analysis));
  EXPECT_EQ(t.job.JobTitle.view(), "Director");
}

// Either a company already found or a company supplied by the host stops analyse_job from handing
// a company-like job title on, so it stays in JobTitle and no company result is made.
TEST_F(LineDispatch, OnceOnlyAndSuppliedFieldsKeepAJobTitleWhereItIs) {
  struct Case {
    bool company_found, company_supplied;
    const char* why;
  };
  const Case cases[] = {{true, false, "a company already found in the record"},
                        {false, true, "the host supplied Company itself"}};
  for (const auto& c : cases) {
    AnalysisUnderTest t(tables, field_switches(extracting(true, true)));
    t.settings = extracting(true, true);
    t.analysis.found.company = c.company_found;
    t.analysis.supplied.company = c.company_supplied;
    EXPECT_EQ(analyse_job("Widgets Ltd", "", t.analysis), LineType::kJobTitle) << c.why;
    EXPECT_EQ(t.job.JobTitle.view(), "Widgets Ltd") << c.why;
    EXPECT_FALSE(t.company.present) << c.why;
  }
}

}  // namespace
}  // namespace lorvex
