/*
 * Tests name comparison from the split of NAME_field into persons and parts, through the three
 * levels of one person pair, to the NameScore of two records. Most tests are tables of cases whose
 * reason is printed on failure. Each case builds its records with RecordBuilder and prepares a
 * NameWorkspace for them. The phonetic type in the settings decides which sound codes the
 * workspace holds, and so which pairs can reach SOUNDS_EQUAL or SOUNDS_APPROX.
 */
#include "compare/name_levels.h"

#include <gtest/gtest.h>

#include <string>

#include "compare/level_test_records.h"

namespace lorvex {
namespace {

using testing::RecordBuilder;

// Only the phonetic type and the name delimiter are set; the rest of ComparisonSettings keeps its
// defaults.
ComparisonSettings settings_with(std::int16_t phonetic_type, char delimiter = ',') {
  ComparisonSettings s;
  s.phonetic_type = phonetic_type;
  s.name_delimiter = delimiter;
  return s;
}

// ---- The workspace: NAME_field into persons and parts -------------------

struct SplitCase {
  const char* name_field;
  char delimiter;
  const char* p0[4];  // surname, head, forename, third
  const char* p1[4];
  const char* why;
};

// Each case gives NAME_field, the delimiter and the expected parts of persons 0 and 1. For
// example, SMITH-JONES,JOHN, splits at the hyphen into head SMITH and surname JONES.
const SplitCase kSplitCases[] = {
    {"SMITH,JOHN,PAUL", ',', {"SMITH", "", "JOHN", "PAUL"}, {"", "", "", ""}, "three parts"},
    {"Smith,John,", ',', {"SMITH", "", "JOHN", ""}, {"", "", "", ""}, "parts are upper-cased"},
    {"SMITH,,J", ',', {"SMITH", "", "J", ""}, {"", "", "", ""},
     "a run of delimiters is one separator, so J moves up to the forename"},
    {",,SMITH,JOHN", ',', {"SMITH", "", "JOHN", ""}, {"", "", "", ""}, "leading delimiters are skipped"},
    {"SMITH,JOHN,,&,SMITH,MARY,", ',', {"SMITH", "", "JOHN", ""}, {"SMITH", "", "MARY", ""},
     "an & in the third field ends person 0"},
    {"SMITH,&,JONES,MARY,ANN", ',', {"SMITH", "", "", ""}, {"JONES", "", "MARY", "ANN"},
     "an & in the second field"},
    {"SMITH,JOHN,PAUL,&,SMITH,MARY,ANN", ',', {"SMITH", "", "JOHN", "PAUL"}, {"", "", "", ""},
     "an & in the fourth field is not looked for: one person"},
    {"SMITH-JONES,JOHN,", ',', {"JONES", "SMITH", "JOHN", ""}, {"", "", "", ""}, "double-barrelled name"},
    {"D'ARCY-SMITH", ',', {"SMITH", "D'ARCY", "", ""}, {"", "", "", ""},
     "the hyphen comes after the apostrophe in the list and wins"},
    {"O'NEIL", ',', {"NEIL", "O", "", ""}, {"", "", "", ""}, "apostrophe"},
    {"A`B-C'D", ',', {"B-C'D", "A", "", ""}, {"", "", "", ""}, "the backquote wins over both others"},
    {"ST-JOHN-SMYTHE", ',', {"SMYTHE", "ST-JOHN", "", ""}, {"", "", "", ""}, "the last hyphen splits"},
    {"SMITH;JOHN;P", ';', {"SMITH", "", "JOHN", "P"}, {"", "", "", ""}, "another delimiter"},
    {"SMITH JOHN P", '\0', {"SMITH", "", "JOHN", "P"}, {"", "", "", ""}, "a NUL delimiter reads as a blank"},
};

TEST(NameWorkspace, SplitsNameFieldIntoPersonsAndParts) {
  for (const SplitCase& c : kSplitCases) {
    NamePerson persons[2];
    load_name_persons(RecordBuilder().name_field(c.name_field), c.delimiter, persons);
    // All four parts of both persons are compared, so each case also proves that the parts it
    // leaves empty stay empty.
    for (int part = 0; part < kNamePartCount; ++part) {
      EXPECT_EQ(persons[0].text(static_cast<NamePart>(part)), c.p0[part]) << c.name_field << " part " << part << ": " << c.why;
      EXPECT_EQ(persons[1].text(static_cast<NamePart>(part)), c.p1[part]) << c.name_field << " part " << part << ": " << c.why;
    }
    // Person 1 has a surname exactly when the case expects a non-empty one.
    EXPECT_EQ(persons[1].has_surname, c.p1[0][0] != '\0') << c.name_field;
  }
}

TEST(NameWorkspace, FirstInitialsAndTheCutTo99) {
  const std::string long_surname(150, 'X');
  NamePerson persons[2];
  // Position 9 of DATAFLAG gives person 0's first initial, and the first letter of
  // second_forenames, upper-cased (mary gives M), gives person 1's.
  load_name_persons(RecordBuilder().name_field(long_surname + ",J,").dataflag(9, 'J').second_forenames("mary"), ',',
                    persons);
  EXPECT_EQ(persons[0].text(kSurnamePart).size(), 99u);  // NAME_field itself keeps 100
  EXPECT_EQ(persons[0].first_initial, 'J');
  EXPECT_EQ(persons[1].first_initial, 'M');
  load_name_persons(RecordBuilder().name_field("SMITH"), ',', persons);
  EXPECT_EQ(persons[0].first_initial, '\0');  // a blank DATAFLAG position is no initial
}

// ---- The three levels of one person pair --------------------------------

struct PairCase {
  std::int16_t type;
  const char* name1;
  const char* name2;
  Level surname;
  Level forename;
  Level third;
  const char* why;
};

// Each case compares person 0 of each record under one phonetic type and gives the surname,
// forename and third-part levels it expects.
const PairCase kPairCases[] = {
    // Surnames.
    {kPhoneticSoundex, "SMITH,JOHN,", "smith,john,", kEqual, kEqual, kBothEmpty, "case does not matter"},
    {kPhoneticSoundex, "SMITH,JOHN,", "SMYTH,JOHN,", kApprox, kEqual, kBothEmpty, "near surnames"},
    {kPhoneticSoundex, "SMITH,JOHN,", "SMIHT,JOHN,", kApprox, kEqual, kBothEmpty, "swapped letters"},
    {kPhoneticSoundex, "SMITH-JONES,JOHN,", "JONES,JOHN,", kApprox, kEqual, kBothEmpty,
     "heads ONE_EMPTY, surnames identical"},
    {kPhoneticSoundex, "SMITH-JONES,JOHN,", "SMITHJONES,JOHN,", kEqual, kEqual, kBothEmpty,
     "head and surname joined are identical"},
    {kPhoneticSoundex, "SMITH-JONES,JOHN,", "SMYTH-JONES,JOHN,", kApprox, kEqual, kBothEmpty, "joined names near"},
    {kPhoneticSoundex, "SMITH,JOHN,", "SMITH-JONES,JOHN,", kEqual, kEqual, kBothEmpty,
     "a surname equal to the other record's head"},
    {kPhoneticSoundex, "BROWN-JONES,JOHN,", "SMITH-JONES,JOHN,", kUnequal, kEqual, kBothEmpty,
     "same surname, unequal heads"},
    {kPhoneticSoundex, "ROBERTS-JONES,JOHN,", "RUPERTS-JONES,JOHN,", kSoundsEqual, kEqual, kBothEmpty,
     "same surname, heads sound alike"},
    {kPhoneticSoundex, "A-JONES,JOHN,", "XY-JONES,JOHN,", kUnequal, kEqual, kBothEmpty,
     "a one-letter head is UNEQUAL unless identical"},
    {kPhoneticSoundex, "BROWN-SMITH,JOHN,", "GREEN-SMYTHE,JOHN,", kUnequal, kEqual, kBothEmpty,
     "different surnames after unequal heads are UNEQUAL"},
    {kPhoneticSoundex, "ROBERTS,JOHN,", "RUPERTS,JOHN,", kSoundsEqual, kEqual, kBothEmpty, "Soundex R163 twice"},
    {kPhoneticSoundex, "MOORE,JOHN,", "MOREL,JOHN,", kSoundsApprox, kEqual, kBothEmpty, "Soundex M6 and M64 near"},
    {kPhoneticNone, "SMITHE,JOHN,", "SMITHSON,JOHN,", kSoundsEqual, kEqual, kBothEmpty, "plain code SMIT twice"},
    {kPhoneticSoundex, "SMITHE,JOHN,", "SMITHSON,JOHN,", kSoundsApprox, kEqual, kBothEmpty,
     "Soundex S53 and S532 near"},
    {kPhoneticSoundex, "ANDERSON,JOHN,", "SON,JOHN,", kContains, kEqual, kBothEmpty, "containment"},
    {kPhoneticNone, "ANDERSON,JOHN,", "SON,JOHN,", kContains, kEqual, kBothEmpty, "containment"},
    {kPhoneticSoundex, "BROWN,JOHN,", "TAYLOR,JOHN,", kUnequal, kEqual, kBothEmpty, "unequal"},
    // Forenames.
    {kPhoneticSoundex, "SMITH,J,", "SMITH,JOHN,", kEqual, kEqual, kBothEmpty, "an initial against its name"},
    {kPhoneticSoundex, "SMITH,JON,", "SMITH,JOHN,", kEqual, kApprox, kBothEmpty, "near forenames"},
    {kPhoneticSoundex, "SMITH,STEVEN,", "SMITH,STEPHEN,", kEqual, kSoundsEqual, kBothEmpty, "Soundex S315 twice"},
    {kPhoneticSoundex, "SMITH,ANN,", "SMITH,ANNABEL,", kEqual, kContains, kBothEmpty, "forename containment"},
    {kPhoneticSoundex, "SMITH,JOHN,", "SMITH,PAUL,JO", kEqual, kContains, kOneEmpty,
     "a forename that begins with the other's third part crosses"},
    {kPhoneticSoundex, "SMITH,PETER,X", "SMITH,MARK,P", kEqual, kContains, kUnequal, "crossing initial"},
    {kPhoneticSoundex, "SMITH,PETER,P", "SMITH,MARK,P", kEqual, kUnequal, kEqual,
     "no crossing when both third parts are the same single letter"},
    {kPhoneticSoundex, "SMITH,,", "SMITH,JOHN,", kEqual, kOneEmpty, kBothEmpty, "one forename empty"},
    {kPhoneticSoundex, "SMITH,,", "SMITH,,", kEqual, kBothEmpty, kBothEmpty, "both forenames empty"},
    {kPhoneticSoundex, "JOHN,SMITH,", "SMITH,JOHN,", kContains, kContains, kBothEmpty,
     "surname and forename swapped: the surname sets the swap flag, the forename still crosses"},
    {kPhoneticSoundex, "SMITH,JOHN,", "JOHN,PETER,", kContains, kUnequal, kBothEmpty,
     "record 2's surname stands in record 1's forename: its swap flag keeps JOHN from counting twice"},
    // Third parts.
    {kPhoneticSoundex, "SMITH,JOHN,PAUL", "SMITH,JOHN,P", kEqual, kEqual, kEqual, "an initial against its name"},
    {kPhoneticSoundex, "SMITH,JOHN,PAUL", "SMITH,JOHN,PAULA", kEqual, kEqual, kApprox, "near third parts"},
    {kPhoneticSoundex, "SMITH,JOHN,PAUL", "SMITH,JOHN,MARK", kEqual, kEqual, kUnequal, "neither is an initial"},
    {kPhoneticSoundex, "SMITH,DAVID,J", "SMITH,JOHN,D", kEqual, kContains, kContains,
     "initials crossed between forename and third part"},
    {kPhoneticSoundex, "SMITH,JOHN,D", "SMITH,JAMES,K", kEqual, kSoundsEqual, kUnequal,
     "the third-part cross needs an UNEQUAL forename or the initial-cross flag"},
    {kPhoneticSoundit, "SMITH,PHILIPS,F", "SMITH,FILLIPPS,P", kEqual, kSoundsEqual, kUnequal,
     "crossed initials count only after an UNEQUAL forename or a crossing one, not after a sound match"},
    {kPhoneticSoundex, "SMITH,JOHN,", "SMITH,JOHN,P", kEqual, kEqual, kOneEmpty, "one third part empty"},
};

TEST(NameLevels, PersonPairTable) {
  for (const PairCase& c : kPairCases) {
    NameWorkspace w;
    w.prepare(RecordBuilder().name_field(c.name1), RecordBuilder().name_field(c.name2), settings_with(c.type));
    // Called in this order because forename_level reads the swap flags that surname_level sets,
    // and third_part_level reads the forename level and the initial-cross flag.
    EXPECT_EQ(surname_level(w, 0, 0), c.surname) << c.name1 << " / " << c.name2 << ": " << c.why;
    EXPECT_EQ(forename_level(w, 0, 0), c.forename) << c.name1 << " / " << c.name2 << ": " << c.why;
    EXPECT_EQ(third_part_level(w, 0, 0), c.third) << c.name1 << " / " << c.name2 << ": " << c.why;
  }
}

TEST(NameLevels, SwapAndInitialCrossFlags) {
  NameWorkspace w;
  w.prepare(RecordBuilder().name_field("JOHN,SMITH,"), RecordBuilder().name_field("SMITH,JOHN,"),
            settings_with(kPhoneticSoundex));
  // Record 0's surname JOHN is record 1's forename, so record 0 is marked swapped and record 1 is
  // not.
  surname_level(w, 0, 0);
  EXPECT_TRUE(w.swap[0]);
  EXPECT_FALSE(w.swap[1]);

  // Without the surname level's swap flag the forename JOHN counts against
  // the surname JOHN; with it, it does not.
  w.prepare(RecordBuilder().name_field("SMITH,JOHN,"), RecordBuilder().name_field("JOHN,PETER,"),
            settings_with(kPhoneticSoundex));
  // surname_level has not run for this pair, so record 1's swap flag is clear and record 0's
  // forename JOHN counts against record 1's surname JOHN.
  EXPECT_EQ(forename_level(w, 0, 0), kContains);
  w.clear_flags();
  // After clear_flags, this sets record 1's swap flag, and the same forename check then gives
  // UNEQUAL.
  surname_level(w, 0, 0);
  EXPECT_TRUE(w.swap[1]);
  EXPECT_EQ(forename_level(w, 0, 0), kUnequal);

  w.prepare(RecordBuilder().name_field("SMITH,J,"), RecordBuilder().name_field("SMITH,PAUL,J"),
            settings_with(kPhoneticSoundex));
  // Forename J crosses record 2's single-letter third part J, which sets the flag.
  EXPECT_FALSE(w.initial_cross);
  EXPECT_EQ(forename_level(w, 0, 0), kContains);
  EXPECT_TRUE(w.initial_cross);
}

TEST(NameLevels, ForenameInitialMatchesTheStoredFirstInitial) {
  // Key forename P (say a nickname) but Forenames began with J: J matches it.
  NameWorkspace w;
  // The stored initial comes from DATAFLAG position 9 of record 2's person 0.
  w.prepare(RecordBuilder().name_field("SMITH,J,"), RecordBuilder().name_field("SMITH,PETER,").dataflag(9, 'J'),
            settings_with(kPhoneticSoundex));
  EXPECT_EQ(forename_level(w, 0, 0), kEqual);
  w.prepare(RecordBuilder().name_field("SMITH,J,"), RecordBuilder().name_field("SMITH,PETER,").dataflag(9, 'P'),
            settings_with(kPhoneticSoundex));
  // With P stored, J matches neither PETER's first letter nor the stored initial.
  EXPECT_EQ(forename_level(w, 0, 0), kUnequal);
}

TEST(NameLevels, SoundLevelsFollowThePhoneticType) {
  // PHILIPS / FILLIPPS are not near in spelling. SOUNDIT codes both as fily
  // (ph is f, doubled letters code once, cut to 4); Soundex gives P412 and
  // F412, which are near; the plain codes PHIL and FILL are not.
  struct { std::int16_t type; Level level; } cases[] = {{kPhoneticSoundit, kSoundsEqual},
                                                        {kPhoneticSoundex, kSoundsApprox},
                                                        {kPhoneticNone, kUnequal},
                                                        {kPhoneticSoundex3, kUnequal}};
  for (const auto& c : cases) {
    NameWorkspace w;
    // Forenames and third parts are empty, so only the surname level shows the phonetic type.
    w.prepare(RecordBuilder().name_field("PHILIPS,,"), RecordBuilder().name_field("FILLIPPS,,"),
              settings_with(c.type));
    EXPECT_EQ(surname_level(w, 0, 0), c.level) << "type " << c.type;
  }
}

TEST(NameLevels, ThirdPartIsUnequalUnreadWhenForenameAndSurnameFail) {
  const MatchingMatrix m = build_name_matrix(NameMatrixType::kPersonal);
  NameWorkspace w;
  // Surname APPROX, forename UNEQUAL: third parts PAUL/PAUL are not read.
  w.prepare(RecordBuilder().name_field("SMITH,JOHN,PAUL"), RecordBuilder().name_field("SMYTH,MARK,PAUL"),
            settings_with(kPhoneticSoundex));
  // The levels are read back from the workspace, where person_pair_verdict leaves them.
  person_pair_verdict(w, 0, 0, m);
  EXPECT_EQ(w.surname_level, kApprox);
  EXPECT_EQ(w.forename_level, kUnequal);
  EXPECT_EQ(w.third_level, kUnequal);
  // Surname EQUAL: they are, and EQUAL/UNEQUAL/EQUAL is Possible.
  w.prepare(RecordBuilder().name_field("SMITH,JOHN,PAUL"), RecordBuilder().name_field("SMITH,MARK,PAUL"),
            settings_with(kPhoneticSoundex));
  // In PERSONAL, table EQUAL row UNEQUAL is P-P-----, and its EQUAL column gives the Possible
  // expected here.
  EXPECT_EQ(person_pair_verdict(w, 0, 0, m), kPossible);
  EXPECT_EQ(w.third_level, kEqual);
}

// ---- NameScore ----------------------------------------------------------

Weight name_weight() {
  // Each verdict and empty case has its own value, so a score shows which weight was chosen.
  // Setting active to 0 switches NAME off in the later test.
  Weight w;
  w.sure = 30;
  w.likely = 20;
  w.possible = 10;
  w.one_empty = -5;
  w.both_empty = 2;
  w.active = 3;
  return w;
}

struct ScoreCase {
  const char* name1;
  const char* name2;
  std::int32_t score;
  std::int32_t level;
  const char* why;
};

// Scores use PERSONAL with the weights above. In the joint-name case, person 1 of record 1 against
// person 0 of record 2 is EQUAL/EQUAL/BOTH_EMPTY, so it scores Sure, 30.
const ScoreCase kScoreCases[] = {
    {"SMITH,JOHN,", "SMITH,JOHN,", 30, 1, "Sure"},
    {"SMITH,JOHN,", "SMITH,JON,", 20, 1, "EQUAL/APPROX/BOTH_EMPTY is Likely"},
    {"SMITH,JOHN,", "SMITH,,", 20, 1, "EQUAL/ONE_EMPTY/BOTH_EMPTY is Likely"},
    {"SMITH,JOHN,", "BROWN,JOHN,", 0, 1, "an UNEQUAL surname never matches"},
    {"SMITH,JOHN,,&,SMITH,MARY,", "SMITH,MARY,", 30, 1, "the second person of a joint name is scored too"},
    {"BROWN,JOHN,,&,SMITH,MARY,", "SMITH,MARY,,&,BROWN,JOHN,", 30, 1, "every person against every person"},
    {"", "SMITH,JOHN,", -5, kOneEmpty, "one name missing"},
    {"", "", 2, kBothEmpty, "both missing"},
};

TEST(NameScore, Table) {
  const MatchingMatrix m = build_name_matrix(NameMatrixType::kPersonal);
  for (const ScoreCase& c : kScoreCases) {
    NameWorkspace w;
    w.prepare(RecordBuilder().name_field(c.name1), RecordBuilder().name_field(c.name2),
              settings_with(kPhoneticSoundex));
    // Each case gets its own workspace, prepared with Soundex codes.
    const FieldScore s = compare_names(w, name_weight(), m);
    EXPECT_EQ(s.score, c.score) << c.name1 << " / " << c.name2 << ": " << c.why;
    EXPECT_EQ(s.level, c.level) << c.name1 << " / " << c.name2 << ": " << c.why;
  }
}

TEST(NameScore, OffScoresNothingAndNegativeWeightsNeverGoBelowZero) {
  const MatchingMatrix m = build_name_matrix(NameMatrixType::kPersonal);
  NameWorkspace w;
  w.prepare(RecordBuilder().name_field("SMITH,JOHN,"), RecordBuilder().name_field("SMITH,JON,"),
            settings_with(kPhoneticSoundex));
  Weight off = name_weight();
  off.active = 0;
  EXPECT_EQ(compare_names(w, off, m).score, 0);
  // With NAME off, both the score and the level are 0.
  EXPECT_EQ(compare_names(w, off, m).level, 0);
  Weight negative = name_weight();
  // The pair is EQUAL/APPROX/BOTH_EMPTY, which is Likely. With Likely at -20, no pair beats the
  // starting best of 0, so the score is 0.
  negative.likely = -20;
  EXPECT_EQ(compare_names(w, negative, m).score, 0);
}

}  // namespace
}  // namespace lorvex
