/*
 * Holds the SOUNDIT entry table as one row per current character, each with a default entry plus
 * the columns that differ, and turns it at compile time into a full 28 by 28 grid of compiled
 * entries. compile() parses one entry text into an action, an advance, and either the code to
 * append or the number of the rule to run. build_entry_table() fills each row with its default and
 * then overwrites the listed cells. Every check throws during constant evaluation, so a malformed
 * entry, an unknown rule name or rows out of order fail the build rather than reaching run time.
 */
#include "keys/soundit_entries.h"

#include <array>
#include <span>

#include "keys/soundit_rules.h"

namespace lorvex::soundit {
namespace {

// In the rows below ' ' is the frame's blank and '.' stands for any
// character that is not a letter (the "other" row and column).
struct Cell {
  // Column character: ' ' for the blank, '.' for the other column, else a lowercase letter;
  // char_index() maps it to its column.
  char next;
  const char* entry;
};

// cells lists only the columns whose entry differs from default_entry; a later cell for the same
// column overwrites an earlier one.
struct Row {
  char current;
  const char* default_entry;
  std::span<const Cell> cells;
};

// At a blank followed by s the entry is "1_%", which runs rule _%. A blank followed by another
// blank gives "4_", which appends "_" and advances 2.
constexpr Cell kBlank[] = {{' ', "4_"}, {'b', "1_%"}, {'c', "1_%"}, {'f', "1_%"}, {'g', "1_%"},
                           {'h', "4_h"}, {'i', "1_i"}, {'k', "1_k"}, {'p', "1_%"}, {'s', "1_%"},
                           {'t', "1_t"}, {'w', "1_w"}, {'x', "1_%"}};
// In the vowel rows, "4R" for a before a appends R and consumes both letters. Before j, o, q and
// non-letters a plain text appends and advances 1.
constexpr Cell kA[] = {{' ', "a"},   {'a', "4R"},  {'c', "1&c"}, {'e', "4A"},  {'g', "1&g"}, {'h', "4R"},
                       {'i', "1ai"}, {'j', "a"},   {'o', "A"},   {'q', "a"},   {'r', "1ar"}, {'s', "1&s"},
                       {'u', "1au"}, {'w', "4c"},  {'x', "1&x"}, {'y', "1ay"}, {'.', "a"}};
constexpr Cell kB[] = {{' ', "1b_"}, {'b', "4b"},  {'e', "1%e"}, {'h', "4b"},
                       {'l', "1%l"}, {'r', "1%r"}, {'s', "1%s"}, {'y', "1%y"}};
constexpr Cell kC[] = {{'c', "4k"},  {'e', "1ce"}, {'g', "2"},   {'h', "1ch"}, {'i', "1ci"}, {'k', "4k"},
                       {'l', "1cl"}, {'r', "1cr"}, {'s', "1%s"}, {'x', "2"},   {'y', "1cy"}};
constexpr Cell kD[] = {{'d', "2"},   {'e', "1de"}, {'g', "4j"},  {'h', "4d"}, {'i', "1di"},
                       {'l', "1%l"}, {'r', "1%r"}, {'s', "1%s"}, {'y', "1%y"}};
constexpr Cell kE[] = {{' ', "2"},   {'a', "1ea"}, {'c', "1&c"}, {'e', "1ee"}, {'g', "1&g"}, {'h', "4A"},
                       {'i', "1ei"}, {'j', "e"},   {'o', "E"},   {'q', "e"},   {'r', "1er"}, {'s', "1&s"},
                       {'u', "4U"},  {'w', "1ew"}, {'x', "1&x"}, {'y', "1ey"}, {'.', "2"}};
constexpr Cell kF[] = {{'e', "1%e"}, {'f', "4f"},  {'h', "4f"}, {'l', "1%l"},
                       {'r', "1%r"}, {'s', "1%s"}, {'y', "1%y"}};
constexpr Cell kG[] = {{'e', "1ge"}, {'g', "4g"},  {'h', "1gh"}, {'i', "1gi"},
                       {'l', "1%l"}, {'r', "1%r"}, {'s', "1%s"}, {'y', "1gy"}};
// The row default "2" drops an h; before a vowel "h" keeps it, and "hh" gives "4h", one code for
// two letters.
constexpr Cell kH[] = {{'a', "h"}, {'e', "h"}, {'h', "4h"}, {'i', "h"}, {'o', "h"}, {'u', "h"}, {'y', "1%y"}};
constexpr Cell kI[] = {{' ', "E"},   {'a', "E"},   {'c', "1&c"}, {'e', "1ie"}, {'g', "1ig"}, {'h', "4i"},
                       {'i', "i"},   {'j', "i"},   {'o', "E"},   {'q', "i"},   {'r', "1ir"}, {'s', "1&s"},
                       {'u', "i"},   {'w', "i"},   {'x', "1&x"}, {'y', "i"},   {'.', "i"}};
constexpr Cell kJ[] = {{'e', "1%e"}, {'h', "4j"},  {'j', "4j"}, {'l', "1%l"},
                       {'r', "1%r"}, {'s', "1%s"}, {'y', "1%y"}};
constexpr Cell kK[] = {{'e', "1%e"}, {'h', "4k"},  {'k', "4k"}, {'l', "1%l"},
                       {'r', "1%r"}, {'s', "1%s"}, {'x', "2"},  {'y', "1%y"}};
constexpr Cell kL[] = {{'e', "1le"}, {'h', "4l"}, {'l', "4l"}, {'r', "1%r"}, {'s', "1%s"}, {'y', "1%y"}};
constexpr Cell kM[] = {{'a', "1ma"}, {'c', "1mc"}, {'e', "1%e"}, {'h', "4m"},  {'l', "1%l"},
                       {'m', "4m"},  {'p', "1mp"}, {'r', "1%r"}, {'s', "1%s"}, {'y', "1%y"}};
constexpr Cell kN[] = {{'c', "1nc"}, {'e', "1%e"}, {'g', "1ng"}, {'h', "4n"},  {'k', "1nc"}, {'l', "1%l"},
                       {'n', "4n"},  {'q', "1nc"}, {'r', "1%r"}, {'s', "1%s"}, {'y', "1%y"}};
constexpr Cell kO[] = {{' ', "O"},   {'a', "4O"},  {'c', "1&c"}, {'e', "4O"},  {'g', "1&g"}, {'h', "4o"},
                       {'i', "4C"},  {'j', "o"},   {'o', "1oo"}, {'q', "o"},   {'r', "1or"}, {'s', "1&s"},
                       {'u', "1ou"}, {'w', "1ow"}, {'x', "1&x"}, {'y', "4C"},  {'.', "O"}};
constexpr Cell kP[] = {{'e', "1%e"}, {'h', "1ph"}, {'l', "1%l"}, {'p', "4p"},
                       {'r', "1%r"}, {'s', "1%s"}, {'y', "1%y"}};
constexpr Cell kQ[] = {{' ', "k"},   {'a', "k"},  {'e', "1qe"}, {'h', "4kw"}, {'i', "k"},   {'l', "1ql"},
                       {'o', "k"},   {'q', "4kw"}, {'r', "1qr"}, {'u', "1qu"}, {'y', "1qy"}};
constexpr Cell kR[] = {{' ', "y"},   {'e', "1%e"}, {'h', "4r"},  {'l', "1%l"},
                       {'r', "4r"},  {'s', "1%s"}, {'u', "1ru"}, {'y', "1%y"}};
constexpr Cell kS[] = {{'c', "1sc"}, {'e', "1%e"}, {'h', "4S"},  {'i', "1si"}, {'l', "1%l"},
                       {'m', "1sm"}, {'r', "1%r"}, {'s', "4s"},  {'y', "1%y"}, {'z', "4z"}};
constexpr Cell kT[] = {{'c', "1tc"}, {'e', "1te"}, {'h', "1th"}, {'i', "1ti"}, {'l', "1%l"},
                       {'r', "1%r"}, {'s', "1%s"}, {'t', "1tt"}, {'y', "1%y"}};
constexpr Cell kU[] = {{' ', "U"},   {'a', "U"},   {'c', "1&c"}, {'e', "4U"},  {'g', "1ug"}, {'h', "4y"},
                       {'i', "1ui"}, {'j', "u"},   {'o', "U"},   {'q', "u"},   {'r', "1ur"}, {'s', "1&s"},
                       {'u', "4U"},  {'w', "u"},   {'x', "1&x"}, {'y', "4I"},  {'.', "U"}};
constexpr Cell kV[] = {{'e', "1%e"}, {'h', "4v"},  {'l', "1%l"}, {'n', "vy"},
                       {'r', "1%r"}, {'s', "1%s"}, {'v', "4v"},  {'y', "1%y"}};
constexpr Cell kW[] = {{'h', "4w"}, {'n', "4n"}, {'r', "4r"}, {'s', "1%s"}, {'w', "4w"}, {'y', "1%y"}};
constexpr Cell kX[] = {{'e', "1xe"}, {'h', "4ks"}, {'i', "1xi"}, {'l', "1%l"},
                       {'r', "1xr"}, {'s', "4ks"}, {'x', "4ks"}, {'y', "1xy"}};
constexpr Cell kY[] = {{' ', "E"},   {'a', "1y&"}, {'c', "1&c"}, {'e', "1y&"}, {'g', "1&g"}, {'h', "4J"},
                       {'i', "1y&"}, {'j', "i"},   {'o', "1y&"}, {'q', "i"},   {'r', "1yr"}, {'s', "1&s"},
                       {'u', "1y&"}, {'w', "i"},   {'x', "i"},   {'y', "4i"},  {'.', "i"}};
constexpr Cell kZ[] = {{'e', "1%e"}, {'h', "4Z"}, {'l', "1%l"}, {'r', "1%r"}, {'s', "1%s"}, {'y', "1%y"}, {'z', "4z"}};
// The '.' column covers every character that char_index() sends to 27, so "4." appends one '.' for
// a pair of non-letters and advances past both.
constexpr Cell kOther[] = {{'h', "4.h"}, {'.', "4."}};

// Rows must appear in char_index() order (blank, a to z, other); build_entry_table() checks this
// instead of searching by character.
constexpr Row kEntryRows[] = {
    {' ', "_", kBlank}, {'a', "1&%", kA}, {'b', "b", kB},  {'c', "k", kC},   {'d', "d", kD},   {'e', "1&%", kE},
    {'f', "f", kF},     {'g', "g", kG},   {'h', "2", kH},  {'i', "1&%", kI}, {'j', "j", kJ},   {'k', "k", kK},
    {'l', "l", kL},     {'m', "m", kM},   {'n', "n", kN},  {'o', "1&%", kO}, {'p', "p", kP},   {'q', "kw", kQ},
    {'r', "r", kR},     {'s', "s", kS},   {'t', "t", kT},  {'u', "1&%", kU}, {'v', "v", kV},   {'w', "w", kW},
    {'x', "ks", kX},    {'y', "1&%", kY}, {'z', "z", kZ},  {'.', ".", kOther},
};
// One row per index, so no current character is left without a row.
static_assert(sizeof kEntryRows / sizeof kEntryRows[0] == kIndexCount);

// Examples: "1ai" becomes kRule with the index find_rule("ai") returns; "2" appends nothing and
// advances 1; "4kw" appends "kw" and advances 2; "ks" appends "ks" and advances 1. text keeps the
// whole entry, so entry_text() reads back exactly what the table wrote.
constexpr Entry compile(const char* text) {
  const std::string_view t(text);
  if (t.empty() || t.size() > 3) throw "an entry has 1 to 3 characters";
  const char lead = t[0];
  if (lead == '1') {
    const int rule = find_rule(t.substr(1));
    if (rule < 0) throw "an entry names a rule that does not exist";
    // advance stays 0 here because the rule's matching row decides how far p moves; rule is
    // narrowed to int8_t.
    return {t, EntryAction::kRule, 0, {}, static_cast<std::int8_t>(rule)};
  }
  // Only the lone "2" occurs, so no text after the digit is dropped.
  if (lead == '2') return {t, EntryAction::kAppend, 1, {}, -1};
  if (lead == '4') return {t, EntryAction::kAppend, 2, t.substr(1), -1};
  // Any other leading digit is dropped and the rest is appended with advance 1.
  if (lead >= '0' && lead <= '9') return {t, EntryAction::kAppend, 1, t.substr(1), -1};
  return {t, EntryAction::kAppend, 1, t, -1};
}

using EntryTable = std::array<std::array<Entry, kIndexCount>, kIndexCount>;

constexpr EntryTable build_entry_table() {
  EntryTable table{};
  for (int r = 0; r < kIndexCount; ++r) {
    const Row& row = kEntryRows[r];
    // A row out of place would fill the wrong index, so this throws at compile time.
    if (char_index(row.current) != r) throw "rows are in index order";
    // Defaults go in first so that the listed cells below can override them.
    for (auto& e : table[static_cast<std::size_t>(r)]) e = compile(row.default_entry);
    for (const Cell& cell : row.cells)
      table[static_cast<std::size_t>(r)][static_cast<std::size_t>(char_index(cell.next))] = compile(cell.entry);
  }
  return table;
}

// Being constexpr, every throw in compile() or build_entry_table() becomes a compile error here.
constexpr EntryTable kEntryTable = build_entry_table();

}  // namespace

// No bounds check; indices from char_index() always lie in 0 to 27.
const Entry& entry_at(int current, int next) {
  return kEntryTable[static_cast<std::size_t>(current)][static_cast<std::size_t>(next)];
}

}  // namespace lorvex::soundit
