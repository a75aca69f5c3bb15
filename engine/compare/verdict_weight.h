// The points a verdict scores: the Sure, Likely or Possible weight of a
// weights-table entry; no verdict scores 0.
#pragma once

#include <cstdint>

#include "compare/comparison_level.h"
#include "compare/weights_table.h"

namespace lorvex {

inline std::int32_t verdict_weight(const Weight& w, Verdict v) {
  switch (v) {
    case kSure: return w.sure;
    case kLikely: return w.likely;
    case kPossible: return w.possible;
    default: return 0;
  }
}

}  // namespace lorvex
