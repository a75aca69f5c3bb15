// Matching matrices: 6 tables x 8 rows x 8 columns of verdicts, indexed by
// three comparison levels.
//
// The name matrix is indexed by the surname level (table), the forename
// level (row) and the third-part level (column); the company matrix by the
// levels of the three parts of COY_NAME. Tables exist for the levels EQUAL to
// SOUNDS_APPROX; the two empty levels have no table of their own.
//
// The built-in matrices are held as text rows, one letter per column in
// level order (S Sure, L Likely, P Possible, - none), so that the code reads
// as the tables it transcribes.
#pragma once

#include <cstdint>
#include <string>

#include "compare/comparison_level.h"

namespace lorvex {

inline constexpr int kMatrixTables = 6;

struct MatchingMatrix {
  std::int32_t verdict[kMatrixTables][kLevelCount][kLevelCount];

  // The verdict for three levels; a table level without a table is none.
  Verdict at(Level table, Level row, Level column) const {
    return table < kMatrixTables ? static_cast<Verdict>(verdict[table][row][column]) : kNoVerdict;
  }
};

enum class NameMatrixType { kPersonal, kPersonal2, kHousehold };

MatchingMatrix build_name_matrix(NameMatrixType type);
MatchingMatrix build_company_matrix();
MatchingMatrix empty_matrix();

// Loads a matrix file over `matrix` (which is not cleared first). Returns
// false, changing nothing, when the file cannot be read or its first line
// lacks the mark "!*lx2*!".
//
// File form: lines ending in line feed, each read up to 99 characters. After
// the mark, lines beginning with "!" are comments; the first other line is
// read and discarded; then come up to 48 row lines, table 0 rows 0 to 7,
// table 1 and so on. A row line shorter than 6 characters leaves its row as
// it was; otherwise its first six characters (any case) are the verdicts of
// the columns EQUAL, APPROX, CONTAINS, UNEQUAL, ONE_EMPTY and BOTH_EMPTY:
// S, L, P, anything else none. The two sound columns are never changed.
bool load_matrix_file(const std::string& path, MatchingMatrix& matrix);

}  // namespace lorvex
