/*
 * Compares the address lines of two records word by word and returns a score scaled to the ADDRESS
 * Sure weight, with a verdict. Each record is read into one of the two reused ComparisonSide
 * workspaces, then goes through the same steps in order: classification with the name tables, word
 * roles, the address block, the default thoroughfare and the match keys. The blocks then feed the
 * premise check and the squashed-address shortcut. Word weights feed a Matcher that pairs the two
 * records' words in two passes, clearing each paired word's key so that no word is credited twice.
 */
#include "compare/address_comparison.h"

#include "address/address_word_roles.h"
#include "compare/comparison_text.h"
#include "compare/near_match.h"
#include "keys/phonetic_code.h"
#include "refdata/reference_data.h"

namespace lorvex {
namespace {

// The "no position" value for thoroughfare_position and type_of, the same -1 the header gives as
// the field's initial value.
constexpr int kNone = -1;

// A '\0' counts as a blank, so NUL characters inside the text are skipped like spaces.
bool is_separator(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }
// These characters always become one-character words, and they also end any word that runs into
// them, so "A-B" is read as "A", "-", "B".
bool stands_alone(char c) noexcept {
  return c == '&' || c == '(' || c == '{' || c == '[' || c == ')' || c == '}' || c == ']' || c == '-';
}
// A comma or slash ends a word but stays on it: "12/14" is read as "12/" and "14".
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

// A number word starts with a digit and holds only letters and digits: "12A" is one, while "A12"
// and "12-" are not.
bool is_number_word(std::string_view w) noexcept {
  if (w.empty() || !is_digit(w.front())) return false;
  for (char c : w)
    if (!is_digit(c) && !is_letter_1252(c)) return false;
  return true;
}

// Counts letters and digits and caps the count at nine. "ST." gives '2', a twelve-letter word
// gives '9', and a word such as "&" gives '0'.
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
  // A word with no letter or digit keeps its upper-cased text, so "&" has the plain form "&"
  // rather than an empty one.
  if (w.plain.empty()) w.plain.assign(upper);
  side.length_code[static_cast<std::size_t>(i)] = length_code_of(w.plain.view());
}

void add_word(std::string_view text, char line_code, ComparisonSide& side) noexcept {
  // The caller checks beforehand that the side is not full, so the index stays below
  // kComparisonWordsMax.
  const int i = side.count++;
  ComparisonWord& w = side.words[static_cast<std::size_t>(i)];
  // The workspace is reused from pair to pair, so every per-word field is reset here rather than
  // trusted from the last compare.
  w.reading = NameWord{};
  w.reading.text.assign(text);
  // The upper-cased text is held without the "," or "/" that ended the word:
  // "ST," and "ST" are the same word to every test below.
  assign_upper(w.reading.upper, bare(text));
  w.key.clear();
  w.weight = 0;
  const auto k = static_cast<std::size_t>(i);
  // The role starts as 'U' and the second class as '-'. The classify step overwrites both for
  // every word that is not a continuation.
  side.role[k] = 'U';
  side.line[k] = line_code;
  side.second_class[k] = '-';
  set_forms(side, i);
}

// Words past count keep their old contents. Setting count to zero is what hides them, because
// every loop runs to count.
void reset_side(ComparisonSide& side) noexcept {
  side.count = 0;
  side.marks() = WordRoleMarks{};
  side.thoroughfare_position = kNone;
  side.block = ComparisonAddressBlock{};
  side.weight_total = 0;
  side.squashed.clear();
  side.squashed_length = 0;
}

// A DATAFLAG too short to reach the position reads as "not C", so the field is read.
bool dataflag_is(const WorkingCopy& w, std::size_t position, char letter) noexcept {
  const FixedText<20>& f = w.Out.DATAFLAG;
  return f.size() > position && f.chars[position] == letter;
}

// The record's address lines in reading order.
void read_words(const WorkingCopy& w, ComparisonSide& side) noexcept {
  reset_side(side);
  const AddressBlock& a = w.Fields.Address;
  bool room = true;
  // Each read returns false once the side is full, and from then on no later field is read.
  if (!dataflag_is(w, 15, 'C')) room = read_comparison_line(a.Premise.text.view(), 'p', side);
  for (int n = 0; n < kAddressLines && room; ++n)
    room = read_comparison_line(a.Address[n].text.view(), static_cast<char>('1' + n), side);
  if (room && !dataflag_is(w, 17, 'C')) room = read_comparison_line(a.PostTown.view(), 'w', side);
  if (room && !dataflag_is(w, 18, 'C')) room = read_comparison_line(a.County.view(), 'c', side);
  // The result is not kept, since no field follows the Country field.
  if (room) read_comparison_line(a.Country.text.view(), 'o', side);
}

// ---- classes and roles --------------------------------------------------

struct Side {
  // Side only holds a reference. Passing it by value to each step still edits the one
  // ComparisonSide in the comparison's workspace.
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

  // The word list of the word-role core (address/address_word_roles.h).
  // Every word takes part; a word's class is in its reading, its role in
  // `role`; a continuation has the line code ">".
  int count() const noexcept { return n(); }
  bool live(int i) const noexcept { return i >= 0 && i < n(); }
  // Every word is live, so the neighbours are just the adjacent indices, with kNoWord past either
  // end.
  int next_live(int i) const noexcept { return i + 1 < n() ? i + 1 : kNoWord; }
  int prev_live(int i) const noexcept { return i > 0 ? i - 1 : kNoWord; }
  // The track the word-role core writes is the role array itself, so the core's role letters
  // replace the classes that classify stored there.
  char track(int i) const noexcept { return role(i); }
  void set_track(int i, char c) noexcept { role(i) = c; }
  std::string_view bare(int i) const noexcept { return up(i); }
  char word_class(int i) const noexcept { return cls(i); }
  bool is_hyphen(int i) const noexcept { return up(i) == "-"; }
  static bool is_letter(char c) noexcept { return is_letter_1252(c); }
  NameWord& reading(int i) noexcept { return w(i).reading; }
  WordRoleMarks& marks() noexcept { return s.marks(); }
};

void classify(Side x, ReferenceData& tables) noexcept {
  for (int i = 0; i < x.n(); ++i) {
    // This skips a word that an earlier join turned into a continuation.
    if (x.role(i) == '>') continue;
    NameWord& r = x.w(i).reading;
    const std::string_view u = r.upper.view();
    if (u == "-") {
      r.cls = '-';
      x.role(i) = '-';
      continue;
    }
    // A join is offered only with the next word on the same line code, so two words from different
    // address lines never join.
    const bool next_on_line = i + 1 < x.n() && x.line(i + 1) == x.line(i);
    NameWord* next = next_on_line ? &x.w(i + 1).reading : nullptr;
    const bool joined = classify_word(r, next, "ACO", false, tables) && next != nullptr;
    // A number word the tables leave unknown, such as "12A", becomes class '0'.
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
      // The forms are rebuilt from the joined text: "ST" and "JOHNS" become "ST JOHNS", with plain
      // form "STJOHNS" and length code '7'.
      set_forms(x.s, i);
      next->cls = '>';
      x.role(i + 1) = '>';
      x.s.line[static_cast<std::size_t>(i + 1)] = '>';
    }
  }
}

// The roles by the word-role core, read the comparison's way
// (kCompareWordRoles). The Country field's words are the only sign of it
// here, so a field that gave no word leaves the search among the lines on.
void assign_roles(Side x, const ComparisonSettings& settings, ReferenceData& tables) noexcept {
  WordRoleRecord record;
  record.uk = settings.nationality_of_data == kNationalityUK;
  record.premise_first = settings.premise_first != 0;
  assign_word_roles(x, record, kCompareWordRoles, tables);
  // The weights treat the thoroughfare-type mark as the thoroughfare's position, or -1 when the
  // core found no type word. The default thoroughfare may move it later.
  x.s.thoroughfare_position = x.s.thoroughfare_type;
}

// ---- the comparison address block -----------------------------------------

template <std::size_t N>
void append_word(FixedText<N>& field, std::string_view word, bool blank_separated) noexcept {
  // A blank goes in only between words. Characters past N are dropped without any sign, so long
  // fields are cut short.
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
  // These flags mark the second and later premise or flat words, the only place where a range can
  // form.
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
        // With ranges on, "12 - 14" read as three premise words leaves premise "12-14",
        // premise_from "12" (copied when the hyphen arrives) and premise_to "14". A later number
        // word overwrites premise_to.
        if (use_range && premise_seen) {
          if (u == "-") b.premise_from = b.premise;
          else b.premise_to.assign(u);
        }
        // Premise and flat words are joined without a blank, so "12" and "A" give "12A".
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

// The default thoroughfare line's last word stands where the thoroughfare
// does, for the weights.
void default_thoroughfare(Side x, std::int16_t line_number) noexcept {
  // The returned index is the last word of the default thoroughfare line, or kNoWord when none
  // applies. Only a real index changes the weight base.
  const int last = apply_default_thoroughfare(x, line_number, kCompareWordRoles);
  if (last != kNoWord) x.s.thoroughfare_position = last;
}

void make_keys(Side x, std::int16_t phonetic_type) noexcept {
  PhoneticCode code;
  for (int i = 0; i < x.n(); ++i) {
    ComparisonWord& w = x.w(i);
    // A word holding any digit is keyed by its plain form, so numbers and codes match only
    // exactly: "12A" matches "12A" but never "12B".
    if (holds_digit(w.reading.upper.view())) {
      w.key.assign(w.plain.view());
      continue;
    }
    const std::string_view sf = w.short_form.view();
    phonetic_code(phonetic_type, sf, CodeVariant::kComparison, code);
    w.key.assign(code.view());
    // With Soundex, the key also gets the code of the reversed short form, so two words share a
    // key only when both their starts and their ends code alike.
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
  // Leading zeros are dropped: "007" becomes "7", and "0" becomes empty, which then counts as no
  // premise at all.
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
  // Non-digit text gives 0. The nine-digit limit keeps the value below one billion, within any
  // long.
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
  // For example, from "10" and to "20" hold "14", but never "14A" or an empty value.
  if (!all_digits(from) || !all_digits(to) || !all_digits(value)) return false;
  const long v = number_of(value);
  return number_of(from) <= v && v <= number_of(to);
}

}  // namespace

bool premises_compatible(const ComparisonAddressBlock& block1, const ComparisonAddressBlock& block2,
                         bool no_one_empty_premise_match) noexcept {
  const PremiseParts a = premise_parts(block1);
  const PremiseParts b = premise_parts(block2);
  // With this option, a record that has a premise cannot match one that has none.
  if (no_one_empty_premise_match && (a.premise.empty() != b.premise.empty())) return false;
  const bool flats_agree = a.flat.empty() || b.flat.empty() || a.flat == b.flat;
  const bool both_premises = !a.premise.empty() && !b.premise.empty();
  // This accepts the pair when the premises do not conflict (one is missing, or they are equal)
  // and the flats agree. For example, premise "12" on both sides with flats "" and "3" is
  // accepted.
  if (!(both_premises && a.premise != b.premise) && flats_agree) return true;
  const bool premise_in_range =
      in_range(a.premise_from, a.premise_to, b.premise) || in_range(b.premise_from, b.premise_to, a.premise);
  const bool flat_in_range = in_range(a.flat_from, a.flat_to, b.flat) || in_range(b.flat_from, b.flat_to, a.flat);
  // When the flats differ, the pair still passes if one record's flat range holds the other's flat
  // and the premises are equal.
  if (flat_in_range && a.premise == b.premise) return true;
  if (premise_in_range && flats_agree) return true;
  // A flat may sit in the other record's premise: premise "5" with flat "12" matches premise "12"
  // with no flat.
  if (both_premises && !a.flat.empty() && b.flat.empty() && a.flat == b.premise) return true;
  if (both_premises && a.flat.empty() && !b.flat.empty() && b.flat == a.premise) return true;
  return false;
}

namespace {

// Joins the letters and digits of the block fields in a fixed order, up to kSquashedAddressMax
// characters. "12" and "HIGH ST" give "12HIGHST". Words with no block field, such as role "d",
// take no part.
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
  // Class N, "&", hyphens and continuations never get a weight, so they neither count in the total
  // nor get matched.
  return c == 'N' || c == '&' || c == '-' || x.role(i) == '>' || x.role(i) == '-';
}

void weigh(Side x) noexcept {
  // Weights are doubled for most words when the record has a thoroughfare position. For example,
  // "12 HIGH ST" on one line and "LONDON" on the next, with HIGH and ST as the thoroughfare and
  // its type, weigh 2, 2, 1 and 1, giving a total of 6.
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
      // A county, state or country word gets weight -1 and ends the loop. The words after it keep
      // the zero that add_word gave them, and the -1 stops both matching walks there.
      w.weight = -1;
      break;
    } else {
      // Once a thoroughfare word has been seen, the first word on a later line drops the base to
      // 1, and it stays at 1 for the rest of the record.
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
  // The credit earned so far. Record a is always the driving record.
  double matched = 0;

  static bool walkable(const Side& x, int i) noexcept {
    // A matched word has an empty key, so it is skipped from then on. A type word without a
    // partner type is skipped because its role is '-'.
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
        // Each A word takes the first B word it pairs with, and that B word cannot pair again.
        if (try_pair(i, j)) break;
      }
    }
    return i;
  }

  bool try_pair(int i, int j) noexcept {
    ComparisonWord& p = a.w(i);
    ComparisonWord& q = b.w(j);
    // An equal key earns the smaller of the two weights, and a near match earns half of it in
    // whole numbers. A near match of two weight-1 words earns 0 but still uses up both words.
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
      // Words with one letter or digit are left out of the containment pass.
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
    // Plain forms shorter than two characters never count as contained.
    if (pa.size() < 2 || pb.size() < 2) return false;
    if (pa == pb) {
      p.key.clear();
      q.key.clear();
    } else if (is_contained(pa, pb)) {
      p.key.clear();
      // If the B record's weight total is larger, its word keeps its key and can still pair with
      // another A word. The credit is the full smaller weight in every case.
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
    // The walk after the type words runs only when A's walk stopped at its own type word rather
    // than at a -1 word. The two type words are then tried against each other first.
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
    // The words after the type word are walked only when no -1 word comes before A's type word.
    for (int i = 0; reached && i < ta; ++i)
      if (a.w(i).weight < 0) reached = false;
    if (reached && tb != kNone) pass2(ta + 1, tb + 1, false);
  }
};

// Record 1 (true) or record 2 drives the matching.
bool record1_drives(const ComparisonSide& s1, const ComparisonSide& s2, const WorkingCopy& w1,
                    const WorkingCopy& w2) noexcept {
  // The record with more words drives, then the one with the larger weight total, then the one
  // with the longer squashed address. On equal references record 1 drives.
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
    // A stand-alone or word-ending character at the start of a word is a word on its own, so a
    // lone "," becomes the word ",".
    if (!stands_alone(line[i]) && !ends_word(line[i])) {
      while (end < line.size() && !is_separator(line[end]) && !stands_alone(line[end])) {
        if (ends_word(line[end++])) break;
      }
    }
    // A full side stops the reading before anything is appended, and the rest of the line is
    // dropped.
    if (side.count == kComparisonWordsMax) return false;
    std::string_view word = line.substr(i, end - i);
    if (word.size() > 100) word = word.substr(0, 100);
    add_word(word, line_code, side);
    i = end;
  }
  // This also returns false when this line's last word filled the side, so read_words reads no
  // further field.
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
  // Both counts come from read_words, which reset the sides, so no words from an earlier pair
  // count here.
  if (s1.count == 0 && s2.count == 0) return {address.both_empty, kAddressVerdictBothEmpty};
  if (s1.count == 0 || s2.count == 0) return {address.one_empty, kAddressVerdictOneEmpty};

  // The steps must run in this order: roles need classes, the block needs roles, and the keys need
  // the forms that joins may have rebuilt.
  for (ComparisonSide* s : {&s1, &s2}) {
    Side x{*s};
    classify(x, tables);
    assign_roles(x, settings, tables);
    build_block(x, settings.use_premise_range != 0);
    default_thoroughfare(x, settings.default_thoroughfare);
    make_keys(x, settings.phonetic_type);
  }

  const bool compatible = premises_compatible(s1.block, s2.block, settings.no_one_empty_premise_match != 0);
  if (settings.must_match_premise != 0 && !compatible) return {0, kAddressVerdictPremiseVeto};
  squash(s1);
  squash(s2);
  // Equal squashed addresses with compatible premises score Sure at once, but only when they are
  // not empty.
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
  // The score is always scaled by the smaller of the two totals, so a short address can fully
  // match a longer one.
  const std::int32_t smaller = s1.weight_total < s2.weight_total ? s1.weight_total : s2.weight_total;
  if (smaller <= 0) return {0, kAddressVerdictNone};

  const bool one_drives = record1_drives(s1, s2, record1, record2);
  Matcher m{Side{one_drives ? s1 : s2}, Side{one_drives ? s2 : s1}};
  m.run_pass1();
  const auto matched1 = static_cast<std::int64_t>(m.matched);
  // When every weight of the smaller total is matched in the first pass, the pair scores Sure
  // straight away.
  if (matched1 == smaller) return {address.sure, kAddressVerdictScored};
  const double share = static_cast<double>(matched1) * address.sure / smaller;
  // The first pass must reach the Possible weight by itself. With a smaller total of 6, 3 matched
  // and Sure at 100, the share is 50, so a Possible weight of 60 gives verdict 2 before the second
  // pass runs.
  if (share < address.possible) return {0, kAddressVerdictBelowPossible};
  m.run_pass2();
  // Containment matches add to the first pass's credit. With 5 of 6 matched and Sure at 100 the
  // score is 83, and it is capped at Sure.
  std::int64_t score = static_cast<std::int64_t>(m.matched) * address.sure / smaller;
  if (score > address.sure) score = address.sure;
  return {static_cast<std::int32_t>(score), kAddressVerdictScored};
}

}  // namespace lorvex
