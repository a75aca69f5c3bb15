#include "compare/address_comparison.h"

#include <gtest/gtest.h>

#include <string_view>

#include "address/address_tables_fixture.h"
#include "compare/level_test_records.h"

namespace lorvex {
namespace {

// Address lines of one record: Premise, Address1..3, PostTown, County, Country.
struct Lines {
  std::string_view premise{}, a1{}, a2{}, a3{}, town{}, county{}, country{};
};

WorkingCopy record_of(const Lines& l) {
  testing::RecordBuilder b;
  WorkingCopy w = b.w;
  AddressBlock& a = w.Fields.Address;
  a.Premise.text.assign(l.premise);
  a.Address[0].text.assign(l.a1);
  a.Address[1].text.assign(l.a2);
  a.Address[2].text.assign(l.a3);
  a.PostTown.assign(l.town);
  a.County.assign(l.county);
  a.Country.text.assign(l.country);
  return w;
}

Weight address_weight() {
  Weight w;
  w.sure = 100;
  w.likely = 80;
  w.possible = 50;
  w.one_empty = 7;
  w.both_empty = -3;
  w.active = 1;
  return w;
}

class AddressComparisonTest : public testing::AddressTables {
 protected:
  AddressVerdict run(const Lines& a, const Lines& b) {
    const WorkingCopy w1 = record_of(a);
    const WorkingCopy w2 = record_of(b);
    return comparison.compare(w1, w2, settings, weight, tables);
  }
  AddressComparison comparison;
  ComparisonSettings settings;
  Weight weight = address_weight();
};

TEST_F(AddressComparisonTest, EmptyAndInactiveAddresses) {
  EXPECT_EQ(run({}, {}).verdict, 7);
  EXPECT_EQ(run({}, {}).score, -3) << "BothEmpty may be negative";
  EXPECT_EQ(run({.a1 = "12 HIGH STREET"}, {}).verdict, 6);
  EXPECT_EQ(run({}, {.town = "LEEDS"}).score, 7);
  EXPECT_EQ(run({.a1 = "  ,  "}, {.a1 = "   "}).verdict, 6) << "a comma alone is a word; blanks are none";
  weight.active = 0;
  const AddressVerdict off = run({.a1 = "12 HIGH STREET"}, {});
  EXPECT_EQ(off.verdict, 0);
  EXPECT_EQ(off.score, 0);
}

TEST_F(AddressComparisonTest, CopiedFieldsAreNotReadTwice) {
  WorkingCopy w1 = record_of({.premise = "12", .a1 = "12 HIGH STREET", .town = "LEEDS", .county = "KENT"});
  w1.Out.DATAFLAG.chars[15] = 'C';
  w1.Out.DATAFLAG.chars[17] = 'C';
  w1.Out.DATAFLAG.chars[18] = 'C';
  const WorkingCopy w2 = record_of({});
  comparison.compare(w1, w2, settings, weight, tables);
  const ComparisonSide& s = comparison.side(0);
  ASSERT_EQ(s.count, 3);
  EXPECT_EQ(s.line[0], '1');
  EXPECT_EQ(s.line[2], '1');
}

TEST(ComparisonWords, SplitsAsTheAddressLinesAreWritten) {
  ComparisonSide side{};
  ASSERT_TRUE(read_comparison_line("  Flat 2/12 High-St, (rear)&co  ", '1', side));
  const char* expected[] = {"FLAT", "2/", "12", "HIGH", "-", "ST,", "(", "REAR", ")", "&", "CO"};
  ASSERT_EQ(side.count, 11);
  for (int i = 0; i < side.count; ++i) EXPECT_EQ(side.words[i].reading.upper.view(), expected[i]) << i;
  EXPECT_EQ(side.words[5].plain.view(), "ST");
  EXPECT_EQ(side.words[4].plain.view(), "-") << "a word without letters or digits keeps its text";
  EXPECT_EQ(side.length_code[1], '1');
  ComparisonSide full{};
  for (int i = 0; i < 60; ++i) read_comparison_line("A", '1', full);
  EXPECT_EQ(full.count, 50);
  ComparisonSide longword{};
  read_comparison_line(std::string(150, 'X') + " Y", '2', longword);
  ASSERT_EQ(longword.count, 2);
  EXPECT_EQ(longword.words[0].reading.upper.size(), 100u);
  EXPECT_EQ(longword.words[0].short_form.size(), 25u);
}

}  // namespace
}  // namespace lorvex
