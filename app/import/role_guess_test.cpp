/*
 * Tests the role guess from the single word up: letter to category, one line's votes, the choice
 * among a field's votes, the postcode and neighbour steps, then GuessRoles over whole samples,
 * plus the widening and the role lists it names with. Words() gives each test the same small word
 * table, so every vote count below can be traced from the sample text by hand. Layouts are built
 * directly, fixed width through FixedLayout or delimited by setting SampleStarts and SampleWidths,
 * and the tests read back RoleVotes, categories, RoleNames and FieldWidths. GuessTest keeps one
 * layout_, so a later guess call in a test runs over what earlier steps set on it, such as
 * PreviouslyProcessed.
 */
#include "import/role_guess.h"

#include "import/import_wizard_test_support.h"

namespace twinsift::import {
namespace {

using testing::TableClassifier;
namespace cat = category;

// Words the table classifier knows, with the engine's letters for them.
TableClassifier Words() {
  // Only these words classify: 'O' is given both to the premise numbers 12 and 444 and to UNITED,
  // 'T' to ROAD, 'P' and 'H' to the postcode and telephone pieces, and '#' to LEEDS, a letter
  // outside the list, so LEEDS gives no vote.
  return TableClassifier({{"MR", 'X'},      {"JOHN", 'F'},   {"SMITH", 'S'},   {"J", 'I'},       {"12", 'O'},
                          {"UNITED", 'O'},  {"ROAD", 'T'},   {"SW1A", 'P'},    {"SW1A1AA", 'P'},    {"1AA", 'P'},     {"LTD", 'C'},
                          {"01632", 'H'},   {"960123", 'H'}, {"01632960123", 'H'}, {"444", 'O'}, {"62701", 'Z'},
                          {"JANE", 'F'},    {"BOB", 'F'},    {"LEEDS", '#'}});
}

// A fixed-width layout of the given widths.
LayoutDescription FixedLayout(std::vector<int> widths) {
  // FieldWidths is indexed from 1, so widths[0] becomes field 1; any format name but a delimited
  // one makes VoteLine cut by running widths from position 1.
  LayoutDescription l;
  l.FormatName = QStringLiteral("Fixed Width");
  l.FieldCount = static_cast<int>(widths.size());
  for (std::size_t k = 0; k < widths.size(); ++k) l.FieldWidths[k + 1] = widths[k];
  return l;
}

// Each letter's expected category is its 1-based position in the list; 'U' and '#' are not in it
// and give 0.
TEST(ClassifyWord, TheLetterPositionOrNone) {
  const struct {
    char letter;
    int category;
  } cases[] = {{'N', 1}, {'X', 2}, {'I', 3}, {'F', 4}, {'S', 5}, {'A', 6}, {'O', 7}, {'C', 8}, {'T', 9}, {'P', 10},
               {'J', 11}, {'D', 12}, {'Z', 13}, {'E', 14}, {'H', 15}, {'U', 0}, {'#', 0}};
  for (const auto& c : cases) {
    TableClassifier t({{"W", QChar::fromLatin1(c.letter)}});
    EXPECT_EQ(ClassifyWord(t, QStringLiteral("W")), c.category) << c.letter;
  }
}

// Traces: "01632 960123" cleans to 12 characters with a space and no letter, so both H words stay
// 15; "(01632)" cleans to 5 characters, under 8, so 16; in "0121 444 1234" only 444 is in the
// table, hence one telephone vote; "@" and "." become spaces, so JOHN and SMITH classify and both
// count as e-mail.
TEST(VoteLine, WordsVoteForTheirFieldWithTheShapeCorrections) {
  struct Case {
    const char* field;  // one field, 30 wide
    std::vector<std::pair<int, int>> votes;  // category, votes
    const char* why;
  };
  const Case cases[] = {
      {"Mr John Smith", {{cat::Prefix, 1}, {cat::Forenames, 1}, {cat::Surname, 1}}, "each word votes"},
      {"01632 960123", {{cat::Telephone, 2}}, "a spaced number of 8 or more is a telephone"},
      {"01632960123", {{cat::TelephoneLike, 1}}, "no space, bracket or hyphen: not shaped like one"},
      {"(01632)", {{cat::TelephoneLike, 1}}, "shaped, but under 8 characters once cleaned"},
      {"01632 960123 ext", {{cat::TelephoneLike, 2}}, "a letter: not a telephone"},
      {"01632.960123.", {{cat::Telephone, 2}}, "exactly two dots"},
      {"0121 444 1234", {{cat::Telephone, 1}}, "a premise-sized number inside a telephone"},
      {"john.smith@x", {{cat::Email, 2}}, "a name word beside an at sign is e-mail (JOHN F, SMITH S)"},
      {"SW1A 1AA", {{cat::Postcode, 2}}, "a full postcode"},
      {"SW1A", {{cat::TelephoneLike, 1}}, "a postcode word in under 6 characters"},
      {"12 Road", {{cat::Address, 2}}, "premise number and thoroughfare word are address words"},
      {"United", {{cat::Country, 1}}, "UNITED stays country"},
      {"Leeds", {}, "a letter outside the list gives no vote"},
      {"", {}, "nothing"},
  };
  for (const Case& c : cases) {
    TableClassifier t = Words();
    LayoutDescription l = FixedLayout({30});
    // A fresh layout per case, so RoleVotes start at zero and hold this one line's votes only.
    const int count = VoteLine(l, 1, QString::fromUtf8(c.field), t);
    int total = 0;
    for (const auto& [category, votes] : c.votes) {
      EXPECT_EQ(l.RoleVotes[1][static_cast<std::size_t>(category)], votes) << c.why;
      total += votes;
    }
    // Summing every category proves no vote went anywhere else, and the return value matching that
    // sum shows it counts votes after the corrections.
    int all = 0;
    for (int k = 1; k <= kVoteCategories; ++k) all += l.RoleVotes[1][static_cast<std::size_t>(k)];
    EXPECT_EQ(all, total) << c.why;
    EXPECT_EQ(count, total) << c.why;
  }
}

TEST(VoteLine, FieldsByRunningStartOrByTheLinesOwnPositions) {
  TableClassifier t = Words();
  // Fixed width: MR in 1..4, JOHN in 5..10; a field of width 0 is skipped.
  LayoutDescription fixed = FixedLayout({4, 0, 6});
  // Two classified words, one in each non-empty field; field 2 takes no characters and moves no
  // later start.
  EXPECT_EQ(VoteLine(fixed, 1, QStringLiteral("MR  JOHN  "), t), 2);
  EXPECT_EQ(fixed.RoleVotes[1][cat::Prefix], 1);
  EXPECT_EQ(fixed.RoleVotes[3][cat::Forenames], 1);
  // Delimited: each line's own starts and widths (quotes left out).
  LayoutDescription d;
  d.FormatName = QStringLiteral("Delimited");
  d.FieldCount = 2;
  d.FieldWidths[1] = d.FieldWidths[2] = 40;
  // SampleStarts are 1-based positions in the line: in "MR","JOHN" M is the 2nd character and J
  // the 7th, so the quotes and comma fall outside both fields, and the 40-wide FieldWidths play no
  // part in cutting.
  d.SampleStarts[2][1] = 2, d.SampleWidths[2][1] = 2;   // "MR"
  d.SampleStarts[2][2] = 7, d.SampleWidths[2][2] = 4;   // JOHN
  // Line number 2 picks row 2 of SampleStarts and SampleWidths.
  EXPECT_EQ(VoteLine(d, 2, QStringLiteral("\"MR\",\"JOHN\""), t), 2);
  EXPECT_EQ(d.RoleVotes[1][cat::Prefix], 1);
  EXPECT_EQ(d.RoleVotes[2][cat::Forenames], 1);
}

// Traces: Address (6) and Postcode (10) tie at 30 and the lower number wins; Email (14) beats 40
// Company votes once it reaches 21; Forenames and Surname both over 20 give Addressee.
TEST(ChooseCategory, MostVotesFromTwentyOneWithTheCorrections) {
  struct Case {
    std::vector<std::pair<int, int>> votes;
    int chosen;
    const char* why;
  };
  const Case cases[] = {
      {{{cat::Postcode, 20}}, cat::None, "fewer than 21 votes"},
      {{{cat::Postcode, 21}}, cat::Postcode, "21 votes"},
      {{{cat::Address, 30}, {cat::Postcode, 30}}, cat::Address, "ties go to the lower category"},
      {{{cat::Company, 40}, {cat::Email, 21}}, cat::Email, "company words beside many e-mail words"},
      {{{cat::Company, 40}, {cat::Email, 20}}, cat::Company, "20 e-mail votes are not enough"},
      {{{cat::Initials, 50}, {cat::Address, 21}}, cat::Address, "initials give way to any other strong category"},
      {{{cat::Initials, 50}, {cat::Address, 20}}, cat::Initials, "a weak other category does not count"},
      {{{cat::Forenames, 60}, {cat::Surname, 40}}, cat::Addressee, "forenames and surnames: whole names"},
      {{{cat::Prefix, 60}, {cat::Forenames, 21}}, cat::Addressee, "titles and forenames: whole names"},
      {{{cat::Forenames, 60}, {cat::Surname, 20}}, cat::Forenames, "one strong name part"},
      {{{cat::TelephoneLike, 90}}, cat::TelephoneLike, "16 is a category (shown as OTHER)"},
  };
  for (const Case& c : cases) {
    // Indexed by category number; entry 0 and every unset category stay 0.
    std::array<int, kVoteCategories + 1> votes{};
    for (const auto& [category, n] : c.votes) votes[static_cast<std::size_t>(category)] = n;
    EXPECT_EQ(ChooseCategory(votes), c.chosen) << c.why;
  }
  // ChooseCategory takes the votes by reference, so its zeroing of initials is visible to the
  // caller.
  std::array<int, kVoteCategories + 1> votes{};
  votes[cat::Initials] = 50;
  votes[cat::Address] = 30;
  ChooseCategory(votes);
  EXPECT_EQ(votes[cat::Initials], 0);  // the field's initials votes are dropped
}

// Trace: field 2 is 5 wide, under 6, so its 90 votes do not count; fields 3 and 4 tie at 60 and
// the later, field 4, stays postcode; fields 1 and 3 become address.
TEST(SettlePostcode, NarrowFieldsLoseTheMostVotesWinTheRestAreAddress) {
  LayoutDescription l = FixedLayout({8, 5, 8, 8});
  l.RoleVotes[1][cat::Postcode] = 40;
  l.RoleVotes[2][cat::Postcode] = 90;  // 4-character postcodes: too narrow
  l.RoleVotes[3][cat::Postcode] = 60;
  l.RoleVotes[4][cat::Postcode] = 60;  // ties go to the later field
  // Entry 0 is the unused slot, so index k is field k.
  Categories c = {0, cat::Postcode, cat::Postcode, cat::Postcode, cat::Postcode};
  SettlePostcode(c, l);
  EXPECT_EQ(c, (Categories{0, cat::Address, cat::None, cat::Address, cat::Postcode}));
}

TEST(ArrangeCategories, NamePartsAndTheAddressBlockByTheirNeighbours) {
  constexpr int _ = cat::None, N = cat::Addressee, X = cat::Prefix, I = cat::Initials, F = cat::Forenames,
                S = cat::Surname, A = cat::Address, O = cat::Country, P = cat::Postcode, H = cat::Telephone,
                C = cat::Company, E = cat::Email, Z = cat::Zip;
  struct Case {
    std::vector<int> in, out;
    const char* why;
  };
  const Case cases[] = {
      {{X, I, F, A, P}, {X, F, S, A, P}, "title, initials, forenames with no surname: title, forenames, surname"},
      {{X, F, N, A, _, _, P}, {X, F, S, A, A, A, P}, "a whole-name column after the forenames is the surname; the town joins the address"},
      {{F, _, A, P}, {F, S, A, P}, "the unclassified column after the forenames is the surname"},
      {{F, F, A, P}, {F, S, A, P}, "a second forenames column is the surname"},
      {{F, A, P}, {N, A, P}, "forenames alone hold whole names"},
      {{S, A, P}, {N, A, P}, "a surname alone holds whole names"},
      {{N, A, N, _, P, H}, {N, A, A, A, P, H}, "addressee-like and unclassified columns inside the block are address"},
      {{N, A, A, P, A, E}, {N, A, A, P, _, E}, "address columns after the postcode leave the block"},
      {{C, A, _, _, Z}, {C, A, A, A, Z}, "without a postcode the block runs to the last address column and on"},
      {{N, A, H, A, P}, {N, A, A, A, P}, "a telephone between two address columns is address"},
      {{X, I, _, A, P}, {X, I, S, A, P}, "title, initials, then a surname"},
      {{F, X, S, F, A, P}, {_, X, S, _, A, P}, "name parts before the title and after the surname go"},
      {{A, F, A, P}, {A, A, A, P}, "forenames inside the address block: a whole name, then an address line"},
      {{X, F, _, A, F, P}, {X, F, S, A, A, P}, "a town read as forenames after the surname is an address line"},
      {{N, A, F, P, E}, {N, A, A, P, E}, "a town read as forenames beside a whole name is an address line"},
      {{X, F, S, A, P, N}, {X, F, S, A, P, N}, "a whole name after the postcode stays"},
      {{X, N, S, A, P}, {X, F, S, A, P}, "a whole name between title and surname is the forenames"},
  };
  // Entry 0 is prepended to each case so the vector indices line up with field numbers.
  for (const Case& c : cases) {
    Categories got = {0};
    got.insert(got.end(), c.in.begin(), c.in.end());
    Categories want = {0};
    want.insert(want.end(), c.out.begin(), c.out.end());
    ArrangeCategories(got);
    EXPECT_EQ(got, want) << c.why;
  }
  (void)O;
}

// GuessRoles over a whole sample: `lines` of a fixed-width layout.
class GuessTest : public ::testing::Test {
 protected:
  // A new classifier for each call; GuessRoles writes its results into layout_.
  GuessResult guess(const QStringList& sample, bool uk = true) {
    TableClassifier t = Words();
    return GuessRoles(layout_, sample, t, uk);
  }
  QStringList roles() const {
    QStringList out;
    for (int k = 1; k <= layout_.FieldCount; ++k) out << layout_.RoleNames[static_cast<std::size_t>(k)];
    return out;
  }
  // Widths 14, 12 and 10 put "MR JOHN SMITH " in field 1, "12 ROAD     " in field 2 and "SW1A 1AA
  // " in field 3 of the sample lines.
  LayoutDescription layout_ = FixedLayout({14, 12, 10});
};

// None of NAME, STREET or CODE is in the word table, so the first line has no classified word;
// field 1's 40 prefix, forenames and surname votes each pass 20 and give ADDRESSEE.
TEST_F(GuessTest, AFirstLineWithoutAClassifiedWordIsAHeader) {
  QStringList sample = {QStringLiteral("NAME          STREET      CODE      ")};
  for (int i = 0; i < 40; ++i) sample << QStringLiteral("MR JOHN SMITH 12 ROAD     SW1A 1AA  ");
  const GuessResult r = guess(sample);
  EXPECT_TRUE(r.header);
  EXPECT_TRUE(layout_.HeaderFlag);
  EXPECT_EQ(layout_.HeaderLines, 1);
  EXPECT_EQ(roles(), (QStringList{"ADDRESSEE", "ADDRESS", "POSTCODE"}));

  sample[0] = QStringLiteral("MR JOHN SMITH 12 ROAD     SW1A 1AA  ");
  EXPECT_FALSE(guess(sample).header);
  EXPECT_EQ(layout_.HeaderLines, 0);
  // 41 record lines with two postcode words each give 82; the first call's 80 are not carried
  // over.
  EXPECT_EQ(layout_.RoleVotes[3][cat::Postcode], 82);  // votes are counted afresh
}

TEST_F(GuessTest, AHeadersColumnNamesOutweighTheValues) {
  // The second column's values are mostly empty (no category by its votes);
  // its name says COMPANY. The third names no role: its values decide.
  QStringList sample = {QStringLiteral("Contact       Company     Colour    ")};
  // A width of -12 left-aligns the value in 12 characters, so field 2 stays exactly 12 wide; only
  // three lines carry LTD, 3 company votes, far from 21.
  for (int i = 0; i < 40; ++i) sample << QStringLiteral("MR JOHN SMITH %1SW1A 1AA  ").arg(QLatin1String(i < 3 ? "LTD" : ""), -12);
  GuessResult r = guess(sample);
  EXPECT_TRUE(r.header);
  EXPECT_EQ(roles(), (QStringList{"ADDRESSEE", "COMPANY", "POSTCODE"}));
  EXPECT_EQ(r.columnNames, (std::vector<QString>{"", "Contact", "Company", "Colour"}));
  EXPECT_EQ(r.namedRoles, (std::vector<QString>{"", "ADDRESSEE", "COMPANY", ""}));

  // Without the header line the values alone decide.
  sample.removeFirst();
  // Forty record lines now; field 2 has no category by its votes and shows as OTHER.
  r = guess(sample);
  EXPECT_FALSE(r.header);
  EXPECT_EQ(roles(), (QStringList{"ADDRESSEE", "OTHER", "POSTCODE"}));

  // A named postcode column is the one postcode, though a later one's
  // values read as postcodes as well (which would win a tie of votes); that
  // one is an address line.
  layout_ = FixedLayout({14, 10, 10});
  sample = QStringList{QStringLiteral("Name          Postcode  Area      ")};
  for (int i = 0; i < 40; ++i) sample << QStringLiteral("MR JOHN SMITH SW1A 1AA  SW1A 1AA  ");
  guess(sample);
  EXPECT_EQ(roles(), (QStringList{"ADDRESSEE", "POSTCODE", "ADDRESS"}));
}

TEST_F(GuessTest, PostcodesInFewerThan21LinesOrUnder6CharactersGiveOther) {
  // The postcode column before the address, so that the address block does
  // not take it in.
  layout_ = FixedLayout({14, 10, 12});
  // The postcode is left-aligned in 8 characters plus two spaces to fill the 10-wide field 2;
  // lines past `lines` leave it empty.
  auto sample = [](int lines, const char* postcode) {
    QStringList out;
    for (int i = 0; i < 45; ++i)
      out << QStringLiteral("MR JOHN SMITH %1  12 ROAD     ").arg(QLatin1String(i < lines ? postcode : ""), -8);
    return out;
  };
  // One postcode word per line: 20 lines give 20 votes, one short of the 21 needed.
  guess(sample(20, "SW1A1AA"));
  EXPECT_EQ(roles()[1], QStringLiteral("OTHER"));
  guess(sample(21, "SW1A1AA"));
  EXPECT_EQ(roles()[1], QStringLiteral("POSTCODE"));
  // A 4-character postcode is under 6 characters once cleaned: category 16.
  guess(sample(45, "SW1A"));
  // 45 lines, one word each, all moved to 16 because SW1A cleans to 4 characters.
  EXPECT_EQ(layout_.RoleVotes[2][cat::TelephoneLike], 45);
  EXPECT_EQ(roles()[1], QStringLiteral("OTHER"));
  // A field 5 wide never holds the postcode, whatever its votes.
  layout_ = FixedLayout({14, 5, 3, 12});
  guess(sample(45, "SW1A1AA"));
  EXPECT_EQ(roles()[1], QStringLiteral("OTHER"));
}

// The line fills fields of 6, 6, 10 and 10: JOHN in field 1, spaces only in field 2, then the
// address and postcode; 30 lines pass the 21 votes needed.
TEST_F(GuessTest, NonUkNamesAndPreviouslyProcessedSources) {
  layout_ = FixedLayout({6, 6, 10, 10});
  QStringList sample;
  for (int i = 0; i < 30; ++i) sample << QStringLiteral("JOHN        12 ROAD   SW1A 1AA  ");
  guess(sample, false);
  // The empty field after the forenames becomes the surname, named by the non-UK list.
  EXPECT_EQ(roles(), (QStringList{"FIRST NAMES", "LAST NAME", "ADDRESS", "POSTCODE"}));
  // From NameColumn 3 on, the fields show OTHER; fields 1 and 2 keep their guess, now with UK
  // names since uk is true.
  layout_.PreviouslyProcessed = true;
  layout_.NameColumn = 3;
  guess(sample, true);
  EXPECT_EQ(roles(), (QStringList{"FORENAMES", "SURNAME", "OTHER", "OTHER"}));
}

// Each 3-wide field is raised to its role's least width; CITY has no least width and stays 3, and
// ADDRESSEE at 70 is already wider than 50, so it is not narrowed.
TEST(WidenFieldsByRole, LeastWidthsByRole) {
  LayoutDescription l = FixedLayout({3, 3, 3, 3, 3, 3, 3, 70});
  const char* roles[] = {"INITIALS", "LAST NAME", "COMPANY", "ADDRESS", "OTHER", "STATE", "CITY", "ADDRESSEE"};
  for (int k = 1; k <= 8; ++k) l.RoleNames[static_cast<std::size_t>(k)] = QLatin1String(roles[k - 1]);
  WidenFieldsByRole(l);
  const int want[] = {10, 30, 60, 50, 60, 20, 3, 70};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(l.FieldWidths[static_cast<std::size_t>(k)], want[k - 1]) << roles[k - 1];
}

}  // namespace
}  // namespace twinsift::import

namespace twinsift::import {
namespace {

// Role lists differ by nationality in their name parts only; CanonicalRole ignores case,
// surrounding spaces and inner spaces, maps a name to the chosen nationality's form, and gives
// empty for unknown or empty names; categories 16 and None both show as OTHER.
TEST(ImportRoles, ListsByNationalityAndCanonicalNames) {
  const QStringList uk = RoleList(true);
  const QStringList us = RoleList(false);
  EXPECT_EQ(uk.size(), 18);
  EXPECT_EQ(uk.indexOf(QStringLiteral("FORENAMES")), 8);
  EXPECT_EQ(us.mid(10, 3), (QStringList{"FIRST NAMES", "LAST NAME", "OTHER"}));  // just before OTHER
  EXPECT_FALSE(us.contains(QStringLiteral("SURNAME")));
  struct Case {
    const char* given;
    bool uk;
    const char* want;
  };
  const Case cases[] = {{" surname ", true, "SURNAME"},  {"Last Name", true, "SURNAME"}, {"lastname", false, "LAST NAME"},
                        {"FORENAMES", false, "FIRST NAMES"}, {"firstnames", true, "FORENAMES"}, {"City", false, "CITY"},
                        {"NICKNAME", true, ""},          {"", true, ""}};
  for (const Case& c : cases) EXPECT_EQ(CanonicalRole(QLatin1String(c.given), c.uk), QLatin1String(c.want)) << c.given;
  EXPECT_EQ(RoleOfCategory(category::Forenames, false), QStringLiteral("FIRST NAMES"));
  EXPECT_EQ(RoleOfCategory(category::TelephoneLike, true), QStringLiteral("OTHER"));
  EXPECT_EQ(RoleOfCategory(category::None, true), QStringLiteral("OTHER"));
  const QStringList menuUk = RenameMenuCaptions(true);
  EXPECT_TRUE(menuUk.contains(QStringLiteral("Surname")));
  EXPECT_FALSE(menuUk.contains(QStringLiteral("Last Name")));
  for (const QString& caption : menuUk) EXPECT_TRUE(uk.contains(caption.toUpper())) << caption.toStdString();
  for (const QString& caption : RenameMenuCaptions(false)) EXPECT_TRUE(us.contains(caption.toUpper())) << caption.toStdString();
}

}  // namespace
}  // namespace twinsift::import
