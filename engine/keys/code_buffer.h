// PhoneticCode: the caller-owned buffer every phonetic coder writes into.
//
// A code is at most 40 characters (SOUNDIT's limit; the plain code and
// Soundex always write exactly 4). It is a FixedText so that it assigns into
// the record's NAME1-NAME3 (20 characters, cut) and NAMEKEY without copies
// through the heap.
#pragma once

#include <cstddef>

#include "object/fixed_text.h"

namespace lorvex {

inline constexpr std::size_t kMaxPhoneticCode = 40;
using PhoneticCode = FixedText<kMaxPhoneticCode>;

}  // namespace lorvex
