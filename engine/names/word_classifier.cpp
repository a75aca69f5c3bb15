/*
 * Classifies one name word by first resetting everything a previous classification left on the
 * NameWord, then giving joining words and brackets their class without touching the tables. Other
 * words are looked up in the names table, and a record marked for it is looked up again in the
 * second table, keyed by the next word. take_reading copies whichever record decides the word into
 * the NameWord. Only a reading decided by the second table returns true, and only that path sets
 * by_neighbour.
 */
#include "names/word_classifier.h"

#include "names/word_splitter.h"
#include "refdata/reference_data.h"
#include "refdata/reference_records.h"
#include "refdata/shared_key_lookup.h"

namespace lorvex {
namespace {

// An empty allowed set accepts every class; otherwise the class letter must appear in it.
bool allows(std::string_view allowed, char c) { return allowed.empty() || allowed.find(c) != std::string_view::npos; }

// A blank or NUL second-class column reads as '-', the same value classify_word resets cls2 to.
char second_class_of(const FixedText<1>& f) { return f.chars[0] == ' ' || f.chars[0] == '\0' ? '-' : f.chars[0]; }

// Copies one record's reading into the word, for a NamesRecord or a Names2Record alike, and marks
// it found; shared and by_neighbour are left for the caller to set.
template <typename Record>
void take_reading(NameWord& w, const Record& r, char cls, char cls2) {
  w.cls = cls;
  w.cls2 = cls2;
  w.equivalent.assign(trim_right(r.equivalent_name.view()));
  w.cased.assign(trim_right(r.cased_form.view()));
  w.code.assign(r.code.view());
  // The flag follows only the first character of the code, so any code starting with 'P' sets it.
  w.prefix_flag = r.code.chars[0] == 'P';
  w.found = true;
}

}  // namespace

// Trailing NULs are stripped as well as spaces, so a column padded with either compares equal to
// its trimmed text.
std::string_view trim_right(std::string_view s) noexcept {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// The second class wins over the class: with cls 'N' and cls2 '-', the result is 'E'; with cls 'M'
// and cls2 'F', the result is 'F'.
char NameWord::sex_letter() const {
  if (cls2 == 'M' || cls2 == 'F' || cls2 == 'E') return cls2;
  if (cls == 'M' || cls == 'F') return cls;
  if (cls == 'N') return 'E';
  return ' ';
}

void set_word_text(NameWord& w, std::string_view text) {
  w.text.assign(text);
  w.upper.assign(text);
  to_upper_ascii(w.upper.chars, w.upper.size());
  std::uint32_t n = 0;
  for (char c : w.upper.view())
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ++n;
  // Only A-Z and 0-9 of the upper copy are counted, so "O'Brien" has length 6; the count is capped
  // at 255 to fit the 8-bit field.
  w.length = static_cast<std::uint8_t>(n > 255 ? 255 : n);
}

bool classify_word(NameWord& w, const NameWord* next, std::string_view allowed, bool look_for_joining,
                   ReferenceData& tables) {
  // The reset runs before the first early return, so nothing from a previous classification
  // survives in any path; every path then sets cls.
  const std::string_view u = w.upper.view();
  w.found = false;
  w.by_neighbour = false;
  w.prefix_flag = false;
  w.cls2 = '-';
  w.equivalent.clear();
  w.cased.clear();
  w.code.clear();
  w.shared = 0;
  if (u.empty()) {
    w.cls = ' ';
    return false;
  }
  // Joining words are checked before the single-character switch, so "&" becomes '&' even without
  // look_for_joining, while "+" then goes on to the table lookup.
  if (look_for_joining && (u == "AND" || u == "UND" || u == "&" || u == "+")) {
    w.cls = '&';
    return false;
  }
  if (u.size() == 1) {
    switch (u[0]) {
      case '(': case '{': case '[': w.cls = '('; return false;
      case ')': case '}': case ']': w.cls = ')'; return false;
      case '&': w.cls = '&'; return false;
      case '-': w.cls = '-'; return false;
      default: break;
    }
  }
  KeyedFileTable& names = tables.names();
  if (lookup_word_of_class(names, u, allowed) != SharedKeyLookup::kNotFound) {
    NamesRecord r;
    parse_record(names.record(), r);
    // The names-table count is kept even when the second table later decides the reading.
    w.shared = names.shared_key_count();
    take_reading(w, r, r.word_class.chars[0], second_class_of(r.second_class));
    if (r.resolve_by_neighbour && next != nullptr && !next->upper.empty()) {
      // Only the first 10 characters of this word are compared with the trimmed word column of a
      // second-table record.
      const std::string_view word10 = u.substr(0, 10);
      KeyedFileTable& names2 = tables.names2();
      const auto result = lookup_first_accepted(names2, next->upper.view(), 0, [&](std::string_view record) {
        Names2Record n2;
        parse_record(record, n2);
        return trim_right(n2.word.view()) == word10 && allows(allowed, n2.word_class.chars[0]);
      });
      // The lambda's parsed copy is gone, so the accepted record is parsed again from the table's
      // current record.
      if (result == SharedKeyLookup::kAccepted) {
        Names2Record n2;
        parse_record(names2.record(), n2);
        take_reading(w, n2, n2.word_class.chars[0], second_class_of(n2.second_class));
        w.by_neighbour = true;
        return true;
      }
    }
    // A names-table reading is marked found but still returns false; true is kept for the
    // neighbour case.
    return false;
  }
  // Only a single A-Z letter counts as an initial, so a lone digit such as "7" gets 'U'.
  const bool letter = u.size() == 1 && u[0] >= 'A' && u[0] <= 'Z';
  w.cls = letter ? 'I' : 'U';
  return false;
}

}  // namespace lorvex
