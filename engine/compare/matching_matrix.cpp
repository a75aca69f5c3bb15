/*
 * Builds the verdict matrices indexed by table level, row level and column level. Every built-in
 * matrix starts from all zeros, so any cell left unset means no verdict. The personal and company
 * matrices are filled from rows of eight verdict letters, and the household matrix is generated in
 * loops. The company matrix copies its EQUAL and APPROX tables into the two sound tables. Once its
 * header checks out, a matrix file overwrites the six non-sound columns of successive rows of the
 * caller's matrix.
 */
#include "compare/matching_matrix.h"

#include <cstdio>
#include <cstring>

namespace lorvex {

namespace {

// One listed row of a built-in matrix: table level, row level and the eight
// column verdicts in level order.
struct MatrixRow {
  Level table;
  Level row;
  const char* columns;  // "SSLP--SS": EQUAL APPROX CONTAINS UNEQUAL SOUNDS_EQUAL SOUNDS_APPROX ONE_EMPTY BOTH_EMPTY
};

// No table is listed for UNEQUAL, ONE_EMPTY or BOTH_EMPTY, so those table levels never give a
// verdict; for example, row {kEqual, kApprox, "SLLP--LL"} gives column CONTAINS, the third letter,
// kLikely.
constexpr MatrixRow kPersonal[] = {
    {kEqual, kEqual, "SSLP--SS"},
    {kEqual, kApprox, "SLLP--LL"},
    {kEqual, kContains, "LPL---PP"},
    {kEqual, kUnequal, "P-P-----"},
    {kEqual, kSoundsEqual, "SLPP--LL"},
    {kEqual, kSoundsApprox, "LPPP--LL"},
    {kEqual, kOneEmpty, "-PP---LL"},
    {kEqual, kBothEmpty, "-PP---LL"},
    {kApprox, kEqual, "LPP---LL"},
    {kApprox, kApprox, "P-------"},
    {kApprox, kContains, "--P---P-"},
    {kApprox, kSoundsEqual, "LPP---LL"},
    {kApprox, kOneEmpty, "------LL"},
    {kApprox, kBothEmpty, "------LL"},
    {kContains, kEqual, "P-P---P-"},
    {kContains, kContains, "P-----PP"},
    {kContains, kSoundsEqual, "P-------"},
    {kContains, kOneEmpty, "--PP--P-"},
    {kSoundsEqual, kEqual, "LPP---LL"},
    {kSoundsEqual, kApprox, "LP----PP"},
    {kSoundsEqual, kContains, "--P---P-"},
    {kSoundsEqual, kUnequal, "P-------"},
    {kSoundsEqual, kSoundsEqual, "LPP---PP"},
    {kSoundsEqual, kSoundsApprox, "P-----PP"},
    {kSoundsEqual, kOneEmpty, "------LL"},
    {kSoundsEqual, kBothEmpty, "------LL"},
    {kSoundsApprox, kEqual, "LPP---PP"},
    {kSoundsApprox, kApprox, "P-------"},
    {kSoundsApprox, kContains, "--PP--P-"},
    {kSoundsApprox, kSoundsEqual, "P-----PP"},
    {kSoundsApprox, kOneEmpty, "------PP"},
    {kSoundsApprox, kBothEmpty, "------PP"},
};

// The company matrix; its SOUNDS_EQUAL and SOUNDS_APPROX tables repeat the
// EQUAL and APPROX tables.
constexpr MatrixRow kCompany[] = {
    {kEqual, kEqual, "SSLP--SS"},
    {kEqual, kApprox, "SLLP--LL"},
    {kEqual, kContains, "LPL---PP"},
    {kEqual, kUnequal, "PPP-----"},
    {kEqual, kSoundsEqual, "SSLP--SS"},
    {kEqual, kSoundsApprox, "SLLP--LL"},
    {kEqual, kOneEmpty, "-PP---LL"},
    {kEqual, kBothEmpty, "-PP---LS"},
    {kApprox, kEqual, "LPP---PP"},
    {kApprox, kApprox, "LP----PP"},
    {kApprox, kSoundsEqual, "LPP---PP"},
    {kApprox, kSoundsApprox, "LP----PP"},
    {kApprox, kOneEmpty, "------PP"},
    {kApprox, kBothEmpty, "------PP"},
    {kContains, kEqual, "P-------"},
    {kContains, kContains, "P-----PP"},
};

// Any other character, '-' and lower case included, means no verdict.
Verdict verdict_of(char c) {
  switch (c) {
    case 'S': return kSure;
    case 'L': return kLikely;
    case 'P': return kPossible;
    default: return kNoVerdict;
  }
}

void set_row(MatchingMatrix& m, Level table, Level row, const char* columns) {
  // Reads exactly kLevelCount characters, so each columns string must hold eight.
  for (int c = 0; c < kLevelCount; ++c) m.verdict[table][row][c] = verdict_of(columns[c]);
}

template <std::size_t N>
void set_rows(MatchingMatrix& m, const MatrixRow (&rows)[N]) {
  for (const auto& r : rows) set_row(m, r.table, r.row, r.columns);
}

// The six columns a household row or a matrix file row sets, in order.
constexpr Level kFileColumns[6] = {kEqual, kApprox, kContains, kUnequal, kOneEmpty, kBothEmpty};

// Takes exactly six characters with no terminator; the row's two sound columns are left as they
// were.
void set_file_columns(MatchingMatrix& m, int table, int row, const char* six) {
  for (int i = 0; i < 6; ++i) m.verdict[table][row][kFileColumns[i]] = verdict_of(six[i]);
}

}  // namespace

MatchingMatrix empty_matrix() {
  MatchingMatrix m;
  // Zero is kNoVerdict, so every cell starts with no verdict.
  std::memset(&m, 0, sizeof m);
  return m;
}

MatchingMatrix build_name_matrix(NameMatrixType type) {
  MatchingMatrix m = empty_matrix();
  if (type == NameMatrixType::kHousehold) {
    // The surname level decides alone.
    for (int row = 0; row < kLevelCount; ++row) {
      set_file_columns(m, kEqual, row, "SSSSSS");
      // For example, table APPROX with row EQUAL gives column EQUAL kLikely and column APPROX
      // kPossible; every other row gives kPossible throughout.
      set_file_columns(m, kApprox, row, row == kEqual ? "LPPPLL" : "PPPPPP");
      set_file_columns(m, kSoundsEqual, row, "LLLLLL");
      set_file_columns(m, kSoundsApprox, row, "PPPPPP");
    }
    return m;
  }
  set_rows(m, kPersonal);
  // Personal2 differs only where the table is EQUAL and the row BOTH_EMPTY: columns ONE_EMPTY and
  // BOTH_EMPTY turn from kLikely to kSure.
  if (type == NameMatrixType::kPersonal2) {
    m.verdict[kEqual][kBothEmpty][kOneEmpty] = kSure;
    m.verdict[kEqual][kBothEmpty][kBothEmpty] = kSure;
  }
  return m;
}

MatchingMatrix build_company_matrix() {
  MatchingMatrix m = empty_matrix();
  set_rows(m, kCompany);
  // The copies must follow set_rows; if they ran earlier, they would copy zeros.
  std::memcpy(m.verdict[kSoundsEqual], m.verdict[kEqual], sizeof m.verdict[kEqual]);
  std::memcpy(m.verdict[kSoundsApprox], m.verdict[kApprox], sizeof m.verdict[kApprox]);
  return m;
}

bool load_matrix_file(const std::string& path, MatchingMatrix& matrix) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // Reads one line, keeping at most 99 characters and skipping the rest.
  char line[100];
  // Returns false only at end of file with nothing read; a '\r' before the newline stays in the
  // line.
  auto read_line = [&]() -> bool {
    std::size_t n = 0;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
      any = true;
      if (c == '\n') break;
      if (n < 99) line[n++] = static_cast<char>(c);
    }
    line[n] = '\0';
    return any;
  };
  // A wrong or missing header returns false and leaves `matrix` untouched.
  bool valid = read_line() && std::strncmp(line, "!*lx2*!", 7) == 0;
  if (valid) {
    // Starting from the caller's matrix keeps the sound columns and any rows the file does not
    // reach.
    MatchingMatrix loaded = matrix;
    bool more = true;
    // Skips the lines that start with '!'; at end of file `more` is false and no rows are read.
    while ((more = read_line()) && line[0] == '!') {
    }
    // `line` now holds the first line after the comments: read and discarded.
    for (int row_line = 0; more && row_line < kMatrixTables * kLevelCount; ++row_line) {
      if (!read_line()) break;
      // A short line is skipped but still uses up its row position.
      if (std::strlen(line) < 6) continue;
      char six[6];
      // Lower-case letters are upper-cased, so 'l' reads as kLikely.
      for (int i = 0; i < 6; ++i) six[i] = static_cast<char>(line[i] >= 'a' && line[i] <= 'z' ? line[i] - 32 : line[i]);
      set_file_columns(loaded, row_line / kLevelCount, row_line % kLevelCount, six);
    }
    matrix = loaded;
  }
  std::fclose(f);
  // A valid header is enough for true, even when no row lines follow.
  return valid;
}

}  // namespace lorvex
