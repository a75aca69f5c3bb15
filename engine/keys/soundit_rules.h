// The context rules of the SOUNDIT coder: the entries of the entry table
// that begin with "1" name one of these rules, which looks at the letters
// and class letters around the current position, appends to the code and
// says how far to advance.
//
// kRuleNames fixes each rule's number; run_rule() executes rule number `rule`
// on the coder's state and returns the advance (always at least 1). Internal
// to the SOUNDIT coder; safe from any thread (all state is the caller's).
#pragma once

#include <cstdint>
#include <string_view>

namespace lorvex::soundit {

struct CoderState;

inline constexpr std::string_view kRuleNames[] = {
    "%e", "%l", "%r", "%s", "%y", "&%", "&c", "&g", "&s", "&t", "&x", "_%", "_i", "_k", "_t", "_w",
    "ai", "ar", "au", "ay", "b_", "ce", "ci", "cy", "ch", "cl", "cr", "de", "di", "ea", "ed", "ee",
    "ei", "er", "ew", "ey", "ge", "gh", "gi", "gy", "he", "i&", "ia", "ie", "ig", "ij", "ir", "iv",
    "le", "ma", "mc", "mp", "nc", "nq", "ng", "og", "ox", "oo", "or", "ou", "ow", "ph", "qe", "ql",
    "qr", "qy", "qu", "ru", "sc", "si", "sm", "tc", "te", "ti", "th", "tt", "ug", "ui", "ur", "we",
    "wl", "xe", "xi", "xr", "xy", "y&", "yl", "yr",
};
inline constexpr int kRuleCount = static_cast<int>(sizeof kRuleNames / sizeof kRuleNames[0]);

// The number of the rule called `name`, or -1.
constexpr int find_rule(std::string_view name) {
  for (int i = 0; i < kRuleCount; ++i)
    if (kRuleNames[i] == name) return i;
  return -1;
}

// Requires: 0 <= rule < kRuleCount; the state's position is inside the word.
int run_rule(int rule, CoderState& state);

}  // namespace lorvex::soundit
