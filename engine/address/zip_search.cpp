/*
 * Finds a zip among address words that already carry roles. It picks the candidate word that
 * stands last, rejects it on line and neighbour tests, and gathers the hyphens and numbers before
 * it, plus a possible two-letter state. The gathered words are joined and handed to read_zip. Only
 * a valid reading changes word roles, the marks and `zip`; every earlier return leaves all three
 * untouched.
 */
#include "address/zip_search.h"

#include <array>

#include "address/character_tests.h"

namespace lorvex {
namespace {

constexpr std::array<std::string_view, 3> kPoBoxWords{"BOX", "BOITE", "POSTFACH"};

bool is_po_box_word(std::string_view w) noexcept {
  for (std::string_view box : kPoBoxWords)
    if (w == box) return true;
  return false;
}

// A digit line code marks a word taken from an address line. Words from other fields have
// non-digit codes.
bool from_address_line(const AddressWord& w) noexcept { return is_ascii_digit(w.line_code); }

// A mark counts only when it indexes a word of the span, so kNoWord and out-of-range marks are
// both ignored.
bool valid_mark(int mark, std::size_t size) noexcept { return mark >= 0 && static_cast<std::size_t>(mark) < size; }

}  // namespace

int find_zip_in_words(std::span<AddressWord> words, ZipSearchMarks& marks, ZipResult& zip) noexcept {
  const std::size_t size = words.size();
  int candidate = kNoWord;
  // The premise and flat marks compete as candidates only when their words come from an address
  // line; the larger index wins.
  for (int mark : {marks.premise, marks.flat})
    if (valid_mark(mark, size) && from_address_line(words[static_cast<std::size_t>(mark)]) && mark > candidate)
      candidate = mark;
  // Scanning from the end, the first word of class '0' found is the last one. It replaces the mark
  // candidate only when it stands later.
  for (std::size_t i = size; i-- > 0;) {
    if (words[i].word_class == '0') {
      if (static_cast<int>(i) > candidate) candidate = static_cast<int>(i);
      break;
    }
  }
  if (candidate == kNoWord) return kNoWord;
  const std::size_t c = static_cast<std::size_t>(candidate);
  const char line = words[c].line_code;

  if (valid_mark(marks.thoroughfare_type, size) && marks.thoroughfare_type > candidate &&
      words[static_cast<std::size_t>(marks.thoroughfare_type)].line_code == line)
    return kNoWord;
  // last_line is the highest digit line code. Codes are compared as characters, so '3' beats '2'.
  char last_line = 0;
  for (const AddressWord& w : words)
    if (from_address_line(w) && w.line_code > last_line) last_line = w.line_code;
  // Example: a candidate at index 2 on line '2', with word 4 also on line '2' and a word on line
  // '3', is refused. Words follow it on a line that is not the last.
  if (c + 2 < size && words[c + 2].line_code == line && line != last_line) return kNoWord;
  if (line == '1' || line < words[0].line_code) return kNoWord;

  std::size_t first = c;
  for (;;) {
    if (first == 0) break;
    const AddressWord& before = words[first - 1];
    if (is_po_box_word(before.upper.view())) return kNoWord;
    if (before.line_code != line) break;
    // The run grows backwards over "-" and all-digit words; the first word that is neither ends
    // it.
    if (before.upper.view() != "-" && !all_digits(before.upper.view())) break;
    --first;
  }
  // A letter-only word of at most two characters is taken only when the run so far has no letter.
  // A "CA" before "90210" is taken, but nothing is added before "K1A".
  if (!holds_letter(words[first].upper.view()) && first > 0) {
    const AddressWord& before = words[first - 1];
    if (before.line_code == line && all_letters(before.upper.view()) && before.upper.size() <= 2 &&
        before.word_class != 's') {
      --first;
      if (first > 0 && is_po_box_word(words[first - 1].upper.view())) return kNoWord;
    }
  }
  if (first > 0 && words[first - 1].upper.view() == "(") return kNoWord;
  if (c + 1 < size && words[c + 1].upper.view() == ")") return kNoWord;

  // Characters beyond the buffer are dropped rather than written, so an over-long run is cut to
  // kMaxAddressWordLength before reading.
  char joined[kMaxAddressWordLength];
  std::size_t n = 0;
  for (std::size_t i = first; i <= c; ++i) {
    const std::string_view w = words[i].upper.view();
    // No blank goes before the first word or around a hyphen, so "02134", "-", "1234" joins as
    // "02134-1234".
    const bool glue = i == first || w == "-" || words[i - 1].upper.view() == "-";
    if (!glue && n < sizeof joined) joined[n++] = ' ';
    for (char ch : w)
      if (n < sizeof joined) joined[n++] = ch;
  }
  const ZipResult read = read_zip({joined, n});
  if (!read.valid()) return kNoWord;

  // Roles and marks change only from here on, after the reading has proved valid.
  bool took_premise = false;
  for (std::size_t i = first; i <= c; ++i) {
    took_premise |= static_cast<int>(i) == marks.premise;
    words[i].word_class = 'z';
  }
  if (took_premise) {
    marks.premise = kNoWord;
    // The flat word becomes the premise only when it was not itself taken into the zip.
    if (valid_mark(marks.flat, size) && words[static_cast<std::size_t>(marks.flat)].word_class != 'z') {
      marks.premise = marks.flat;
      marks.flat = kNoWord;
      words[static_cast<std::size_t>(marks.premise)].word_class = 'p';
    }
  }
  // A flat mark whose word is now part of the zip no longer points at a flat word, so it is
  // dropped.
  if (valid_mark(marks.flat, size) && words[static_cast<std::size_t>(marks.flat)].word_class == 'z')
    marks.flat = kNoWord;
  zip = read;
  return static_cast<int>(first);
}

}  // namespace lorvex
