// FieldScore: what one field comparison gives Compare: the points to add,
// the comparison level it settled on, and the verdict when a verdict chose
// the points.
#pragma once

#include <cstdint>

#include "compare/comparison_level.h"

namespace lorvex {

struct FieldScore {
  std::int32_t score = 0;
  std::int32_t level = 0;  // a level code, or as the field's rules say (the name level is 1 once scored)
  Verdict verdict = kNoVerdict;
};

}  // namespace lorvex
