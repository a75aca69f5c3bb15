#include "compare/address_comparison.h"

#include "address/address_word_roles.h"
#include "compare/comparison_text.h"
#include "compare/near_match.h"
#include "keys/phonetic_code.h"
#include "refdata/reference_data.h"

namespace lorvex {
namespace {

constexpr int kNone = -1;

bool is_separator(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }
bool stands_alone(char c) noexcept {
  return c == '&' || c == '(' || c == '{' || c == '[' || c == ')' || c == '}' || c == ']' || c == '-';
}
bool ends_word(char c) noexcept { return c == ',' || c == '/'; }

std::string_view trim_line(std::string_view s) noexcept {
  while (!s.empty() && is_separator(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_separator(s.back())) s.remove_suffix(1);
  return s;
}

// The word without the "," or "/" that ended it.
std::string_view bare(std::string_view w) noexcept {
  while (w.size() > 1 && ends_word(w.back())) w.remove_suffix(1);
  return w;
}

bool holds_digit(std::string_view w) noexcept {
  for (char c : w)
    if (is_digit(c)) return true;
  return false;
}

bool is_number_word(std::string_view w) noexcept {
  if (w.empty() || !is_digit(w.front())) return false;
  for (char c : w)
    if (!is_digit(c) && !is_letter_1252(c)) return false;
  return true;
}

bool is_box_word(std::string_view w) noexcept { return w == "BOX" || w == "BOITE" || w == "POSTFACH"; }

char length_code_of(std::string_view plain) noexcept {
  std::size_t n = 0;
  for (char c : plain)
    if (is_letter_1252(c) || is_digit(c)) ++n;
  return static_cast<char>('0' + (n > 9 ? 9 : n));
}

// The short, plain and length forms of a word from its upper-cased text.
void set_forms(ComparisonSide& side, int i) noexcept {
  ComparisonWord& w = side.words[static_cast<std::size_t>(i)];
  const std::string_view upper = w.reading.upper.view();
  w.short_form.assign(upper, kComparisonShortForm);
  assign_alphanumeric(w.plain, upper);
  if (w.plain.empty()) w.plain.assign(upper);
  side.length_code[static_cast<std::size_t>(i)] = length_code_of(w.plain.view());
}

void add_word(std::string_view text, char line_code, ComparisonSide& side) noexcept {
  const int i = side.count++;
  ComparisonWord& w = side.words[static_cast<std::size_t>(i)];
  w.reading = NameWord{};
  w.reading.text.assign(text);
  // The upper-cased text is held without the "," or "/" that ended the word:
  // "ST," and "ST" are the same word to every test below.
  assign_upper(w.reading.upper, bare(text));
  w.key.clear();
  w.weight = 0;
  const auto k = static_cast<std::size_t>(i);
  side.role[k] = 'U';
  side.line[k] = line_code;
  side.second_class[k] = '-';
  set_forms(side, i);
}

void reset_side(ComparisonSide& side) noexcept {
  side.count = 0;
  side.premise = side.flat = side.thoroughfare_type = side.county = side.state = side.country = kNone;
  side.thoroughfare_position = kNone;
  side.block = ComparisonAddressBlock{};
  side.weight_total = 0;
  side.squashed.clear();
  side.squashed_length = 0;
}

bool dataflag_is(const WorkingCopy& w, std::size_t position, char letter) noexcept {
  const FixedText<20>& f = w.Out.DATAFLAG;
  return f.size() > position && f.chars[position] == letter;
}

// The record's address lines in reading order.
void read_words(const WorkingCopy& w, ComparisonSide& side) noexcept {
  reset_side(side);
  const AddressBlock& a = w.Fields.Address;
  bool room = true;
  if (!dataflag_is(w, 15, 'C')) room = read_comparison_line(a.Premise.text.view(), 'p', side);
  for (int n = 0; n < kAddressLines && room; ++n)
    room = read_comparison_line(a.Address[n].text.view(), static_cast<char>('1' + n), side);
  if (room && !dataflag_is(w, 17, 'C')) room = read_comparison_line(a.PostTown.view(), 'w', side);
  if (room && !dataflag_is(w, 18, 'C')) room = read_comparison_line(a.County.view(), 'c', side);
  if (room) read_comparison_line(a.Country.text.view(), 'o', side);
}

// ---- classes and roles --------------------------------------------------

struct Side {
  ComparisonSide& s;
  int n() const noexcept { return s.count; }
  ComparisonWord& w(int i) noexcept { return s.words[static_cast<std::size_t>(i)]; }
  const ComparisonWord& w(int i) const noexcept { return s.words[static_cast<std::size_t>(i)]; }
  std::string_view up(int i) const noexcept { return w(i).reading.upper.view(); }
  char& role(int i) noexcept { return s.role[static_cast<std::size_t>(i)]; }
  char role(int i) const noexcept { return s.role[static_cast<std::size_t>(i)]; }
  char line(int i) const noexcept { return s.line[static_cast<std::size_t>(i)]; }
  char cls(int i) const noexcept { return w(i).reading.cls; }
  bool ends_with_comma(int i) const noexcept {
    const std::string_view t = w(i).reading.text.view();
    return !t.empty() && t.back() == ',';
  }
  bool cont(int i) const noexcept { return i >= 0 && i < n() && role(i) == '>'; }
};

bool is_class_letter(char c) noexcept { return c >= 'A' && c <= 'Z'; }

void classify(Side x, ReferenceData& tables) noexcept {
  for (int i = 0; i < x.n(); ++i) {
    if (x.role(i) == '>') continue;
    NameWord& r = x.w(i).reading;
    const std::string_view u = r.upper.view();
    if (u == "-") {
      r.cls = '-';
      x.role(i) = '-';
      continue;
    }
    const bool next_on_line = i + 1 < x.n() && x.line(i + 1) == x.line(i);
    NameWord* next = next_on_line ? &x.w(i + 1).reading : nullptr;
    const bool joined = classify_word(r, next, "ACO", false, tables) && next != nullptr;
    if (r.cls == 'U' && is_number_word(r.upper.view())) r.cls = '0';
    if (r.upper.view() == "&") r.cls2 = 'U';
    x.role(i) = r.cls;
    x.s.second_class[static_cast<std::size_t>(i)] = r.cls2;
    if (joined) {
      // The pair reads as one word: it takes the next word's text after a
      // blank, and the next word is only its continuation.
      char joined_text[202];
      const std::string_view a = r.upper.view();
      const std::string_view b = next->upper.view();
      std::size_t len = 0;
      for (char c : a) joined_text[len++] = c;
      joined_text[len++] = ' ';
      for (char c : b) joined_text[len++] = c;
      r.upper.assign(std::string_view(joined_text, len));
      set_forms(x.s, i);
      next->cls = '>';
      x.role(i + 1) = '>';
      x.s.line[static_cast<std::size_t>(i + 1)] = '>';
    }
  }
}

bool is_role_letter(char c) noexcept { return c >= 'a' && c <= 'z'; }

bool is_po_prefix(std::string_view w) noexcept {
  while (!w.empty() && w.back() == '.') w.remove_suffix(1);
  return w == "PO" || w == "POST" || w == "BOX" || w == "P.O";
}

// Keeps one A word (the address word) and turns the others into "U": for UK
// data the last; otherwise the first, or the next one after it when the first
// is a PO prefix word.
int choose_address_word(Side x, bool uk) noexcept {
  int first = kNone, last = kNone, count = 0;
  for (int i = 0; i < x.n(); ++i) {
    if (x.role(i) != 'A') continue;
    if (first == kNone) first = i;
    last = i;
    ++count;
  }
  if (count == 0) return kNone;
  int keep = uk ? last : first;
  if (!uk && count > 1 && is_po_prefix(x.up(first)))
    for (int i = first + 1; i < x.n(); ++i)
      if (x.role(i) == 'A') {
        keep = i;
        break;
      }
  for (int i = 0; i < x.n(); ++i)
    if (i != keep && x.role(i) == 'A') x.role(i) = 'U';
  return keep;
}

// Where a candidate that is not flat-like stops counting (exclusive). UK:
// the address word, or with none the last word (which thus never counts);
// two words further, or one with no address word, when the last word but one
// of that line is BOX, BOITE or POSTFACH, so that the number after it counts.
// Other data: the end of the address word's line, or the end.
int candidate_limit(const Side& x, int address_word, bool uk) noexcept {
  const int n = x.n();
  if (!uk) {
    if (address_word == kNone) return n;
    int limit = address_word + 1;
    while (limit < n && x.line(limit) == x.line(address_word)) ++limit;
    return limit;
  }
  const int end = address_word != kNone ? address_word : n - 1;
  if (end < 0) return 0;
  int last_of_line = end;
  while (last_of_line + 1 < n && x.line(last_of_line + 1) == x.line(end)) ++last_of_line;
  const int before_last = last_of_line - 1;
  if (before_last >= 0 && x.line(before_last) == x.line(end) && is_box_word(x.up(before_last)))
    return end + (address_word != kNone ? 2 : 1);
  return end;
}

bool is_single_letter(std::string_view w) noexcept { return w.size() == 1 && is_letter_1252(w[0]); }

// The premise and flat numbers. The Premise field's words are all premise
// words, the last of them the premise word. The other words are scanned from
// the first, up to a word whose line code exceeds the premise's (else the
// flat's) by more than one:
//   - a hyphen right after the premise or flat word, followed by a
//     number-like number word, makes a range: the three words become premise
//     words and the last is the premise word; when the word before was the
//     flat, an earlier premise becomes the flat instead;
//   - a number word holding a digit, or a one-letter word after FLAT, UNIT,
//     UNITS, SUITE, APARTMENT or APT, is a candidate; it is flat-like when
//     it is number-like or one letter and follows such a flat word; one that
//     is not flat-like counts only before candidate_limit();
//   - the first candidate is the premise with premise_first on (and not
//     flat-like), else the flat; a later one is the flat when a premise is
//     known (the earlier flat goes back to a plain number), the premise when
//     only a flat is known and it is not flat-like, and when it is flat-like
//     the earlier flat becomes the premise and it the flat.
// A flat without a premise ends as the premise.
void find_premise_and_flat(Side x, int address_word, bool uk, bool premise_first) noexcept {
  const int n = x.n();
  std::array<bool, kComparisonWordsMax> in_range{};
  int premise = kNone;
  int flat = kNone;
  for (int i = 0; i < n; ++i)
    if (x.line(i) == 'p') {
      x.role(i) = 'p';
      premise = i;
    }
  const int limit = candidate_limit(x, address_word, uk);
  for (int i = 0; i < n; ++i) {
    if (x.line(i) == 'p') continue;
    const int anchor = premise != kNone ? premise : flat;
    if (anchor != kNone && x.line(i) != '>' && x.line(i) - x.line(anchor) > 1) break;
    const int prev = i - 1;
    if (x.up(i) == "-" && prev >= 0 && (prev == premise || prev == flat)) {
      const int next = i + 1;
      if (next < n && x.cls(next) == '0' && is_number_like(x.up(next))) {
        if (prev == flat) flat = (premise != kNone && premise != prev) ? premise : kNone;
        for (int w : {prev, i, next}) in_range[static_cast<std::size_t>(w)] = true;
        premise = next;
        i = next;
        continue;
      }
    }
    if (is_role_letter(x.role(i)) || x.role(i) == '>') continue;
    const char cls = x.cls(i);
    if (cls != '0' && cls != 'I') continue;
    const std::string_view w = x.up(i);
    if (cls == '0' && !holds_digit(w)) continue;  // FIFTH in FIFTH AVENUE is part of the name
    const bool flat_like = (is_number_like(w) || is_single_letter(w)) && prev >= 0 && is_flat_word(x.up(prev));
    if (cls == 'I' && !flat_like) continue;
    if (!flat_like && i >= limit) continue;
    if (premise == kNone && flat == kNone) {
      if (premise_first && !flat_like) premise = i;
      else flat = i;
    } else if (premise != kNone) {
      flat = i;
    } else if (!flat_like) {
      premise = i;
    } else {
      premise = flat;
      flat = i;
    }
  }
  if (flat != kNone && premise == kNone) {
    premise = flat;
    flat = kNone;
  }
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (in_range[k]) x.role(i) = 'p';
  }
  if (premise != kNone) x.role(premise) = 'p';
  if (flat != kNone) x.role(flat) = 'f';
  x.s.premise = premise;
  x.s.flat = flat;
}

// Non-UK data: the last A word, when it is a two-letter state and no word
// follows it on a later line, or exactly one does while a word stands on an
// earlier line, is the state word and no A word any more.
void state_from_address_word(Side x, ReferenceData& tables) noexcept {
  int w = kNone;
  for (int i = 0; i < x.n(); ++i)
    if (x.role(i) == 'A') w = i;
  if (w == kNone || x.up(w).size() != 2 || !is_state_word(tables, x.up(w))) return;
  int later = 0;
  bool earlier = false;
  for (int j = 0; j < x.n(); ++j) {
    if (j > w && x.line(j) > x.line(w)) ++later;
    if (j < w && x.line(j) < x.line(w)) earlier = true;
  }
  if (later == 0 || (later == 1 && earlier)) {
    x.role(w) = 'T';
    x.s.state = w;
  }
}

// Whether A word i may be the thoroughfare type: it is the last word, the
// next word is on a later line, it ends with a comma, or the word before it
// is on its line and the word after the next is missing or on a later line
// than the next. For non-UK data also when the word after the next is
// missing or on a later line and the next is a flat, premise or number word.
bool passes_as_type(const Side& x, int i, bool uk) noexcept {
  const int next = i + 1;
  if (next >= x.n() || x.line(next) > x.line(i) || x.ends_with_comma(i)) return true;
  const int after = next + 1;
  const bool after_gone = after >= x.n() || x.line(after) > x.line(next);
  if (i > 0 && x.line(i - 1) == x.line(i) && after_gone) return true;
  const char r = x.role(next);
  return !uk && after_gone && (r == 'f' || r == 'p' || r == '0');
}

int find_thoroughfare_type(const Side& x, bool uk) noexcept {
  int type = kNone;
  for (int i = 0; i < x.n(); ++i)
    if (x.role(i) == 'A' && passes_as_type(x, i, uk)) type = i;
  if (type == kNone) return kNone;
  for (int j = 0; j < x.n(); ++j)
    if (j != type && x.line(j) == x.line(type)) return type;
  return kNone;  // alone on its line
}

// The County field's first word; else, for UK data, the last C word unless
// the word before it is on its line without a comma after it, another word
// follows it on its line, or it stands before the thoroughfare type.
int find_county(const Side& x, bool uk, int type) noexcept {
  for (int i = 0; i < x.n(); ++i)
    if (x.line(i) == 'c') return i;
  if (!uk) return kNone;
  int c = kNone;
  for (int i = 0; i < x.n(); ++i)
    if (x.role(i) == 'C') c = i;
  if (c == kNone) return kNone;
  if (c > 0 && x.line(c - 1) == x.line(c) && !x.ends_with_comma(c - 1)) return kNone;
  if (c + 1 < x.n() && x.line(c + 1) == x.line(c)) return kNone;
  if (type != kNone && c < type) return kNone;
  return c;
}

// Non-UK data without a state from the A word: the last T word, unless a
// later word of Address1-9 is of another class than O, a number, a
// continuation or a hyphen, or (not a continuation) stands more than one
// line after it, or it stands before the thoroughfare type.
int find_state(const Side& x, int type) noexcept {
  int t = kNone;
  for (int i = 0; i < x.n(); ++i)
    if (x.role(i) == 'T') t = i;
  if (t == kNone) return kNone;
  for (int j = t + 1; j < x.n(); ++j) {
    if (x.line(j) < '1' || x.line(j) > '9') continue;
    const char r = x.role(j);
    if (r != 'O' && r != '0' && r != '>' && r != '-') return kNone;
    if (x.line(j) - x.line(t) > 1) return kNone;
  }
  if (type != kNone && t < type) return kNone;
  return t;
}

// The Country field's first word; else the later of the last O and the last
// L word, which stands only when every word after it on its own line is a
// number, a continuation or a hyphen, and it does not stand before the
// county word or the thoroughfare type.
int find_country(const Side& x, int county, int type) noexcept {
  for (int i = 0; i < x.n(); ++i)
    if (x.line(i) == 'o') return i;
  int c = kNone;
  for (int i = 0; i < x.n(); ++i)
    if (x.role(i) == 'O' || x.role(i) == 'L') c = i;
  if (c == kNone) return kNone;
  for (int j = c + 1; j < x.n() && x.line(j) == x.line(c); ++j) {
    const char r = x.role(j);
    if (r != '0' && r != '-') return kNone;
  }
  if ((county != kNone && c < county) || (type != kNone && c < type)) return kNone;
  return c;
}

void roles_by_position(Side x) noexcept {
  const ComparisonSide& s = x.s;
  const int type = s.thoroughfare_type;
  // FLAT, UNIT and the like just before the flat or premise number say what
  // the number is: no thoroughfare, house name or locality word.
  for (int number : {s.flat, s.premise}) {
    if (number <= 0) continue;
    const int before = number - 1;
    if (x.line(before) == x.line(number) && is_flat_word(x.up(before)) && is_class_letter(x.role(before)))
      x.role(before) = 'd';
  }
  for (int i = 0; i < x.n(); ++i) {
    if (!is_class_letter(x.role(i))) continue;
    char role = 0;
    if (type != kNone && i < type) role = 't';
    else if (i == type) role = 'a';
    else if (type != kNone && ((s.county != kNone && i < s.county) || (s.state != kNone && i < s.state))) role = 'b';
    else if (i == s.county) role = 'c';
    else if (i == s.state) role = 's';
    else if (i == s.country) role = 'o';
    else if (s.country != kNone && i > s.country) role = 'q';
    if (role != 0) x.role(i) = role;
  }
  if (type != kNone)
    for (int i = 0; i < x.n(); ++i)
      if (x.line(i) < x.line(type) && (x.role(i) == 't' || is_class_letter(x.role(i)))) x.role(i) = 'h';
  for (int i = 0; i < x.n(); ++i)
    if (is_class_letter(x.role(i))) x.role(i) = s.county != kNone && i >= s.county ? 'c' : 'b';
}

void assign_roles(Side x, const ComparisonSettings& settings, ReferenceData& tables) noexcept {
  const bool uk = settings.nationality_of_data == kNationalityUK;
  const int address_word = choose_address_word(x, uk);
  find_premise_and_flat(x, address_word, uk, settings.premise_first != 0);
  ComparisonSide& s = x.s;
  if (!uk) state_from_address_word(x, tables);
  s.thoroughfare_type = find_thoroughfare_type(x, uk);
  s.county = find_county(x, uk, s.thoroughfare_type);
  if (!uk && s.state == kNone) s.state = find_state(x, s.thoroughfare_type);
  s.country = find_country(x, s.county, s.thoroughfare_type);
  roles_by_position(x);
  s.thoroughfare_position = s.thoroughfare_type;
}

// ---- the comparison address block -----------------------------------------

template <std::size_t N>
void append_word(FixedText<N>& field, std::string_view word, bool blank_separated) noexcept {
  std::size_t len = field.size();
  if (blank_separated && len > 0 && len < N) field.chars[len++] = ' ';
  for (char c : word) {
    if (len == N) break;
    field.chars[len++] = c;
  }
  field.chars[len] = '\0';
}

void build_block(Side x, bool use_range) noexcept {
  ComparisonAddressBlock& b = x.s.block;
  bool premise_seen = false, flat_seen = false;
  for (int i = 0; i < x.n(); ++i) {
    const std::string_view u = x.up(i);
    switch (x.role(i)) {
      case 'a': case 't': append_word(b.thoroughfare, u, true); break;
      case 'b': append_word(b.locality, u, true); break;
      case 'c': append_word(b.county, u, true); break;
      case 'h': append_word(b.house_name, u, true); break;
      case 'o': case 'q': append_word(b.country, u, true); break;
      case 'p':
        if (use_range && premise_seen) {
          if (u == "-") b.premise_from = b.premise;
          else b.premise_to.assign(u);
        }
        append_word(b.premise, u, false);
        premise_seen = true;
        break;
      case 'f':
        if (use_range && flat_seen) {
          if (u == "-") b.flat_from = b.flat;
          else b.flat_to.assign(u);
        }
        append_word(b.flat, u, false);
        flat_seen = true;
        break;
      default: break;
    }
  }
}

void apply_default_thoroughfare(Side x, std::int16_t line_number) noexcept {
  if (line_number < 1 || line_number > 9) return;
  for (int i = 0; i < x.n(); ++i)
    if (x.role(i) == 't') return;
  const char code = static_cast<char>('0' + line_number);
  for (int i = 0; i < x.n(); ++i) {
    if (x.line(i) != code) continue;
    if (x.role(i) != 'f' && x.role(i) != 'p') x.role(i) = 't';
    // A thoroughfare type on that line is now a plain thoroughfare word.
    if (i == x.s.thoroughfare_type) x.s.thoroughfare_type = kNone;
    x.s.thoroughfare_position = i;
  }
}

void make_keys(Side x, std::int16_t phonetic_type) noexcept {
  PhoneticCode code;
  for (int i = 0; i < x.n(); ++i) {
    ComparisonWord& w = x.w(i);
    if (holds_digit(w.reading.upper.view())) {
      w.key.assign(w.plain.view());
      continue;
    }
    const std::string_view sf = w.short_form.view();
    phonetic_code(phonetic_type, sf, CodeVariant::kComparison, code);
    w.key.assign(code.view());
    if (phonetic_type == kPhoneticSoundex) {
      char reversed[kComparisonShortForm];
      for (std::size_t k = 0; k < sf.size(); ++k) reversed[k] = sf[sf.size() - 1 - k];
      phonetic_code(phonetic_type, std::string_view(reversed, sf.size()), CodeVariant::kComparison, code);
      append_word(w.key, code.view(), false);
    }
  }
}

// ---- premise compatibility -----------------------------------------------------

std::string_view premise_text(std::string_view t) noexcept {
  t = trim_blanks(t);
  while (!t.empty() && t.front() == '0') t.remove_prefix(1);
  return t;
}

bool all_digits(std::string_view t) noexcept {
  if (t.empty()) return false;
  for (char c : t)
    if (!is_digit(c)) return false;
  return true;
}

long number_of(std::string_view t) noexcept {
  if (!all_digits(t) || t.size() > 9) return 0;
  long v = 0;
  for (char c : t) v = v * 10 + (c - '0');
  return v;
}

struct PremiseParts {
  std::string_view premise, flat, premise_from, premise_to, flat_from, flat_to;
};

PremiseParts premise_parts(const ComparisonAddressBlock& b) noexcept {
  return {premise_text(b.premise.view()),      premise_text(b.flat.view()),
          premise_text(b.premise_from.view()), premise_text(b.premise_to.view()),
          premise_text(b.flat_from.view()),    premise_text(b.flat_to.view())};
}

// A range holds a number only when both its ends and the number are digit
// texts: an absent range (both ends 0) never holds a premise like "A".
bool in_range(std::string_view from, std::string_view to, std::string_view value) noexcept {
  if (!all_digits(from) || !all_digits(to) || !all_digits(value)) return false;
  const long v = number_of(value);
  return number_of(from) <= v && v <= number_of(to);
}

}  // namespace

bool premises_compatible(const ComparisonAddressBlock& block1, const ComparisonAddressBlock& block2,
                         bool no_one_empty_premise_match) noexcept {
  const PremiseParts a = premise_parts(block1);
  const PremiseParts b = premise_parts(block2);
  if (no_one_empty_premise_match && (a.premise.empty() != b.premise.empty())) return false;
  const bool flats_agree = a.flat.empty() || b.flat.empty() || a.flat == b.flat;
  const bool both_premises = !a.premise.empty() && !b.premise.empty();
  if (!(both_premises && a.premise != b.premise) && flats_agree) return true;
  const bool premise_in_range =
      in_range(a.premise_from, a.premise_to, b.premise) || in_range(b.premise_from, b.premise_to, a.premise);
  const bool flat_in_range = in_range(a.flat_from, a.flat_to, b.flat) || in_range(b.flat_from, b.flat_to, a.flat);
  if (flat_in_range && a.premise == b.premise) return true;
  if (premise_in_range && flats_agree) return true;
  if (both_premises && !a.flat.empty() && b.flat.empty() && a.flat == b.premise) return true;
  if (both_premises && a.flat.empty() && !b.flat.empty() && b.flat == a.premise) return true;
  return false;
}

namespace {

void squash(ComparisonSide& s) noexcept {
  const ComparisonAddressBlock& b = s.block;
  std::size_t len = 0;
  for (std::string_view part : {b.house_name.view(), b.flat.view(), b.premise.view(), b.thoroughfare.view(),
                                b.locality.view(), b.town.view(), b.county.view(), b.country.view()})
    for (char c : part)
      if (len < kSquashedAddressMax && (is_letter_1252(c) || is_digit(c))) s.squashed.chars[len++] = c;
  s.squashed.chars[len] = '\0';
  s.squashed_length = len;
}

// ---- word weights and matching --------------------------------------------------

bool is_weightless(const Side& x, int i) noexcept {
  const char c = x.cls(i);
  return c == 'N' || c == '&' || c == '-' || x.role(i) == '>' || x.role(i) == '-';
}

void weigh(Side x) noexcept {
  std::int32_t base = x.s.thoroughfare_position != kNone ? 2 : 1;
  bool thoroughfare_seen = false;
  char reference_line = 0;
  std::int32_t total = 0;
  for (int i = 0; i < x.n(); ++i) {
    ComparisonWord& w = x.w(i);
    w.weight = 0;
    if (is_weightless(x, i)) continue;
    const char r = x.role(i);
    if (r == 'a') {
      w.weight = 1;
      reference_line = x.line(i);
    } else if (r == 't') {
      w.weight = base;
      thoroughfare_seen = true;
      reference_line = x.line(i);
    } else if (r == 'c' || r == 's' || r == 'o') {
      w.weight = -1;
      break;
    } else {
      if (thoroughfare_seen && x.line(i) > reference_line) base = 1;
      w.weight = base;
    }
    if (w.weight > 0) total += w.weight;
  }
  x.s.weight_total = total;
}

struct Matcher {
  Side a;
  Side b;
  double matched = 0;

  static bool walkable(const Side& x, int i) noexcept {
    return x.role(i) != '-' && x.w(i).weight != 0 && !x.w(i).key.empty();
  }
  static std::int32_t credit(const ComparisonWord& p, const ComparisonWord& q) noexcept {
    return p.weight < q.weight ? p.weight : q.weight;
  }

  // Pass 1 over A's words from `ai` and B's from `bi`; with `stop_at_type`
  // both walks end at their thoroughfare-type word. Returns where A stopped.
  int pass1(int ai, int bi, bool stop_at_type) noexcept {
    int i = ai;
    for (; i < a.n(); ++i) {
      if (stop_at_type && a.role(i) == 'a') break;
      if (a.w(i).weight < 0) break;
      if (!walkable(a, i)) continue;
      for (int j = bi; j < b.n(); ++j) {
        if (stop_at_type && b.role(j) == 'a') break;
        if (b.w(j).weight < 0) break;
        if (!walkable(b, j)) continue;
        if (try_pair(i, j)) break;
      }
    }
    return i;
  }

  bool try_pair(int i, int j) noexcept {
    ComparisonWord& p = a.w(i);
    ComparisonWord& q = b.w(j);
    if (p.key.view() == q.key.view()) matched += credit(p, q);
    else if (is_near(p.short_form.view(), q.short_form.view())) matched += credit(p, q) / 2;
    else return false;
    p.key.clear();
    q.key.clear();
    return true;
  }

  void pass2(int ai, int bi, bool stop_at_type) noexcept {
    for (int i = ai; i < a.n(); ++i) {
      if (stop_at_type && a.role(i) == 'a') break;
      if (a.w(i).weight < 0) break;
      if (!walkable(a, i) || a.s.length_code[static_cast<std::size_t>(i)] == '1') continue;
      for (int j = bi; j < b.n(); ++j) {
        if (stop_at_type && b.role(j) == 'a') break;
        if (b.w(j).weight < 0) break;
        if (!walkable(b, j) || b.s.length_code[static_cast<std::size_t>(j)] == '1') continue;
        if (contain_pair(i, j)) break;
      }
    }
  }

  bool contain_pair(int i, int j) noexcept {
    ComparisonWord& p = a.w(i);
    ComparisonWord& q = b.w(j);
    const std::string_view pa = p.plain.view();
    const std::string_view pb = q.plain.view();
    if (pa.size() < 2 || pb.size() < 2) return false;
    if (pa == pb) {
      p.key.clear();
      q.key.clear();
    } else if (is_contained(pa, pb)) {
      p.key.clear();
      if (!(b.s.weight_total > a.s.weight_total)) q.key.clear();
    } else if (is_contained(pb, pa)) {
      q.key.clear();
      if (!(a.s.weight_total > b.s.weight_total)) p.key.clear();
    } else {
      return false;
    }
    matched += credit(p, q);
    return true;
  }

  static int type_of(const Side& x) noexcept {
    for (int i = 0; i < x.n(); ++i)
      if (x.role(i) == 'a') return i;
    return kNone;
  }

  void run_pass1() noexcept {
    const int stop = pass1(0, 0, true);
    const int ta = type_of(a);
    const int tb = type_of(b);
    if (stop == ta && ta != kNone && tb != kNone) {
      if (walkable(a, ta) && walkable(b, tb)) try_pair(ta, tb);
      pass1(ta + 1, tb + 1, false);
    }
  }

  void run_pass2() noexcept {
    const int ta = type_of(a);
    const int tb = type_of(b);
    pass2(0, 0, true);
    bool reached = ta != kNone;
    for (int i = 0; reached && i < ta; ++i)
      if (a.w(i).weight < 0) reached = false;
    if (reached && tb != kNone) pass2(ta + 1, tb + 1, false);
  }
};

// Record 1 (true) or record 2 drives the matching.
bool record1_drives(const ComparisonSide& s1, const ComparisonSide& s2, const WorkingCopy& w1,
                    const WorkingCopy& w2) noexcept {
  if (s1.count != s2.count) return s1.count > s2.count;
  if (s1.weight_total != s2.weight_total) return s1.weight_total > s2.weight_total;
  if (s1.squashed_length != s2.squashed_length) return s1.squashed_length > s2.squashed_length;
  return w1.Out.UNIQUEREFERENCE.view() >= w2.Out.UNIQUEREFERENCE.view();
}

}  // namespace

bool read_comparison_line(std::string_view raw, char line_code, ComparisonSide& side) noexcept {
  const std::string_view line = trim_line(raw);
  std::size_t i = 0;
  while (i < line.size()) {
    if (is_separator(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    if (!stands_alone(line[i]) && !ends_word(line[i])) {
      while (end < line.size() && !is_separator(line[end]) && !stands_alone(line[end])) {
        if (ends_word(line[end++])) break;
      }
    }
    if (side.count == kComparisonWordsMax) return false;
    std::string_view word = line.substr(i, end - i);
    if (word.size() > 100) word = word.substr(0, 100);
    add_word(word, line_code, side);
    i = end;
  }
  return side.count < kComparisonWordsMax;
}

AddressVerdict AddressComparison::compare(const WorkingCopy& record1, const WorkingCopy& record2,
                                          const ComparisonSettings& settings, const Weight& address,
                                          ReferenceData& tables) noexcept {
  if (!address.is_active()) return {0, kAddressVerdictNone};
  ComparisonSide& s1 = side_[0];
  ComparisonSide& s2 = side_[1];
  read_words(record1, s1);
  read_words(record2, s2);
  if (s1.count == 0 && s2.count == 0) return {address.both_empty, kAddressVerdictBothEmpty};
  if (s1.count == 0 || s2.count == 0) return {address.one_empty, kAddressVerdictOneEmpty};

  for (ComparisonSide* s : {&s1, &s2}) {
    Side x{*s};
    classify(x, tables);
    assign_roles(x, settings, tables);
    build_block(x, settings.use_premise_range != 0);
    apply_default_thoroughfare(x, settings.default_thoroughfare);
    make_keys(x, settings.phonetic_type);
  }

  const bool compatible = premises_compatible(s1.block, s2.block, settings.no_one_empty_premise_match != 0);
  if (settings.must_match_premise != 0 && !compatible) return {0, kAddressVerdictPremiseVeto};
  squash(s1);
  squash(s2);
  if (compatible && s1.squashed_length > 0 && s1.squashed.view() == s2.squashed.view())
    return {address.sure, kAddressVerdictScored};

  weigh(Side{s1});
  weigh(Side{s2});
  const bool type1 = s1.thoroughfare_type != kNone;
  const bool type2 = s2.thoroughfare_type != kNone;
  if (type1 != type2) {
    // The lone type word still counts in its record's total but matches nothing.
    ComparisonSide& s = type1 ? s1 : s2;
    s.role[static_cast<std::size_t>(s.thoroughfare_type)] = '-';
    s.words[static_cast<std::size_t>(s.thoroughfare_type)].key.clear();
  }
  const std::int32_t smaller = s1.weight_total < s2.weight_total ? s1.weight_total : s2.weight_total;
  if (smaller <= 0) return {0, kAddressVerdictNone};

  const bool one_drives = record1_drives(s1, s2, record1, record2);
  Matcher m{Side{one_drives ? s1 : s2}, Side{one_drives ? s2 : s1}};
  m.run_pass1();
  const auto matched1 = static_cast<std::int64_t>(m.matched);
  if (matched1 == smaller) return {address.sure, kAddressVerdictScored};
  const double share = static_cast<double>(matched1) * address.sure / smaller;
  if (share < address.possible) return {0, kAddressVerdictBelowPossible};
  m.run_pass2();
  std::int64_t score = static_cast<std::int64_t>(m.matched) * address.sure / smaller;
  if (score > address.sure) score = address.sure;
  return {static_cast<std::int32_t>(score), kAddressVerdictScored};
}

}  // namespace lorvex
