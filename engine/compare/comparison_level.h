// Comparison levels and verdicts: how two field values relate, and what a
// matching matrix makes of three levels.
//
// The level codes index the matching matrices (table, row, column) and are
// the values a matrix file's columns name.
#pragma once

#include <cstdint>

namespace lorvex {

enum Level : std::uint8_t {
  kEqual = 0,         // the values are identical
  kApprox = 1,        // they pass the near-match test
  kContains = 2,      // one is contained in the other, or parts cross over
  kUnequal = 3,       // they differ
  kSoundsEqual = 4,   // their sound codes are identical
  kSoundsApprox = 5,  // their sound codes pass the near-match test
  kOneEmpty = 6,      // exactly one is empty
  kBothEmpty = 7,     // both are empty
};
inline constexpr int kLevelCount = 8;

enum Verdict : std::int32_t { kNoVerdict = 0, kSure = 1, kLikely = 2, kPossible = 3 };

}  // namespace lorvex
