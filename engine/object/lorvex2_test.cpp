/*
 * Tests the Lorvex2 automation object through its property and method surface, using the by-name
 * helpers from object_test_util.h and, where a test needs internals, casting the interface to
 * Lorvex2 to read a RecordSlot. Free tests run on a fresh, uninitialised object. InitialisedObject
 * tests first initialise from a temporary folder of empty reference files. The tests cover field
 * widths, code page conversion, the two record slots, the error text in LastError, the members
 * that refuse to run before Initialise, the wipe operations and dispatch name lookup with type
 * conversion.
 */
#include "object/lorvex2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "object/object_test_util.h"
#include "refdata/reference_file_fixture.h"

namespace lorvex {
namespace {

using namespace lorvex::testing;

// Builds 150 letters cycling A to Z, so i = 26 gives 'A' again; this is longer than every width in
// the table below, so every put there has to cut the text.
std::string long_text() {
  std::string s;
  for (int i = 0; i < 150; ++i) s.push_back(static_cast<char>('A' + i % 26));
  return s;
}

// Each field must keep exactly its first N characters of the long text; for example, Initials with
// width 9 reads back as "ABCDEFGHI".
TEST(FieldProperties, PutsKeepTheirFieldsWidth) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"Addressee", 100}, {"Prefix", 99}, {"Forenames", 99}, {"Initials", 9}, {"Surname", 99}, {"Suffix", 99},
      {"Qualification", 99}, {"Address1", 100}, {"Address5", 100}, {"Address9", 100}, {"Company", 100},
      {"JobTitle", 99}, {"Department", 99}, {"TelephoneNumber", 23}, {"FaxNumber", 23}, {"TelAreaCode", 8},
      {"TelLocalCode", 14}, {"FaxAreaCode", 8}, {"FaxLocalCode", 14}, {"Postcode", 99}, {"PostOut", 3},
      {"PostIn", 3}, {"Zipcode", 99}, {"County", 100}, {"State", 99}, {"Country", 100}, {"Premise", 9},
      {"PostTown", 99}, {"Thoroughfare", 99}, {"NAME_field", 99}, {"DATAFLAG", 19}, {"COY_NAME", 100},
      {"SEX", 1}, {"NAME2FOUND", 1},
  };
  auto o = new_object();
  const std::string text = long_text();
  for (const auto& [name, keep] : cases) {
    ASSERT_EQ(put_text(*o, name, text), com::S_OK) << name;
    EXPECT_EQ(get_text(*o, name), text.substr(0, keep)) << name;
  }
}

// An input put writes the same text into both the Input and Working copies of the current slot and
// sets the field's given flag to 1, while fields that were never put keep given at 0.
TEST(FieldProperties, InputPutsFillBothCopiesAndSetTheirGivenFlags) {
  auto o = new_object();
  auto* impl = static_cast<Lorvex2*>(o.get());
  put_text(*o, "Surname", "Smith");
  put_text(*o, "TelLocalCode", "123456");
  put_text(*o, "PostTown", "Leeds");
  put_text(*o, "NAME_field", "SMITH,,");
  // Slot 1 is the current record on a fresh object, as the default CurrentRecord of 1 below shows.
  const RecordSlot& s = impl->slot(1);
  for (const RecordFields* f : {&s.Input.Fields, &s.Working.Fields}) {
    EXPECT_EQ(f->Surname.text.view(), "Smith");
    EXPECT_EQ(f->Surname.given, 1);
    EXPECT_EQ(f->Telephone.given, 1);  // the area and local codes share the number's flag
    EXPECT_EQ(f->Address.PostTown.view(), "Leeds");  // no flag of its own
    EXPECT_EQ(f->Forenames.given, 0);
  }
  EXPECT_EQ(s.Working.Out.NAME_field.view(), "SMITH,,");  // output fields live in the working copy only
}

// Characters the single-byte code page can hold survive the round trip, and each one it cannot
// hold comes back as '?'.
TEST(FieldProperties, TextIsConvertedToTheSingleByteCodePage) {
  auto o = new_object();
  put_text(*o, "Surname", "Müller–Łódź €");
  EXPECT_EQ(get_text(*o, "Surname"), "Müller–?ód? €");
}

// Some one-character fields start non-empty: SEX reads " " and RESIDUECODE reads "9" before any
// put. A longer put keeps only its first character, and an empty put leaves the field empty.
TEST(FieldProperties, OneCharacterFieldsKeepTheFirstCharacter) {
  auto o = new_object();
  EXPECT_EQ(get_text(*o, "SEX"), " ");
  EXPECT_EQ(get_text(*o, "NAME2FOUND"), "");
  EXPECT_EQ(get_text(*o, "RESIDUECODE"), "9");
  put_text(*o, "SEX", "Female");
  put_text(*o, "NAME2FOUND", "Y");
  EXPECT_EQ(get_text(*o, "SEX"), "F");
  EXPECT_EQ(get_text(*o, "NAME2FOUND"), "Y");
  put_text(*o, "SEX", "");
  EXPECT_EQ(get_text(*o, "SEX"), "");
}

// Switching CurrentRecord changes which slot the gets and puts reach, so a put into slot 2 never
// shows in slot 1.
TEST(FieldProperties, SlotsAreIndependent) {
  auto o = new_object();
  put_text(*o, "Surname", "One");
  ASSERT_EQ(o->put_CurrentRecord(2), com::S_OK);
  EXPECT_EQ(get_text(*o, "Surname"), "");
  put_text(*o, "Surname", "Two");
  EXPECT_EQ(get_text(*o, "Surname"), "Two");
  ASSERT_EQ(o->put_CurrentRecord(1), com::S_OK);
  EXPECT_EQ(get_text(*o, "Surname"), "One");
}

// Before Initialise, the text properties read empty and the scores read 0, while CurrentRecord,
// Temp and MatchingMatrix already have non-blank defaults.
TEST(Object, GetsBeforeInitialiseReturnTheBlankValues) {
  auto o = new_object();
  for (const char* name : {"Addressee", "Surname", "Address1", "Postcode", "NAME_field", "NAME1", "NAMEKEY",
                           "ADDRESSKEY", "COMPANYKEY", "MAILSORTSELECTIONCODE", "UNIQUEREFERENCE", "DATAFLAG",
                           "CONTACT", "SALUTATION", "COY_NAME", "LastError"})
    EXPECT_EQ(get_text(*o, name), "") << name;
  for (const char* name : {"Score", "AddressScore", "NameScore", "PostcodeScore", "CompanyScore", "TelephoneScore",
                           "RestScore", "ZipScore"})
    EXPECT_EQ(get_int(*o, name), 0) << name;
  EXPECT_EQ(get_int(*o, "CurrentRecord"), 1);
  EXPECT_EQ(get_int(*o, "Temp"), 1);
  EXPECT_EQ(get_text(*o, "MatchingMatrix"), "PERSONAL");
}

// A refused slot number leaves CurrentRecord at its previous value, and the refusal's message
// stays in LastError through later successful puts and gets.
TEST(Object, CurrentRecordRefusesOtherSlotsAndTheMessageOutlivesPutsAndGets) {
  auto o = new_object();
  ASSERT_EQ(o->put_CurrentRecord(2), com::S_OK);
  for (std::int16_t bad : {0, 3, -1}) {
    EXPECT_EQ(o->put_CurrentRecord(bad), com::E_INVALIDARG);
    EXPECT_EQ(get_int(*o, "CurrentRecord"), 2);
  }
  EXPECT_EQ(put_text(*o, "Surname", "Smith"), com::S_OK);
  EXPECT_EQ(get_text(*o, "Surname"), "Smith");
  EXPECT_EQ(put_text(*o, "phonetic_type", "soundex"), com::S_OK);
  EXPECT_EQ(last_error(*o), "Record Selected must be 1 or 2");
}

// Each case runs on its own fresh object and checks both the returned code and the LastError text.
// Generate reports -13 rather than E_FAIL. A refused call must also leave the input fields in
// place.
TEST(Object, MembersThatNeedInitialiseRefuseBeforeIt) {
  struct Case {
    const char* member;
    com::HRESULT (*call)(ILorvex2&);
    com::HRESULT result;
    const char* message;
  } cases[] = {
      {"WipeInputFields", [](ILorvex2& o) { return o.WipeInputFields(); }, com::E_FAIL, "Lorvex has not been initialised"},
      {"WipeOutputFields", [](ILorvex2& o) { return o.WipeOutputFields(); }, com::E_FAIL, "Lorvex has not been initialised"},
      {"Generate", [](ILorvex2& o) { return o.Generate(); }, -13, "The LX_KEYS library has not been initialised"},
      {"WipeResults", [](ILorvex2& o) { return o.WipeResults(); }, com::E_FAIL, "The LX_SCORE library has not been initialised"},
      {"Compare", [](ILorvex2& o) { return o.Compare(); }, com::E_FAIL, "The LX_SCORE library has not been initialised"},
      {"SetWeight", [](ILorvex2& o) { return o.SetWeight(nullptr, 1, 1, 1, 1, 1); }, com::E_FAIL,
       "The Lorvex object has not been initialised"},
  };
  for (const auto& c : cases) {
    auto o = new_object();
    put_text(*o, "Surname", "Kept");
    EXPECT_EQ(c.call(*o), c.result) << c.member;
    EXPECT_EQ(last_error(*o), c.message) << c.member;
    EXPECT_EQ(get_text(*o, "Surname"), "Kept") << c.member;  // nothing was wiped
  }
}

// A data folder of five empty reference files: enough to initialise.
class InitialisedObject : public ::testing::Test {
 protected:
  // Five empty files are enough for Initialise to succeed, and the assertion prints LastError if
  // it does not.
  void SetUp() override {
    for (const char* f : {"NAMES.DAT", "NAMES2.DAT", "SURNAMES.DAT", "MAILSORT.DAT", "TOWNS.DAT"}) folder_.write(f, "");
    ASSERT_EQ(initialise(*o_, folder_.path().string()), com::S_OK) << last_error(*o_);
  }
  // Initialise takes pointers to BSTRs; the second argument here points to a null BSTR.
  static com::HRESULT initialise(ILorvex2& o, const std::string& path) {
    com::Bstr p = com::Bstr::from_utf8(path);
    com::BSTR raw = p.get();
    com::BSTR reserved = nullptr;
    return o.Initialise(&raw, &reserved);
  }
  lorvex::testing::TempFolder folder_;
  com::ComPtr<ILorvex2> o_ = new_object();
};

// A failed Initialise drops the earlier success, so WipeInputFields is refused again afterwards. A
// path of only spaces is refused with E_INVALIDARG, yet the same spaces after a real folder still
// initialise, and that success empties LastError.
TEST_F(InitialisedObject, InitialiseSetsTheMinimumScoreAndAFailedOneLeavesTheObjectUninitialised) {
  EXPECT_EQ(get_int(*o_, "minimum_score"), 20);
  EXPECT_EQ(initialise(*o_, folder_.path().string() + "/missing"), com::E_FAIL);
  EXPECT_EQ(last_error(*o_), "The NAMES.DAT file in the path supplied doesn't exist, or could not be opened");
  EXPECT_EQ(o_->WipeInputFields(), com::E_FAIL);
  EXPECT_EQ(initialise(*o_, "   "), com::E_INVALIDARG);
  EXPECT_EQ(last_error(*o_), "No DAT path passed to initialisation routine");
  EXPECT_EQ(initialise(*o_, folder_.path().string() + "/   "), com::S_OK);
  EXPECT_EQ(last_error(*o_), "");
}

// The folder name is passed as UTF-8 through a BSTR, and Initialise must still open it even though
// the name cannot be written in the single-byte code page; the second argument is a null pointer
// here.
TEST(Object, InitialiseOpensAFolderWhoseNameIsOutsideTheSingleByteCodePage) {
  lorvex::testing::TempFolder parent;
  const std::filesystem::path folder = parent.path() / "Łódź data";
  std::filesystem::create_directory(folder);
  for (const char* f : {"NAMES.DAT", "NAMES2.DAT", "SURNAMES.DAT", "MAILSORT.DAT", "TOWNS.DAT"})
    std::ofstream(folder / f).flush();
  auto o = new_object();
  com::Bstr p = com::Bstr::from_utf8(folder.string());
  com::BSTR raw = p.get();
  EXPECT_EQ(o->Initialise(&raw, nullptr), com::S_OK) << last_error(*o);
}

// Both slots are filled first, so that the wipe of slot 1 can be shown to leave slot 2 alone.
TEST_F(InitialisedObject, WipeInputFieldsBlanksBothCopiesOfTheCurrentSlotOnly) {
  for (std::int16_t slot : {1, 2}) {
    o_->put_CurrentRecord(slot);
    put_text(*o_, "Surname", "Smith");
    put_text(*o_, "NAME_field", "SMITH,,");
    put_text(*o_, "SEX", "M");
    put_text(*o_, "DATAFLAG", "X");
  }
  o_->put_CurrentRecord(1);
  ASSERT_EQ(o_->WipeInputFields(), com::S_OK);
  for (const char* name : {"Surname", "NAME_field", "DATAFLAG", "NAME2FOUND"}) EXPECT_EQ(get_text(*o_, name), "") << name;
  EXPECT_EQ(get_text(*o_, "RESIDUECODE"), "9");
  EXPECT_EQ(get_text(*o_, "SEX"), " ");
  const RecordSlot& s = static_cast<Lorvex2*>(o_.get())->slot(1);
  EXPECT_EQ(s.Input.Fields.Surname.given, 0);
  EXPECT_EQ(s.Input.Fields.Address.AddressLineCodes.view(), "---------");
  // Word positions are reset to -1, not 0, so a blank slot is not simply zero-filled memory.
  EXPECT_EQ(s.Input.Fields.NameWordPositions[3][24], -1);
  EXPECT_EQ(s.Working.Carried.Number, -1);
  // Byte for byte: Generate's memo of the records it made compares input copies as bytes.
  const InputCopy blank_input = make_blank_input_copy();
  // The blank copies are built by the same helpers the wipe uses, and memcmp also covers padding
  // bytes, so the wipe must produce exactly these bytes.
  const WorkingCopy blank_working = make_blank_working_copy();
  EXPECT_EQ(std::memcmp(&s.Input, &blank_input, sizeof blank_input), 0);
  EXPECT_EQ(std::memcmp(&s.Working, &blank_working, sizeof blank_working), 0);
  // Slot 2 still holds its value because the wipe touched only the current slot.
  o_->put_CurrentRecord(2);
  EXPECT_EQ(get_text(*o_, "Surname"), "Smith");  // the other slot is untouched
}

// Gets read the Working copy, so after this wipe they show blanks even though the Input copy still
// has "Smith" with its given flag set.
TEST_F(InitialisedObject, WipeOutputFieldsBlanksTheWorkingCopyAndKeepsTheInputCopy) {
  put_text(*o_, "Surname", "Smith");
  put_text(*o_, "DATAFLAG", "X");
  ASSERT_EQ(o_->WipeOutputFields(), com::S_OK);
  EXPECT_EQ(get_text(*o_, "Surname"), "");  // gets read the working copy
  EXPECT_EQ(get_text(*o_, "DATAFLAG"), "");
  const RecordSlot& s = static_cast<Lorvex2*>(o_.get())->slot(1);
  EXPECT_EQ(s.Input.Fields.Surname.text.view(), "Smith");
  EXPECT_EQ(s.Input.Fields.Surname.given, 1);
  const WorkingCopy blank_working = make_blank_working_copy();
  EXPECT_EQ(std::memcmp(&s.Working, &blank_working, sizeof blank_working), 0);
}

// The failed put_CurrentRecord(5) leaves a message in LastError, which WipeResults then empties
// along with the scores.
TEST_F(InitialisedObject, WipeResultsAndTheClearingOperationsEmptyLastError) {
  ASSERT_EQ(o_->put_CurrentRecord(5), com::E_INVALIDARG);
  EXPECT_EQ(o_->WipeResults(), com::S_OK);
  EXPECT_EQ(last_error(*o_), "");
  EXPECT_EQ(get_int(*o_, "Score"), 0);
}

// Temp keeps whatever 16-bit value is put into it, and Enabled is returned as a VT_BOOL that an
// integer 0 turns false.
TEST(Object, TempAndEnabledAreScratchProperties) {
  auto o = new_object();
  EXPECT_EQ(put_int(*o, "Temp", -7), com::S_OK);
  EXPECT_EQ(get_int(*o, "Temp"), -7);
  com::VARIANT v = get(*o, "Enabled");
  EXPECT_EQ(v.vt, com::VT_BOOL);
  EXPECT_EQ(v.boolVal, com::VARIANT_TRUE);
  EXPECT_EQ(put_int(*o, "Enabled", 0), com::S_OK);
  EXPECT_EQ(get(*o, "Enabled").boolVal, com::VARIANT_FALSE);
}

// Name lookup ignores case, and an unknown name returns DISP_E_UNKNOWNNAME and sets the id to
// DISPID_UNKNOWN.
TEST(Dispatch, NamesAreCaseInsensitiveAndUnknownOnesAreRefused) {
  auto o = new_object();
  EXPECT_EQ(id_of(*o, "surname"), 9);
  EXPECT_EQ(id_of(*o, "ZIPSCORE"), 106);
  EXPECT_EQ(id_of(*o, "enabled"), DISPID_ENABLED);
  const std::u16string unknown = u"NoSuchMember";
  const com::OLECHAR* names[] = {unknown.c_str()};
  com::DISPID id = 0;
  EXPECT_EQ(o->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id), com::DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, com::DISPID_UNKNOWN);
  // A read-only property has no put; a put of the wrong type is refused.
  EXPECT_EQ(put_text(*o, "NAMEKEY", "X"), com::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(put_text(*o, "Temp", "one"), com::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(put_text(*o, "Temp", "99999"), com::S_OK);  // decimal text converts, then keeps 16 bits
  // 99999 is above 32767, so 99999 - 65536 = 34463, and that as a signed 16-bit value is 34463 -
  // 65536 = -31073.
  EXPECT_EQ(get_int(*o, "Temp"), -31073);
  // An integer put into a text property is stored as its decimal text.
  EXPECT_EQ(put_int(*o, "Surname", -42), com::S_OK);
  EXPECT_EQ(get_text(*o, "Surname"), "-42");
}

}  // namespace
}  // namespace lorvex
