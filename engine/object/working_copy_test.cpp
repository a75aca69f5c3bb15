// Saved working copies (ILorvexWorkingCopy): realistic UK and US records,
// generated as a host generates them, compared at every matching level and
// with every weights entry on; then saved, restored into a replica and
// compared again, every score equal. Then what a restored slot reads back,
// the longest string, and the strings that must be refused. Needs the
// generated reference data (this build's bin/DATUK and bin/DATUS, else the
// main build's); skipped without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "compare/weights_table.h"
#include "enginehost/apply_matching_level.h"
#include "object/object_test_util.h"
#include "object/working_copy_codec.h"

namespace lorvex {
namespace {

using namespace lorvex::testing;
using Bytes = std::vector<std::uint8_t>;
using Record = std::vector<std::pair<const char*, const char*>>;  // property, value

// The records include near-variants of one addressee (John Smith at 12 High Street written several
// ways, the Halls, the Doe-Jones pair, Acme Widgets with and without Ltd), a foreign address, one
// whole address in Address1, and an empty record, so comparisons cover close and distant pairs and
// a blank slot.
const Record kUkRecords[] = {
    {{"Prefix", "Mr"}, {"Forenames", "John"}, {"Surname", "Smith"}, {"Address1", "12 High Street"},
     {"Address2", "Harborne"}, {"PostTown", "Birmingham"}, {"Postcode", "B17 9NP"},
     {"TelephoneNumber", "0121 444 1234"}},
    {{"Addressee", "Mr Jon Smyth"}, {"Address1", "12 High St"}, {"Address2", "Harborne"},
     {"Address3", "Birmingham"}, {"Postcode", "b179np"}, {"TelephoneNumber", "0121 4441234"}},
    {{"Addressee", "Mr & Mrs John and Mary Smith"}, {"Address1", "12 High Street"}, {"Address2", "Harborne"},
     {"Address3", "Birmingham"}, {"Postcode", "B17 9NP"}},
    {{"Addressee", "Mrs Mary Smith"}, {"Address1", "14 High Street"}, {"Address2", "Birmingham"},
     {"Postcode", "B17 9NP"}, {"Suffix", "Jr"}},
    {{"Addressee", "Bob and Peggy Hall"}, {"Address1", "4 Mill Lane"}, {"Address2", "Ely"}, {"Postcode", "CB7 4DF"}},
    {{"Addressee", "Mrs P Hall"}, {"Address1", "4 Mill Lane"}, {"Address2", "Ely"}, {"Postcode", "CB7 4DF"}},
    {{"Addressee", "Dr. Jane A. Doe-Jones PhD"}, {"Address1", "Flat 3"}, {"Address2", "45 Park Road"},
     {"Address3", "Leeds"}, {"Postcode", "LS6 2AB"}, {"FaxNumber", "0113 496 0001"}},
    {{"Addressee", "Ms Jane Doe-Jones"}, {"Address1", "Flat 3, 45 Park Road"}, {"PostTown", "LEEDS"},
     {"County", "West Yorkshire"}, {"Postcode", "LS6 2AB"}},
    {{"Addressee", "Ms K Jones"}, {"Company", "Acme Widgets Ltd"}, {"JobTitle", "Sales Director"},
     {"Department", "Sales"}, {"Address1", "Unit 4 Trade Park"}, {"Address2", "Reading"}, {"Postcode", "RG1 5AQ"},
     {"TelephoneNumber", "0118 958 1111"}},
    {{"Company", "Acme Widgets Limited"}, {"Address1", "Unit 4"}, {"Address2", "Trade Park"},
     {"Address3", "Reading"}, {"Postcode", "RG1 5AQ"}, {"TelephoneNumber", "0118 958 1111"}},
    {{"Addressee", "M. Jean Dupont"}, {"Address1", "12 Rue de la Paix"}, {"Address2", "75002 Paris"},
     {"Address3", "FRANCE"}},
    {{"Addressee", "Mr John Smith"},
     {"Address1", "Flat 2, 60 Howard Street, Tamworth, Winchester, Hampshire SO23 0YH"}},
    {},
};

// Besides US layouts with State and Zipcode, a German record carries non-ASCII UTF-8 text, which
// must come back from a restore unchanged.
const Record kUsRecords[] = {
    {{"Addressee", "Mr John A Smith Jr"}, {"Address1", "123 Main St"}, {"Address2", "Springfield IL 62704-1234"},
     {"TelephoneNumber", "(217) 555-0123"}},
    {{"Addressee", "John Smith"}, {"Address1", "123 Main Street"}, {"PostTown", "Springfield"}, {"State", "IL"},
     {"Zipcode", "62704"}, {"TelephoneNumber", "217 555 0123"}},
    {{"Addressee", "Robert & Linda Garcia"}, {"Address1", "1600 Pennsylvania Avenue"},
     {"Address2", "Washington DC 20500"}, {"TelephoneNumber", "202 456 1111"}},
    {{"Addressee", "Ms Linda Garcia"}, {"Address1", "1600 Pennsylvania Ave"}, {"Address2", "Washington DC 20500"}},
    {{"Addressee", "Ms Mary Johnson"}, {"Address1", "Apt 4B"}, {"Address2", "350 Fifth Avenue"},
     {"Address3", "New York NY 10118"}},
    {{"Company", "Acme Corporation"}, {"Address1", "500 Industrial Blvd"}, {"Address2", "Houston TX 77002"},
     {"TelephoneNumber", "713-555-0199 ext 12"}},
    {{"Addressee", "Dr. James O'Connor MD"}, {"Address1", "PO Box 1234"}, {"Address2", "Springfield IL 62704"}},
    {{"Addressee", "Mr Hans Müller"}, {"Address1", "Große Straße 5"}, {"Address2", "10115 Berlin"},
     {"Country", "Germany"}},
    {},
};

// The score properties a host reads after Compare, and the two verdicts it
// cannot read.
constexpr const char* kScores[] = {"Score",        "AddressScore",   "NameScore", "PostcodeScore",
                                   "CompanyScore", "TelephoneScore", "RestScore", "ZipScore"};
using Scores = std::array<std::int32_t, std::size(kScores) + 2>;

// How a case sets the object up before its records are generated.
struct LevelSetup {
  // Printed in failure messages to tell the setups apart.
  const char* name;
  // Receives the postcode field of the data being tested (Postcode for UK, Zip for US);
  // every_entry_on ignores it.
  std::function<void(ILorvex2&, twinsift::PostcodeField)> apply;
};

// Gives each weights entry a first value of its own (entry 0 gets 30, entry 1 gets 29, and so on)
// with the same four values after it, so that no two entries weigh alike.
void every_entry_on(ILorvex2& o, twinsift::PostcodeField) {
  for (std::size_t k = 0; k < kWeightFieldCount; ++k) {
    // The entry's name comes from weight_field_info and is passed to SetWeight as a BSTR.
    com::Bstr name = com::Bstr::from_utf8(std::string(weight_field_info(static_cast<WeightField>(k)).name));
    ASSERT_EQ(o.SetWeight(name.get(), 30 - static_cast<int>(k), 20, 10, 5, -5), com::S_OK);
  }
  // Each of these options is switched on with the value 1.
  for (const char* s : {"must_match_sex", "must_match_suffix", "must_match_premise", "use_premise_range",
                        "no_one_empty_premise_match", "combine_ae_and_as", "match_on_location"})
    ASSERT_EQ(put_int(o, s, 1), com::S_OK) << s;
  ASSERT_EQ(o.put_minimum_score(0), com::S_OK);
}

// The four matching levels with their defaults, then two setups built by hand. The first test
// applies each setup to a new object. The second test applies them in turn to one object, so each
// setup starts from the settings the one before left.
const LevelSetup kSetups[] = {
    {"Person", [](ILorvex2& o, auto f) { twinsift::apply_level_with_defaults(o, twinsift::MatchingLevel::Person, f); }},
    {"Family", [](ILorvex2& o, auto f) { twinsift::apply_level_with_defaults(o, twinsift::MatchingLevel::Family, f); }},
    {"Household",
     [](ILorvex2& o, auto f) { twinsift::apply_level_with_defaults(o, twinsift::MatchingLevel::Household, f); }},
    {"Company",
     [](ILorvex2& o, auto f) { twinsift::apply_level_with_defaults(o, twinsift::MatchingLevel::Company, f); }},
    {"every entry on", every_entry_on},
    {"every entry on, other generation settings",
     [](ILorvex2& o, auto f) {
       // Starts from every entry on, then changes settings that Generate reads. The refusal test
       // shows that phonetic_type and matching_type are among them.
       every_entry_on(o, f);
       for (const auto& [s, v] : {std::pair{"phonetic_type", "SOUNDEX"}, {"name_delimiter", ";"},
                                  {"extract_premise", "EXTRACT"}, {"extract_town", "EXTRACT"},
                                  {"matching_type", "BUSINESS"}, {"MatchingMatrix", "PERSONAL2"}})
         ASSERT_EQ(put_text(o, s, v), com::S_OK) << s;
       // These two settings are integers, so they go through put_int rather than put_text.
       ASSERT_EQ(put_int(o, "premise_first", 1), com::S_OK);
       ASSERT_EQ(put_int(o, "proper_address", 0), com::S_OK);
     }},
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
// returning void. On failure the returned pointer is left empty.
com::ComPtr<ILorvexWorkingCopy> saver(ILorvex2& o) {
  com::ComPtr<ILorvexWorkingCopy> w;
  EXPECT_EQ(o.QueryInterface(IID_ILorvexWorkingCopy, w.out()), com::S_OK);
  return w;
}

class WorkingCopyTest : public ::testing::Test {
 protected:
  // An object initialised with this build's data folder of that name, else
  // the main build's; null (and the test skipped) when neither is there.
  static com::ComPtr<ILorvex2> object_on(const char* data, const char* nationality) {
    // NAMES.DAT marks a folder that holds generated data. This build's bin folder is tried first,
    // then the main build's.
    std::filesystem::path folder = std::filesystem::path(TWINSIFT_BIN_DIR) / data;
    if (!std::filesystem::exists(folder / "NAMES.DAT"))
      folder = std::filesystem::path(TWINSIFT_SOURCE_DIR) / "build" / "bin" / data;
    // The empty pointer tells the caller to skip the test.
    if (!std::filesystem::exists(folder / "NAMES.DAT")) return {};
    com::ComPtr<ILorvex2> o = new_object();
    com::Bstr path = com::Bstr::from_utf8(folder.string());
    // Initialise takes the address of a BSTR. p borrows from path, which stays alive until this
    // function returns.
    com::BSTR p = path.get();
    EXPECT_EQ(o->Initialise(&p, nullptr), com::S_OK);
    // The nationality is set after Initialise. The refusal test loads DATUS with "UK" so that only
    // the reference data differs between its two objects.
    EXPECT_EQ(put_text(*o, "nationality_of_data", nationality), com::S_OK);
    return o;
  }

  static void generate(ILorvex2& o, std::int16_t slot, const Record& r) {
    ASSERT_EQ(o.put_CurrentRecord(slot), com::S_OK);
    // Wiping first keeps a property that an earlier record set in this slot from leaking into this
    // one.
    ASSERT_EQ(o.WipeInputFields(), com::S_OK);
    for (const auto& [name, value] : r) ASSERT_EQ(put_text(o, name, value), com::S_OK) << name;
    ASSERT_EQ(o.Generate(), com::S_OK);
  }

  static Bytes save(ILorvex2& o, std::int16_t slot) {
    EXPECT_EQ(o.put_CurrentRecord(slot), com::S_OK);
    // A buffer of kWorkingCopyMaxBytes is never too small, so SaveWorkingCopy always writes. The
    // vector is then cut to the n bytes actually written.
    Bytes b(kWorkingCopyMaxBytes);
    std::uint32_t n = 0;
    EXPECT_EQ(saver(o)->SaveWorkingCopy(b.data(), kWorkingCopyMaxBytes, &n), com::S_OK) << last_error(o);
    b.resize(n);
    return b;
  }

  // Returns the result rather than asserting it, so callers can expect either a success or a
  // refusal.
  static com::HRESULT restore(ILorvex2& o, std::int16_t slot, const Bytes& b) {
    EXPECT_EQ(o.put_CurrentRecord(slot), com::S_OK);
    return saver(o)->RestoreWorkingCopy(b.data(), static_cast<std::uint32_t>(b.size()));
  }

  // Reads the named scores with get_int, then two more entries from the results block of the
  // concrete Lorvex2 object. Scores starts zeroed, so any entry left unset compares as 0.
  static Scores compare(ILorvex2& o) {
    EXPECT_EQ(o.Compare(), com::S_OK);
    Scores s{};
    for (std::size_t i = 0; i < std::size(kScores); ++i) s[i] = get_int(o, kScores[i]);
    // The static_cast requires o to be a Lorvex2. The objects here come from new_object and
    // Replicate.
    const ResultsBlock& r = static_cast<Lorvex2&>(o).results();
    s[std::size(kScores)] = r.values[7];
    s[std::size(kScores) + 1] = r.values[8];
    return s;
  }

  // The copy is made through ILorvexReplica. Replicate fills an ILorvex2 pointer through the
  // ComPtr's out slot.
  static com::ComPtr<ILorvex2> replicate(ILorvex2& o) {
    com::ComPtr<ILorvexReplica> r;
    EXPECT_EQ(o.QueryInterface(IID_ILorvexReplica, r.out()), com::S_OK);
    com::ComPtr<ILorvex2> copy;
    EXPECT_EQ(r->Replicate(reinterpret_cast<ILorvex2**>(copy.out())), com::S_OK);
    return copy;
  }
};

// Every ordered pair of a nationality's records (each with itself too),
// under every setup: the scores of the generated pair on the object equal
// those of the two saved strings restored into a replica, whose slots held
// other records before. Every score comes out non-zero for some pair, so
// the test cannot pass on records that score nothing.
TEST_F(WorkingCopyTest, CompareAfterARestoreScoresAsAfterGenerate) {
  struct Data {
    const char* folder;
    const char* nationality;
    twinsift::PostcodeField field;
    std::span<const Record> records;
  };
  // UK data is matched on Postcode and US data on Zip.
  const Data kData[] = {{"DATUK", "UK", twinsift::PostcodeField::Postcode, kUkRecords},
                        {"DATUS", "US", twinsift::PostcodeField::Zip, kUsRecords}};
  // One flag per Scores entry, gathered over both nationalities and every setup.
  Scores nonzero{};
  for (const Data& d : kData) {
    for (const LevelSetup& setup : kSetups) {
      // A new object for each setup, so settings from one setup never carry into the next here.
      com::ComPtr<ILorvex2> o = object_on(d.folder, d.nationality);
      // GTEST_SKIP returns from the whole test body, not just from this loop.
      if (!o) GTEST_SKIP() << "no generated reference data " << d.folder;
      setup.apply(*o, d.field);
      // The replica is made after the setup is applied and before any record is generated, so it
      // shares the setup but none of the records.
      com::ComPtr<ILorvex2> copy = replicate(*o);
      std::vector<Bytes> saved;
      // Every record is saved from slot 1 before any pair is compared. With 13 UK records that is
      // 169 ordered pairs per setup.
      for (const Record& r : d.records) {
        generate(*o, 1, r);
        saved.push_back(save(*o, 1));
      }
      for (std::size_t i = 0; i < d.records.size(); ++i)
        for (std::size_t j = 0; j < d.records.size(); ++j) {
          // Both slots of the original are regenerated for every pair. The pair's scores therefore
          // come from Generate itself and not from an earlier restore.
          generate(*o, 1, d.records[i]);
          generate(*o, 2, d.records[j]);
          const Scores generated = compare(*o);
          // The replica's slots still hold the previous pair's records, so each restore must
          // replace a slot completely for the scores to match.
          ASSERT_EQ(restore(*copy, 1, saved[i]), com::S_OK) << last_error(*copy);
          ASSERT_EQ(restore(*copy, 2, saved[j]), com::S_OK) << last_error(*copy);
          EXPECT_EQ(compare(*copy), generated) << d.nationality << ", " << setup.name << ": " << i << " / " << j;
          // The comparison with zero gives 0 or 1, which is ORed into the flag.
          for (std::size_t k = 0; k < nonzero.size(); ++k) nonzero[k] |= generated[k] != 0;
        }
    }
  }
  // Only the named scores must have scored somewhere. The two verdict entries are not checked,
  // because the loop stops at the size of kScores.
  for (std::size_t k = 0; k < std::size(kScores); ++k) EXPECT_TRUE(nonzero[k]) << kScores[k] << " never scored";
}

// What Generate keeps from record to record to save work (the last
// addressee parse, the phonetic codes) changes no result: each record,
// generated after the others (among them the same addressee with other
// fields, and under another level's settings), saves byte for byte what a
// fresh copy of the object saves for it.
TEST_F(WorkingCopyTest, AGeneratedRecordDoesNotDependOnTheRecordsBefore) {
  // One object serves every setup and record, so Generate sees a long history of earlier records
  // and settings.
  com::ComPtr<ILorvex2> o = object_on("DATUK", "UK");
  if (!o) GTEST_SKIP() << "no generated reference data";
  for (const LevelSetup& setup : kSetups) {
    setup.apply(*o, twinsift::PostcodeField::Postcode);
    for (const Record& r : kUkRecords) {
      // The same record with one extra field. Generating it first leaves anything Generate keeps
      // for this addressee set up by a record that differs from r.
      Record other = r;
      other.emplace_back("Address4", "Somewhere Else");
      generate(*o, 1, other);
      generate(*o, 1, r);
      const Bytes after = save(*o, 1);
      // The replica is made after the history and carries the current settings. Generating r on it
      // is therefore r's first generation on that object.
      com::ComPtr<ILorvex2> fresh = replicate(*o);
      generate(*fresh, 1, r);
      // Saved strings are compared whole, header and check included.
      EXPECT_EQ(after, save(*fresh, 1)) << setup.name;
    }
  }
}

// The saved fields read back as Generate left them; every other field reads
// blank; the slot has no input, so Generate now makes the blank record; and
// the restored copy saves to the same string.
TEST_F(WorkingCopyTest, ARestoredSlotReadsBackItsSavedFieldsAndNothingElse) {
  constexpr const char* kSaved[] = {
      "Prefix", "Forenames", "Surname", "Suffix", "Company", "JobTitle", "Department", "Premise", "Address1",
      "Address2", "Address3", "Address4", "Address5", "Address6", "Address7", "Address8", "Address9", "PostTown",
      "County", "Country", "Postcode", "PostOut", "PostIn", "Zipcode", "TelephoneNumber", "TelAreaCode",
      "TelLocalCode", "FaxNumber", "NAME_field", "COY_NAME", "COMPANYKEY", "MAILSORTSELECTIONCODE", "RESIDUECODE",
      "SEX", "UNIQUEREFERENCE", "DATAFLAG"};
  // Inputs and outputs that a working copy does not carry. They must read empty after a restore,
  // even though the slot held record 0 just before.
  constexpr const char* kNotSaved[] = {"Addressee", "Initials", "Qualification", "Thoroughfare", "State",
                                       "FaxAreaCode", "FaxLocalCode", "NAME1", "NAME2", "NAME3", "NAMEKEY",
                                       "ADDRESSKEY", "CONTACT", "SALUTATION", "NAME2FOUND"};
  com::ComPtr<ILorvex2> o = object_on("DATUK", "UK");
  if (!o) GTEST_SKIP() << "no generated reference data";
  // The blank record's NAME_field and DATAFLAG are kept, because they need not be empty. Generate
  // on a restored slot is then checked against them.
  generate(*o, 2, {});
  const std::string blank_name_field = get_text(*o, "NAME_field");
  const std::string blank_dataflag = get_text(*o, "DATAFLAG");
  for (const Record& r : kUkRecords) {
    generate(*o, 1, r);
    std::vector<std::string> values;
    // The values are read from slot 1, which generate left as the current record.
    for (const char* p : kSaved) values.push_back(get_text(*o, p));
    const Bytes b = save(*o, 1);
    // Slot 2 gets a full record first, so the restore has something to overwrite.
    generate(*o, 2, kUkRecords[0]);
    ASSERT_EQ(restore(*o, 2, b), com::S_OK);
    // restore made slot 2 current, so these reads come from the restored slot.
    for (std::size_t i = 0; i < std::size(kSaved); ++i) EXPECT_EQ(get_text(*o, kSaved[i]), values[i]) << kSaved[i];
    for (const char* p : kNotSaved) EXPECT_EQ(get_text(*o, p), "") << p;
    // Saving the restored slot must give the same bytes, so nothing is lost or changed in a round
    // trip.
    EXPECT_EQ(save(*o, 2), b);
    // The restore left no input in the slot, so Generate must produce the blank record's outputs.
    ASSERT_EQ(o->Generate(), com::S_OK);
    EXPECT_EQ(get_text(*o, "NAME_field"), blank_name_field);
    EXPECT_EQ(get_text(*o, "DATAFLAG"), blank_dataflag);
    EXPECT_EQ(get_text(*o, "Address1"), "");
  }
}

// Every saved field at its full width (any byte but NUL, the two single
// characters not blank) gives the longest string, kWorkingCopyMaxBytes, and
// comes back whole; the blank working copy gives the shortest.
TEST(WorkingCopyCodec, TheLongestAndTheShortestString) {
  const WorkingCopy blank = make_blank_working_copy();
  WorkingCopy full = blank;
  std::size_t filled = 0;
  // next runs 1, 2, …, 255, then back to 1 (255 % 255 + 1 = 1), so a field never holds a NUL.
  std::uint8_t next = 1;
  auto fill = [&](auto& field) {
    // Each field is filled to kCapacity characters, and the terminator goes at index kCapacity.
    for (std::size_t i = 0; i < field.kCapacity; ++i, next = static_cast<std::uint8_t>(next % 255 + 1))
      field.chars[i] = static_cast<char>(next);
    field.chars[field.kCapacity] = '\0';
    // filled counts the fields reached, so a field left out of the lists below fails the count.
    ++filled;
  };
  RecordFields& f = full.Fields;
  for (auto* t : {&f.Prefix.text, &f.Forenames.text, &f.Surname.text, &f.Suffix.text, &f.Company.text,
                  &f.JobTitle.text, &f.Department.text, &f.Address.Country.text, &f.Post.Postcode.text,
                  &f.Zip.Zipcode.text, &f.SecondForenames.text})
    fill(*t);
  for (auto& line : f.Address.Address) fill(line.text);
  for (auto* t : {&f.Address.PostTown, &f.Address.County, &full.Out.NAME_field, &full.Out.COY_NAME}) fill(*t);
  fill(f.Address.Premise.text);
  fill(f.Post.PostOut.text);
  fill(f.Post.PostIn.text);
  fill(f.Telephone.Number);
  fill(f.Telephone.AreaCode);
  fill(f.Telephone.LocalCode);
  fill(f.Fax.Number);
  fill(full.Out.COMPANYKEY);
  fill(full.Out.MAILSORTSELECTIONCODE);
  fill(full.Out.UNIQUEREFERENCE);
  fill(full.Out.DATAFLAG);
  // The two single-character fields get non-blank values, because the codec refuses a blank
  // character written out.
  full.Out.SEX = 'F';
  full.Out.RESIDUECODE = 'A';
  ASSERT_EQ(filled, 35u);

  // Arbitrary identity words. The same identity must be given to restore.
  const WorkingCopyIdentity id{0x01020304, 0xA0B0C0D0};
  // The buffer is 10 bytes too big, so the returned size must come from the content, not from the
  // buffer.
  Bytes b(kWorkingCopyMaxBytes + 10);
  ASSERT_EQ(save_working_copy(full, id, b.data(), b.size()), kWorkingCopyMaxBytes);
  EXPECT_EQ(saved_working_copy_size(full), kWorkingCopyMaxBytes);
  EXPECT_EQ(working_copy_max_bytes(), kWorkingCopyMaxBytes);
  // back starts from full with an unsaved field filled, so the restore has to blank that field
  // itself.
  WorkingCopy back = full;
  back.Fields.Addressee.text.assign("not saved");
  ASSERT_EQ(restore_working_copy(b.data(), kWorkingCopyMaxBytes, id, back), RestoreOutcome::kRestored);
  EXPECT_EQ(back.Fields.Addressee.text.view(), "") << "every field not saved is blank";
  Bytes again(kWorkingCopyMaxBytes);
  ASSERT_EQ(save_working_copy(back, id, again.data(), again.size()), kWorkingCopyMaxBytes);
  // std::equal walks again's range, so only b's first kWorkingCopyMaxBytes bytes are compared.
  EXPECT_TRUE(std::equal(again.begin(), again.end(), b.begin()));
  EXPECT_EQ(back.Fields.Address.Address[8].text.view(), full.Fields.Address.Address[8].text.view());
  EXPECT_EQ(back.Out.DATAFLAG.view(), full.Out.DATAFLAG.view());
  EXPECT_EQ(back.Fields.SecondForenames.text.view(), full.Fields.SecondForenames.text.view().substr(0, 1))
      << "only the second person's initial is saved";

  // The blank copy writes no field bytes, only the header and the check.
  ASSERT_EQ(save_working_copy(blank, id, b.data(), b.size()), kWorkingCopyHeaderBytes + kWorkingCopyCheckBytes);
}

// A restore blanks the slot in place; that must be the blank copies byte
// for byte, whatever the slot held.
TEST(WorkingCopyCodec, BlankInPlaceIsTheBlankCopyByteForByte) {
  InputCopy input;
  WorkingCopy working;
  // The two fill patterns cover padding bytes too. The memcmp below therefore needs blank_in_place
  // to set every byte, padding included, as the make_blank functions do.
  std::memset(&input, 0xA5, sizeof input);
  std::memset(&working, 0x5A, sizeof working);
  blank_in_place(input);
  blank_in_place(working);
  const InputCopy blank_input = make_blank_input_copy();
  const WorkingCopy blank_working = make_blank_working_copy();
  EXPECT_EQ(std::memcmp(&input, &blank_input, sizeof input), 0);
  EXPECT_EQ(std::memcmp(&working, &blank_working, sizeof working), 0);
}

// Strings that must be refused, each with E_FAIL and its LastError, leaving
// the slot as it was; and the buffer and pointer rules of SaveWorkingCopy.
TEST_F(WorkingCopyTest, RefusesWhatItCannotRestoreExactly) {
  com::ComPtr<ILorvex2> o = object_on("DATUK", "UK");
  // DATUS loaded with UK nationality, so only the reference data differs from o.
  com::ComPtr<ILorvex2> us = object_on("DATUS", "UK");
  if (!o || !us) GTEST_SKIP() << "no generated reference data";
  twinsift::apply_level_with_defaults(*o, twinsift::MatchingLevel::Person, twinsift::PostcodeField::Postcode);
  generate(*o, 1, kUkRecords[2]);
  const Bytes good = save(*o, 1);
  generate(*o, 2, kUkRecords[4]);
  // A copy of slot 2 as record 4 left it, to be checked byte for byte after each refusal.
  const WorkingCopy before = static_cast<Lorvex2&>(*o).slot(2).Working;
  // An empty says matches any message, since find("") returns 0.
  auto refused = [&](const Bytes& b, const char* says, const std::string& what) {
    EXPECT_EQ(restore(*o, 2, b), com::E_FAIL) << what;
    EXPECT_NE(last_error(*o).find(says), std::string::npos) << what << ": " << last_error(*o);
    EXPECT_EQ(std::memcmp(&static_cast<Lorvex2&>(*o).slot(2).Working, &before, sizeof before), 0) << what;
  };

  refused({}, "empty", "no bytes");
  // Every proper prefix of the good string, from 1 byte up to one short of the whole.
  for (std::size_t n = 1; n < good.size(); ++n) refused(Bytes(good.begin(), good.begin() + n), "cut off", "cut off");
  Bytes other_version = good;
  // Byte 0 holds the format version.
  other_version[0] = kWorkingCopyFormat + 1;
  refused(other_version, "another version", "version byte");
  // Flipping the lowest and the highest bit of every byte after the version. Any message is
  // accepted, because the damage can land in the header, the fields or the check.
  for (std::size_t i = 1; i < good.size(); ++i)
    for (std::uint8_t bit : {0x01, 0x80}) {
      Bytes b = good;
      b[i] ^= bit;
      refused(b, "", "byte " + std::to_string(i) + " changed");
    }
  // The identity is read from bytes 1–4 and 5–8 as little-endian words. For example, bytes 04 03
  // 02 01 read as 0x01020304.
  const WorkingCopyIdentity id{static_cast<std::uint32_t>(good[1] | good[2] << 8 | good[3] << 16 | good[4] << 24),
                               static_cast<std::uint32_t>(good[5] | good[6] << 8 | good[7] << 16 | good[8] << 24)};
  // Fields of the wrong form, with the right header and check.
  auto sealed = [&id](Bytes fields) {
    // seal_working_copy writes the header and the check for id, so only the field bytes are wrong.
    Bytes b(kWorkingCopyHeaderBytes + fields.size() + kWorkingCopyCheckBytes);
    std::copy(fields.begin(), fields.end(), b.begin() + kWorkingCopyHeaderBytes);
    seal_working_copy(b.data(), b.size(), id);
    return b;
  };
  // The field bytes as these cases show them: a tag, then for a text a length byte and that many
  // characters; tag 35 is a single character with one value byte and no length. Tags must rise and
  // appear once, tag 0 is refused, and tag 24's field holds fewer than 4 characters.
  const std::pair<const char*, Bytes> kMisshapen[] = {
      {"out of order", {3, 1, 'X', 1, 1, 'Y'}},
      {"a field twice", {3, 1, 'X', 3, 1, 'X'}},
      {"an unknown tag", {3, 1, 'X', 200, 1, 'Y'}},
      {"no tag 0", {0, 1, 'X'}},
      {"a text longer than its field", {24, 4, 'A', 'B', 'C', 'D'}},
      {"an empty text written out", {3, 0}},
      {"a NUL in a text", {3, 3, 'A', 0, 'B'}},
      {"a blank character written out", {35, ' '}},
      {"a length past the end", {3, 5, 'A', 'B'}},
      {"a tag without its length", {3}},
      {"a character without its value", {35}},
  };
  for (const auto& [what, fields] : kMisshapen) refused(sealed(fields), "damaged", what);
  // Restored into slot 1, so slot 2, which refused checks against, is untouched.
  EXPECT_EQ(restore(*o, 1, sealed({3, 1, 'X', 35, 'F'})), com::S_OK) << "the same fields well formed";
  // A fixed seed makes the garbage the same on every run.
  std::mt19937 random(7);
  for (int k = 0; k < 300; ++k) {
    // Lengths from 0 to 399. Byte 0 is set to the current format, so rejection must come from the
    // later checks and not from the version byte.
    Bytes garbage(random() % 400);
    for (auto& c : garbage) c = static_cast<std::uint8_t>(random());
    if (!garbage.empty()) garbage[0] = kWorkingCopyFormat;
    refused(garbage, "", "garbage");
  }

  // A setting Generate reads refuses the string until it is set back.
  const std::tuple<const char*, const char*, const char*> kGenerateSettings[] = {
      {"DropExcludedWords", "0", "1"},        {"JoinMarriedPrefixes", "0", "1"},
      {"nationality_of_data", "US", "UK"},    {"phonetic_type", "SOUNDEX", "SOUNDIT"},
      {"default_thoroughfare", "0", "1"},     {"matching_type", "BUSINESS", "PERSONAL"},
      {"default_salutation", "Dear Sir", "Dear Customer"}};
  // Each setting is changed, the string is refused, then the setting is put back and the same
  // string must restore again.
  for (const auto& [setting, value, restored] : kGenerateSettings) {
    ASSERT_EQ(put_text(*o, setting, value), com::S_OK) << setting;
    refused(good, "other settings", setting);
    ASSERT_EQ(put_text(*o, setting, restored), com::S_OK) << setting;
    EXPECT_EQ(restore(*o, 1, good), com::S_OK) << setting << ": " << last_error(*o);
  }
  // Settings, weights and matrices that only Compare reads keep it good.
  twinsift::apply_level_with_defaults(*o, twinsift::MatchingLevel::Family, twinsift::PostcodeField::Postcode);
  // Changing the level alone, whose settings only Compare reads, must still accept the string.
  EXPECT_EQ(restore(*o, 1, good), com::S_OK) << "the family level: " << last_error(*o);
  twinsift::apply_level_with_defaults(*o, twinsift::MatchingLevel::Household, twinsift::PostcodeField::Postcode);
  EXPECT_EQ(restore(*o, 1, good), com::S_OK) << "the household level: " << last_error(*o);
  every_entry_on(*o, twinsift::PostcodeField::Postcode);
  ASSERT_EQ(put_text(*o, "Stringtype", "Acme Widgets"), com::S_OK);
  EXPECT_EQ(restore(*o, 1, good), com::S_OK) << "every entry on: " << last_error(*o);

  // Other reference files, the same settings.
  twinsift::apply_level_with_defaults(*us, twinsift::MatchingLevel::Person, twinsift::PostcodeField::Postcode);
  // o and us differ only in their reference files, so this refusal comes from the reference data's
  // identity.
  EXPECT_EQ(restore(*us, 1, good), com::E_FAIL);
  EXPECT_NE(last_error(*us).find("other reference data"), std::string::npos) << last_error(*us);

  // Not initialised.
  com::ComPtr<ILorvex2> fresh = new_object();
  EXPECT_EQ(restore(*fresh, 1, good), com::E_FAIL);
  EXPECT_EQ(last_error(*fresh), "Lorvex has not been initialised");
  // n is pre-set to a non-zero value and is not checked after the failed save.
  std::uint32_t n = 7;
  std::uint8_t byte = 0;
  EXPECT_EQ(saver(*fresh)->SaveWorkingCopy(&byte, 1, &n), com::E_FAIL);

  // Buffers too small, and null pointers.
  ASSERT_EQ(o->put_CurrentRecord(1), com::S_OK);
  ASSERT_EQ(restore(*o, 1, good), com::S_OK);
  auto w = saver(*o);
  // The short buffer is pre-filled with 0xEE, so any write into it would show.
  Bytes small(good.size() - 1, 0xEE);
  // Too small gives its own result code and reports in n the size that is needed.
  EXPECT_EQ(w->SaveWorkingCopy(small.data(), static_cast<std::uint32_t>(small.size()), &n), kWorkingCopyBufferTooSmall);
  EXPECT_EQ(n, good.size());
  EXPECT_EQ(small, Bytes(good.size() - 1, 0xEE)) << "a buffer too small is left as it was";
  EXPECT_NE(last_error(*o).find("too small"), std::string::npos);
  n = 0;
  // A null buffer with size 0 is a size query and gives the needed size. A null buffer with a
  // non-zero size gives E_POINTER.
  EXPECT_EQ(w->SaveWorkingCopy(nullptr, 0, &n), kWorkingCopyBufferTooSmall);
  EXPECT_EQ(n, good.size());
  Bytes exact(good.size());
  // A buffer of the exact size succeeds and clears the last error set by the failures before it.
  EXPECT_EQ(w->SaveWorkingCopy(exact.data(), static_cast<std::uint32_t>(exact.size()), &n), com::S_OK);
  EXPECT_EQ(exact, good);
  EXPECT_EQ(last_error(*o), "");
  EXPECT_EQ(w->SaveWorkingCopy(nullptr, 10, &n), com::E_POINTER);
  EXPECT_EQ(w->SaveWorkingCopy(exact.data(), 10, nullptr), com::E_POINTER);
  // A null restore buffer gives E_POINTER.
  EXPECT_EQ(w->RestoreWorkingCopy(nullptr, 10), com::E_POINTER);
}

}  // namespace
}  // namespace lorvex
