// Compare on realistic record pairs at each matching level, against the
// generated UK reference data when it is there (skipped otherwise). The
// records go through the engine object the way a host puts them (fields put,
// Generate on each slot, Compare, the scores read back), and each level is
// set by the host's own level rules, exactly as `lorvex compare` sets it.
//
// Level weights (Sure/Likely/Possible/OneEmpty/BothEmpty), postcode field:
//   NAME     60/40/20/20/20 at Person and Family; all 0 (on, scoring
//            nothing) at Household and Company
//   COMPANY  60/40/20/20/20 at Company; all 0 elsewhere
//   POSTCODE 30/20/15/15/15, and 30/22/15/15/15 at Company
//   ADDRESS  30/22/15/15/15 at every level
// and the defaults: must_match_sex on at Person only, must_match_premise on
// at Family and Household, minimum_score 80 (40 at Household),
// default_thoroughfare 1 and must_match_suffix on everywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "enginehost/apply_matching_level.h"
#include "object/object_test_util.h"

namespace lorvex {
namespace {

using twinsift::MatchingLevel;

struct Record {
  const char* addressee;
  const char* company;
  const char* address1;
  const char* address2;
  const char* address3;
  const char* postcode;
};

struct Scores {
  std::int32_t score, name, address, postcode, company;
  friend bool operator==(const Scores&, const Scores&) = default;
};

std::ostream& operator<<(std::ostream& out, const Scores& s) {
  return out << "Score " << s.score << " Name " << s.name << " Address " << s.address << " Postcode " << s.postcode
             << " Company " << s.company;
}

struct LevelCase {
  MatchingLevel level;
  Record a, b;
  Scores expected;
  const char* why;
};

// Where the address score is not the Sure weight, the words are weighed as
// follows: the premise and the words up to the thoroughfare type weigh 2, the
// type word 1, words on the lines after it 1; a county word ends the walk.
// "12 HIGH STREET / HARBORNE / BIRMINGHAM" weighs 2+2+1+1+1 = 7 (HARBORNE is
// not in the tables, BIRMINGHAM is a surname word, neither a county).
const Record kSmith{"Mr John Smith", "", "12 High Street", "Harborne", "Birmingham", "B17 9NP"};

const LevelCase kCases[] = {
    // ---- Person: one record per person.
    {MatchingLevel::Person, kSmith, kSmith, {120, 60, 30, 30, 0}, "the same record: every Sure weight"},
    {MatchingLevel::Person, kSmith, {"Mr Jon Smyth", "", "12 High St", "Harborne", "Birmingham", "B17 9NP"},
     {95, 40, 25, 30, 0},
     "typos: both name parts near gives Likely; STREET and ST are the two type words, whose keys differ, which "
     "are not near and which pass 2 leaves alone: 6 of 7 words, 6*30/7 = 25"},
    {MatchingLevel::Person, kSmith, {"Mr J Smith", "", "12 High Street", "", "Birmingham", "B17 9NP"},
     {120, 60, 30, 30, 0}, "an initial for the forename; the shorter address (6) is matched in full"},
    {MatchingLevel::Person, {"Mr Robert Hall", "", "4 Mill Lane", "Ely", "", "CB7 4DF"},
     {"Mr Bob Hall", "", "4 Mill Lane", "Ely", "", "CB7 4DF"}, {120, 60, 30, 30, 0},
     "a nickname: both NAME_fields carry the equivalent name ROBERT"},
    {MatchingLevel::Person, kSmith, {"Mrs Mary Smith", "", "12 High Street", "Harborne", "Birmingham", "B17 9NP"},
     {0, 0, 0, 0, 0}, "the sex rule: M against F rejects"},
    {MatchingLevel::Person, kSmith, {"Mr John Smith", "", "14 High Street", "Harborne", "Birmingham", "B17 9NP"},
     {115, 60, 25, 30, 0},
     "the neighbour: no premise rule at this level; 12 and 14 are near, half of the credit 2 is 1: 6 of 7"},
    {MatchingLevel::Person, {"John and Mary Smith", "", "12 High Street", "Harborne", "Birmingham", "B17 9NP"},
     {"Mrs Mary Smith", "", "12 High Street", "Harborne", "Birmingham", "B17 9NP"}, {120, 60, 30, 30, 0},
     "a joint name: its sex (M, second F) is none, and its second person is the other record"},
    {MatchingLevel::Person, kSmith, {"Mr Peter Smith", "", "12 High Street", "Harborne", "Birmingham", "B17 9NP"},
     {30, 0, 0, 30, 0},
     "another person of the household: NameScore 0, so 0+30 plus the ADDRESS Sure 30 stays below 80 and the "
     "address is not compared; the postcode alone keeps the pair"},
    {MatchingLevel::Person, kSmith, {"Mr John Smith", "", "9 Mill Road", "Ely", "", "CB7 4DF"}, {0, 0, 0, 0, 0},
     "the same name elsewhere: the addresses share nothing (verdict 2) and the postcodes differ, so the "
     "location rule rejects"},
    {MatchingLevel::Person, kSmith, {"Mr John Smith", "", "12 High Street", "Harborne", "Birmingham", ""},
     {105, 60, 30, 15, 0}, "one postcode missing: the POSTCODE OneEmpty weight"},

    // ---- Family: one record per surname at an address.
    {MatchingLevel::Family, kSmith, {"Mrs Mary Smith", "", "12 High Street", "Harborne", "Birmingham", "B17 9NP"},
     {120, 60, 30, 30, 0}, "husband and wife: the FAMILY matrix reads the surname; no sex rule"},
    {MatchingLevel::Family, kSmith, {"Mr John Smith", "", "14 High Street", "Harborne", "Birmingham", "B17 9NP"},
     {0, 0, 0, 0, 0}, "the neighbour: 12 and 14 are different premises and must_match_premise vetoes"},
    {MatchingLevel::Family, {"Mr William Jones", "", "Flat 2", "7 Park Road", "Leeds", "LS6 2AB"},
     {"Mrs Ann Jones", "", "7 Park Road", "Leeds", "", "LS6 2AB"}, {120, 60, 30, 30, 0},
     "a flat on one side only is compatible; 7 PARK ROAD LEEDS (6) all finds a partner"},
    {MatchingLevel::Family, {"Mr & Mrs J Brown", "", "3 Church Lane", "Oxford", "", "OX1 4AA"},
     {"Mrs Jane Brown", "", "3 Church Lane", "Oxford", "", "OX1 4AA"}, {120, 60, 30, 30, 0},
     "a joint prefix against one of the couple"},
    {MatchingLevel::Family, kSmith, {"Mr Ali Khan", "", "12 High Street", "Harborne", "Birmingham", "B17 9NP"},
     {30, 0, 0, 30, 0}, "another family at the address: the address gate stays shut"},

    // ---- Household: one record per address.
    {MatchingLevel::Household, kSmith, {"Mr Ali Khan", "", "12 High Street", "Harborne", "Birmingham", "B17 9NP"},
     {60, 0, 30, 30, 0}, "any two people at one address"},
    {MatchingLevel::Household, kSmith, {"Mr Ali Khan", "", "12 High Street", "Harborne", "Birmingham", "B17 9PN"},
     {50, 0, 30, 20, 0}, "two letters of the inward code swapped: near postcodes are Likely"},
    {MatchingLevel::Household, kSmith, {"Mr John Smith", "", "14 High Street", "Harborne", "Birmingham", "B17 9NP"},
     {0, 0, 0, 0, 0}, "next door is another household: premise veto"},
    {MatchingLevel::Household, kSmith, {"Mr John Smith", "", "12 High Street", "Harborne", "Birmingham", ""},
     {45, 0, 30, 15, 0}, "15 (OneEmpty) plus the ADDRESS Sure 30 reaches the minimum score 40: the address counts"},

    // ---- Company: one record per company.
    {MatchingLevel::Company, {"", "Acme Widgets Ltd", "Unit 4", "Riverside Park", "Leeds", "LS10 1AB"},
     {"", "Acme Widgets Limited", "Unit 4 Riverside Park", "Leeds", "", "LS10 1AB"}, {120, 0, 30, 30, 60},
     "Ltd and Limited; the same words on other lines squash the same"},
    {MatchingLevel::Company, {"", "British Broadcasting Corporation", "Broadcasting House", "Portland Place", "",
                              "W1A 1AA"},
     {"", "B B C", "Broadcasting House", "Portland Place", "", "W1A 1AA"}, {100, 0, 30, 30, 40},
     "abbreviated: three initials agreeing with the spelt-out words are Likely"},
    {MatchingLevel::Company, {"", "Marks & Spencer plc", "458 Oxford Street", "London", "", "W1C 1AP"},
     {"", "M & S", "458 Oxford St", "London", "", "W1C 1AP"}, {74, 0, 24, 30, 20},
     "two initials are Possible; LONDON is a county word and ends the walk, so 458 OXFORD STREET weighs 5, "
     "and the type words STREET and ST do not match: 4 of 5, 4*30/5 = 24"},
    {MatchingLevel::Company, {"", "Smith & Sons Builders", "12 Station Road", "Ely", "", "CB7 4DF"},
     {"", "Smith and Sons Builders", "12 Station Rd", "Ely", "", "CB7 4DF"}, {115, 0, 25, 30, 60},
     "& and AND; ROAD and RD are the type words: 5 of 6, 5*30/6 = 25"},
    {MatchingLevel::Company, {"", "Acme Widgets Ltd", "Unit 4", "Riverside Park", "Leeds", "LS10 1AB"},
     {"", "Bolt Fixings Ltd", "Unit 5", "Riverside Park", "Leeds", "LS10 1AB"}, {30, 0, 0, 30, 0},
     "the neighbouring firm: CompanyScore 0, so 0+30+30 stays below 80 and only the postcode counts"},
    {MatchingLevel::Company, {"Mr John Smith", "Acme Widgets Ltd", "Unit 4", "Riverside Park", "Leeds", "LS10 1AB"},
     {"Ms Jane Doe", "Acme Widgets", "Unit 4", "Riverside Park", "Leeds", "LS10 1AB"}, {120, 0, 30, 30, 60},
     "two contacts of one firm: no sex rule at this level and the name scores nothing"},
    {MatchingLevel::Company, kSmith, kSmith, {80, 0, 30, 30, 20}, "a private person: no company on either side"},
};

class CompareRealData : public ::testing::Test {
 protected:
  void SetUp() override {
    // This build's data folder, else the main build's.
    std::filesystem::path folder = std::filesystem::path(TWINSIFT_BIN_DIR) / "DATUK";
    if (!std::filesystem::exists(folder / "NAMES.DAT"))
      folder = std::filesystem::path(TWINSIFT_SOURCE_DIR) / "build" / "bin" / "DATUK";
    if (!std::filesystem::exists(folder / "NAMES.DAT")) GTEST_SKIP() << "no generated reference data in " << folder;
    com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder.string()).c_str());
    ASSERT_EQ(o_->Initialise(&path, nullptr), com::S_OK);
    com::SysFreeString(path);
  }

  static void put_record(ILorvex2& o, std::int16_t slot, const Record& r) {
    ASSERT_EQ(o.put_CurrentRecord(slot), com::S_OK);
    ASSERT_EQ(o.WipeInputFields(), com::S_OK);
    const std::pair<const char*, const char*> fields[] = {{"Addressee", r.addressee}, {"Company", r.company},
                                                          {"Address1", r.address1},   {"Address2", r.address2},
                                                          {"Address3", r.address3},   {"Postcode", r.postcode}};
    for (const auto& [name, value] : fields) {
      if (*value) {
        ASSERT_EQ(testing::put_text(o, name, value), com::S_OK) << name;
      }
    }
    ASSERT_EQ(o.Generate(), com::S_OK);
  }

  // The pair compared on `o` as its settings stand.
  static Scores compare_on(ILorvex2& o, const LevelCase& c) {
    put_record(o, 1, c.a);
    put_record(o, 2, c.b);
    EXPECT_EQ(o.Compare(), com::S_OK);
    EXPECT_EQ(testing::get_int(o, "TelephoneScore"), 0);
    EXPECT_EQ(testing::get_int(o, "RestScore"), 0) << "no field but the areas is weighted";
    EXPECT_EQ(testing::get_int(o, "ZipScore"), 0);
    return {testing::get_int(o, "Score"), testing::get_int(o, "NameScore"), testing::get_int(o, "AddressScore"),
            testing::get_int(o, "PostcodeScore"), testing::get_int(o, "CompanyScore")};
  }

  Scores compare(const LevelCase& c) {
    twinsift::apply_level_with_defaults(*o_, c.level, twinsift::PostcodeField::Postcode);
    return compare_on(*o_, c);
  }

  com::ComPtr<ILorvex2> replicate() {
    com::ComPtr<ILorvexReplica> r;
    EXPECT_EQ(o_->QueryInterface(IID_ILorvexReplica, r.out()), com::S_OK);
    com::ComPtr<ILorvex2> copy;
    if (r) {
      EXPECT_EQ(r->Replicate(reinterpret_cast<ILorvex2**>(copy.out())), com::S_OK);
    }
    return copy;
  }

  com::ComPtr<ILorvex2> o_ = testing::new_object();
};

TEST_F(CompareRealData, PairsAtEachLevel) {
  for (const LevelCase& c : kCases) {
    const Scores s = compare(c);
    EXPECT_EQ(s, c.expected) << twinsift::level_rule(c.level).caption << ": " << c.a.addressee << c.a.company
                             << " / " << c.b.addressee << c.b.company << ": " << c.why;
    EXPECT_EQ(s.score, s.name + s.address + s.postcode + s.company) << c.why;
  }
}

// Compare scores record 1 against record 2, and for these pairs the order
// does not matter.
TEST_F(CompareRealData, TheOrderOfThePairDoesNotMatter) {
  for (const LevelCase& c : kCases) {
    const LevelCase swapped{c.level, c.b, c.a, c.expected, c.why};
    EXPECT_EQ(compare(swapped), c.expected) << "swapped: " << c.why;
  }
}

// A replica made after the level is set scores every pair as the object does,
// on a thread of its own, and keeps its settings to itself afterwards.
TEST_F(CompareRealData, AReplicaScoresAsTheObjectDoesOnItsOwnThread) {
  for (const LevelCase& c : kCases) {
    twinsift::apply_level_with_defaults(*o_, c.level, twinsift::PostcodeField::Postcode);
    com::ComPtr<ILorvex2> copy = replicate();
    ASSERT_TRUE(copy);
    Scores onReplica{};
    std::string keys;
    std::thread([&] {
      onReplica = compare_on(*copy, c);
      keys = testing::get_text(*copy, "NAMEKEY") + "|" + testing::get_text(*copy, "ADDRESSKEY");
    }).join();
    EXPECT_EQ(onReplica, c.expected) << "replica: " << c.why;
    EXPECT_EQ(compare_on(*o_, c), c.expected) << c.why;
    EXPECT_EQ(keys, testing::get_text(*o_, "NAMEKEY") + "|" + testing::get_text(*o_, "ADDRESSKEY")) << c.why;
  }
  com::ComPtr<ILorvex2> copy = replicate();
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->put_minimum_score(55), com::S_OK);
  EXPECT_NE(testing::get_int(*o_, "minimum_score"), 55);
}

TEST(Replica, OfAnObjectNotInitialisedIsNotInitialisedEither) {
  com::ComPtr<ILorvex2> o = testing::new_object();
  com::ComPtr<ILorvexReplica> r;
  ASSERT_EQ(o->QueryInterface(IID_ILorvexReplica, r.out()), com::S_OK);
  com::ComPtr<ILorvex2> copy;
  ASSERT_EQ(r->Replicate(reinterpret_cast<ILorvex2**>(copy.out())), com::S_OK);
  EXPECT_EQ(copy->Generate(), kGenerateNotInitialised);
  EXPECT_EQ(r->Replicate(nullptr), com::E_POINTER);
}

}  // namespace
}  // namespace lorvex
