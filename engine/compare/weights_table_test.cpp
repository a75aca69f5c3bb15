/*
 * Tests WeightsTable name lookup, aliases and switching; the object's SetWeight before and after
 * Initialise, with its error results and messages; and how ResultsBlock derives RestScore from the
 * other scores.
 */
#include "compare/weights_table.h"
#include "object/results_block.h"

#include <gtest/gtest.h>

#include "object/object_test_util.h"
#include "refdata/reference_file_fixture.h"

namespace lorvex {
namespace {

TEST(WeightsTable, NamesAreCaseInsensitiveAndExact) {
  WeightsTable t;
  // All three spellings write the same entry, so the last call's weights stand.
  for (const char* name : {"name", "Name", "NAME"}) EXPECT_EQ(t.set(name, 1, 2, 3, 4, 5), SetWeightResult::kSet);
  EXPECT_EQ(t.set("NAMES", 1, 1, 1, 1, 1), SetWeightResult::kUnknownName);
  EXPECT_EQ(t.set("", 1, 1, 1, 1, 1), SetWeightResult::kEmptyName);
  EXPECT_EQ(t[WeightField::Name].likely, 2);
  // Here 3 is NAME's active code from the field table, not one of the weights passed in.
  EXPECT_EQ(t[WeightField::Name].active, 3);
  // LOCALCODE and TELEPHONE are one entry; !TELEPHONE is another.
  EXPECT_EQ(t.set("telephone", 7, 0, 0, 0, 0), SetWeightResult::kSet);
  EXPECT_EQ(t[WeightField::LocalCode].sure, 7);
  EXPECT_EQ(t.set("!telephone", 9, 0, 0, 0, 0), SetWeightResult::kSet);
  EXPECT_EQ(t[WeightField::Telephone].sure, 9);
  // 8 is !TELEPHONE's own active code, which tells this entry apart from the LOCALCODE one.
  EXPECT_EQ(t[WeightField::Telephone].active, 8);
  EXPECT_EQ(t[WeightField::LocalCode].sure, 7);
}

TEST(WeightsTable, OnlyABothEmptyWeightAloneSwitchesAnEntryOff) {
  WeightsTable t;
  EXPECT_FALSE(t[WeightField::Zip].is_active());  // every entry starts off
  // Only BothEmpty is non-zero, so the entry goes off.
  t.set("ZIP", 0, 0, 0, 0, 5);
  EXPECT_FALSE(t[WeightField::Zip].is_active());
  // With all five weights 0 the entry goes active again, taking ZIP's active code.
  t.set("ZIP", 0, 0, 0, 0, 0);
  EXPECT_TRUE(t[WeightField::Zip].is_active());
  // A negative Sure counts as non-zero, so BothEmpty 5 does not switch the entry off.
  t.set("ZIP", -4, 0, 0, 0, 5);  // negative weights are allowed
  EXPECT_TRUE(t[WeightField::Zip].is_active());
  EXPECT_EQ(t[WeightField::Zip].sure, -4);
  EXPECT_EQ(t[WeightField::Zip].cut_off, 0);
}

using namespace lorvex::testing;

TEST(SetWeight, RefusesBeforeInitialiseAndReportsBadNames) {
  auto o = new_object();
  com::Bstr name = com::Bstr::from_utf8("NAME");
  // Before Initialise, SetWeight returns E_FAIL and leaves a message for last_error.
  EXPECT_EQ(o->SetWeight(name.get(), 60, 40, 20, 20, 20), com::E_FAIL);
  EXPECT_EQ(last_error(*o), "The Lorvex object has not been initialised");

  TempFolder folder;
  // Initialise gets a folder holding the five reference files it is expected to open, all empty.
  for (const char* f : {"NAMES.DAT", "NAMES2.DAT", "SURNAMES.DAT", "MAILSORT.DAT", "TOWNS.DAT"}) folder.write(f, "");
  com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder.path().string()).c_str());
  ASSERT_EQ(o->Initialise(&path, nullptr), com::S_OK);
  com::SysFreeString(path);
  EXPECT_EQ(o->SetWeight(name.get(), 60, 40, 20, 20, 20), com::S_OK);
  EXPECT_EQ(static_cast<Lorvex2*>(o.get())->weights()[WeightField::Name].sure, 60);
  // A null name is reported as an empty name, with E_INVALIDARG.
  EXPECT_EQ(o->SetWeight(nullptr, 1, 1, 1, 1, 1), com::E_INVALIDARG);
  EXPECT_EQ(last_error(*o), "Empty field name string passed to SET_WEIGHT");
  com::Bstr bad = com::Bstr::from_utf8("NAMES");
  EXPECT_EQ(o->SetWeight(bad.get(), 1, 1, 1, 1, 1), com::E_INVALIDARG);
  EXPECT_EQ(last_error(*o), "Unrecognised field passed to SET_WEIGHT");
  EXPECT_EQ(o->SetWeight(name.get(), 1, 1, 1, 1, 1), com::S_OK);
  EXPECT_EQ(last_error(*o), "");  // cleared on entry
}

}  // namespace
}  // namespace lorvex

namespace lorvex {
namespace {

TEST(ResultsBlock, RestScoreIsTheTotalLessEveryAreaScore) {
  //                 total addr name post zip coy tel  verdicts (never read as scores)
  const ResultsBlock r{{100, 30, 40, 10, 5, 7, 3, 2, 1}};
  EXPECT_EQ(r.score(Score::Score), 100);
  EXPECT_EQ(r.score(Score::AddressScore), 30);
  EXPECT_EQ(r.score(Score::NameScore), 40);
  EXPECT_EQ(r.score(Score::PostcodeScore), 10);
  EXPECT_EQ(r.score(Score::ZipScore), 5);
  EXPECT_EQ(r.score(Score::CompanyScore), 7);
  EXPECT_EQ(r.score(Score::TelephoneScore), 3);
  // That is 100 - 30 - 40 - 10 - 5 - 7 - 3 = 5. The last two slots are verdicts and never enter
  // the sum.
  EXPECT_EQ(r.score(Score::RestScore), 100 - 30 - 40 - 10 - 5 - 7 - 3);
  const ResultsBlock only_areas{{95, 30, 40, 10, 5, 7, 3, 0, 0}};
  // The six area scores add up to 95, the whole total, so the rest is 0.
  EXPECT_EQ(only_areas.score(Score::RestScore), 0);
}

}  // namespace
}  // namespace lorvex
