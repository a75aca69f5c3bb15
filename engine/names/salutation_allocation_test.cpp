// The salutation step runs for every record at import speed, so it may not
// touch the heap. This test counts every operator new of the process while
// the step runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/counting_allocator.h"
#include "names/name_block.h"
#include "names/salutation.h"
#include "object/engine_record.h"
#include "object/settings.h"

using twinsift::testing::allocations;
using twinsift::testing::counting;

namespace lorvex {
namespace {

TEST(SalutationAllocation, TheStepAllocatesNothing) {
  const GenerationSettings settings = make_default_settings().generation;
  WorkingCopy w = make_blank_working_copy();
  RecordFields& f = w.Fields;
  f.Prefix.text.assign("Ms");
  f.Forenames.text.assign("Mary Ann");
  f.Surname.text.assign("Smith");
  f.SecondPrefix.text.assign("Mr");
  f.SecondInitials.text.assign("J");
  f.SecondSurname.text.assign("Smith");
  const InputCopy blank = make_blank_input_copy();
  NameBlock block;
  load_name_block(blank.Fields, block);
  block.SalutationTitle.assign("REVD");  // cased by the step
  block.SalutationTitleMarker.assign("FFFFF");
  block.SalutationStyle.assign("PF");
  block.sex[0] = 'F';
  block.sex[1] = 'M';

  allocations = 0;
  counting = true;
  const char couple_flag = write_salutation_and_contact(block, settings, w);
  w.Fields = blank.Fields;
  const char nobody_flag = write_salutation_and_contact(block, settings, w);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(couple_flag, 'G');
  EXPECT_EQ(nobody_flag, 'S');
}

}  // namespace
}  // namespace lorvex
