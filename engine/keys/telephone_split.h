// The split of a telephone or fax number into area code, local code and
// extension, as Generate does it.
//
// 1. An extension marker ("x", "X", "#" or "ext", after the first digit)
//    ends the number; the digits after it are the extension.
// 2. Every other character than a digit becomes a blank, runs of blanks
//    shrink to one, blanks at both ends go (a leading "(" or "+" gives no
//    blank of its own). Positions below count from 0.
// 3. With a second blank, when the part after it has at most 4 digits and
//    the part between the blanks more than 4, the part after it is the
//    extension.
// 4. The length of what remains (with its blanks) and the position of the
//    first blank decide the area code's length in digits:
//      6, 7   none
//      11     3 when the 2nd and 3rd digits are "1"; 2 when the 2nd is "2";
//             2 when the first blank is at 4
//      12     2 with the blank at 3; at 4, 2 when the 2nd digit is "2" else 3;
//             at 5, 3 when the number starts "011"
//      13     5 with the blank at 1; length - 6 at 2; at 3, 3 when the 2nd
//             digit is "2"; at 4, 2 when the 2nd digit is "2" else 3
//      14     3 when the 3rd digit is "1", else length - 6
//    and none for any other length or position.
// 5. The area code is that many leading digits; the local code the rest of
//    the digits.
// For North American data (US lists) a number of ten digits whose first is
// 2 to 9, or of eleven whose first is 1 and second 2 to 9 (a country code
// before it), is the area code's three digits and the seven of the local
// number, however it was written ("(217) 555-0123", "+1 217 555 0123"); the
// rules above, made for UK numbers, would cut "21" from it.
// A pure function over plain values; no allocation.
#pragma once

#include <string_view>

#include "object/fixed_text.h"

namespace lorvex {

struct TelephoneParts {
  FixedText<8> area_code{};
  FixedText<31> local_code{};
  FixedText<31> extension{};
};

TelephoneParts split_telephone(std::string_view number, bool north_american = false) noexcept;

}  // namespace lorvex
