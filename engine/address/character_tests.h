// Character tests shared by the postcode and zip readers.
//
// Postcodes and zips are written in the ASCII letters and digits only, so
// these tests deliberately ignore the accented letters of Windows-1252: a
// "letter" here is A-Z or a-z. Pure functions; safe from any thread.
#pragma once

#include <string_view>

namespace lorvex {

constexpr bool is_ascii_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_alnum(char c) noexcept { return is_ascii_letter(c) || is_ascii_digit(c); }
constexpr char ascii_upper(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool holds_digit(std::string_view s) noexcept {
  for (char c : s)
    if (is_ascii_digit(c)) return true;
  return false;
}
constexpr bool holds_letter(std::string_view s) noexcept {
  for (char c : s)
    if (is_ascii_letter(c)) return true;
  return false;
}
constexpr bool holds_letter_or_digit(std::string_view s) noexcept {
  for (char c : s)
    if (is_ascii_alnum(c)) return true;
  return false;
}
// True for a non-empty text of digits only.
constexpr bool all_digits(std::string_view s) noexcept {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_ascii_digit(c)) return false;
  return true;
}
// True for a non-empty text of letters only.
constexpr bool all_letters(std::string_view s) noexcept {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_ascii_letter(c)) return false;
  return true;
}

// `s` without leading and trailing blanks.
constexpr std::string_view trim_blanks(std::string_view s) noexcept {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace lorvex
