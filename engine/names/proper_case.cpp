/*
 * Brings name fields to their written case. proper_case splits a field on blanks and looks each
 * word up in the names table. It takes the table's cased form when the record has one, lower-cases
 * a word after the first whose record code starts with 'P' and has no cased form, and otherwise
 * cases the word itself with case_word, which handles each hyphen-separated part apart. Words
 * joined back get one blank between them, except after '/', '(' or '-' or before ')' or '-'. Each
 * word also gets one marker letter, and the output is cut to 100 characters and 25 markers.
 */
#include "names/proper_case.h"

#include <algorithm>
#include <cstring>

#include "refdata/key_code.h"
#include "refdata/keyed_file_table.h"
#include "refdata/reference_records.h"

namespace lorvex {
namespace {

bool is_upper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) noexcept { return c >= 'a' && c <= 'z'; }
bool is_letter(char c) noexcept { return is_upper(c) || is_lower(c); }
bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
char upper(char c) noexcept { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) noexcept { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
// The straight and the two typographic apostrophes of Windows-1252.
bool is_apostrophe(char c) noexcept { return c == '\'' || c == '`' || c == '\x91' || c == '\x92'; }

// Digits followed by one of the ordinal endings.
bool is_ordinal(const char* w, std::size_t n) noexcept {
  // d counts the leading digits; the word is an ordinal only if exactly two letters follow them,
  // so "21ST" qualifies, while "ST" and "21STS" do not.
  std::size_t d = 0;
  while (d < n && is_digit(w[d])) ++d;
  if (d == 0 || n - d != 2) return false;
  const char a = upper(w[d]), b = upper(w[d + 1]);
  return (a == 'S' && b == 'T') || (a == 'N' && b == 'D') || (a == 'R' && b == 'D') || (a == 'T' && b == 'H');
}

void case_part(char* w, std::size_t n, int mac_length) noexcept {
  bool caps = false, lowers = false, digits = false;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < n; ++i) {
    caps |= is_upper(w[i]);
    lowers |= is_lower(w[i]);
    digits |= is_digit(w[i]);
    letters += is_letter(w[i]) ? 1 : 0;
  }
  // Only parts with a digit, or with capitals and no lower case, are changed, so a mixed form such
  // as "McDonald" is kept as written.
  if (!(digits || (caps && !lowers))) return;
  // Ordinals are lowered whole: "1ST" becomes "1st" rather than "1St".
  if (is_ordinal(w, n)) {
    for (std::size_t i = 0; i < n; ++i) w[i] = lower(w[i]);
    return;
  }
  // Each run of letters gets a capital first and lower case after; any non-letter ends the run, so
  // "O'BRIEN" becomes "O'Brien".
  bool in_run = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (is_letter(w[i])) {
      w[i] = in_run ? lower(w[i]) : upper(w[i]);
      in_run = true;
    } else {
      in_run = false;
    }
  }
  // A possessive "'s" at the end stays lower case.
  if (n >= 2 && is_apostrophe(w[n - 2]) && w[n - 1] == 'S') w[n - 1] = 's';
  // "MCDONALD" is first cased as "Mcdonald"; with five or more letters the third is raised, giving
  // "McDonald".
  if (n >= 3 && w[0] == 'M' && w[1] == 'c' && letters >= 5 && is_letter(w[2])) w[2] = upper(w[2]);
  // A Mac form is raised only when it has at least mac_length letters and its fourth letter is not
  // 'h', so "MACHIN" stays "Machin".
  if (n >= 4 && w[0] == 'M' && w[1] == 'a' && w[2] == 'c' && static_cast<int>(letters) >= mac_length &&
      is_letter(w[3]) && lower(w[3]) != 'h')
    w[3] = upper(w[3]);
}

bool has_letter(std::string_view s) noexcept {
  for (char c : s)
    if (is_letter(c)) return true;
  return false;
}

std::string_view trimmed(std::string_view s) noexcept {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

void case_word(char* word, std::size_t size, int mac_length) noexcept {
  std::size_t start = 0;
  // i runs up to size so the part after the last hyphen is cased too: "DOE-JONES" is cased as
  // "Doe" and "Jones". An empty part has no capitals and is left alone.
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || word[i] == '-') {
      case_part(word + start, i - start, mac_length);
      start = i + 1;
    }
  }
}

void proper_case(std::string_view field, std::string_view markers, KeyedFileTable* names, int mac_length,
                 FixedText<100>& out, FixedText<25>* out_markers) {
  // A field with no letter is copied as it is, with its markers unchanged.
  if (!has_letter(field)) {
    out.assign(field);
    if (out_markers) out_markers->assign(markers);
    return;
  }
  char buffer[FixedText<100>::kCapacity + 1];
  std::size_t size = 0;
  char marks[FixedText<25>::kCapacity + 1];
  std::size_t mark_count = 0;
  char previous_last = '\0';
  std::size_t word_index = 0;
  std::size_t i = 0;
  while (i < field.size()) {
    while (i < field.size() && field[i] == ' ') ++i;
    if (i >= field.size()) break;
    std::size_t end = i;
    while (end < field.size() && field[end] != ' ') ++end;
    char word[FixedText<100>::kCapacity + 1];
    std::size_t n = end - i;
    // A word longer than the output capacity is cut before lookup.
    if (n > FixedText<100>::kCapacity) n = FixedText<100>::kCapacity;
    std::memcpy(word, field.data() + i, n);
    i = end;
    // The input marker is used where it is given and not blank; otherwise the word starts as 'F'.
    char marker = word_index < markers.size() && markers[word_index] != ' ' ? markers[word_index] : 'F';
    // A word marked "T" already has the form the tables gave it where its
    // neighbours could decide the reading ("de la", a state's "CT"); only
    // the other words are looked up.
    if (names != nullptr && marker != 'T' && names->lookup(std::string_view(word, n))) {
      NamesRecord r;
      parse_record(names->record(), r);
      const std::string_view cased = trimmed(r.cased_form.view());
      if (!cased.empty()) {
        // Marks the lookup read as blanks ("LEEDS," found LEEDS) stay after
        // the table's form, so casing never takes a comma out of a line.
        std::size_t tail = n;
        while (tail > 0 && key_digit(word[tail - 1]) == 0 && word[tail - 1] != ' ') --tail;
        char marks_after[FixedText<100>::kCapacity + 1];
        // When the whole word is such marks, tail reaches 0 and no marks are carried over.
        const std::size_t mark_chars = tail > 0 ? n - tail : 0;
        std::memcpy(marks_after, word + tail, mark_chars);
        n = std::min(cased.size(), static_cast<std::size_t>(FixedText<100>::kCapacity));
        std::memcpy(word, cased.data(), n);
        // The table's form comes first and the saved marks follow, as far as there is room.
        for (std::size_t k = 0; k < mark_chars && n < FixedText<100>::kCapacity; ++k) word[n++] = marks_after[k];
        marker = 'T';
      } else if (r.code.chars[0] == 'P') {
        marker = 'P';
      }
    }
    // A 'P' word in first place is not lowered; it falls through to case_word instead.
    if (marker == 'P' && word_index > 0) {
      for (std::size_t k = 0; k < n; ++k) word[k] = lower(word[k]);
    } else if (marker != 'T') {
      case_word(word, n, mac_length);
    }
    // Glue is decided on the last character of the word before and the first of this one, so "Doe
    // -Jones" is joined back as "Doe-Jones".
    const bool glue = size > 0 && (previous_last == '/' || previous_last == '(' || previous_last == '-' ||
                                   word[0] == ')' || word[0] == '-');
    // The blank is added only while there is room, and characters past the capacity are dropped.
    if (size > 0 && !glue && size < FixedText<100>::kCapacity) buffer[size++] = ' ';
    for (std::size_t k = 0; k < n && size < FixedText<100>::kCapacity; ++k) buffer[size++] = word[k];
    // Markers past the 25th word are dropped, but the words themselves are still written.
    if (mark_count < FixedText<25>::kCapacity) marks[mark_count++] = marker;
    previous_last = word[n - 1];
    ++word_index;
  }
  out.assign(std::string_view(buffer, size));
  if (out_markers) out_markers->assign(std::string_view(marks, mark_count));
}

}  // namespace lorvex
