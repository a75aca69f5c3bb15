// The address analyser runs for every record at import speed, so once the
// tables are open it may not touch the heap. This test counts every
// operator new of the process while whole addresses are analysed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/counting_allocator.h"
#include "address/address_analyser.h"
#include "address/address_casing.h"
#include "address/address_tables_fixture.h"
#include "object/settings.h"

using twinsift::testing::allocations;
using twinsift::testing::counting;

namespace lorvex {
namespace {

using AddressAllocation = testing::AddressTables;

void analyse_some(AddressAnalyser& analyser, ReferenceData& tables) {
  const char* const addresses[][3] = {
      {"FLAT 3", "12 - 14 HIGH STREET", "LEEDS, YORKSHIRE LS1 4AP"},
      {"PO BOX 123", "LONDON", "U S A"},
      {"123 MAIN ST", "SPRINGFIELD IL 62704-1234", "FRANCE"},
  };
  for (Nationality nationality : {kNationalityUK, kNationalityUS}) {
    GenerationSettings s = make_default_settings().generation;
    s.nationality_of_data = nationality;
    s.extract_town = s.extract_county = s.extract_state = s.extract_zip = kExtract;
    s.scan_addresses = 3;
    for (const auto& lines : addresses) {
      AddressBlock block = make_blank_input_copy().Fields.Address;
      for (int i = 0; i < 3; ++i) block.Address[i].text.assign(lines[i]);
      PostcodeResult postcode{};
      AddressResult result{};
      AddressAnalyserInput in{block};
      in.postcode_text = "IL 62704";
      analyser.analyse(in, s, tables, postcode, result);
      case_address_fields(block, result, s, &tables.names());
    }
  }
}

TEST_F(AddressAllocation, AnalysingAllocatesNothing) {
  static AddressAnalyser analyser;
  analyse_some(analyser, tables);  // the first lookups map the files
  counting = true;
  analyse_some(analyser, tables);
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace lorvex
