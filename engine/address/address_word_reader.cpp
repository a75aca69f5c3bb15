/*
 * Turns a block's raw address lines into the analysis's word list and gives each word a class.
 * Lines are split one at a time in a fixed order, each word tagged with its line's code, until the
 * list is full. Each word then gets a reading of its text without its end mark. A left-to-right
 * pass classifies the readings, and when a two-word table match uses the next word on the same
 * line, that word is marked as the continuation.
 */
#include "address/address_word_reader.h"

#include "address/character_tests.h"
#include "refdata/reference_data.h"

namespace lorvex {
namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }
bool is_standalone(char c) noexcept {
  return c == '&' || c == '(' || c == '{' || c == '[' || c == ')' || c == '}' || c == ']' || c == '-';
}
bool ends_word(char c) noexcept { return c == '.' || c == ',' || c == '/'; }

// Strips blanks and hyphens from both ends, repeating until a pass removes nothing: " - 12 High St
// -" becomes "12 High St".
std::string_view trim_line(std::string_view s) noexcept {
  for (;;) {
    const std::size_t before = s.size();
    while (!s.empty() && (is_blank(s.front()) || s.front() == '-')) s.remove_prefix(1);
    while (!s.empty() && (is_blank(s.back()) || s.back() == '-')) s.remove_suffix(1);
    if (s.size() == before) return s;
  }
}

// Drops trailing ".", "," or "/" but never the last character, so "ST.," reads "ST" while a lone
// "." stays ".".
std::string_view without_end_mark(std::string_view w) noexcept {
  while (w.size() > 1 && ends_word(w.back())) w.remove_suffix(1);
  return w;
}

// The first character must be a digit and the rest letters or digits: "12A" passes, "A12" does
// not.
bool is_number_word(std::string_view w) noexcept {
  if (w.empty() || !is_ascii_digit(w.front())) return false;
  for (char c : w)
    if (!is_ascii_digit(c) && !is_ascii_letter(c)) return false;
  return true;
}

}  // namespace

bool split_address_line(std::string_view raw, char line_code, AddressAnalysis& a) noexcept {
  const std::string_view line = trim_line(raw);
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (is_blank(c)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    if (is_standalone(c)) {
      end = i + 1;
    } else {
      // The word runs to a blank or standalone character, and a ".", "," or "/" is kept as its
      // last character: "12,HIGH" gives "12," and "HIGH".
      while (end < line.size() && !is_blank(line[end]) && !is_standalone(line[end])) {
        if (ends_word(line[end])) {
          ++end;
          break;
        }
        ++end;
      }
    }
    std::string_view word = line.substr(i, end - i);
    // Only the first kMaxAddressWordLength characters are kept; since i still moves to end, the
    // rest of an overlong word is dropped rather than read as a new word.
    if (word.size() > kMaxAddressWordLength) word = word.substr(0, kMaxAddressWordLength);
    // A full list stops this line, and the false return stops the caller reading any later line.
    if (!a.words.add(word, 'U', line_code)) return false;
    i = end;
  }
  return true;
}

void read_address_words(const AddressBlock& block, std::string_view handed_over_line, ReferenceData& tables,
                        AddressAnalysis& a) noexcept {
  bool room = true;
  if (!handed_over_line.empty()) room = split_address_line(handed_over_line, 'R', a);
  if (room) room = split_address_line(block.FlatNumber.text.view(), 'f', a);
  if (room) room = split_address_line(block.Premise.text.view(), 'p', a);
  for (int n = 0; n < kAddressLines && room; ++n)
    room = split_address_line(block.Address[n].text.view(), static_cast<char>('1' + n), a);
  if (room) split_address_line(block.Country.text.view(), 'c', a);

  // Every reading is cleared before its text is set, so classification starts from an empty
  // NameWord.
  for (int i = 0; i < a.count(); ++i) {
    a.reading(i) = NameWord{};
    set_word_text(a.reading(i), without_end_mark(a.word(i).text.view()));
  }
  for (int i = 0; i < a.count(); ++i) {
    NameWord& r = a.reading(i);
    // A word already marked as the continuation of the word before it is not classified again.
    if (a.track(i) == '>') continue;
    const bool same_line_next = i + 1 < a.count() && a.line(i + 1) == a.line(i);
    const NameWord* next = same_line_next ? &a.reading(i + 1) : nullptr;
    const bool by_neighbour = classify_word(r, next, kAddressClassesPreferred, false, tables);
    char cls = r.cls;
    // A word the tables do not know but that starts with a digit becomes class '0', e.g. "12A".
    if (cls == 'U' && is_number_word(r.upper.view())) cls = '0';
    a.set_track(i, cls);
    // When classify_word matched the pair with the next word, that word becomes '>' in both track
    // and reading, so the check above skips it on the next pass.
    if (by_neighbour && same_line_next) {
      a.set_track(i + 1, '>');
      a.reading(i + 1).cls = '>';
    }
  }
}

}  // namespace lorvex
