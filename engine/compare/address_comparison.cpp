#include "compare/address_comparison.h"

#include "compare/comparison_text.h"
#include "refdata/reference_data.h"

namespace lorvex {
namespace {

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

char length_code_of(std::string_view plain) noexcept {
  std::size_t n = 0;
  for (char c : plain)
    if (is_letter_1252(c) || is_digit(c)) ++n;
  return static_cast<char>('0' + (n > 9 ? 9 : n));
}

void add_word(std::string_view text, char line_code, ComparisonSide& side) noexcept {
  const int i = side.count++;
  ComparisonWord& w = side.words[static_cast<std::size_t>(i)];
  w.reading = NameWord{};
  set_word_text(w.reading, text);
  assign_upper(w.reading.upper, text);
  assign_upper(w.short_form, text, kComparisonShortForm);
  assign_alphanumeric(w.plain, w.reading.upper.view());
  if (w.plain.empty()) w.plain.assign(w.reading.upper.view());
  w.key.clear();
  w.weight = 0;
  const auto k = static_cast<std::size_t>(i);
  side.role[k] = 'U';
  side.line[k] = line_code;
  side.length_code[k] = length_code_of(w.plain.view());
  side.second_class[k] = '-';
}

void reset_side(ComparisonSide& side) noexcept {
  side.count = 0;
  side.premise = side.flat = side.thoroughfare_type = side.county = side.state = side.country = -1;
  side.thoroughfare_position = -1;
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
  (void)settings;
  (void)tables;
  if (!address.is_active()) return {0, kAddressVerdictNone};
  ComparisonSide& s1 = side_[0];
  ComparisonSide& s2 = side_[1];
  read_words(record1, s1);
  read_words(record2, s2);
  if (s1.count == 0 && s2.count == 0) return {address.both_empty, kAddressVerdictBothEmpty};
  if (s1.count == 0 || s2.count == 0) return {address.one_empty, kAddressVerdictOneEmpty};
  return {0, kAddressVerdictNone};
}

}  // namespace lorvex
