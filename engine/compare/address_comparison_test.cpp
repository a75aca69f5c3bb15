/*
 * Checks AddressComparison on pairs of records built from address lines. Each test fills two
 * WorkingCopy records with record_of and scores them through run, using the fixture's address
 * tables and one fixed weight. It then checks the verdict and score, or reads the first record's
 * analysis back through comparison.side(0): word roles, the comparison block, weight totals and
 * keys. The free functions premises_compatible and read_comparison_line are also tested directly.
 * The fixture's settings persist between runs, so each table-driven loop sets every setting its
 * cases vary before each run.
 */
#include "compare/address_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "address/address_tables_fixture.h"
#include "compare/level_test_records.h"

namespace lorvex {
namespace {

// Address lines of one record: Premise, Address1..3, PostTown, County, Country.
struct Lines {
  // Every line defaults to empty, so a case can name only the lines it fills, such as {.a1 = "12
  // HIGH STREET"}.
  std::string_view premise{}, a1{}, a2{}, a3{}, town{}, county{}, country{};
};

// Starts from the builder's record, so every field other than the seven address lines keeps the
// builder's values.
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

// The values are all distinct, so an empty-case score shows which branch produced it: 7 for one
// empty side, -3 for both empty.
Weight address_weight() {
  Weight w;
  w.sure = 100;
  w.likely = 80;
  w.possible = 50;
  w.one_empty = 7;
  w.both_empty = -3;
  // A non-zero active turns the address comparison on; EmptyAndInactiveAddresses sets it to 0 to
  // check that nothing is scored.
  w.active = 1;
  return w;
}

class AddressComparisonTest : public testing::AddressTables {
 protected:
  // The records are built fresh for each call, but the same comparison object is reused, so
  // side(0) shows what the latest call read from its first record.
  AddressVerdict run(const Lines& a, const Lines& b) {
    const WorkingCopy w1 = record_of(a);
    const WorkingCopy w2 = record_of(b);
    return comparison.compare(w1, w2, settings, weight, tables);
  }
  AddressComparison comparison;
  ComparisonSettings settings;
  Weight weight = address_weight();
};

// With both sides empty the expected result is verdict 7 with the BothEmpty weight. With one side
// empty it is verdict 6 with the OneEmpty weight, in either order.
TEST_F(AddressComparisonTest, EmptyAndInactiveAddresses) {
  EXPECT_EQ(run({}, {}).verdict, 7);
  EXPECT_EQ(run({}, {}).score, -3) << "BothEmpty may be negative";
  EXPECT_EQ(run({.a1 = "12 HIGH STREET"}, {}).verdict, 6);
  EXPECT_EQ(run({}, {.town = "LEEDS"}).score, 7);
  // The comma on side one is read as a word, so that side is not empty, while a line of blanks
  // yields no words; the pair is therefore one-empty.
  EXPECT_EQ(run({.a1 = "  ,  "}, {.a1 = "   "}).verdict, 6) << "a comma alone is a word; blanks are none";
  // With active at 0 the result is verdict 0 and score 0 even when one side has an address.
  weight.active = 0;
  const AddressVerdict off = run({.a1 = "12 HIGH STREET"}, {});
  EXPECT_EQ(off.verdict, 0);
  EXPECT_EQ(off.score, 0);
}

// The 'C' marks set in DATAFLAG make the comparison read only Address1's three words, each with
// line code '1'. The premise, town and county are not read again, although they hold text.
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

// The three settings default to off, so most cases give only the lines, the expected verdict, the
// expected score and the reason.
struct PairCase {
  Lines a, b;
  int verdict;
  std::int32_t score;
  const char* why;
  std::int16_t must_match_premise = 0;
  std::int16_t use_premise_range = 0;
  std::int16_t phonetic_type = kPhoneticNone;
};

// Partial-match scores are the matched word weight as a whole percentage, rounded down: 5 of 6
// gives 83 and 5 of 7 gives 71. A verdict of 1 goes with both full and partial matches.
const PairCase kPairCases[] = {
    {{.a1 = "12 HIGH STREET"}, {.a1 = "12 High Street"}, 1, 100, "identical squashed addresses score Sure at once"},
    {{.a1 = "12 HIGH STREET"}, {.a1 = "14 HIGH STREET"}, 3, 0, "different premises are vetoed", 1},
    {{.a1 = "12 HIGH STREET"}, {.a1 = "14 HIGH STREET"}, 1, 80,
     "without the veto 12 and 14 are near (half of 2) and the rest matches: 4 of 5"},
    {{.a1 = "FLAT 2, 12 HIGH STREET"}, {.a1 = "12 HIGH STREET"}, 1, 80, "one flat empty: compatible", 1},
    {{.a1 = "12-16 HIGH STREET"}, {.a1 = "14 HIGH STREET"}, 3, 0, "a range counts only with use_premise_range", 1},
    {{.a1 = "12-16 HIGH STREET"}, {.a1 = "14 HIGH STREET"}, 1, 80, "14 lies in 12-16", 1, 1},
    {{.a1 = "12 HIGH STREET", .county = "KENT"}, {.a1 = "12 HIGH STREET", .county = "YORKSHIRE"}, 1, 100,
     "the county ends the weighted words, so a different county costs nothing"},
    {{.a1 = "12 HIGH STREET"}, {.a1 = "9 LOW ROAD"}, 2, 0, "nothing matches: below Possible"},
    {{.country = "FRANCE"}, {.country = "IRELAND"}, 0, 0, "no word carries weight"},
    {{.a1 = "12 HIGHFIELD STREET"}, {.a1 = "12 HIGH STREET"}, 1, 100,
     "pass 1 gives 3 of 5, pass 2 finds HIGH inside HIGHFIELD"},
    {{.a1 = "12 HIGH STREET", .a2 = "LEEDS"}, {.a1 = "12 HIGH STREET", .a2 = "LEADS"}, 1, 83,
     "a near pair of weight 1 gains nothing: 5 of 6"},
    {{.a1 = "12 HIGH STREET"}, {.a1 = "12 HIGG STREET"}, 1, 80, "a near pair of weight 2 gains 1: 4 of 5"},
    {{.a1 = "12 HIGH STREET"}, {.a1 = "12 HIGH"}, 1, 100,
     "the lone type word counts in its total but the smaller total (2) is matched in full"},
    {{.premise = "12", .a1 = "HIGH STREET"}, {.a1 = "12 HIGH STREET"}, 1, 100, "a premise field reads like the line"},
    {{.a1 = "12 HIGH STREET", .a2 = "LEEDS"}, {.a1 = "12 HIGH STREET", .a2 = "LEEDS", .county = "KENT"}, 1, 100,
     "a county on one side only costs nothing"},
    {{.a1 = "12 HIGH STREET"}, {.a1 = "12 HYGH STREET"}, 1, 80, "plain keys HIGH and HYGH differ; near: half of 2"},
    {{.a1 = "12 HIGH STREET"}, {.a1 = "12 HYGH STREET"}, 1, 100, "Soundex keys H200H200 both ways", 0, 0,
     kPhoneticSoundex},
    {{.a1 = "12 SMITH STREET"}, {.a1 = "12 SMYTHE STREET"}, 1, 60,
     "S530 forward both, but HTIMS and EHTYMS code apart and the words are not near: 3 of 5", 0, 0,
     kPhoneticSoundex},
    {{.a1 = "12 HIGHFIELD ROAD"}, {.a1 = "12 HIGH FIELD ROAD"}, 1, 100,
     "pass 1 gives 3 of 5; pass 2 finds HIGH inside HIGHFIELD (credit 2)"},
    {{.a1 = "12 HIGH STREET"}, {.a1 = "12 HIGH STREET", .a2 = "LEEDS"}, 1, 100,
     "the smaller total (5) is matched in full"},
    {{.a1 = "ROSE COTTAGE", .a2 = "HIGH STREET"}, {.a1 = "ROSE COTTAGE", .a2 = "LOW STREET"}, 1, 71,
     "house names match: 2+2+1 of 7, below Likely but above Possible"},
};

// Every case sets all three settings, because values left by the previous case would otherwise
// carry over. Each pair is also run in swapped order, and the same verdict and score are expected,
// so the comparison must not depend on which record comes first.
TEST_F(AddressComparisonTest, PairsScoreAsTheirWordsMatch) {
  for (const PairCase& c : kPairCases) {
    settings.must_match_premise = c.must_match_premise;
    settings.use_premise_range = c.use_premise_range;
    settings.phonetic_type = c.phonetic_type;
    const AddressVerdict v = run(c.a, c.b);
    EXPECT_EQ(v.verdict, c.verdict) << c.why;
    EXPECT_EQ(v.score, c.score) << c.why;
    const AddressVerdict swapped = run(c.b, c.a);
    EXPECT_EQ(swapped.verdict, c.verdict) << "swapped: " << c.why;
    EXPECT_EQ(swapped.score, c.score) << "swapped: " << c.why;
  }
}

// The second record is only a foil; every expectation is about the first record's block.
TEST_F(AddressComparisonTest, RolesAndBlocks) {
  run({.a1 = "FLAT 2, 12 HIGH STREET", .a2 = "LEEDS", .county = "KENT"}, {.a1 = "1 A ROAD"});
  const ComparisonSide& s = comparison.side(0);
  EXPECT_EQ(s.block.flat.view(), "2");
  EXPECT_EQ(s.block.premise.view(), "12");
  EXPECT_EQ(s.block.thoroughfare.view(), "HIGH STREET");
  EXPECT_EQ(s.block.locality.view(), "LEEDS");
  EXPECT_EQ(s.block.county.view(), "KENT");
  // The squashed form is the flat, premise, thoroughfare, locality and county joined with no
  // blanks.
  EXPECT_EQ(s.squashed.view(), "212HIGHSTREETLEEDSKENT");
  // FLAT 2 12 HIGH at 2, STREET 1, LEEDS on a later line 1, KENT ends the walk.
  EXPECT_EQ(s.weight_total, 2 + 2 + 2 + 2 + 1 + 1);
}

// The roles of one record's words (one letter a word) and its comparison
// block, read back after comparing it with a fixed second record.
struct RoleCase {
  // roles holds one letter per word, in reading order; it is compared with the string roles_of
  // builds from the side.
  Lines lines;
  std::string_view roles;
  std::string_view premise, flat, thoroughfare, house_name, locality, county, country;
  const char* why;
  // UK data and flat-first reading are the defaults, so only the US cases and the premise_first
  // case set these two fields.
  std::int16_t nationality = kNationalityUK;
  std::int16_t premise_first = 0;
};

// The last two cases hold the same lines under US and UK data, to show that the data's nationality
// alone decides how CT is read.
const RoleCase kRoleCases[] = {
    {{.a1 = "FLAT 3", .a2 = "12 HIGH STREET"}, "dfpta", "12", "3", "HIGH STREET", "", "", "", "",
     "a flat line above the premise; FLAT itself is no house name"},
    {{.a1 = "12 HIGH STREET", .a2 = "FLAT 3"}, "ptadf", "12", "3", "HIGH STREET", "", "", "", "",
     "a flat-like number counts after the address word"},
    {{.a1 = "3 12 HIGH STREET"}, "fpta", "12", "3", "HIGH STREET", "", "", "", "", "the first number is the flat"},
    {{.a1 = "3 12 HIGH STREET"}, "pfta", "3", "12", "HIGH STREET", "", "", "", "", "premise_first", kNationalityUK, 1},
    {{.a1 = "12 - 14 HIGH STREET"}, "pppta", "12-14", "", "HIGH STREET", "", "", "", "", "a premise range"},
    {{.a1 = "PO BOX 123"}, "tap", "123", "", "PO BOX", "", "", "", "",
     "the number after BOX counts although it follows the address word"},
    {{.a1 = "12 HIGH STREET 7"}, "pta0", "12", "", "HIGH STREET", "", "", "", "",
     "a number after the address word is no premise candidate and keeps its class"},
    {{.a1 = "ROSE COTTAGE", .a2 = "12 HIGH STREET", .town = "LEEDS"}, "hhptab", "12", "", "HIGH STREET",
     "ROSE COTTAGE", "LEEDS", "", "", "a line above the thoroughfare is the house name; the town is a locality"},
    {{.a1 = "12 HIGH STREET", .town = "LEEDS", .county = "WEST YORKSHIRE"}, "ptabcc", "12", "", "HIGH STREET", "",
     "LEEDS", "WEST YORKSHIRE", "", "the County field's first word is the county"},
    {{.a1 = "12 HIGH STREET", .a2 = "LEEDS, YORKSHIRE"}, "ptabc", "12", "", "HIGH STREET", "", "LEEDS", "YORKSHIRE",
     "", "a C word after a comma is the county"},
    {{.a1 = "12 HIGH STREET", .a2 = "LEEDS YORKSHIRE"}, "ptabb", "12", "", "HIGH STREET", "", "LEEDS YORKSHIRE", "",
     "", "a C word after a word of its line without a comma is none"},
    {{.a1 = "12 HIGH STREET", .a2 = "DUBLIN", .a3 = "IRELAND"}, "ptabo", "12", "", "HIGH STREET", "", "DUBLIN", "",
     "IRELAND", "a country word ending the address"},
    {{.a1 = "IRELAND HOUSE", .a2 = "12 HIGH STREET"}, "hhpta", "12", "", "HIGH STREET", "IRELAND HOUSE", "", "", "",
     "a country word with a word after it on its line is none"},
    {{.a1 = "12 HIGH STREET", .country = "FRANCE"}, "ptao", "12", "", "HIGH STREET", "", "", "", "FRANCE",
     "the Country field"},
    {{.a1 = "HIGH STREET"}, "ta", "", "", "HIGH STREET", "", "", "", "", "no number"},
    {{.a1 = "STREET", .a2 = "LEEDS"}, "bb", "", "", "", "", "STREET LEEDS", "", "",
     "a type word alone on its line is no type"},
    {{.a1 = "123 MAIN ST", .a2 = "SPRINGFIELD IL"}, "ptabs", "123", "", "MAIN ST", "", "SPRINGFIELD", "", "",
     "a state word ends a US address", kNationalityUS},
    {{.a1 = "5 ELM GROVE", .a2 = "HARTFORD CT"}, "pbbbs", "5", "", "", "", "ELM GROVE HARTFORD", "", "",
     "the only A word is a state", kNationalityUS},
    {{.a1 = "5 ELM GROVE", .a2 = "HARTFORD CT"}, "phhta", "5", "", "HARTFORD CT", "ELM GROVE", "", "", "",
     "for UK data CT is a thoroughfare type; the line above it is the house name"},
};

// Only the first count entries of role are meaningful, so the loop stops there, not at the array's
// end.
std::string roles_of(const ComparisonSide& s) {
  std::string r;
  for (int i = 0; i < s.count; ++i) r += s.role[static_cast<std::size_t>(i)];
  return r;
}

// Each case resets nationality_of_data and premise_first before it runs, and always compares
// against the same one-line record, "1 A ROAD".
TEST_F(AddressComparisonTest, RolesOfTheWords) {
  for (const RoleCase& c : kRoleCases) {
    settings.nationality_of_data = c.nationality;
    settings.premise_first = c.premise_first;
    run(c.lines, {.a1 = "1 A ROAD"});
    const ComparisonSide& s = comparison.side(0);
    EXPECT_EQ(roles_of(s), c.roles) << c.why;
    EXPECT_EQ(s.block.premise.view(), c.premise) << c.why;
    EXPECT_EQ(s.block.flat.view(), c.flat) << c.why;
    EXPECT_EQ(s.block.thoroughfare.view(), c.thoroughfare) << c.why;
    EXPECT_EQ(s.block.house_name.view(), c.house_name) << c.why;
    EXPECT_EQ(s.block.locality.view(), c.locality) << c.why;
    EXPECT_EQ(s.block.county.view(), c.county) << c.why;
    EXPECT_EQ(s.block.country.view(), c.country) << c.why;
  }
}

// With use_premise_range set, "12 - 16" is stored without blanks as "12-16" and split into from 12
// and to 16. FLAT 3 on the line above still supplies the flat.
TEST_F(AddressComparisonTest, PremiseRangesInTheBlock) {
  settings.use_premise_range = 1;
  run({.a1 = "FLAT 3", .a2 = "12 - 16 HIGH STREET"}, {.a1 = "1 A ROAD"});
  const ComparisonAddressBlock& b = comparison.side(0).block;
  EXPECT_EQ(b.premise.view(), "12-16");
  EXPECT_EQ(b.premise_from.view(), "12");
  EXPECT_EQ(b.premise_to.view(), "16");
  EXPECT_EQ(b.flat.view(), "3");
  settings.use_premise_range = 0;
  run({.a1 = "12 - 16 HIGH STREET"}, {.a1 = "1 A ROAD"});
  // With the setting off, the same premise is kept as written but gets no from or to values.
  EXPECT_EQ(comparison.side(0).block.premise_from.view(), "") << "ranges only with use_premise_range";
}

// "12 HIGH" / "LEEDS" has no type word. The total is 3 when default_thoroughfare is 0, 5 when it
// is 1 and 6 when it is 2.
TEST_F(AddressComparisonTest, DefaultThoroughfareRaisesTheBaseWeight) {
  const Lines a{.a1 = "12 HIGH", .a2 = "LEEDS"};
  run(a, {.a1 = "1 A ROAD"});
  EXPECT_EQ(comparison.side(0).weight_total, 3) << "no thoroughfare: every word weighs 1";
  settings.default_thoroughfare = 1;
  run(a, {.a1 = "1 A ROAD"});
  EXPECT_EQ(comparison.side(0).weight_total, 2 + 2 + 1) << "HIGH is the thoroughfare; LEEDS on a later line";
  // A type word without thoroughfare words before it: the whole line becomes
  // the thoroughfare and the record has no type word left.
  run({.a1 = "12 STREET LEEDS"}, {.a1 = "1 A ROAD"});
  // With the whole line taken as the thoroughfare, thoroughfare_type is -1 and the expected
  // thoroughfare_position is 2.
  EXPECT_EQ(roles_of(comparison.side(0)), "ptt");
  EXPECT_EQ(comparison.side(0).thoroughfare_type, -1);
  EXPECT_EQ(comparison.side(0).thoroughfare_position, 2);
  settings.default_thoroughfare = 2;
  run(a, {.a1 = "1 A ROAD"});
  EXPECT_EQ(comparison.side(0).weight_total, 2 + 2 + 2) << "LEEDS is the thoroughfare, the words before weigh 2";
}

TEST_F(AddressComparisonTest, SoundexKeysCarryTheReversedWord) {
  settings.phonetic_type = kPhoneticSoundex;
  run({.a1 = "12 HIGH STREET"}, {.a1 = "9 LOW ROAD"});
  const ComparisonSide& s = comparison.side(0);
  // TEERTS codes as T63: this Soundex drops the final S of a long word.
  EXPECT_EQ(s.words[2].key.view(), "S363T63 ");
  // Word 0 is "12", which contains digits, so it gets no Soundex key and keys by its plain form.
  EXPECT_EQ(s.words[0].key.view(), "12") << "a word with a digit keys by its plain form";
}

// Only record 1 carries a range (from and to); record 2 gives just a premise and a flat.
struct PremiseCase {
  std::string_view premise1, flat1, from1, to1, premise2, flat2;
  bool no_one_empty;
  bool compatible;
  const char* why;
};

// Every case is checked in both argument orders, so each rule, the range test included, must hold
// whichever block is passed first.
TEST(PremiseCompatibility, RulesInOrder) {
  const PremiseCase cases[] = {
      {"12", "", "", "", "012", "", false, true, "leading zeros do not count"},
      {"12", "", "", "", "", "", false, true, "one empty premise"},
      {"12", "", "", "", "", "", true, false, "one empty premise with no_one_empty_premise_match"},
      {"12", "1", "", "", "12", "2", false, false, "same premise, different flats"},
      {"12", "", "", "", "14", "", false, false, "different premises"},
      {"12-16", "", "12", "16", "14", "", false, true, "in the range"},
      {"12-16", "", "12", "16", "17", "", false, false, "outside the range"},
      {"12A", "", "", "", "A", "", false, false, "no range: a letter premise is never in one"},
      {"12", "3", "", "", "3", "", false, true, "record 1's flat is record 2's premise"},
      {"3", "", "", "", "12", "3", false, true, "record 2's flat is record 1's premise"},
  };
  for (const PremiseCase& c : cases) {
    // Fresh zeroed blocks for each case, so no field is left over from the previous case.
    ComparisonAddressBlock a{}, b{};
    a.premise.assign(c.premise1);
    a.flat.assign(c.flat1);
    a.premise_from.assign(c.from1);
    a.premise_to.assign(c.to1);
    b.premise.assign(c.premise2);
    b.flat.assign(c.flat2);
    EXPECT_EQ(premises_compatible(a, b, c.no_one_empty), c.compatible) << c.why;
    EXPECT_EQ(premises_compatible(b, a, c.no_one_empty), c.compatible) << "swapped: " << c.why;
  }
}

// Words break at blanks, commas and slashes. A hyphen, brackets and an ampersand become words of
// their own, and every word is upper-cased.
TEST(ComparisonWords, SplitsAsTheAddressLinesAreWritten) {
  ComparisonSide side{};
  // The line code '1' is stored per word in length_code.
  ASSERT_TRUE(read_comparison_line("  Flat 2/12 High-St, (rear)&co  ", '1', side));
  const char* expected[] = {"FLAT", "2", "12", "HIGH", "-", "ST", "(", "REAR", ")", "&", "CO"};
  ASSERT_EQ(side.count, 11);
  for (int i = 0; i < side.count; ++i) EXPECT_EQ(side.words[i].reading.upper.view(), expected[i]) << i;
  // The written text of word 1 keeps the slash that ended it, while its upper form drops the
  // slash.
  EXPECT_EQ(side.words[1].reading.text.view(), "2/") << "the written word keeps what ended it";
  EXPECT_EQ(side.words[5].plain.view(), "ST");
  EXPECT_EQ(side.words[4].plain.view(), "-") << "a word without letters or digits keeps its text";
  EXPECT_EQ(side.length_code[1], '1');
  ComparisonSide full{};
  // Sixty one-word lines are read, but a side holds at most 50 words, so the extra words are
  // dropped.
  for (int i = 0; i < 60; ++i) read_comparison_line("A", '1', full);
  EXPECT_EQ(full.count, 50);
  ComparisonSide longword{};
  // A 150-letter word is cut to 100 characters in its upper form and to 25 in its short form; the
  // next word, Y, is still read.
  read_comparison_line(std::string(150, 'X') + " Y", '2', longword);
  ASSERT_EQ(longword.count, 2);
  EXPECT_EQ(longword.words[0].reading.upper.size(), 100u);
  EXPECT_EQ(longword.words[0].short_form.size(), 25u);
}

}  // namespace
}  // namespace lorvex
