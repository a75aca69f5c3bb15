// Compare runs for hundreds of thousands of pairs a second, so no step of it,
// the address comparison included, may touch the heap. This test counts
// every operator new of the process while Compare scores a spread of pairs
// with every weights entry on, under every coder and the premise settings.
#include <gtest/gtest.h>

#include <memory>

#include "support/counting_allocator.h"
#include "address/address_tables_fixture.h"
#include "compare/compare_records.h"
#include "compare/level_test_records.h"

using twinsift::testing::allocations;
using twinsift::testing::counting;

namespace lorvex {
namespace {

using testing::RecordBuilder;

WorkingCopy with_address(RecordBuilder b, std::string_view premise, std::string_view a1, std::string_view a2,
                         std::string_view town, std::string_view county) {
  AddressBlock& a = b.w.Fields.Address;
  a.Premise.text.assign(premise);
  a.Address[0].text.assign(a1);
  a.Address[1].text.assign(a2);
  a.PostTown.assign(town);
  a.County.assign(county);
  b.w.Out.SEX = 'M';
  return b.w;
}

class CompareAllocation : public testing::AddressTables {};

TEST_F(CompareAllocation, CompareDoesNotAllocate) {
  RecordBuilder r1, r2, r3;
  r1.name_field("SMITH,JOHN,,&,SMITH,MARY,").company("Acme Widgets Ltd").coy_name("ACME,WIDGETS,");
  r1.postcode("LS6 2AB", "LS6", "2AB").zipcode("12345-6789");
  r2.name_field("SMYTH,J,").company("Acme Widgets").coy_name("ACME,WIDGETS,").postcode("LS6 2AB", "LS6", "2AB");
  r3.name_field("BROWN,PETER,").postcode("AB1", "AB1", "");
  const WorkingCopy records[] = {
      with_address(r1, "", "FLAT 2, 12 - 16 HIGH STREET", "ROSE COTTAGE, LEEDS", "LEEDS", "WEST YORKSHIRE"),
      with_address(r2, "12", "HIGH ST", "LEEDS, YORKSHIRE", "", ""),
      with_address(r3, "", "PO BOX 123", "123 MAIN ST", "SPRINGFIELD IL", "FRANCE"),
  };
  WeightsTable weights;
  for (std::size_t k = 0; k < kWeightFieldCount; ++k)
    weights.set(weight_field_info(static_cast<WeightField>(k)).name, 30, 20, 10, 5, 5);
  const MatchingMatrix names = build_name_matrix(NameMatrixType::kPersonal);
  const MatchingMatrix companies = build_company_matrix();
  auto workspace = std::make_unique<CompareWorkspace>();
  ResultsBlock results{};
  long total = 0;
  counting = true;
  for (std::int16_t type : {kPhoneticNone, kPhoneticSoundex, kPhoneticSoundex3, kPhoneticSoundit}) {
    for (std::int16_t premise : {0, 1}) {
      ComparisonSettings s;
      s.phonetic_type = type;
      s.must_match_premise = premise;
      s.use_premise_range = premise;
      s.default_thoroughfare = 1;
      s.nationality_of_data = premise ? kNationalityUK : kNationalityUS;
      s.minimum_score = 0;
      const CompareTables t{s, weights, names, companies, tables};
      for (const WorkingCopy& a : records)
        for (const WorkingCopy& b : records) {
          compare_records(a, b, t, *workspace, results);
          total += results.values[kResultTotal] + results.values[kResultAddress];
        }
    }
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_NE(total, 0);  // the calls did work
}

}  // namespace
}  // namespace lorvex
