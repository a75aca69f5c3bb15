/*
 * Splits a telephone number into area code, local code and extension. It first cuts off anything
 * from an extension marker onward and keeps that part's digits as the extension. It then rewrites
 * the rest as digits with single blanks between groups and may move a short last group into the
 * extension. The area code comes either from the North American rule or, failing that, from
 * area_code_length, which works from the text's length and the position of its first blank. The
 * local code is whatever digits remain.
 */
#include "keys/telephone_split.h"

#include <cstddef>

namespace lorvex {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The position of the extension marker, or npos.
std::size_t extension_marker(std::string_view s) {
  // A marker only counts after the first digit, so letters in leading text such as "Tel ext"
  // before any digit are skipped.
  bool digit_seen = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (is_digit(c)) {
      digit_seen = true;
      continue;
    }
    if (!digit_seen) continue;
    if (c == 'x' || c == 'X' || c == '#') return i;
    // The whole "ext" must fit inside the string. The marker is at the "e", so the "x" that
    // follows is never reached.
    if ((c == 'e' || c == 'E') && i + 2 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
        (s[i + 2] == 't' || s[i + 2] == 'T'))
      return i;
  }
  return std::string_view::npos;
}

// Appends after what out already holds and skips non-digits, keeping at most 31 digits in all;
// later digits are dropped.
void append_digits(std::string_view s, FixedText<31>& out) {
  std::size_t n = out.size();
  for (char c : s)
    if (is_digit(c) && n < 31) out.chars[n++] = c;
  out.chars[n] = '\0';
}

// length counts blanks as well as digits. d2 is only read when d1 exists, so a single digit never
// reads past the terminator. Example: "0345 678901" has length 11, a blank at 4 and d1 '3', giving
// 2, so the area code is "03".
int area_code_length(const char* t, int length, int first_blank, const char* digits) {
  const char d1 = digits[1], d2 = digits[1] ? digits[2] : '\0';
  switch (length) {
    case 11:
      if (d1 == '1' && d2 == '1') return 3;
      if (d1 == '2') return 2;
      if (first_blank == 4) return 2;
      return 0;
    case 12:
      if (first_blank == 3) return 2;
      if (first_blank == 4) return d1 == '2' ? 2 : 3;
      // A blank at 5 means t[0..2] are digits, so testing the blanked text works the same as
      // testing the digits.
      if (first_blank == 5 && t[0] == '0' && t[1] == '1' && t[2] == '1') return 3;
      return 0;
    case 13:
      if (first_blank == 1) return 5;
      if (first_blank == 2) return length - 6;
      if (first_blank == 3) return d1 == '2' ? 3 : 0;
      if (first_blank == 4) return d1 == '2' ? 2 : 3;
      return 0;
    case 14:
      return d2 == '1' ? 3 : length - 6;
    default:
      return 0;
  }
}

}  // namespace

TelephoneParts split_telephone(std::string_view number, bool north_american) noexcept {
  TelephoneParts parts;
  const std::size_t marker = extension_marker(number);
  if (marker != std::string_view::npos) {
    append_digits(number.substr(marker), parts.extension);
    number = number.substr(0, marker);
  }

  // Digits and single blanks, without blanks at either end.
  char text[64];
  int length = 0;
  bool pending_blank = false;
  for (char c : number) {
    if (!is_digit(c)) {
      // A blank is only noted once a digit has been written, and it is only emitted before the
      // next digit. This means leading and trailing separators add nothing.
      pending_blank = length > 0;
      continue;
    }
    // Stopping at 62 leaves room for a blank, a digit and the terminator in the 64-byte buffer.
    if (length >= 62) break;
    if (pending_blank) text[length++] = ' ';
    pending_blank = false;
    text[length++] = c;
  }
  text[length] = '\0';

  int first_blank = -1, second_blank = -1;
  for (int i = 0; i < length; ++i) {
    if (text[i] != ' ') continue;
    if (first_blank < 0) first_blank = i;
    else if (second_blank < 0) second_blank = i;
  }
  // Example: "01 234567 8901" has blanks at 2 and 9. After gives 4 and between gives 6, so "8901"
  // becomes the extension and "01 234567" (length 9) gets no area code.
  if (second_blank > 0) {
    const int after = length - second_blank - 1;
    const int between = second_blank - first_blank - 1;
    if (after <= 4 && between > 4) {
      // An extension from a marker takes precedence, but the short tail is still cut from the
      // number.
      if (parts.extension.empty()) append_digits(std::string_view(text + second_blank + 1), parts.extension);
      length = second_blank;
      text[length] = '\0';
    }
  }

  char digits[64];
  int digit_count = 0;
  for (int i = 0; i < length; ++i)
    if (text[i] != ' ') digits[digit_count++] = text[i];
  digits[digit_count] = '\0';
  // With no digits the parts stay empty, apart from any extension found after a marker.
  if (digit_count == 0) return parts;

  if (north_american) {
    const bool country_code = digit_count == 11 && digits[0] == '1';
    const char* d = country_code ? digits + 1 : digits;
    // Eleven digits must start with 1; either way the three digits after it must start 2 to 9,
    // otherwise the general rules apply.
    if ((digit_count == 10 || country_code) && d[0] >= '2' && d[0] <= '9') {
      parts.area_code.assign(std::string_view(d, 3));
      append_digits(std::string_view(d + 3, 7), parts.local_code);
      return parts;
    }
  }
  // Without the North American flag, "(217) 555-0123" becomes "217 555 0123" (length 12, blank at
  // 3), giving "21".
  int area = area_code_length(text, length, first_blank, digits);
  // These limits keep the area code within the digits present and within its 8-character field.
  if (area > digit_count) area = 0;
  if (area > 8) area = 8;
  parts.area_code.assign(std::string_view(digits, static_cast<std::size_t>(area)));
  append_digits(std::string_view(digits + area, static_cast<std::size_t>(digit_count - area)), parts.local_code);
  return parts;
}

}  // namespace lorvex
