#include "compare/near_match.h"

#include <cstddef>

namespace lorvex {
namespace {

// The letter pairs that sound alike when a value is a single letter.
int single_letter_group(char c) {
  switch (c) {
    case 'M': case 'N': return 1;
    case 'S': case 'F': return 2;
    case 'G': case 'J': return 3;
    default: return 0;
  }
}

bool holds_digit(std::string_view s) {
  for (char c : s)
    if (c >= '0' && c <= '9') return true;
  return false;
}

// Lengths differ by one: one character of the longer text may be skipped.
bool near_with_one_extra(std::string_view shorter, std::string_view longer) {
  std::size_t i = 0, j = 0;
  bool skipped = false;
  while (i < shorter.size() && j < longer.size()) {
    if (shorter[i] == longer[j]) {
      ++i;
      ++j;
    } else if (skipped) {
      return false;
    } else {
      skipped = true;
      ++j;
    }
  }
  return true;
}

// Equal lengths: one changed character, or one swapped pair.
bool near_same_length(std::string_view a, std::string_view b) {
  std::size_t first = 0, second = 0;
  int differences = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k] == b[k]) continue;
    if (++differences > 2) return false;
    (differences == 1 ? first : second) = k;
  }
  if (differences < 2) return true;
  return a[first] == b[second] && a[second] == b[first];
}

}  // namespace

bool is_near(std::string_view a, std::string_view b) {
  const std::size_t total = a.size() + b.size();
  if (total < 2) return false;
  if (total == 2) {
    if (a.size() != 1) return false;  // one text empty, the other two long
    const int group = single_letter_group(a[0]);
    return group != 0 && group == single_letter_group(b[0]);
  }
  if ((a.size() == 1 || b.size() == 1) && !(holds_digit(a) && holds_digit(b))) return false;
  if (a.size() == b.size()) return near_same_length(a, b);
  if (a.size() + 1 == b.size()) return near_with_one_extra(a, b);
  if (b.size() + 1 == a.size()) return near_with_one_extra(b, a);
  return false;
}

}  // namespace lorvex
