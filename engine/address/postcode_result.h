// PostcodeResult: the postcode group of Generate's results area, which the
// postcode analysis, the postcode search among the address words, the
// mailsort rules and the foreign-address reset write, and which Generate
// merges into the working copy (each field only where the working copy's is
// still empty; RESIDUECODE whenever the result holds one).
//
// Field names are those of the working copy. PostIn holds the inward code,
// or the sector part when there is no inward code; Sector keeps the sector
// part alone so that "has an inward code" can be told apart. RESIDUECODE
// starts at '9', the value of a postcode for which no code was found.
//
// A plain value owned by whoever runs Generate; value-initialise it
// (PostcodeResult r{} or make_postcode_result()).
#pragma once

#include "object/fixed_text.h"

namespace lorvex {

inline constexpr char kResidueNoCode = '9';
inline constexpr char kResidueTrimmed = '1';
inline constexpr char kResidueTownCode = '4';
inline constexpr char kResidueForeign = 'G';

struct PostcodeResult {
  FixedText<100> Postcode{};
  FixedText<4> PostOut{};
  FixedText<3> PostIn{};
  FixedText<3> Sector{};
  FixedText<30> MAILSORTSELECTIONCODE{};
  char RESIDUECODE = kResidueNoCode;
  bool present = false;
  bool bfpo = false;

  bool has_inward_code() const noexcept { return !PostIn.empty() && Sector.empty(); }
};

inline PostcodeResult make_postcode_result() noexcept { return PostcodeResult{}; }

}  // namespace lorvex
