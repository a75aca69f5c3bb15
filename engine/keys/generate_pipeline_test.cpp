// Generate through the object, on a data folder of empty tables: the
// pipeline's own rules (order, merge, NAME_field, DATAFLAG, UNIQUEREFERENCE,
// casing, telephone) without the word lists.
#include "keys/generate_pipeline.h"

#include <gtest/gtest.h>

#include "object/field_properties.h"
#include "object/object_test_util.h"

#include <string>
#include <vector>

namespace lorvex {
namespace {

using namespace lorvex::testing;

// Each test gets a fresh object from new_object(), initialised on a folder of empty reference
// tables, so every result comes from the pipeline's own rules and not from word lists.
class GenerateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = std::string(TWINSIFT_SOURCE_DIR) + "/tests/fixtures/refdata_empty";
    // Initialise takes the folder as a BSTR converted from UTF-8 to UTF-16, and the string is
    // freed as soon as Initialise returns.
    com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder).c_str());
    ASSERT_EQ(o_->Initialise(&path, nullptr), com::S_OK);
    com::SysFreeString(path);
  }
  // Wipes the input fields first, so values from the previous record cannot reach this one. It
  // then puts each name and value pair and runs Generate, and a failure reports the field name or
  // the object's last error.
  void record(std::initializer_list<std::pair<const char*, const char*>> fields) {
    ASSERT_EQ(o_->WipeInputFields(), com::S_OK);
    for (const auto& [name, value] : fields) ASSERT_EQ(put_text(*o_, name, value), com::S_OK) << name;
    ASSERT_EQ(o_->Generate(), com::S_OK) << last_error(*o_);
  }
  // Reads a field back as text from the current slot.
  std::string out(const char* name) { return get_text(*o_, name); }
  com::ComPtr<ILorvex2> o_ = new_object();
};

// Upper-cases the surname in NAME_field and leaves its two later parts empty, while Surname keeps
// its case. A changed name_delimiter is used from the next Generate on.
TEST_F(GenerateTest, SurnameOnlyGivesTheSurnameAndTwoDelimiters) {
  record({{"Surname", "Smith"}});
  EXPECT_EQ(out("NAME_field"), "SMITH,,");
  EXPECT_EQ(out("Surname"), "Smith");
  EXPECT_EQ(put_text(*o_, "name_delimiter", ";"), com::S_OK);
  record({{"Surname", "Smith"}});
  EXPECT_EQ(out("NAME_field"), "SMITH;;");
}

// UNIQUEREFERENCE does not change between these two records, since neither supplies a reference.
TEST_F(GenerateTest, RecordsWithoutAReferenceAllGetTheCounter) {
  record({{"Surname", "One"}});
  EXPECT_EQ(out("UNIQUEREFERENCE"), "0010354");
  record({{"Surname", "Two"}});
  EXPECT_EQ(out("UNIQUEREFERENCE"), "0010354");
}

// MACDONALD becomes MacDonald, but MACK becomes Mack, so Mac casing depends on the name's length.
// With proper_address at 0 the surname stays as supplied.
TEST_F(GenerateTest, ProperAddressCasesMacNamesByTheMacLength) {
  record({{"Surname", "MACDONALD"}, {"Forenames", "ALAN"}});
  EXPECT_EQ(out("Surname"), "MacDonald");
  EXPECT_EQ(out("Forenames"), "Alan");
  record({{"Surname", "MACK"}});
  EXPECT_EQ(out("Surname"), "Mack");
  ASSERT_EQ(put_int(*o_, "proper_address", 0), com::S_OK);
  record({{"Surname", "MACDONALD"}});
  EXPECT_EQ(out("Surname"), "MACDONALD");
}

// "sw1a 1a8" has its inward part corrected to 1AB, which sets 'V' at position 4. "sw1a1aa" only
// needs spacing and upper-casing, so position 4 stays blank.
TEST_F(GenerateTest, DataflagPositions) {
  record({{"Surname", "Smith"}, {"Forenames", "john"}, {"Postcode", "sw1a 1a8"}});
  const std::string flag = out("DATAFLAG");
  ASSERT_EQ(flag.size(), 20u);
  EXPECT_EQ(flag[9], 'J');   // first letter of Forenames, upper case
  EXPECT_EQ(flag[13], 'N');
  EXPECT_EQ(flag[14], 'I');  // PERSONAL
  EXPECT_EQ(flag[4], 'V');   // the postcode was corrected (1A8 read as 1AB)
  EXPECT_EQ(out("PostIn"), "1AB");
  record({{"Surname", "Smith"}, {"Postcode", "sw1a1aa"}});
  EXPECT_EQ(out("DATAFLAG")[4], ' ');  // the same letters and digits, only spaced and cased
  // Settings put here stay in force for every later record of this object.
  ASSERT_EQ(put_text(*o_, "matching_type", "BUSINESS"), com::S_OK);
  ASSERT_EQ(put_int(*o_, "fast_address", 1), com::S_OK);
  record({{"Surname", "Smith"}});
  EXPECT_EQ(out("DATAFLAG")[14], 'C');  // B, and the next letter with fast_address on
}

// The salutation is built from the prefix and surname, and DATAFLAG position 8 shows 'G' when a
// salutation was built. With generate_contact at 0 both are left blank.
TEST_F(GenerateTest, SalutationAndContactAreBuiltUnlessGenerateContactIsOff) {
  record({{"Prefix", "Mr"}, {"Forenames", "John"}, {"Surname", "Smith"}});
  EXPECT_EQ(out("SALUTATION"), "Dear Mr Smith");
  EXPECT_FALSE(out("CONTACT").empty());
  EXPECT_EQ(out("DATAFLAG")[8], 'G');
  ASSERT_EQ(put_int(*o_, "generate_contact", 0), com::S_OK);
  record({{"Prefix", "Mr"}, {"Surname", "Smith"}});
  EXPECT_EQ(out("SALUTATION"), "");
  EXPECT_EQ(out("DATAFLAG")[8], ' ');
}

// Spaces and upper-cases Postcode, then splits it into outward and inward parts. The telephone
// number splits into the area code and the rest with its spaces removed, while TelephoneNumber
// keeps its spaces.
TEST_F(GenerateTest, PostcodeAndTelephoneFields) {
  record({{"Surname", "Smith"}, {"Postcode", "sw1a1aa"}, {"TelephoneNumber", "020 7946 0000"}});
  EXPECT_EQ(out("Postcode"), "SW1A 1AA");
  EXPECT_EQ(out("PostOut"), "SW1A");
  EXPECT_EQ(out("PostIn"), "1AA");
  EXPECT_EQ(out("TelAreaCode"), "020");
  EXPECT_EQ(out("TelLocalCode"), "79460000");
  EXPECT_EQ(out("TelephoneNumber"), "020 7946 0000");
}

// A second Generate on the same input must give every text field unchanged. This shows the working
// copy is rebuilt from the input copy and never from its own earlier output.
TEST_F(GenerateTest, GenerateTwiceGivesTheSameWorkingCopyAndCarriesTheGivenFlags) {
  record({{"Addressee", "Mr J Smith"}, {"Address1", "12 High Street"}, {"Address2", "Leeds"}, {"Company", "Acme"},
          {"Postcode", "LS6 2AB"}, {"TelephoneNumber", "0113 275 9900"}});
  // Every field a host can read, before and after a second Generate.
  auto snapshot = [&] {
    std::vector<std::string> values;
    // Walks every TextField index below kCount and reads each by its property name, so a field
    // added to that table is checked without changing this test.
    for (std::size_t f = 0; f < static_cast<std::size_t>(TextField::kCount); ++f)
      values.push_back(out(std::string(text_field_property(static_cast<TextField>(f)).name).c_str()));
    return values;
  };
  const std::vector<std::string> first = snapshot();
  ASSERT_EQ(o_->Generate(), com::S_OK);
  EXPECT_EQ(snapshot(), first);
  // Reads slot 1's working copy directly. Address1 and Company were supplied, so their given flag
  // is 1; Forenames was only parsed out of Addressee, so its flag is 0.
  const WorkingCopy& w = static_cast<Lorvex2*>(o_.get())->slot(1).Working;
  EXPECT_EQ(w.Fields.Address.Address[0].given, 1);
  EXPECT_EQ(w.Fields.Company.given, 1);
  EXPECT_EQ(w.Fields.Forenames.given, 0);
  EXPECT_EQ(out("Address1"), "12 High Street");
}

// Each slot keeps its own working copy. Generating slot 2 leaves slot 1's NAME_field as it was,
// and switching back reads it without another Generate.
TEST_F(GenerateTest, SlotTwoIsGeneratedOnItsOwn) {
  record({{"Surname", "One"}});
  ASSERT_EQ(o_->put_CurrentRecord(2), com::S_OK);
  record({{"Surname", "Two"}});
  EXPECT_EQ(out("NAME_field"), "TWO,,");
  ASSERT_EQ(o_->put_CurrentRecord(1), com::S_OK);
  EXPECT_EQ(out("NAME_field"), "ONE,,");
}

}  // namespace
}  // namespace lorvex
