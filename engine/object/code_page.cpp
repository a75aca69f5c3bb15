#include "object/code_page.h"

#include <algorithm>
#include <array>

namespace lorvex {

namespace {

// Unicode characters of the bytes 0x80-0x9F; 0xFFFD marks the five bytes the
// code page leaves unassigned.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The whole code page as a 256-entry table, built once.
struct Table {
  std::array<char16_t, 256> to_unicode{};
  Table() {
    for (int b = 0; b < 256; ++b)
      to_unicode[static_cast<std::size_t>(b)] =
          (b >= 0x80 && b <= 0x9F) ? kHighControls[static_cast<std::size_t>(b - 0x80)] : static_cast<char16_t>(b);
  }
};

const Table& table() {
  static const Table t;
  return t;
}

bool is_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

char16_t unicode_from_windows1252(char c) { return table().to_unicode[static_cast<unsigned char>(c)]; }

char windows1252_from_unicode(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c && c != 0xFFFD) return static_cast<char>(0x80 + i);
  return '?';
}

std::size_t to_windows1252(std::u16string_view text, char* out, std::size_t max_chars) {
  // Plain ASCII (nearly every name and address) goes across as it is, up to
  // the first character that is not, a NUL or the room.
  const std::size_t plain = std::min(text.size(), max_chars);
  std::size_t n = 0;
  while (n < plain && text[n] != 0 && text[n] < 0x80) {
    out[n] = static_cast<char>(text[n]);
    ++n;
  }
  for (std::size_t i = n; i < text.size() && n < max_chars; ++i) {
    const char16_t c = text[i];
    if (c == 0) break;
    if (is_surrogate(c)) {
      // A well-formed pair is one character outside the code page.
      if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
      out[n++] = '?';
      continue;
    }
    out[n++] = windows1252_from_unicode(c);
  }
  out[n] = '\0';
  return n;
}

std::string to_windows1252(std::u16string_view text) {
  std::string out(text.size() + 1, '\0');
  out.resize(to_windows1252(text, out.data(), text.size()));
  return out;
}

std::u16string from_windows1252(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(unicode_from_windows1252(c));
  return out;
}

com::BSTR bstr_from_windows1252(std::string_view text, std::size_t max_chars) {
  const std::size_t n = std::min(text.size(), max_chars);
  com::BSTR b = com::SysAllocStringLen(nullptr, static_cast<std::uint32_t>(n));
  if (!b) return nullptr;
  for (std::size_t i = 0; i < n; ++i) b[i] = unicode_from_windows1252(text[i]);
  return b;
}

}  // namespace lorvex
