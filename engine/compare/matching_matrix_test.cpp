/*
 * Checks the built-in name and company matrices, the matrix file loader and the MatchingMatrix
 * property of the scoring object. Rows are compared as eight-letter strings built by row_text, so
 * each expectation reads like a line of the printed tables. The file tests write small files into
 * a TempFolder and load them over a built-in or empty matrix, to show which rows a file changes
 * and which it keeps. The property tests first initialise an object on empty reference files,
 * since setting the property before Initialise is refused. The transcription tests at the end
 * compare all 48 rows of each built-in matrix.
 */
#include "compare/matching_matrix.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "object/object_test_util.h"
#include "refdata/reference_file_fixture.h"

namespace lorvex {
namespace {

using namespace lorvex::testing;

// A row of a matrix as letters in level order, to compare with the tables.
std::string row_text(const MatchingMatrix& m, Level table, Level row) {
  std::string s;
  // Verdicts 0 to 3 index the letters -, S, L and P. A table level of ONE_EMPTY or BOTH_EMPTY
  // reads as none through at(), so such rows come out as eight dashes.
  for (int c = 0; c < kLevelCount; ++c) s.push_back("-SLP"[m.at(table, row, static_cast<Level>(c))]);
  return s;
}

TEST(NameMatrix, PersonalPersonal2AndHouseholdRows) {
  const MatchingMatrix p = build_name_matrix(NameMatrixType::kPersonal);
  EXPECT_EQ(row_text(p, kEqual, kEqual), "SSLP--SS");
  EXPECT_EQ(row_text(p, kEqual, kBothEmpty), "-PP---LL");
  EXPECT_EQ(row_text(p, kApprox, kUnequal), "--------");  // not listed: none
  EXPECT_EQ(row_text(p, kContains, kOneEmpty), "--PP--P-");
  EXPECT_EQ(row_text(p, kSoundsApprox, kBothEmpty), "------PP");
  for (int r = 0; r < kLevelCount; ++r) EXPECT_EQ(row_text(p, kUnequal, static_cast<Level>(r)), "--------");
  EXPECT_EQ(p.at(kOneEmpty, kEqual, kEqual), kNoVerdict);  // no table for the empty levels

  const MatchingMatrix p2 = build_name_matrix(NameMatrixType::kPersonal2);
  // PERSONAL2 differs from PERSONAL in this row: an EQUAL surname with both forenames empty gives
  // Sure, not Likely, in the two empty third-part columns.
  EXPECT_EQ(row_text(p2, kEqual, kBothEmpty), "-PP---SS");
  EXPECT_EQ(row_text(p2, kEqual, kOneEmpty), "-PP---LL");

  const MatchingMatrix h = build_name_matrix(NameMatrixType::kHousehold);
  // Household accepts an UNEQUAL forename under an EQUAL surname as Sure in all but the two sound
  // columns, where PERSONAL's row is P-P-----.
  EXPECT_EQ(row_text(h, kEqual, kUnequal), "SSSS--SS");
  EXPECT_EQ(row_text(h, kApprox, kEqual), "LPPP--LL");
  EXPECT_EQ(row_text(h, kApprox, kContains), "PPPP--PP");
  EXPECT_EQ(row_text(h, kSoundsEqual, kBothEmpty), "LLLL--LL");
  EXPECT_EQ(row_text(h, kSoundsApprox, kApprox), "PPPP--PP");
  // The household CONTAINS and UNEQUAL surname tables have nothing in them.
  EXPECT_EQ(row_text(h, kContains, kEqual), "--------");
  EXPECT_EQ(row_text(h, kUnequal, kEqual), "--------");
}

TEST(CompanyMatrix, SoundTablesRepeatTheEqualAndApproxTables) {
  const MatchingMatrix c = build_company_matrix();
  EXPECT_EQ(row_text(c, kEqual, kUnequal), "PPP-----");
  EXPECT_EQ(row_text(c, kEqual, kBothEmpty), "-PP---LS");
  EXPECT_EQ(row_text(c, kContains, kEqual), "P-------");
  // SOUNDS_EQUAL must read as EQUAL and SOUNDS_APPROX as APPROX, for each of the eight rows.
  for (int r = 0; r < kLevelCount; ++r) {
    EXPECT_EQ(row_text(c, kSoundsEqual, static_cast<Level>(r)), row_text(c, kEqual, static_cast<Level>(r)));
    EXPECT_EQ(row_text(c, kSoundsApprox, static_cast<Level>(r)), row_text(c, kApprox, static_cast<Level>(r)));
  }
}

// Builds `count` copies of `row`, each ended by the line feed the loader splits on.
std::string rows_text(int count, const char* row) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(row) + "\n";
  return s;
}

TEST(MatrixFile, TheLineAfterTheCommentsIsDiscardedAndRowsFollowInOrder) {
  TempFolder folder;
  // 48 rows of "PPPPPP" with the first row of table 0 "SSSSSS".
  const std::string rows = "ssssss\n" + rows_text(47, "PPPPPP");
  // A mark line (text after the mark is allowed), one comment line, then an empty line that is the
  // discarded line, so the 48 rows land from table 0 row 0 onwards. The first row is lower case to
  // show that any case is read.
  folder.write("with_blank.mtx", "!*lx2*! test\n! a comment\n\n" + rows);
  // The same rows with no spare line, so the loader discards "ssssss" as its header line.
  folder.write("without_blank.mtx", "!*lx2*!\n" + rows);
  MatchingMatrix m = build_name_matrix(NameMatrixType::kPersonal);
  ASSERT_TRUE(load_matrix_file(folder.file("with_blank.mtx"), m));
  EXPECT_EQ(row_text(m, kEqual, kEqual), "SSSS--SS");  // the sound columns keep PERSONAL's none
  // The last of the 48 slots, table SOUNDS_APPROX row BOTH_EMPTY, shows that every row line was
  // read.
  EXPECT_EQ(row_text(m, kSoundsApprox, kBothEmpty), "PPPP--PP");

  // Starts empty, so the one row the shifted file cannot reach shows up as none.
  MatchingMatrix shifted = empty_matrix();
  ASSERT_TRUE(load_matrix_file(folder.file("without_blank.mtx"), shifted));
  EXPECT_EQ(row_text(shifted, kEqual, kEqual), "PPPP--PP");  // the first row line was taken as the discarded line
  EXPECT_EQ(row_text(shifted, kSoundsApprox, kBothEmpty), "--------");  // past the end: left as it was
}

TEST(MatrixFile, ShortRowsAreCountedButKeepTheirRow) {
  TempFolder folder;
  // After the discarded header, SSS is under six characters, so row (EQUAL, EQUAL) keeps
  // PERSONAL's values but still uses up its slot. LLLLLL then lands in row (EQUAL, APPROX), whose
  // sound columns keep PERSONAL's none.
  folder.write("short.mtx", "!*lx2*!\nheader\nSSS\nLLLLLL\n");
  MatchingMatrix m = build_name_matrix(NameMatrixType::kPersonal);
  ASSERT_TRUE(load_matrix_file(folder.file("short.mtx"), m));
  EXPECT_EQ(row_text(m, kEqual, kEqual), "SSLP--SS");
  EXPECT_EQ(row_text(m, kEqual, kApprox), "LLLL--LL");
}

TEST(MatrixFile, AFileWithoutTheMarkIsNotLoaded) {
  TempFolder folder;
  // The mark is matched with its exact case, so this upper-case spelling fails, just as a file
  // that does not exist does.
  folder.write("bad.mtx", "!*LX2*!\nx\nSSSSSS\n");
  MatchingMatrix m = empty_matrix();
  EXPECT_FALSE(load_matrix_file(folder.file("bad.mtx"), m));
  EXPECT_FALSE(load_matrix_file(folder.file("missing.mtx"), m));
  // Neither failed load touched the matrix.
  EXPECT_EQ(row_text(m, kEqual, kEqual), "--------");
}

class MatchingMatrixProperty : public ::testing::Test {
 protected:
  void SetUp() override {
    // The five reference files are written empty before Initialise is given the folder. The path
    // goes in as a BSTR that is freed once the call returns.
    for (const char* f : {"NAMES.DAT", "NAMES2.DAT", "SURNAMES.DAT", "MAILSORT.DAT", "TOWNS.DAT"}) folder_.write(f, "");
    com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder_.path().string()).c_str());
    ASSERT_EQ(o_->Initialise(&path, nullptr), com::S_OK);
    com::SysFreeString(path);
  }
  // Reaches the implementation behind the interface so that the name matrix in force can be read.
  const Lorvex2& impl() { return *static_cast<Lorvex2*>(o_.get()); }
  TempFolder folder_;
  com::ComPtr<ILorvex2> o_ = new_object();
};

TEST_F(MatchingMatrixProperty, HouseholdSwitchesHouseholdMatchingOnAndPersonalLeavesItOn) {
  // Type names are accepted in any case and read back upper-case.
  EXPECT_EQ(put_text(*o_, "MatchingMatrix", "household"), com::S_OK);
  EXPECT_EQ(get_text(*o_, "MatchingMatrix"), "HOUSEHOLD");
  EXPECT_EQ(get_int(*o_, "household_matching"), 1);
  EXPECT_EQ(row_text(impl().name_matrix(), kEqual, kUnequal), "SSSS--SS");
  EXPECT_EQ(put_text(*o_, "MatchingMatrix", "Personal"), com::S_OK);
  // Switching to PERSONAL replaces the matrix, but household matching stays at 1.
  EXPECT_EQ(get_int(*o_, "household_matching"), 1);
  EXPECT_EQ(row_text(impl().name_matrix(), kEqual, kUnequal), "P-P-----");
  EXPECT_EQ(put_text(*o_, "MatchingMatrix", "individual"), com::S_OK);
  EXPECT_EQ(get_text(*o_, "MatchingMatrix"), "INDIVIDUAL");
}

TEST_F(MatchingMatrixProperty, AnUnknownTypeIsRefusedAndChangesNothing) {
  ASSERT_EQ(put_text(*o_, "MatchingMatrix", "PERSONAL2"), com::S_OK);
  // A refused name keeps both the property text and the PERSONAL2 matrix that were set before it.
  EXPECT_EQ(put_text(*o_, "MatchingMatrix", "TRIBAL"), com::E_INVALIDARG);
  EXPECT_EQ(last_error(*o_), "Unrecognised matrix type passed");
  EXPECT_EQ(get_text(*o_, "MatchingMatrix"), "PERSONAL2");
  EXPECT_EQ(row_text(impl().name_matrix(), kEqual, kBothEmpty), "-PP---SS");
}

TEST_F(MatchingMatrixProperty, AMissingMatrixFileSucceedsWithAMessageAndPersonal) {
  ASSERT_EQ(put_text(*o_, "MatchingMatrix", "FAMILY"), com::S_OK);
  // A value that is no known type is taken as a matrix file path. When it cannot be loaded, the
  // call still succeeds, sets the message and falls back to PERSONAL.
  EXPECT_EQ(put_text(*o_, "MatchingMatrix", folder_.file("Missing.mtx")), com::S_OK);
  EXPECT_EQ(last_error(*o_), "The matrix file supplied does not exist or is not valid");
  EXPECT_EQ(get_text(*o_, "MatchingMatrix"), "PERSONAL");
  EXPECT_EQ(row_text(impl().name_matrix(), kEqual, kUnequal), "P-P-----");
}

TEST_F(MatchingMatrixProperty, AMatrixFileLoadsOverTheNameMatrixByItsOwnSpelling) {
  // The empty line is the discarded line, so LLLLLL loads into row (EQUAL, EQUAL) and the sound
  // columns keep the base matrix's none.
  folder_.write("Mixed.mtx", "!*lx2*!\n\nLLLLLL\n");
  EXPECT_EQ(put_text(*o_, "MatchingMatrix", folder_.file("Mixed.mtx")), com::S_OK);
  EXPECT_EQ(last_error(*o_), "");
  EXPECT_EQ(row_text(impl().name_matrix(), kEqual, kEqual), "LLLL--LL");
  // The property reads back the path upper-cased, not as it was spelt.
  std::string upper = folder_.file("Mixed.mtx");
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(get_text(*o_, "MatchingMatrix"), upper);
}

TEST(MatchingMatrixBeforeInitialise, IsRefused) {
  auto o = new_object();
  // Before Initialise the call fails with E_FAIL and the property still reads as PERSONAL.
  EXPECT_EQ(put_text(*o, "MatchingMatrix", "FAMILY"), com::E_FAIL);
  EXPECT_EQ(last_error(*o), "The LX_SCORE library has not been initialised");
  EXPECT_EQ(get_text(*o, "MatchingMatrix"), "PERSONAL");
}

}  // namespace
}  // namespace lorvex

namespace lorvex {
namespace {

// The built-in matrices transcribed a second time, row by row as the
// reference tables print them (table level, row level, the eight column
// verdicts in level order), so that every entry of the code's tables is
// checked, including that every row not listed is none.
Level level_named(const std::string& name) {
  // Names are listed in level order, so a name's index is its Level value.
  static const char* const names[] = {"EQUAL",        "APPROX",        "CONTAINS",  "UNEQUAL",
                                      "SOUNDS_EQUAL", "SOUNDS_APPROX", "ONE_EMPTY", "BOTH_EMPTY"};
  for (int i = 0; i < kLevelCount; ++i)
    if (name == names[i]) return static_cast<Level>(i);
  // An unknown name records a failure but returns EQUAL, so the test runs on and reports every
  // other mismatch.
  ADD_FAILURE() << "no level " << name;
  return kEqual;
}

void expect_matrix(const MatchingMatrix& m, std::initializer_list<const char*> listed) {
  // Every row starts as none and each listed line overwrites its own, so each unlisted row is
  // checked to be empty.
  std::string expected[kMatrixTables][kLevelCount];
  for (auto& table : expected)
    for (auto& row : table) row = "--------";
  for (const char* line : listed) {
    // Each line holds a table level, a row level and eight single-letter cells; these are split on
    // blanks and joined into the row string.
    std::istringstream in(line);
    std::string table, row, cell, columns;
    in >> table >> row;
    while (in >> cell) columns += cell;
    // A line without exactly eight cells ends this check, because the row it would give cannot be
    // compared.
    ASSERT_EQ(columns.size(), 8u) << line;
    expected[level_named(table)][level_named(row)] = columns;
  }
  // All 6 x 8 rows are compared, and a mismatch reports its table and row.
  for (int t = 0; t < kMatrixTables; ++t)
    for (int r = 0; r < kLevelCount; ++r)
      EXPECT_EQ(row_text(m, static_cast<Level>(t), static_cast<Level>(r)), expected[t][r]) << "table " << t << " row " << r;
}

TEST(MatrixTranscription, PersonalEveryEntry) {
  expect_matrix(build_name_matrix(NameMatrixType::kPersonal), {
      "EQUAL EQUAL S S L P - - S S",            "EQUAL APPROX S L L P - - L L",
      "EQUAL CONTAINS L P L - - - P P",         "EQUAL UNEQUAL P - P - - - - -",
      "EQUAL SOUNDS_EQUAL S L P P - - L L",     "EQUAL SOUNDS_APPROX L P P P - - L L",
      "EQUAL ONE_EMPTY - P P - - - L L",        "EQUAL BOTH_EMPTY - P P - - - L L",
      "APPROX EQUAL L P P - - - L L",           "APPROX APPROX P - - - - - - -",
      "APPROX CONTAINS - - P - - - P -",        "APPROX SOUNDS_EQUAL L P P - - - L L",
      "APPROX ONE_EMPTY - - - - - - L L",       "APPROX BOTH_EMPTY - - - - - - L L",
      "CONTAINS EQUAL P - P - - - P -",         "CONTAINS CONTAINS P - - - - - P P",
      "CONTAINS SOUNDS_EQUAL P - - - - - - -",  "CONTAINS ONE_EMPTY - - P P - - P -",
      "SOUNDS_EQUAL EQUAL L P P - - - L L",     "SOUNDS_EQUAL APPROX L P - - - - P P",
      "SOUNDS_EQUAL CONTAINS - - P - - - P -",  "SOUNDS_EQUAL UNEQUAL P - - - - - - -",
      "SOUNDS_EQUAL SOUNDS_EQUAL L P P - - - P P", "SOUNDS_EQUAL SOUNDS_APPROX P - - - - - P P",
      "SOUNDS_EQUAL ONE_EMPTY - - - - - - L L", "SOUNDS_EQUAL BOTH_EMPTY - - - - - - L L",
      "SOUNDS_APPROX EQUAL L P P - - - P P",    "SOUNDS_APPROX APPROX P - - - - - - -",
      "SOUNDS_APPROX CONTAINS - - P P - - P -", "SOUNDS_APPROX SOUNDS_EQUAL P - - - - - P P",
      "SOUNDS_APPROX ONE_EMPTY - - - - - - P P", "SOUNDS_APPROX BOTH_EMPTY - - - - - - P P",
  });
}

TEST(MatrixTranscription, CompanyEveryEntry) {
  // The SOUNDS_EQUAL and SOUNDS_APPROX tables are the EQUAL and APPROX tables again.
  const char* equal[] = {"EQUAL S S L P - - S S", "APPROX S L L P - - L L", "CONTAINS L P L - - - P P",
                         "UNEQUAL P P P - - - - -", "SOUNDS_EQUAL S S L P - - S S",
                         "SOUNDS_APPROX S L L P - - L L", "ONE_EMPTY - P P - - - L L", "BOTH_EMPTY - P P - - - L S"};
  // The APPROX list has no CONTAINS or UNEQUAL row, so those rows stay none in both APPROX-based
  // tables.
  const char* approx[] = {"EQUAL L P P - - - P P", "APPROX L P - - - - P P", "SOUNDS_EQUAL L P P - - - P P",
                          "SOUNDS_APPROX L P - - - - P P", "ONE_EMPTY - - - - - - P P", "BOTH_EMPTY - - - - - - P P"};
  std::vector<std::string> rows;
  // The EQUAL list goes into both the EQUAL and SOUNDS_EQUAL tables, and the APPROX list into
  // APPROX and SOUNDS_APPROX.
  for (const char* table : {"EQUAL", "SOUNDS_EQUAL"})
    for (const char* r : equal) rows.push_back(std::string(table) + " " + r);
  for (const char* table : {"APPROX", "SOUNDS_APPROX"})
    for (const char* r : approx) rows.push_back(std::string(table) + " " + r);
  // CONTAINS has just two rows. The UNEQUAL table gets none, so all eight of its rows must be
  // empty.
  rows.push_back("CONTAINS EQUAL P - - - - - - -");
  rows.push_back("CONTAINS CONTAINS P - - - - - P P");
  const MatchingMatrix m = build_company_matrix();
  std::string expected[kMatrixTables][kLevelCount];
  for (auto& table : expected)
    for (auto& row : table) row = "--------";
  // Lines are parsed as in expect_matrix, but without its cell-count check.
  for (const auto& line : rows) {
    std::istringstream in(line);
    std::string table, row, cell, columns;
    in >> table >> row;
    while (in >> cell) columns += cell;
    expected[level_named(table)][level_named(row)] = columns;
  }
  for (int t = 0; t < kMatrixTables; ++t)
    for (int r = 0; r < kLevelCount; ++r)
      EXPECT_EQ(row_text(m, static_cast<Level>(t), static_cast<Level>(r)), expected[t][r]) << "table " << t << " row " << r;
}

}  // namespace
}  // namespace lorvex
