// The company, job-title and key code runs for every record at import
// speed, so none of it may touch the heap once the tables are open. This
// test counts every operator new of the process while the calls run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/counting_allocator.h"
#include "address/company.h"
#include "address/company_fixture.h"
#include "address/company_key.h"
#include "address/job_title.h"
#include "address/line_dispatch.h"

using twinsift::testing::allocations;
using twinsift::testing::counting;

namespace lorvex {
namespace {

class CompanyAllocation : public testing::CompanyTablesFixture {
 protected:
  void run_every_entry_point() {
    GenerationSettings s{};
    s.extract_company = 1;
    s.extract_jobtitle = 1;
    for (const char* text : {"I B M LTD", "A.B.C. Ltd", "Marks & Spencer plc", "Director", "Mr John Smith", ""}) {
      testing::AnalysisUnderTest t(tables, scan_switches(s));
      t.settings = s;
      load_name_block(RecordFields{}, t.name_block);
      analyse_company(text, t.analysis);
      analyse_job(text, "Sales", t.analysis);
      dispatch_line(LineType::kName, text, t.analysis);
      dispatch_line(LineType::kAddressLine, text, t.analysis);
      FixedText<100> coy;
      FixedText<40> key, namekey;
      FixedText<20> flag, n1, n2, n3;
      flag.assign("   ");
      for (std::int16_t type : {kPhoneticNone, kPhoneticSoundex, kPhoneticSoundit})
        build_company_keys(t.company, ',', type, kMatchingBusiness, {coy, key, flag.chars[2], n1, n2, n3, namekey});
    }
  }
};

TEST_F(CompanyAllocation, NoEntryPointAllocates) {
  run_every_entry_point();  // opens the table mappings
  counting = true;
  run_every_entry_point();
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace lorvex
