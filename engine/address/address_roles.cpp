/*
 * Gives each classified address word its role from its class letter and its position. The steps
 * run in order: choose one address-class word; on non-UK data, possibly promote a two-letter state
 * word; find the thoroughfare type; find the county (UK) or state (otherwise); find the country;
 * then map the remaining class letters to roles by where they sit relative to those anchors. The
 * results are shared through AddressAnalysis indices. Order matters because the county, state and
 * country searches compare positions against thoroughfare_type, and the country search also
 * compares against county.
 */
#include "address/address_roles.h"

#include "address/premise_flat.h"
#include "address/town_lookup.h"
#include "address/zip_reader.h"
#include "names/word_classifier.h"
#include "refdata/reference_data.h"
#include "refdata/shared_key_lookup.h"

namespace lorvex {
namespace {

bool is_po_prefix(std::string_view w) noexcept {
  while (!w.empty() && w.back() == '.') w.remove_suffix(1);
  return w == "PO" || w == "POST" || w == "BOX" || w == "P.O";
}

bool is_flat_premise_or_number(char t) noexcept { return t == 'f' || t == 'p' || t == '0'; }

// Missing, or on a later line than word `than`.
bool missing_or_later(const AddressAnalysis& a, int w, int than) noexcept {
  // Relies on line characters comparing in line order. kNoWord counts as missing.
  return w == kNoWord || a.line(w) > a.line(than);
}

// Postcode words found in the lines do not count as words of a line here.
bool counts(const AddressAnalysis& a, int i) noexcept {
  // Words tracked 'd' or 'x' are left out, as well as dead words.
  return a.live(i) && a.track(i) != 'd' && a.track(i) != 'x';
}

// The words of word i's line joined by blanks, hyphens left out.
void line_text(const AddressAnalysis& a, int i, FixedText<100>& out) noexcept {
  // The joined text is capped at 100 characters, with later words cut off.
  char buffer[101];
  std::size_t n = 0;
  for (int j = 0; j < a.count(); ++j) {
    if (a.line(j) != a.line(i) || !counts(a, j) || a.track(j) == '-') continue;
    const std::string_view w = a.bare(j);
    if (n != 0 && n < 100) buffer[n++] = ' ';
    for (char c : w)
      if (n < 100) buffer[n++] = c;
  }
  out.assign({buffer, n});
}

// Accepts an 'A' word as the thoroughfare type when it ends its line or carries a comma. It is
// also accepted when at most one word follows it on its line and either a word precedes it there
// or that follower is a flat, premise or number word. It is accepted too when it is followed by a
// continuation and then such a word ending the line.
bool passes_as_type(const AddressAnalysis& a, int i) noexcept {
  const int next = a.next_live(i);
  if (next == kNoWord) return true;
  if (a.line(next) > a.line(i)) return true;
  if (a.ends_with_comma(i)) return true;
  const int after = a.next_live(next);
  const int prev = a.prev_live(i);
  if (prev != kNoWord && a.line(prev) == a.line(i) && missing_or_later(a, after, next)) return true;
  if (missing_or_later(a, after, next) && is_flat_premise_or_number(a.track(next))) return true;
  if (a.track(next) == '>' && after != kNoWord && is_flat_premise_or_number(a.track(after)) &&
      missing_or_later(a, a.next_live(after), after))
    return true;
  return false;
}

// Continuations ('>') on the line do not count as other words.
bool alone_on_line(const AddressAnalysis& a, int i) noexcept {
  for (int j = 0; j < a.count(); ++j)
    if (j != i && a.line(j) == a.line(i) && counts(a, j) && a.track(j) != '>') return false;
  return true;
}

int last_with_track(const AddressAnalysis& a, char t) noexcept {
  for (int i = a.count() - 1; i >= 0; --i)
    if (a.live(i) && a.track(i) == t) return i;
  return kNoWord;
}

void find_thoroughfare_type(AddressAnalysis& a, ReferenceData& tables) noexcept {
  int type = kNoWord;
  FixedText<100> text;
  for (int i = 0; i < a.count(); ++i) {
    if (!a.live(i) || a.track(i) != 'A') continue;
    line_text(a, i, text);
    // A line whose words are found as a town is not taken as a thoroughfare line.
    if (lookup_town(tables.towns(), text.view(), nullptr)) continue;
    // Later candidates overwrite earlier ones, so the last passing word wins.
    if (passes_as_type(a, i)) type = i;
  }
  // A type alone on its line has no thoroughfare words with it and is dropped.
  if (type != kNoWord && alone_on_line(a, type)) type = kNoWord;
  a.thoroughfare_type = type;
}

void find_county(AddressAnalysis& a) noexcept {
  const int c = last_with_track(a, 'C');
  if (c == kNoWord) return;
  const int prev = a.prev_live(c);
  // The county must start its line or follow a comma.
  if (prev != kNoWord && a.line(prev) == a.line(c) && !a.ends_with_comma(prev)) return;
  // Only continuations may follow the county on its own line.
  for (int j = c + 1; j < a.count() && a.line(j) == a.line(c); ++j)
    if (counts(a, j) && a.track(j) != '>') return;
  if (a.thoroughfare_type != kNoWord && c < a.thoroughfare_type) return;
  a.county = c;
}

void find_state(AddressAnalysis& a) noexcept {
  const int s = last_with_track(a, 'T');
  if (s == kNoWord) return;
  // On address lines, only 'O', numbers, continuations and hyphens may follow the state, and
  // non-continuations at most one line below it.
  for (int j = s + 1; j < a.count(); ++j) {
    if (!counts(a, j) || a.line(j) < '1' || a.line(j) > '9') continue;
    const char t = a.track(j);
    if (t != 'O' && t != '0' && t != '>' && t != '-') return;
    if (t != '>' && a.line(j) - a.line(s) > 1) return;
  }
  if (a.thoroughfare_type != kNoWord && s < a.thoroughfare_type) return;
  a.state = s;
}

// The words that follow a country candidate must read as a zip, unless they
// are a single word on a single later line.
bool followers_acceptable(const AddressAnalysis& a, int c) noexcept {
  // Counts the distinct lines after the candidate's line that hold counting words.
  int later_lines = 0;
  char last_line = a.line(c);
  for (int j = c + 1; j < a.count(); ++j) {
    if (!counts(a, j) || a.line(j) <= a.line(c)) continue;
    if (a.line(j) != last_line) {
      ++later_lines;
      last_line = a.line(j);
    }
  }
  if (later_lines > 1) return false;
  if (later_lines == 1) {
    for (int j = c + 1; j < a.count() && a.line(j) == a.line(c); ++j) {
      if (!counts(a, j)) continue;
      const char t = a.track(j);
      if (t != '0' && t != '>' && t != '-') return false;
    }
  }
  char buffer[101];
  std::size_t n = 0;
  int words = 0;
  bool previous_hyphen = false;
  for (int j = c + 1; j < a.count(); ++j) {
    if (!counts(a, j) || a.track(j) == '>') continue;
    const bool on_later = a.line(j) > a.line(c);
    // With exactly one later line, only that line's words are gathered. Otherwise only the
    // candidate's own line is used.
    if (later_lines == 1 ? !on_later : a.line(j) != a.line(c)) continue;
    const bool hyphen = a.track(j) == '-';
    // Hyphens join without blanks, so "62704", "-", "1234" reads as "62704-1234".
    if (n != 0 && !hyphen && !previous_hyphen && n < 100) buffer[n++] = ' ';
    for (char ch : a.bare(j))
      if (n < 100) buffer[n++] = ch;
    previous_hyphen = hyphen;
    ++words;
  }
  if (later_lines == 1 && words == 1) return true;
  if (n == 0) return true;
  return read_zip({buffer, n}).valid();
}

void find_country(AddressAnalysis& a, bool country_field_given) noexcept {
  int c = kNoWord;
  // A given Country field wins: its first word is the country. If that word is not classed 'O' or
  // 'L', its table readings are cleared, so it is written as given.
  if (country_field_given) {
    for (int i = 0; i < a.count(); ++i)
      if (a.live(i) && a.line(i) == 'c') {
        c = i;
        break;
      }
    if (c != kNoWord && a.track(c) != 'O' && a.track(c) != 'L') {
      NameWord& r = a.reading(c);
      r.cased.clear();
      r.equivalent.clear();
      r.code.clear();
    }
  }
  if (c == kNoWord && !country_field_given) {
    const int o = last_with_track(a, 'O');
    const int l = last_with_track(a, 'L');
    // The later of the last 'O' word and the last 'L' word is taken. A candidate before the county
    // or the thoroughfare type is rejected.
    c = o > l ? o : l;
    if (c == kNoWord) return;
    if (!followers_acceptable(a, c)) return;
    if (a.county != kNoWord && c < a.county) return;
    if (a.thoroughfare_type != kNoWord && c < a.thoroughfare_type) return;
  }
  if (c == kNoWord) return;
  a.country = c;
  int first = kNoWord;
  for (int i = 0; i < a.count() && first == kNoWord; ++i)
    if (a.live(i)) first = i;
  // A country that is the first live word sets neither flag. Otherwise 'L' marks the home country
  // and any other class marks a foreign address.
  if (c != first) {
    if (a.track(c) == 'L') a.home_country = true;
    else a.foreign = true;
  }
}

void roles_by_position(AddressAnalysis& a) noexcept {
  const int type = a.thoroughfare_type;
  // FLAT, UNIT and the like before the flat number say what the number is:
  // they stay in their line but are no house name or locality.
  for (int number : {a.flat, a.premise}) {
    if (number == kNoWord) continue;
    const int before = a.prev_live(number);
    if (before != kNoWord && a.line(before) == a.line(number) && is_flat_word(a.bare(before)) &&
        !AddressAnalysis::is_role(a.track(before)))
      a.set_track(before, 'd');
  }
  for (int i = 0; i < a.count(); ++i) {
    if (!a.live(i) || !AddressAnalysis::is_class_letter(a.track(i))) continue;
    char role = 0;
    // Rules are tried in order. Before the type gives 't', the type itself gives 'a', and after
    // the type but before the county or state gives 'b'. Then come county 'c' and state 's', and
    // finally country 'o' with 'q' for anything after it.
    if (type != kNoWord && i < type) role = 't';
    else if (i == type) role = 'a';
    else if (type != kNoWord && ((a.county != kNoWord && i < a.county) || (a.state != kNoWord && i < a.state)))
      role = 'b';
    else if (i == a.county) role = 'c';
    else if (i == a.state) role = 's';
    else if (i == a.country) role = 'o';
    else if (a.country != kNoWord && i > a.country) role = 'q';
    if (role != 0) a.set_track(i, role);
  }
  if (type != kNoWord) {
    for (int i = 0; i < a.count(); ++i) {
      // Thoroughfare and class-letter words on lines above the type's line become house name
      // words, so the thoroughfare stays on the type's line.
      if (!a.live(i) || a.line(i) >= a.line(type)) continue;
      const char t = a.track(i);
      if (t == 't' || (AddressAnalysis::is_class_letter(t))) a.set_track(i, 'h');
    }
  }
  // Any class letter still left becomes 'd' at or after the county, otherwise locality 'b'.
  for (int i = 0; i < a.count(); ++i) {
    if (!a.live(i) || !AddressAnalysis::is_class_letter(a.track(i))) continue;
    a.set_track(i, a.county != kNoWord && i >= a.county ? 'd' : 'b');
  }
}

}  // namespace

bool is_state_word(ReferenceData& tables, std::string_view word) noexcept {
  // True only when the names table accepts the word in class "T".
  return lookup_word_of_class(tables.names(), word, "T") == SharedKeyLookup::kAccepted;
}

void choose_address_word(AddressAnalysis& a) noexcept {
  int first = kNoWord, last = kNoWord, count = 0;
  for (int i = 0; i < a.count(); ++i) {
    if (!a.live(i) || a.track(i) != 'A') continue;
    if (first == kNoWord) first = i;
    last = i;
    ++count;
  }
  a.address_class_count = count;
  if (count == 0) return;
  // UK keeps the last 'A' word and other data keeps the first. When the first is a PO prefix, the
  // next 'A' word is kept instead: for "PO BOX", BOX is kept.
  int keep = a.uk ? last : first;
  if (!a.uk && count > 1 && is_po_prefix(a.bare(first))) {
    for (int i = first + 1; i < a.count(); ++i)
      if (a.live(i) && a.track(i) == 'A') {
        keep = i;
        break;
      }
  }
  for (int i = 0; i < a.count(); ++i)
    if (i != keep && a.live(i) && a.track(i) == 'A') a.set_track(i, 'U');
  a.address_word = keep;
}

void assign_roles(AddressAnalysis& a, ReferenceData& tables, bool country_field_given) noexcept {
  if (!a.uk) {
    const int w = last_with_track(a, 'A');
    // The last 'A' word, when it is two letters and a state word, becomes the state in two cases:
    // nothing follows it on later lines, or one word does and some word precedes it on earlier
    // lines.
    if (w != kNoWord && a.bare(w).size() == 2 && is_state_word(tables, a.bare(w))) {
      int later = 0;
      bool earlier = false;
      for (int j = 0; j < a.count(); ++j) {
        if (!counts(a, j)) continue;
        if (j > w && a.line(j) > a.line(w)) ++later;
        if (j < w && a.line(j) < a.line(w)) earlier = true;
      }
      if (later == 0 || (later == 1 && earlier)) {
        // Read as the state from now on: its cased form and code are the
        // state's ("CT", not the "Ct" of COURT).
        classify_word(a.reading(w), nullptr, "T", false, tables);
        a.set_track(w, 'T');
        a.state = w;
        --a.address_class_count;
      }
    }
  }
  // The thoroughfare type must be found first, because the county, state and country searches test
  // positions against it.
  find_thoroughfare_type(a, tables);
  if (a.uk) find_county(a);
  if (!a.uk && a.state == kNoWord) find_state(a);
  find_country(a, country_field_given);
  roles_by_position(a);
  // Records the first thoroughfare word, which the result writer uses for comma dropping.
  for (int i = 0; i < a.count(); ++i)
    if (a.live(i) && (a.track(i) == 't' || a.track(i) == 'a')) {
      a.first_thoroughfare = i;
      break;
    }
}

}  // namespace lorvex
