// The rules of address_word_roles.h, as templates over the caller's word
// list (included from there; the contract is in that header). Each caller
// instantiates them for its own list, so the rules read the words in place
// and nothing is copied.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace lorvex {
namespace word_roles {

// The pieces that need the tables or the zip reader, out of line.
bool is_po_prefix(std::string_view word) noexcept;
bool is_box_word(std::string_view word) noexcept;
bool is_town_text(ReferenceData& tables, std::string_view text) noexcept;
void read_as_state(NameWord& reading, ReferenceData& tables) noexcept;
bool reads_as_zip(std::string_view text) noexcept;

// Looks for an ASCII digit anywhere in the text, so empty text gives false.
inline bool holds_digit(std::string_view text) noexcept {
  for (char c : text)
    if (c >= '0' && c <= '9') return true;
  return false;
}
// Lower-case tracks are roles the rules have given, and upper-case tracks are classes still
// waiting for one. Digits, '>' and '-' are neither, so roles_by_position leaves them alone.
inline bool is_role(char c) noexcept { return c >= 'a' && c <= 'z'; }
inline bool is_class_letter(char c) noexcept { return c >= 'A' && c <= 'Z'; }
// These tracks make the word after an A word a number for passes_as_type: a flat, a premise, or a
// number that kept its class.
inline bool is_flat_premise_or_number(char t) noexcept { return t == 'f' || t == 'p' || t == '0'; }

// Postcode words found in the lines do not count as words of a line here.
template <AddressRoleWords W>
bool counts(const W& w, int i) noexcept {
  // Dead words are left out as well; the line, state, county and country scans all filter through
  // here.
  return w.live(i) && w.track(i) != 'd' && w.track(i) != 'x';
}

// Missing, or on a later line than word `than`.
template <AddressRoleWords W>
bool missing_or_later(const W& w, int i, int than) noexcept {
  // The kNoWord test comes first, so a missing index is never passed to line().
  return i == kNoWord || w.line(i) > w.line(than);
}

template <AddressRoleWords W>
int last_with_track(const W& w, char t) noexcept {
  // Scanning from the end means the highest index with the track wins; the result is kNoWord when
  // no live word has it.
  for (int i = w.count() - 1; i >= 0; --i)
    if (w.live(i) && w.track(i) == t) return i;
  return kNoWord;
}

// ---- 1. the address word ----------------------------------------------------

template <AddressRoleWords W>
void choose_address_word(W& w, bool uk) noexcept {
  WordRoleMarks& m = w.marks();
  int first = kNoWord, last = kNoWord, count = 0;
  for (int i = 0; i < w.count(); ++i) {
    if (!w.live(i) || w.track(i) != 'A') continue;
    if (first == kNoWord) first = i;
    last = i;
    ++count;
  }
  // The count is taken before the extra A words are demoted, so it records every A word the
  // classes gave. state_from_address_word lowers it by one when the kept word turns out to be a
  // state.
  m.address_class_count = count;
  // With no A word, address_word is left as it was, not reset.
  if (count == 0) return;
  // UK data keeps the last A word and other data the first.
  int keep = uk ? last : first;
  // When is_po_prefix accepts the first A word and another follows, the next A word is kept
  // instead; count > 1 guarantees the loop finds one.
  if (!uk && count > 1 && is_po_prefix(w.bare(first))) {
    for (int i = first + 1; i < w.count(); ++i)
      if (w.live(i) && w.track(i) == 'A') {
        keep = i;
        break;
      }
  }
  // Every other A word is demoted to 'U', so from here on at most one live word has the A track,
  // which steps 3 and 4 rely on.
  for (int i = 0; i < w.count(); ++i)
    if (i != keep && w.live(i) && w.track(i) == 'A') w.set_track(i, 'U');
  m.address_word = keep;
}

// ---- 2. premise and flat ----------------------------------------------------

// Where a candidate that is not flat-like stops counting (exclusive).
template <AddressRoleWords W>
int candidate_limit(const W& w, int address_word, int last, bool uk, const WordRoleOptions& o) noexcept {
  const int n = w.count();
  // Outside the UK a plain number may stand anywhere up to the end of the address word's line, or
  // anywhere when there is no address word. With the address word at 2 and words 3 and 4 on its
  // line, the limit is 5.
  if (!uk) {
    if (address_word == kNoWord) return n;
    int limit = address_word + 1;
    while (limit < n && w.line(limit) == w.line(address_word)) ++limit;
    return limit;
  }
  // In the UK a plain number must come before the address word. With no address word it must come
  // before the last live word.
  const int end = address_word != kNoWord ? address_word : (last == kNoWord ? 0 : last);
  if (!o.box_number_counts || last == kNoWord) return end;
  // The number after BOX, BOITE or POSTFACH ending the line counts.
  int last_of_line = end;
  while (last_of_line + 1 < n && w.line(last_of_line + 1) == w.line(end)) ++last_of_line;
  const int before_last = last_of_line - 1;
  if (before_last >= 0 && w.line(before_last) == w.line(end) && is_box_word(w.bare(before_last)))
    return end + (address_word != kNoWord ? 2 : 1);
  return end;
}

template <AddressRoleWords W>
void find_premise_and_flat(W& w, const WordRoleRecord& r, const WordRoleOptions& o) noexcept {
  WordRoleMarks& m = w.marks();
  const int n = w.count();
  // Words on the Premise and Flat field lines (codes 'p' and 'f') take that role first; the last
  // such word holds the mark.
  for (int i = 0; i < n; ++i) {
    if (w.line(i) == 'p') {
      w.set_track(i, 'p');
      m.premise = i;
    } else if (w.line(i) == 'f') {
      w.set_track(i, 'f');
      m.flat = i;
    }
  }
  // When the record gives premise and flat, only the field words are used.
  if (r.premise_and_flat_given) return;

  int last = kNoWord;
  for (int i = n - 1; i >= 0; --i)
    if (w.live(i)) {
      last = i;
      break;
    }
  // With the trailing-number rule and a number as the last word, the last three words cannot be a
  // plain premise. Rose Cottage 12 Leeds 7 has last = 4, so the stop is 2 and 12 at index 2 is
  // skipped.
  const int plain_stop = (o.trailing_number_rule && last != kNoWord && w.track(last) == '0') ? last - 2 : n;
  const int limit = candidate_limit(w, m.address_word, last, r.uk, o);

  // The working copies start from the field words, so a scanned number can only add to them or
  // displace them.
  int premise = m.premise;
  int flat = m.flat;
  for (int i = 0; i < n; ++i) {
    if (!w.live(i) || is_role(w.track(i))) continue;
    const int anchor = premise != kNoWord ? premise : flat;
    if (anchor != kNoWord && w.track(i) != '>' && w.line(i) - w.line(anchor) > o.premise_line_reach) break;
    const int prev = w.prev_live(i);

    // A hyphen right after the current premise or flat makes a range when a number still of class
    // '0' follows it before plain_stop. All three words become premise words, and the end number
    // becomes the premise.
    if (w.is_hyphen(i) && prev != kNoWord && (prev == premise || prev == flat)) {
      const int next = w.next_live(i);
      if (next != kNoWord && next < plain_stop && w.word_class(next) == '0' && is_number_like(w.bare(next))) {
        if (prev == flat) {
          // A range built on the flat pushes the old premise down to flat. With 12 as premise and
          // 3 as flat, 3 - 5 makes 5 the premise and 12 the flat.
          flat = (premise != kNoWord && premise != prev) ? premise : kNoWord;
          if (flat != kNoWord) w.set_track(flat, 'f');
        }
        for (int k : {prev, i, next}) {
          w.set_track(k, 'p');
          m.in_range[static_cast<std::size_t>(k)] = true;
        }
        premise = next;
        // The scan resumes after the range's end number.
        i = next;
        continue;
      }
    }

    const char cls = w.word_class(i);
    if (cls != '0' && cls != 'I') continue;
    const std::string_view text = w.bare(i);
    // A number word written in letters (FIFTH, ONE) is part of a name, as
    // in FIFTH AVENUE, never a premise or flat number.
    if (cls == '0' && !holds_digit(text)) continue;
    const bool number_like = is_number_like(text);
    const bool single_letter = text.size() == 1 && W::is_letter(text[0]);
    // Flat-like means a number or single letter right after a word is_flat_word accepts, as 3 in
    // FLAT 3. Such words skip the limits on plain candidates, and they are the only class 'I'
    // words taken.
    const bool flat_like = (number_like || single_letter) && prev != kNoWord && is_flat_word(w.bare(prev));
    if (cls == 'I' && !flat_like) continue;
    if (!flat_like && (i >= limit || i >= plain_stop)) continue;

    // The first candidate is the premise only when the record puts premise first and it is not
    // flat-like. Once a premise exists, each later candidate replaces the flat. With only a flat,
    // a plain number becomes the premise, and a new flat-like word pushes the old flat up to
    // premise.
    if (premise == kNoWord && flat == kNoWord) {
      if (r.premise_first && !flat_like) premise = i;
      else flat = i;
    } else if (premise != kNoWord) {
      flat = i;
    } else if (!flat_like) {
      premise = i;
    } else {
      premise = flat;
      flat = i;
    }
  }
  // A flat with no premise is taken as the premise.
  if (flat != kNoWord && premise == kNoWord) {
    premise = flat;
    flat = kNoWord;
  }
  // Words that were the premise or flat for a while and lost it: a plain
  // number goes back to its class; a field or range word keeps the role it
  // had last, or is a premise word again.
  for (int i = 0; i < n; ++i) {
    const char t = w.track(i);
    if ((t != 'p' && t != 'f') || i == premise || i == flat) continue;
    const bool field_or_range = w.line(i) == 'p' || w.line(i) == 'f' || m.in_range[static_cast<std::size_t>(i)];
    // The track lost the class when it became 'p' or 'f', so the class is read back from the
    // reading.
    if (!field_or_range) w.set_track(i, w.reading(i).cls == 'I' ? 'I' : '0');
    else if (o.lost_flat_back_to_premise && t == 'f' && w.line(i) != 'f') w.set_track(i, 'p');
  }
  if (premise != kNoWord) w.set_track(premise, 'p');
  if (flat != kNoWord) w.set_track(flat, 'f');
  m.premise = premise;
  m.flat = flat;
}

// ---- 3. state from an A word ------------------------------------------------

template <AddressRoleWords W>
void state_from_address_word(W& w, const WordRoleOptions& o, ReferenceData& tables) noexcept {
  WordRoleMarks& m = w.marks();
  // After step 1 this is the kept address word. It needs a two-letter text that is_state_word
  // finds in the tables.
  const int a = last_with_track(w, 'A');
  if (a == kNoWord || w.bare(a).size() != 2 || !is_state_word(tables, w.bare(a))) return;
  // later counts words, not lines, below the word's line; earlier notes whether any counted word
  // sits on a line above it.
  int later = 0;
  bool earlier = false;
  for (int j = 0; j < w.count(); ++j) {
    if (!counts(w, j)) continue;
    if (j > a && w.line(j) > w.line(a)) ++later;
    if (j < a && w.line(j) < w.line(a)) earlier = true;
  }
  // The state must end the address, or be followed by a single word when something stands above
  // it. Hartford Ct on the last line gives later = 0, while two words on the line below reject it.
  if (later != 0 && !(later == 1 && earlier)) return;
  if (o.state_read_as_state) read_as_state(w.reading(a), tables);
  w.set_track(a, 'T');
  m.state = a;
  // m.address_word still names this word; only the count drops.
  --m.address_class_count;
}

// ---- 4. thoroughfare type ---------------------------------------------------

// The words of word i's line joined by blanks, hyphens left out.
template <AddressRoleWords W>
std::string_view line_text(const W& w, int i, char (&buffer)[101]) noexcept {
  // The result views the caller's buffer, so it is valid only while that buffer is not reused.
  // Text past 100 characters is dropped.
  std::size_t n = 0;
  for (int j = 0; j < w.count(); ++j) {
    if (w.line(j) != w.line(i) || !counts(w, j) || w.track(j) == '-') continue;
    const std::string_view text = w.bare(j);
    if (n != 0 && n < 100) buffer[n++] = ' ';
    for (char c : text)
      if (n < 100) buffer[n++] = c;
  }
  return {buffer, n};
}

template <AddressRoleWords W>
bool passes_as_type(const W& w, int i, bool uk, const WordRoleOptions& o) noexcept {
  const int next = w.next_live(i);
  // Each early return accepts the A word as a type: it ends the address, ends its line, or has a
  // comma after it.
  if (next == kNoWord) return true;
  if (w.line(next) > w.line(i)) return true;
  if (w.ends_with_comma(i)) return true;
  const int after = w.next_live(next);
  const int prev = w.prev_live(i);
  // The word also passes with a word before it on its line and just one word after it there, as
  // STREET in HIGH STREET WEST.
  if (prev != kNoWord && w.line(prev) == w.line(i) && missing_or_later(w, after, next)) return true;
  if ((!uk || o.type_before_number_uk) && missing_or_later(w, after, next) &&
      is_flat_premise_or_number(w.track(next)))
    return true;
  // With the option, a continuation may sit between the A word and that number. Park Lane 4 Leeds
  // with tracks A>0U passes at word 0.
  if (o.type_before_continued_number && w.track(next) == '>' && after != kNoWord &&
      is_flat_premise_or_number(w.track(after)) && missing_or_later(w, w.next_live(after), after))
    return true;
  return false;
}

template <AddressRoleWords W>
bool alone_on_line(const W& w, int i) noexcept {
  for (int j = 0; j < w.count(); ++j)
    if (j != i && w.line(j) == w.line(i) && counts(w, j) && w.track(j) != '>') return false;
  return true;
}

template <AddressRoleWords W>
void find_thoroughfare_type(W& w, bool uk, const WordRoleOptions& o, ReferenceData& tables) noexcept {
  int type = kNoWord;
  char buffer[101];
  for (int i = 0; i < w.count(); ++i) {
    if (!w.live(i) || w.track(i) != 'A') continue;
    // With the option, an A word on a line whose joined text is a town, as NEW YORK, is no type.
    if (o.type_not_on_a_town && is_town_text(tables, line_text(w, i, buffer))) continue;
    if (passes_as_type(w, i, uk, o)) type = i;
  }
  if (type != kNoWord && alone_on_line(w, type)) type = kNoWord;
  // Unlike the address word, this mark is always written, and it is kNoWord when nothing passed.
  w.marks().thoroughfare_type = type;
}

// ---- 5. county --------------------------------------------------------------

template <AddressRoleWords W>
void find_county(W& w, bool uk, const WordRoleOptions& o) noexcept {
  WordRoleMarks& m = w.marks();
  // A County field line wins outright: its first live word is the county whatever its class, for
  // UK and other data alike.
  if (o.county_line != kNoLine)
    for (int i = 0; i < w.count(); ++i)
      if (w.live(i) && w.line(i) == o.county_line) {
        m.county = i;
        return;
      }
  if (!uk) return;
  // Otherwise, for UK data only, the county is the last C word. It must start its line or follow a
  // comma, end its line apart from continuations, and not come before the type.
  const int c = last_with_track(w, 'C');
  if (c == kNoWord) return;
  const int prev = w.prev_live(c);
  if (prev != kNoWord && w.line(prev) == w.line(c) && !w.ends_with_comma(prev)) return;
  for (int j = c + 1; j < w.count() && w.line(j) == w.line(c); ++j)
    if (counts(w, j) && w.track(j) != '>') return;
  if (m.thoroughfare_type != kNoWord && c < m.thoroughfare_type) return;
  m.county = c;
}

// ---- 6. state ---------------------------------------------------------------

template <AddressRoleWords W>
void find_state(W& w) noexcept {
  WordRoleMarks& m = w.marks();
  // Every counted word after the state on address lines '1' to '9' must be of class O, a number, a
  // continuation or a hyphen. Apart from continuations, none may be more than one line below the
  // state; field-line words are skipped.
  const int s = last_with_track(w, 'T');
  if (s == kNoWord) return;
  for (int j = s + 1; j < w.count(); ++j) {
    if (!counts(w, j) || w.line(j) < '1' || w.line(j) > '9') continue;
    const char t = w.track(j);
    if (t != 'O' && t != '0' && t != '>' && t != '-') return;
    if (t != '>' && w.line(j) - w.line(s) > 1) return;
  }
  if (m.thoroughfare_type != kNoWord && s < m.thoroughfare_type) return;
  m.state = s;
}

// ---- 7. country -------------------------------------------------------------

// Every word after word c on its own line is a number, a continuation or a
// hyphen.
template <AddressRoleWords W>
bool only_numbers_after(const W& w, int c) noexcept {
  for (int j = c + 1; j < w.count() && w.line(j) == w.line(c); ++j) {
    if (!counts(w, j)) continue;
    const char t = w.track(j);
    if (t != '0' && t != '>' && t != '-') return false;
  }
  return true;
}

// The words that follow a country candidate must read as a zip, unless they
// are a single word on a single later line.
template <AddressRoleWords W>
bool zip_or_one_line_after(const W& w, int c) noexcept {
  // Later lines are counted as changes of line code among counted words below c.
  int later_lines = 0;
  char last_line = w.line(c);
  for (int j = c + 1; j < w.count(); ++j) {
    if (!counts(w, j) || w.line(j) <= w.line(c)) continue;
    if (w.line(j) != last_line) {
      ++later_lines;
      last_line = w.line(j);
    }
  }
  // More than one later line rules the candidate out. With exactly one, c's own line must hold
  // only numbers after it.
  if (later_lines > 1) return false;
  if (later_lines == 1 && !only_numbers_after(w, c)) return false;
  char buffer[101];
  std::size_t n = 0;
  int words = 0;
  bool previous_hyphen = false;
  for (int j = c + 1; j < w.count(); ++j) {
    if (!counts(w, j) || w.track(j) == '>') continue;
    const bool on_later = w.line(j) > w.line(c);
    // With one later line the text is that line's words; otherwise it is the rest of c's own line.
    // Continuations are left out either way.
    if (later_lines == 1 ? !on_later : w.line(j) != w.line(c)) continue;
    const bool hyphen = w.track(j) == '-';
    // No blank goes beside a hyphen word, so the hyphen joins its neighbours directly.
    if (n != 0 && !hyphen && !previous_hyphen && n < 100) buffer[n++] = ' ';
    for (char ch : w.bare(j))
      if (n < 100) buffer[n++] = ch;
    previous_hyphen = hyphen;
    ++words;
  }
  // A single word alone on the one later line is accepted without the zip reading, and so is empty
  // text.
  if (later_lines == 1 && words == 1) return true;
  if (n == 0) return true;
  return reads_as_zip({buffer, n});
}

template <AddressRoleWords W>
void find_country(W& w, bool country_given, const WordRoleOptions& o) noexcept {
  WordRoleMarks& m = w.marks();
  int c = kNoWord;
  if (o.country_line != kNoLine)
    for (int i = 0; i < w.count(); ++i)
      if (w.live(i) && w.line(i) == o.country_line) {
        c = i;
        break;
      }
  // With the option, a field word of neither class O nor L loses its tables' cased, equivalent and
  // code forms, so it is written as given.
  if (c != kNoWord && o.country_word_as_written && w.track(c) != 'O' && w.track(c) != 'L') {
    NameWord& r = w.reading(c);
    r.cased.clear();
    r.equivalent.clear();
    r.code.clear();
  }
  // Without a field word, and when the record gives no country, the candidate is the later of the
  // last O and last L words. It must pass the follower rule the option picks and not stand before
  // the county or the type.
  if (c == kNoWord && !country_given) {
    const int foreign_word = last_with_track(w, 'O');
    const int home_word = last_with_track(w, 'L');
    c = foreign_word > home_word ? foreign_word : home_word;
    if (c == kNoWord) return;
    const bool followers = o.country_followers == CountryFollowers::kNumbersOnItsLine ? only_numbers_after(w, c)
                                                                                        : zip_or_one_line_after(w, c);
    if (!followers) return;
    if (m.county != kNoWord && c < m.county) return;
    if (m.thoroughfare_type != kNoWord && c < m.thoroughfare_type) return;
  }
  if (c == kNoWord) return;
  m.country = c;
  int first = kNoWord;
  for (int i = 0; i < w.count() && first == kNoWord; ++i)
    if (w.live(i)) first = i;
  // A country that is the first live word sets neither flag. Otherwise an L word marks a home
  // country, and any other word, including a field word of another class, marks the address
  // foreign.
  if (c != first) {
    if (w.track(c) == 'L') m.home_country = true;
    else m.foreign = true;
  }
}

// ---- 8. roles by position ---------------------------------------------------

template <AddressRoleWords W>
void roles_by_position(W& w, const WordRoleOptions& o) noexcept {
  const WordRoleMarks& m = w.marks();
  const int type = m.thoroughfare_type;
  // FLAT, UNIT and the like before the flat number say what the number is:
  // they stay in their line but are no house name or locality.
  for (int number : {m.flat, m.premise}) {
    if (number == kNoWord) continue;
    const int before = w.prev_live(number);
    if (before != kNoWord && w.line(before) == w.line(number) && is_flat_word(w.bare(before)) &&
        !is_role(w.track(before)))
      w.set_track(before, 'd');
  }
  for (int i = 0; i < w.count(); ++i) {
    if (!w.live(i) || !is_class_letter(w.track(i))) continue;
    // Only words still holding a class letter get a position role, and the first match wins. The
    // order is: before the type 't', the type 'a', between type and county or state 'b', then
    // county, state and country, and after the country 'q'.
    char role = 0;
    if (type != kNoWord && i < type) role = 't';
    else if (i == type) role = 'a';
    else if (type != kNoWord && ((m.county != kNoWord && i < m.county) || (m.state != kNoWord && i < m.state)))
      role = 'b';
    else if (i == m.county) role = 'c';
    else if (i == m.state) role = 's';
    else if (i == m.country) role = 'o';
    else if (m.country != kNoWord && i > m.country) role = 'q';
    if (role != 0) w.set_track(i, role);
  }
  if (type != kNoWord) {
    for (int i = 0; i < w.count(); ++i) {
      if (!w.live(i) || w.line(i) >= w.line(type)) continue;
      const char t = w.track(i);
      if (t == 't' || is_class_letter(t)) w.set_track(i, 'h');
    }
  }
  // Whatever still holds a class letter takes role_after_county when at or after the county, and
  // 'b' otherwise.
  for (int i = 0; i < w.count(); ++i) {
    if (!w.live(i) || !is_class_letter(w.track(i))) continue;
    w.set_track(i, m.county != kNoWord && i >= m.county ? o.role_after_county : 'b');
  }
}

}  // namespace word_roles

template <AddressRoleWords W>
void assign_word_roles(W& w, const WordRoleRecord& record, const WordRoleOptions& options,
                       ReferenceData& tables) noexcept {
  using namespace word_roles;
  // The order matters. Step 2 needs the address word for its limit, and the type needs the A
  // tracks left by steps 1 and 3. County, state and country refuse words before the type, and the
  // positional roles read all the marks; marks a step does not find are left as they were.
  WordRoleMarks& m = w.marks();
  choose_address_word(w, record.uk);
  find_premise_and_flat(w, record, options);
  if (!record.uk) state_from_address_word(w, options, tables);
  find_thoroughfare_type(w, record.uk, options, tables);
  find_county(w, record.uk, options);
  if (!record.uk && m.state == kNoWord) find_state(w);
  find_country(w, record.country_given, options);
  roles_by_position(w, options);
  // The first live 't' or 'a' word is the first thoroughfare word; with none, the mark is left as
  // it was.
  for (int i = 0; i < w.count(); ++i)
    if (w.live(i) && (w.track(i) == 't' || w.track(i) == 'a')) {
      m.first_thoroughfare = i;
      break;
    }
}

template <AddressRoleWords W>
int apply_default_thoroughfare(W& w, int line, const WordRoleOptions& options) noexcept {
  // Only address lines '1' to '9' can take a default, and a record that already has a 't' word is
  // left alone.
  if (line < 1 || line > 9) return kNoWord;
  for (int i = 0; i < w.count(); ++i)
    if (w.live(i) && w.track(i) == 't') return kNoWord;
  const char code = static_cast<char>('0' + line);
  WordRoleMarks& m = w.marks();
  int last = kNoWord;
  // Every live word on the line becomes 't' except the premise and flat, and, with the option, the
  // 'd', 'x' and 'z' words. The type word 'a' is taken in too.
  for (int i = 0; i < w.count(); ++i) {
    if (!w.live(i) || w.line(i) != code) continue;
    last = i;
    const char t = w.track(i);
    if (t == 'f' || t == 'p') continue;
    if (options.default_keeps_marked_words && (t == 'd' || t == 'x' || t == 'z')) continue;
    w.set_track(i, 't');
    if (options.default_clears_type && i == m.thoroughfare_type) m.thoroughfare_type = kNoWord;
  }
  // Returns the last live word on the line, skipped words included, or kNoWord when the line has
  // none.
  return last;
}

}  // namespace lorvex
