// The entry table of the SOUNDIT coder.
//
// The coder walks the framed word and at each position looks up the entry
// for the current character (row) and the next one (column). Rows and
// columns are indexed by char_index(): 0 for the frame's blank, 1-26 for a-z
// and 27 ("other") for every other character, accented letters included.
// Each row has a default entry and lists the columns that differ (kEntryRows
// in the .cpp, written as the table is read); the lookup table is built from
// those rows at compile time.
//
// An entry is a text of up to 3 characters. "1xy" runs the context rule xy
// (soundit_rules.h); "2" appends nothing and advances 1; "4..." appends the
// rest and advances 2; another leading digit appends the rest and advances 1;
// an entry without a leading digit is appended whole and advances 1.
//
// Immutable data; safe from any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace lorvex::soundit {

inline constexpr int kIndexCount = 28;
inline constexpr int kBlankIndex = 0;
inline constexpr int kOtherIndex = 27;

constexpr int char_index(char c) {
  if (c == ' ') return kBlankIndex;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return kOtherIndex;
}

enum class EntryAction : std::uint8_t { kAppend, kRule };

// One compiled entry. For kAppend, `emit` is appended and the position
// advances by `advance`; for kRule, rule number `rule` runs.
struct Entry {
  std::string_view text;  // the entry as the table writes it
  EntryAction action;
  std::uint8_t advance;
  std::string_view emit;
  std::int8_t rule;
};

// Requires: 0 <= current, next < kIndexCount.
const Entry& entry_at(int current, int next);

// The entry's text for a current and a next character (any bytes).
inline std::string_view entry_text(char current, char next) {
  return entry_at(char_index(current), char_index(next)).text;
}

}  // namespace lorvex::soundit
