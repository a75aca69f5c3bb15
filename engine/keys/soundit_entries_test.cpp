#include "keys/soundit_entries.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex::soundit {
namespace {

// The entry table as it is written down: current character, default entry,
// then the columns that differ ("blank" is the frame's blank, "other" any
// character that is not a letter).
struct TableRow {
  const char* current;
  const char* default_entry;
  // Items of the form "name entry" joined by "; ".
  const char* columns;
};

const TableRow kWrittenTable[] = {
    {"blank", "_", "blank 4_; b 1_%; c 1_%; f 1_%; g 1_%; h 4_h; i 1_i; k 1_k; p 1_%; s 1_%; t 1_t; w 1_w; x 1_%"},
    {"a", "1&%", "blank a; a 4R; c 1&c; e 4A; g 1&g; h 4R; i 1ai; j a; o A; q a; r 1ar; s 1&s; u 1au; w 4c; x 1&x; y 1ay; other a"},
    {"b", "b", "blank 1b_; b 4b; e 1%e; h 4b; l 1%l; r 1%r; s 1%s; y 1%y"},
    {"c", "k", "c 4k; e 1ce; g 2; h 1ch; i 1ci; k 4k; l 1cl; r 1cr; s 1%s; x 2; y 1cy"},
    {"d", "d", "d 2; e 1de; g 4j; h 4d; i 1di; l 1%l; r 1%r; s 1%s; y 1%y"},
    {"e", "1&%", "blank 2; a 1ea; c 1&c; e 1ee; g 1&g; h 4A; i 1ei; j e; o E; q e; r 1er; s 1&s; u 4U; w 1ew; x 1&x; y 1ey; other 2"},
    {"f", "f", "e 1%e; f 4f; h 4f; l 1%l; r 1%r; s 1%s; y 1%y"},
    {"g", "g", "e 1ge; g 4g; h 1gh; i 1gi; l 1%l; r 1%r; s 1%s; y 1gy"},
    {"h", "2", "a h; e h; h 4h; i h; o h; u h; y 1%y"},
    {"i", "1&%", "blank E; a E; c 1&c; e 1ie; g 1ig; h 4i; i i; j i; o E; q i; r 1ir; s 1&s; u i; w i; x 1&x; y i; other i"},
    {"j", "j", "e 1%e; h 4j; j 4j; l 1%l; r 1%r; s 1%s; y 1%y"},
    {"k", "k", "e 1%e; h 4k; k 4k; l 1%l; r 1%r; s 1%s; x 2; y 1%y"},
    {"l", "l", "e 1le; h 4l; l 4l; r 1%r; s 1%s; y 1%y"},
    {"m", "m", "a 1ma; c 1mc; e 1%e; h 4m; l 1%l; m 4m; p 1mp; r 1%r; s 1%s; y 1%y"},
    {"n", "n", "c 1nc; e 1%e; g 1ng; h 4n; k 1nc; l 1%l; n 4n; q 1nc; r 1%r; s 1%s; y 1%y"},
    {"o", "1&%", "blank O; a 4O; c 1&c; e 4O; g 1&g; h 4o; i 4C; j o; o 1oo; q o; r 1or; s 1&s; u 1ou; w 1ow; x 1&x; y 4C; other O"},
    {"p", "p", "e 1%e; h 1ph; l 1%l; p 4p; r 1%r; s 1%s; y 1%y"},
    {"q", "kw", "blank k; a k; e 1qe; h 4kw; i k; l 1ql; o k; q 4kw; r 1qr; u 1qu; y 1qy"},
    {"r", "r", "blank y; e 1%e; h 4r; l 1%l; r 4r; s 1%s; u 1ru; y 1%y"},
    {"s", "s", "c 1sc; e 1%e; h 4S; i 1si; l 1%l; m 1sm; r 1%r; s 4s; y 1%y; z 4z"},
    {"t", "t", "c 1tc; e 1te; h 1th; i 1ti; l 1%l; r 1%r; s 1%s; t 1tt; y 1%y"},
    {"u", "1&%", "blank U; a U; c 1&c; e 4U; g 1ug; h 4y; i 1ui; j u; o U; q u; r 1ur; s 1&s; u 4U; w u; x 1&x; y 4I; other U"},
    {"v", "v", "e 1%e; h 4v; l 1%l; n vy; r 1%r; s 1%s; v 4v; y 1%y"},
    {"w", "w", "h 4w; n 4n; r 4r; s 1%s; w 4w; y 1%y"},
    {"x", "ks", "e 1xe; h 4ks; i 1xi; l 1%l; r 1xr; s 4ks; x 4ks; y 1xy"},
    {"y", "1&%", "blank E; a 1y&; c 1&c; e 1y&; g 1&g; h 4J; i 1y&; j i; o 1y&; q i; r 1yr; s 1&s; u 1y&; w i; x i; y 4i; other i"},
    {"z", "z", "e 1%e; h 4Z; l 1%l; r 1%r; s 1%s; y 1%y; z 4z"},
    {"other", ".", "h 4.h; other 4."},
};

// Characters that stand for a row or column name. "other" is tried with
// several non-letters, an accented letter among them.
std::vector<char> stand_ins(std::string_view name) {
  if (name == "blank") return {' '};
  if (name == "other") return {'\'', '-', '1', '.', '\xF8'};
  return {name[0]};
}

std::vector<std::string> all_names() {
  // The 28 names, one per index, in any order.
  std::vector<std::string> names{"blank", "other"};
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  return names;
}

TEST(SounditEntries, EveryEntryReadsBackAsWritten) {
  // A missing or extra written row fails here, before any cell is compared.
  ASSERT_EQ(std::size(kWrittenTable), static_cast<std::size_t>(kIndexCount));
  int cells = 0;
  for (const TableRow& row : kWrittenTable) {
    std::map<std::string, std::string> listed;
    std::string_view rest = row.columns;
    while (!rest.empty()) {
      // When no "; " follows, find() gives npos and the item runs to the end of rest.
      const std::size_t end = std::min(rest.find("; "), rest.size());
      const std::string_view item = rest.substr(0, end);
      const std::size_t space = item.find(' ');
      // Splits at the first space into column name and entry; emplace keeps the first entry if a
      // column is listed twice.
      listed.emplace(std::string(item.substr(0, space)), std::string(item.substr(space + 1)));
      // Skips the item and its "; ", clamped so the last item empties rest.
      rest.remove_prefix(std::min(end + 2, rest.size()));
    }
    for (const std::string& column : all_names()) {
      const auto it = listed.find(column);
      const std::string expected = it == listed.end() ? row.default_entry : it->second;
      for (const char current : stand_ins(row.current))
        for (const char next : stand_ins(column)) {
          EXPECT_EQ(entry_text(current, next), expected) << "row " << row.current << ", column " << column;
          ++cells;
        }
    }
  }
  EXPECT_GT(cells, kIndexCount * kIndexCount);
}

TEST(SounditEntries, EntriesCompileToTheirActions) {
  struct Case {
    char current, next;
    EntryAction action;
    int advance;
    const char* emit;
  };
  // One case per compile() branch except the rule form, which is checked after the loop.
  const Case cases[] = {
      {'b', 'a', EntryAction::kAppend, 1, "b"},    // no leading digit: appended whole
      {'q', 'a', EntryAction::kAppend, 1, "k"},
      {'x', 'a', EntryAction::kAppend, 1, "ks"},
      {'c', 'g', EntryAction::kAppend, 1, ""},     // "2": nothing, advance 1
      {'a', 'a', EntryAction::kAppend, 2, "R"},    // "4": the rest, advance 2
      {' ', 'h', EntryAction::kAppend, 2, "_h"},
      {'-', 'h', EntryAction::kAppend, 2, ".h"},
  };
  for (const Case& c : cases) {
    const Entry& e = entry_at(char_index(c.current), char_index(c.next));
    EXPECT_EQ(e.action, c.action) << c.current << c.next;
    EXPECT_EQ(e.advance, c.advance) << c.current << c.next;
    EXPECT_EQ(e.emit, c.emit) << c.current << c.next;
  }
  // "1ai" names rule ai, so it must compile to kRule rather than being appended.
  EXPECT_EQ(entry_at(char_index('a'), char_index('i')).action, EntryAction::kRule);
}

}  // namespace
}  // namespace lorvex::soundit
