// The context rules of the SOUNDIT coder: the entries of the entry table
// that begin with "1" name one of these rules, which looks at the letters
// and class letters around the current position, appends to the code and
// says how far to advance.
//
// The rules are data: each is a list of rows (a condition, the code it
// emits, the advance), tried in order until one holds, written in the .cpp
// as the rules read and compiled at build time; one matcher runs them.
// kRuleNames fixes each rule's number; run_rule() executes rule number
// `rule` on the coder's state and returns the advance (always at least 1).
// Internal to the SOUNDIT coder; immutable data, safe from any thread (all
// state is the caller's).
#pragma once

#include <cstdint>
#include <span>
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

// The advance of a row that ends with the magic-e tail, which decides it.
inline constexpr int kMagicETail = 0;

// One case of a rule, as the rules write it (the notation is described above
// the table in the .cpp).
struct RuleRow {
  std::string_view rule;  // the rule's name; "tail" for the magic-e tail
  std::string_view when;  // the condition; empty: always
  std::string_view emit;  // the code appended, with {K}, {CUR}, {LV}, {L1}
  int advance;            // or kMagicETail
};

// Every rule's rows, rule by rule in the order of kRuleNames, each rule's in
// the order they are tried; and the rows of the magic-e tail.
std::span<const RuleRow> rule_rows();
std::span<const RuleRow> magic_e_tail_rows();

// The row of rule `rule` (or of the magic-e tail) that applies at the state's
// position: the first whose condition holds.
// Requires: 0 <= rule < kRuleCount; the state's position is inside the word.
const RuleRow& matching_row(int rule, const CoderState& state);
const RuleRow& matching_tail_row(const CoderState& state);

// Runs the rule: appends the matching row's code and returns its advance.
// Requires: as matching_row().
int run_rule(int rule, CoderState& state);

}  // namespace lorvex::soundit
