// Compare runs the levels for hundreds of thousands of pairs a second, so
// none of them may touch the heap. This test counts every operator new of
// the process while they run over a spread of inputs and every coder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/counting_allocator.h"
#include "compare/company_level.h"
#include "compare/level_test_records.h"
#include "compare/name_levels.h"
#include "compare/plain_field_level.h"
#include "compare/postcode_level.h"
#include "compare/zip_level.h"

using twinsift::testing::allocations;
using twinsift::testing::counting;

namespace lorvex {
namespace {

using testing::RecordBuilder;

TEST(LevelsAllocation, NoLevelAllocates) {
  const MatchingMatrix names = build_name_matrix(NameMatrixType::kPersonal);
  const MatchingMatrix companies = build_company_matrix();
  Weight weight;
  weight.sure = 10;
  weight.likely = 5;
  weight.active = 1;
  RecordBuilder r1, r2;
  r1.name_field("SMITH-JONES,J,PAUL,&,SMITH,MARY,").company("I.B.M. Ltd").coy_name("IBM,,").dataflag(2, '1');
  r1.postcode("AB1 2CD", "AB1", "2CD").zipcode("12345-6789");
  r2.name_field("JONES,JOHN,P").company("International Business Machines").coy_name("INTERNATIONAL,BUSINESS,MACHINES");
  r2.postcode("AB1", "AB1", "").zipcode("K1A 0B1");
  NameWorkspace nw;
  CompanyWorkspace cw;
  long total = 0;
  counting = true;
  for (std::int16_t type : {kPhoneticNone, kPhoneticSoundex, kPhoneticSoundex3, kPhoneticSoundit}) {
    ComparisonSettings s;
    s.phonetic_type = type;
    nw.prepare(r1, r2, s);
    total += compare_names(nw, weight, names).score;
    cw.prepare(r1, r2, s);
    total += compare_company(cw, weight, companies).score;
    cw.prepare(r2, r1, s);
    for (int p = 0; p < kCompanyParts; ++p) total += company_part_level(cw, p);
    total += compare_postcodes(r1, r2, weight).score + compare_zips(r1, r2, weight).score;
    for (const OtherField& f : other_fields()) total += other_field_points(f, r1, r2, weight);
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_NE(total, 0);  // the calls did work
}

}  // namespace
}  // namespace lorvex
