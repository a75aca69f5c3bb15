#include "keys/soundit_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "keys/soundit_coder_state.h"

namespace lorvex::soundit {
namespace {

// The rules as rows: {rule, when, emit, advance}. A rule's rows are tried in
// order and the first whose condition holds is taken; the last row of every
// rule holds always.
//
// `when` is empty or terms joined by " & ", all of which must hold:
//   L(k)=x, L(k)!=x   the character at p+k is (is not) the letter x
//   C(k)=x, C(k)!=x   the class letter at p+k is (is not) x: "_" blank,
//                     "@" a o u, "#" e i y, "%" another letter, "." not a letter
//   W(k)=xyz          the window from p+k on reads xyz, a letter testing the
//                     character and a class letter the class letter there
//   [xy]              in place of one letter: any of them; "!=[xy]" none of them
//   L(3)=L(4)         the characters at p+3 and p+4 are equal
//   Mac, !Mac         the word is (is not) a Mac form
//   V=0, V!=0         the vowel codes so far, one fewer in a Mac form, are (are not) 0
//   magic e           an e two places on, followed by a consonant when the
//                     current letter is not itself e, or ending the word
// A position outside the framed word is no character: L, C and W tests on
// it fail and their "!=" forms hold.
//
// `emit` is appended as written, except {K}: the code of the current
// consonant (c is "s" in %e and "k" elsewhere, x is "ks", y is "i" in %r
// and %y, any other letter itself); {CUR}: the current letter; {LV}: its long
// vowel (A E I O U, and I for y); {L1}: the next character.
//
// `advance` is how far p moves on; kTail: as the magic-e tail's rows say.
constexpr int kTail = kMagicETail;

constexpr RuleRow kRows[] = {
    // %e: "s_" when K is "s" is K and "_" too.
    {"%e", "W(2)=y_", "{K}E_", 4},
    {"%e", "C(2)!=_", "{K}", 1},
    {"%e", "", "{K}_", 3},

    {"%l", "W(2)=e_", "{K}yl", 3},
    {"%l", "", "{K}l", 2},

    {"%r", "W(2)=e_", "{K}y", 3},
    {"%r", "", "{K}", 1},

    {"%s", "W(2)=io", "{K}Sy", 4},
    {"%s", "L(0)=r & C(2)=_", "ys_", 3},
    {"%s", "", "{K}", 1},

    {"%y", "W(2)=r[@#]", "{K}Ir", 3},
    {"%y", "W(2)=r%", "{K}ir", 3},
    {"%y", "C(2)!=_", "{K}", 1},
    {"%y", "", "{K}E_", 3},

    // &%: y counts as i throughout (its long vowel is I already).
    {"&%", "magic e", "{LV}{L1}", kTail},
    {"&%", "L(0)=a & W(1)=lm & L(3)!=[aiouy]", "R", 2},
    {"&%", "L(0)=o & W(1)=lm & L(3)!=[aiouy]", "O", 2},
    {"&%", "L(0)=y", "i", 1},
    {"&%", "", "{CUR}", 1},

    {"&c", "magic e", "{LV}s", kTail},
    {"&c", "W(2)=e[@#]", "{CUR}s", 2},
    {"&c", "", "{CUR}", 1},

    {"&g", "magic e & L(0)=a & V=0", "Aj", kTail},
    {"&g", "magic e & L(0)=a", "aj", kTail},
    {"&g", "magic e", "{LV}j", kTail},
    {"&g", "W(2)=ue_ & V=0", "{LV}g_", 5},
    {"&g", "W(2)=ue_", "{CUR}g_", 5},
    {"&g", "", "{CUR}", 1},

    {"&s", "magic e", "{LV}s", kTail},
    {"&s", "C(2)=_ & L(0)=e", "s_", 3},
    {"&s", "", "{CUR}", 1},

    {"&t", "", "{CUR}", 1},

    {"&x", "", "{CUR}", 1},

    // _%: at the frame's blank; c before l is written k.
    {"_%", "L(1)=x", "_z", 2},
    {"_%", "W(1)=ps", "_s", 3},
    {"_%", "W(1)=pn", "_n", 3},
    {"_%", "W(1)=cl", "_kl", 3},
    {"_%", "L(2)=l", "_{L1}l", 3},
    {"_%", "", "_", 1},

    {"_i", "C(2)=[#@]", "_I", 2},
    {"_i", "", "_i", 2},

    {"_k", "L(2)=h", "_k", 3},
    {"_k", "L(2)=n", "_n", 3},
    {"_k", "", "_k", 2},

    {"_t", "L(2)=h", "_T", 3},
    {"_t", "", "_t", 2},

    {"_w", "L(2)=h & L(3)=o", "_h", 3},
    {"_w", "L(2)=h", "_w", 3},
    {"_w", "L(2)=r", "_r", 3},
    {"_w", "", "_w", 2},

    {"ai", "L(2)!=r", "A", 2},
    {"ai", "C(3)!=[#@]", "H", 3},
    {"ai", "L(3)=e & C(4)=_", "H", 4},
    {"ai", "", "Hr", 3},

    {"ar", "W(2)=r_", "R_", 4},
    {"ar", "L(2)!=r", "R", 2},
    {"ar", "", "ar", 3},

    {"au", "C(-1)=_ & W(2)=gh", "o", 4},
    {"au", "C(-1)=_", "o", 2},
    {"au", "W(2)=gh", "c", 4},
    {"au", "", "c", 2},

    {"ay", "L(2)!=r", "A", 2},
    {"ay", "", "H", 3},

    {"b_", "L(-1)=m", "_", 2},
    {"b_", "", "b_", 2},

    {"ce", "", "s", 1},

    {"ci", "", "s", 1},

    {"cy", "", "s", 1},

    {"ch", "W(2)=re_", "ky_", 5},
    {"ch", "C(2)=%", "k", 2},
    {"ch", "C(-1)!=_ & L(2)=o", "k", 2},
    {"ch", "", "F", 2},

    {"cl", "W(2)=e_", "kyl_", 4},
    {"cl", "", "k", 1},

    {"cr", "W(2)=e_", "ky_", 4},
    {"cr", "W(2)=es_", "kys_", 5},
    {"cr", "", "k", 1},

    {"de", "", "d", 1},

    {"di", "", "d", 1},

    {"ea", "L(2)=r", "x", 3},
    {"ea", "W(-1)=head_", "ed_", 4},
    {"ea", "L(2)=y", "E", 3},
    {"ea", "", "E", 2},

    {"ed", "", "e", 1},

    {"ee", "L(2)!=r", "E", 2},
    {"ee", "", "x", 3},

    {"ei", "W(2)=gh_", "E_", 5},
    {"ei", "W(2)=gh", "A", 4},
    {"ei", "", "A", 2},

    // er and ir: before a consonant "Y", unless it is another r.
    {"er", "W(2)=r_", "Y_", 4},
    {"er", "W(2)=e[@#]", "er", 3},
    {"er", "W(2)=e[%_]", "x", 3},
    {"er", "C(2)=[#@]", "er", 2},
    {"er", "L(2)=r", "e", 1},
    {"er", "C(2)=%", "Y", 2},
    {"er", "C(2)=_", "Y_", 3},
    {"er", "", "e", 1},

    // ew, ge: after a Mac prefix the name proper opens 3 or 4 positions in.
    {"ew", "C(-1)=_", "JU", 2},
    {"ew", "Mac & C(-3)=_", "JU", 2},
    {"ew", "Mac & C(-4)=_", "JU", 2},
    {"ew", "", "U", 2},

    {"ey", "C(2)=_", "E", 2},
    {"ey", "C(3)=_ & L(2)=s", "E", 2},
    {"ey", "L(2)!=r", "A", 2},
    {"ey", "", "H", 3},

    {"ge", "C(-1)=_ & W(2)=of", "je", 3},
    {"ge", "C(-1)=_", "g", 1},
    {"ge", "Mac & C(-3)=_", "g", 1},
    {"ge", "Mac & C(-4)=_", "g", 1},
    {"ge", "", "j", 1},

    // gh: silent after a vowel, unless it opens the name after a Mac prefix.
    {"gh", "L(2)=t", "t", 3},
    {"gh", "C(2)!=[#@_]", "g", 2},
    {"gh", "C(-1)!=% & !Mac", "", 2},
    {"gh", "C(-1)!=% & C(-3)!=_", "", 2},
    {"gh", "", "g", 2},

    {"gi", "L(-1)=c", "g", 1},
    {"gi", "C(-1)=_", "g", 1},
    {"gi", "", "j", 1},

    {"gy", "", "j", 1},

    {"he", "", "h", 1},

    {"i&", "", "i", 1},

    {"ia", "", "Ia", 2},

    {"ie", "W(2)=r[%_]", "x", 3},
    {"ie", "W(2)=s_", "Es_", 4},
    {"ie", "", "E", 2},

    {"ig", "W(2)=e[#@%]", "Ij", 2},
    {"ig", "W(2)=e_", "Ij", 3},
    {"ig", "W(2)=n[#@]", "ig", 2},
    {"ig", "W(2)=n[%_]", "In", 2},
    {"ig", "L(2)=h", "I", 3},
    {"ig", "W(2)=ue_", "Ig_", 5},
    {"ig", "", "i", 1},

    {"ij", "L(2)=k", "I", 2},
    {"ij", "", "i", 1},

    {"ir", "W(2)=e[@#]", "Ir", 3},
    {"ir", "W(2)=e[%_]", "X", 3},
    {"ir", "C(2)=[#@]", "ir", 2},
    {"ir", "L(2)=r", "i", 1},
    {"ir", "C(2)=%", "Y", 2},
    {"ir", "C(2)=_", "Ey_", 3},
    {"ir", "", "i", 1},

    {"iv", "", "i", 1},

    {"le", "C(-1)=% & C(-2)!=_ & C(2)=_", "yl", 2},
    {"le", "", "l", 1},

    // ma, mc: an m that opens a Mac form (after the blank, or after o')
    // codes the prefix, "mac" (k = 1) or "mc" and "ma" (k = 0): "my" before
    // c, g, k or q at p+k+2, else "myk"; advance k+2.
    {"ma", "!Mac", "m", 1},
    {"ma", "C(-1)!=[_.]", "m", 1},
    {"ma", "L(2)=c & L(3)=[cgkq]", "my", 3},
    {"ma", "L(2)=c", "myk", 3},
    {"ma", "L(2)=[cgkq]", "my", 2},
    {"ma", "", "myk", 2},

    {"mc", "!Mac", "m", 1},
    {"mc", "C(-1)!=[_.]", "m", 1},
    {"mc", "L(2)=[cgkq]", "my", 2},
    {"mc", "", "myk", 2},

    {"mp", "L(2)=s & C(3)!=_", "ms", 3},
    {"mp", "L(2)=b", "mb", 3},
    {"mp", "", "m", 1},

    {"nc", "", "n", 1},

    {"nq", "", "n", 1},

    {"ng", "L(2)=h", "N", 3},
    {"ng", "", "N", 2},

    {"og", "", "o", 1},

    {"ox", "", "o", 1},

    {"oo", "L(2)!=r", "W", 2},
    {"oo", "", "L", 3},

    {"or", "W(2)=r_", "c_", 4},
    {"or", "W(2)=e_", "c", 2},
    {"or", "W(2)=es_", "cs", 4},
    {"or", "C(2)=[@#]", "cr", 2},
    {"or", "L(2)!=r", "c", 2},
    {"or", "", "o", 1},

    {"ou", "W(2)=rt", "ct", 4},
    {"ou", "W(2)=r[%_]", "Q", 3},
    {"ou", "W(2)=s_", "ys_", 4},
    {"ou", "W(2)=gh_ & V!=0", "q_", 5},
    {"ou", "W(2)=gh_", "of_", 5},
    {"ou", "W(2)=re_", "Q_", 5},
    {"ou", "", "q", 2},

    {"ow", "C(2)=_ & V!=0", "O", 2},
    {"ow", "L(2)=s & C(3)=_ & V!=0", "O", 2},
    {"ow", "", "q", 2},

    {"ph", "L(-1)=e & L(2)=e", "v", 2},
    {"ph", "", "f", 2},

    {"qe", "", "k", 1},

    {"ql", "", "k", 1},

    {"qr", "", "k", 1},

    {"qy", "", "k", 1},

    {"qu", "", "kw", 2},

    {"ru", "", "r", 1},

    {"sc", "W(2)=h%", "S", 3},
    {"sc", "W(2)=h[@#]", "sk", 3},
    {"sc", "", "s", 1},

    {"si", "", "s", 1},

    {"sm", "C(2)=_", "zym_", 3},
    {"sm", "", "s", 1},

    {"tc", "L(2)=h", "", 1},
    {"tc", "", "t", 1},

    {"te", "", "t", 1},

    {"ti", "", "t", 1},

    {"th", "W(2)=ill_", "t", 2},
    {"th", "", "T", 2},

    {"tt", "L(2)=h", "T", 3},
    {"tt", "", "t", 2},

    {"ug", "W(2)=h[@%_]", "U", 3},
    {"ug", "W(2)=e[@#%]", "Uj", 2},
    {"ug", "W(2)=e_", "Uj_", 4},
    {"ug", "L(2)=n", "Un", 3},
    {"ug", "W(2)=he", "U", 4},
    {"ug", "W(2)=hi", "U", 3},
    {"ug", "W(2)=ue_ & V!=0", "ug_", 5},
    {"ug", "W(2)=ue_", "Ug_", 5},
    {"ug", "", "u", 1},

    {"ui", "W(2)=re", "wX", 4},
    {"ui", "L(2)!=r", "W", 2},
    {"ui", "", "M", 3},

    {"ur", "L(2)=e", "M", 2},
    {"ur", "C(2)!=[_%]", "u", 1},
    {"ur", "L(2)!=r", "Y", 2},
    {"ur", "", "u", 1},

    {"we", "", "w", 1},

    {"wl", "", "w", 1},

    {"xe", "", "ks", 1},

    {"xi", "", "ks", 1},

    {"xr", "", "ks", 1},

    {"xy", "", "ksi", 2},

    {"y&", "C(-1)=% & C(-2)=_", "I", 1},
    {"y&", "", "J", 1},

    {"yl", "", "y", 1},

    {"yr", "W(2)=e[_%]", "X", 3},
    {"yr", "W(2)=e[#@]", "Xr", 3},
    {"yr", "C(2)=_", "x_", 3},
    {"yr", "", "Y", 2},
};

// The magic-e tail: past a final e; onto the e (so that it is coded) before
// a last consonant or an r; past it before two more letters; onto it before a
// doubled last letter; else past it.
constexpr RuleRow kTailRows[] = {
    {"tail", "W(2)=e_", "", 3},
    {"tail", "C(4)=_", "", 2},
    {"tail", "L(3)=r", "", 2},
    {"tail", "C(5)!=_", "", 3},
    {"tail", "L(3)=L(4)", "", 2},
    {"tail", "", "", 3},
};

// ---- the rows compiled ---------------------------------------------------------

// A row's L, C and W terms become checks of single positions: the pattern
// bits at p+at (soundit_coder_state.h) meet `mask`, or for a "!=" term do
// not. A mask is a set of letters or a set of class letters.
struct Check {
  std::int8_t at = 0;
  bool negated = false;
  std::uint32_t mask = 0;
};

constexpr int kMaxChecks = 5;  // "W(-1)=head_"
constexpr int kMaxEmit = 5;

// The named conditions.
enum Flag : std::uint8_t {
  kMagicE = 1,
  kMac = 2,
  kNotMac = 4,
  kVZero = 8,
  kVNotZero = 16,
  kDoubledL3 = 32,
};

// The placeholders of `emit`, below any code letter.
enum Placeholder : char { kConsonant = 1, kCurrent = 2, kLongVowel = 3, kNext = 4 };

struct CompiledRow {
  std::array<Check, kMaxChecks> checks{};
  std::uint8_t check_count = 0;
  std::uint8_t flags = 0;
  std::array<char, kMaxEmit> emit{};
  std::uint8_t emit_length = 0;
  char consonant_rule = 0;  // the letter after "%" that {K} depends on
  std::int8_t advance = 0;
};

constexpr int parse_offset(std::string_view s) {
  bool minus = false;
  if (!s.empty() && s[0] == '-') {
    minus = true;
    s.remove_prefix(1);
  }
  if (s.empty()) throw "an offset is a number";
  int value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') throw "an offset is a number";
    value = value * 10 + (c - '0');
  }
  return minus ? -value : value;
}

// Appends the checks of an L, C or W term to `r`.
constexpr void compile_term(std::string_view term, CompiledRow& r) {
  const char kind = term.empty() ? '\0' : term[0];
  if (kind != 'L' && kind != 'C' && kind != 'W') throw "a term is L(k), C(k), W(k) or a named condition";
  const std::size_t close = term.find(')');
  if (term.size() < 2 || term[1] != '(' || close == std::string_view::npos) throw "a position is written (k)";
  int at = parse_offset(term.substr(2, close - 2));
  std::string_view rest = term.substr(close + 1);
  bool negated = false;
  if (rest.starts_with("!=")) {
    negated = true;
    rest.remove_prefix(2);
  } else if (rest.starts_with("=")) {
    rest.remove_prefix(1);
  } else {
    throw "a position is followed by = or !=";
  }
  int length = 0;
  while (!rest.empty()) {
    std::string_view members = rest.substr(0, 1);
    if (rest[0] == '[') {
      const std::size_t end = rest.find(']');
      if (end == std::string_view::npos || end < 2) throw "a set [..] is closed and not empty";
      members = rest.substr(1, end - 1);
      rest.remove_prefix(end + 1);
    } else {
      rest.remove_prefix(1);
    }
    std::uint32_t mask = 0;
    bool letters = false, classes = false;
    for (const char c : members) {
      if (letter_bit(c) != 0) letters = true;
      else if (class_bit(c) != 0) classes = true;
      else throw "a pattern holds the letters a-z and the class letters _ @ # % .";
      mask |= letter_bit(c) | class_bit(c);
    }
    if (letters && classes) throw "an item tests a character or a class letter, not both";
    if ((kind == 'L' && classes) || (kind == 'C' && letters)) throw "L tests letters, C class letters";
    // The rules run with p at most n - 3; the margins hold what lies beyond.
    if (at < -CoderState::kBitsMargin || at >= CoderState::kBitsMargin) throw "a test reads within the margins";
    if (r.check_count == kMaxChecks) throw "a row checks at most 5 positions";
    r.checks[r.check_count++] = Check{static_cast<std::int8_t>(at), negated, mask};
    ++at;
    ++length;
  }
  if (length == 0) throw "a test has a pattern";
  if (kind != 'W' && length != 1) throw "L and C test one position";
  // A window matches as a whole, so "!=" would need more than single checks.
  if (kind == 'W' && negated) throw "a window is tested only for a match";
}

constexpr CompiledRow compile(const RuleRow& row) {
  CompiledRow r;
  std::string_view rest = row.when;
  while (!rest.empty()) {
    const std::size_t and_at = rest.find(" & ");
    const std::string_view term = rest.substr(0, and_at);
    rest = and_at == std::string_view::npos ? std::string_view() : rest.substr(and_at + 3);
    if (term == "magic e") r.flags |= kMagicE;
    else if (term == "Mac") r.flags |= kMac;
    else if (term == "!Mac") r.flags |= kNotMac;
    else if (term == "V=0") r.flags |= kVZero;
    else if (term == "V!=0") r.flags |= kVNotZero;
    else if (term == "L(3)=L(4)") r.flags |= kDoubledL3;
    else compile_term(term, r);
  }
  rest = row.emit;
  while (!rest.empty()) {
    char part = rest[0];
    std::size_t used = 1;
    if (rest[0] == '{') {
      const std::size_t end = rest.find('}');
      const std::string_view name = rest.substr(0, end + 1);
      if (name == "{K}") part = kConsonant;
      else if (name == "{CUR}") part = kCurrent;
      else if (name == "{LV}") part = kLongVowel;
      else if (name == "{L1}") part = kNext;
      else throw "emit knows {K}, {CUR}, {LV} and {L1}";
      used = name.size();
    }
    if (r.emit_length == kMaxEmit) throw "a row emits at most 5 parts";
    r.emit[r.emit_length++] = part;
    rest.remove_prefix(used);
    if (part == kConsonant) {
      if (!row.rule.starts_with("%")) throw "{K} belongs to the % rules";
      r.consonant_rule = row.rule[1];
    }
  }
  if (row.advance != kTail && (row.advance < 1 || row.advance > 5)) throw "an advance is 1 to 5, or kTail";
  r.advance = static_cast<std::int8_t>(row.advance);
  return r;
}

// A rule's rows are kRows[first, first + count).
struct RuleSpan {
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};

constexpr std::size_t kRowCount = std::size(kRows);
constexpr std::size_t kTailRowCount = std::size(kTailRows);

// The rules' rows, then the tail's.
struct CompiledRules {
  std::array<CompiledRow, kRowCount + kTailRowCount> rows{};
  std::array<RuleSpan, kRuleCount> spans{};
};

// Rows of one rule, tried in order: only the last holds always, and no
// condition is written twice (the second could never be taken).
constexpr void check_rule(const RuleRow* rows, std::size_t count) {
  if (count == 0) throw "every rule has rows";
  for (std::size_t i = 0; i < count; ++i) {
    if (rows[i].when.empty() != (i + 1 == count)) throw "a rule's last row, and only it, holds always";
    for (std::size_t j = 0; j < i; ++j)
      if (rows[j].when == rows[i].when) throw "a rule lists a condition twice";
  }
}

constexpr CompiledRules compile_rules() {
  CompiledRules c;
  std::size_t i = 0;
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const std::size_t first = i;
    while (i < kRowCount && kRows[i].rule == kRuleNames[rule]) {
      c.rows[i] = compile(kRows[i]);
      ++i;
    }
    check_rule(kRows + first, i - first);
    c.spans[static_cast<std::size_t>(rule)] = {static_cast<std::uint16_t>(first),
                                                static_cast<std::uint16_t>(i - first)};
  }
  if (i != kRowCount) throw "rows follow the order of kRuleNames, each rule's together";
  check_rule(kTailRows, kTailRowCount);
  for (std::size_t t = 0; t < kTailRowCount; ++t) {
    c.rows[kRowCount + t] = compile(kTailRows[t]);
    if (!kTailRows[t].emit.empty() || kTailRows[t].advance == kTail) throw "the tail only advances";
  }
  return c;
}

constexpr CompiledRules kCompiled = compile_rules();

// ---- the matcher ----------------------------------------------------------------
//
// The matcher is instantiated per row from the compiled table, so that every
// rule becomes straight code with its own branches, as fast as rules written
// out by hand; a loop over the rows at run time was measurably slower.

// W(2)=e% with the current letter not e, or W(2)=e_: one definition for the
// &%, &c, &g and &s rules.
bool magic_e(const CoderState& s) {
  if (s.L(2) != 'e') return false;
  const char after = s.C(3);
  return after == '_' || (after == '%' && s.L(0) != 'e');
}

// The named conditions, tried after the checks.
template <std::uint8_t kFlags>
bool flags_hold(const CoderState& s) {
  if constexpr ((kFlags & kMagicE) != 0)
    if (!magic_e(s)) return false;
  if constexpr ((kFlags & kMac) != 0)
    if (!s.mac) return false;
  if constexpr ((kFlags & kNotMac) != 0)
    if (s.mac) return false;
  if constexpr ((kFlags & kVZero) != 0)
    if (s.V() != 0) return false;
  if constexpr ((kFlags & kVNotZero) != 0)
    if (s.V() == 0) return false;
  if constexpr ((kFlags & kDoubledL3) != 0)
    if (s.L(3) != s.L(4)) return false;
  return true;
}

// Check I of row R, on the pattern bits at p. Outside the frame the bits are
// 0, which meet no mask.
template <std::size_t R, std::size_t I>
bool check_holds(const std::uint32_t* bits) {
  constexpr Check check = kCompiled.rows[R].checks[I];
  return ((bits[check.at] & check.mask) != 0) != check.negated;
}

// Whether row R holds at the state's position.
template <std::size_t R>
bool holds(const CoderState& s) {
  constexpr CompiledRow row = kCompiled.rows[R];
  const std::uint32_t* bits = s.bits_at(0);
  const bool checked = [bits]<std::size_t... I>(std::index_sequence<I...>) {
    return (check_holds<R, I>(bits) && ...);
  }(std::make_index_sequence<row.check_count>{});
  return checked && flags_hold<row.flags>(s);
}

char long_vowel(char v) {
  switch (v) {
    case 'a': return 'A';
    case 'e': return 'E';
    case 'i': return 'I';
    case 'o': return 'O';
    case 'u': return 'U';
    case 'y': return 'I';
    default: return v;
  }
}

void emit_consonant(char cur, char rule, CoderState& s) {
  if (cur == 'c') {
    s.emit(rule == 'e' ? 's' : 'k');
  } else if (cur == 'x') {
    s.emit("ks");
  } else if (cur == 'y' && (rule == 'r' || rule == 'y')) {
    s.emit('i');
  } else {
    s.emit(cur);
  }
}

template <char kPart, char kConsonantRule>
void emit_part(CoderState& s) {
  if constexpr (kPart == kConsonant) emit_consonant(s.L(0), kConsonantRule, s);
  else if constexpr (kPart == kCurrent) s.emit(s.L(0));
  else if constexpr (kPart == kLongVowel) s.emit(long_vowel(s.L(0)));
  else if constexpr (kPart == kNext) s.emit(s.L(1));
  else s.emit(kPart);
}

constexpr std::size_t kFirstTailRow = kRowCount;
constexpr std::size_t kLastTailRow = kRowCount + kTailRowCount - 1;

template <std::size_t R, std::size_t kLast>
int run_from(CoderState& s);

// Appends row R's code and returns its advance.
template <std::size_t R>
int apply(CoderState& s) {
  constexpr CompiledRow row = kCompiled.rows[R];
  [&s]<std::size_t... I>(std::index_sequence<I...>) {
    (emit_part<kCompiled.rows[R].emit[I], kCompiled.rows[R].consonant_rule>(s), ...);
  }(std::make_index_sequence<row.emit_length>{});
  // The tail reads only the frame, so it may follow the emission.
  if constexpr (row.advance == kTail) return run_from<kFirstTailRow, kLastTailRow>(s);
  else return row.advance;
}

// Applies the first of rows R..kLast that holds; kLast always does.
template <std::size_t R, std::size_t kLast>
int run_from(CoderState& s) {
  if constexpr (R == kLast) return apply<R>(s);
  else return holds<R>(s) ? apply<R>(s) : run_from<R + 1, kLast>(s);
}

// The first of rows R..kLast that holds.
template <std::size_t R, std::size_t kLast>
std::size_t find_from(const CoderState& s) {
  if constexpr (R == kLast) return R;
  else return holds<R>(s) ? R : find_from<R + 1, kLast>(s);
}

template <std::size_t kRule>
int run(CoderState& s) {
  constexpr RuleSpan span = kCompiled.spans[kRule];
  return run_from<span.first, span.first + span.count - 1u>(s);
}

template <std::size_t kRule>
std::size_t find(const CoderState& s) {
  constexpr RuleSpan span = kCompiled.spans[kRule];
  return find_from<span.first, span.first + span.count - 1u>(s);
}

using Runner = int (*)(CoderState&);
using Finder = std::size_t (*)(const CoderState&);

constexpr auto kRunners = []<std::size_t... R>(std::index_sequence<R...>) {
  return std::array<Runner, sizeof...(R)>{&run<R>...};
}(std::make_index_sequence<kRuleCount>{});

constexpr auto kFinders = []<std::size_t... R>(std::index_sequence<R...>) {
  return std::array<Finder, sizeof...(R)>{&find<R>...};
}(std::make_index_sequence<kRuleCount>{});

}  // namespace

std::span<const RuleRow> rule_rows() { return kRows; }
std::span<const RuleRow> magic_e_tail_rows() { return kTailRows; }

const RuleRow& matching_row(int rule, const CoderState& state) {
  return kRows[kFinders[static_cast<std::size_t>(rule)](state)];
}

const RuleRow& matching_tail_row(const CoderState& state) {
  return kTailRows[find_from<kFirstTailRow, kLastTailRow>(state) - kFirstTailRow];
}

int run_rule(int rule, CoderState& state) { return kRunners[static_cast<std::size_t>(rule)](state); }

}  // namespace lorvex::soundit
