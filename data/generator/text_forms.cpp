/*
 * Converts the UTF-8 text of the source lists into the byte forms the generator writes. decode
 * reads one code point at a time for to_cp1252 and ascii_upper, which map it through the
 * Windows-1252 table or the accent-folding table. key_form, upper and capitalise work byte by byte
 * and change the case of ASCII letters only. trim and split also serve the list readers.
 */
#include "text_forms.h"

#include <array>
#include <cstdint>

namespace refdata {
namespace {

// Code points 0x80-0x9F of Windows-1252, in byte order; 0 where the byte is
// not assigned.
constexpr std::array<std::uint32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 sequence at `i`; returns 0xFFFFFFFF for an invalid one
// (and advances by one byte).
std::uint32_t decode(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte fixes the length and its payload bits. For "\xc3\xb1" the lead 0xC3 gives len 2
  // and cp 0x03, then 0xB1 adds its low six bits: (0x03 << 6) | 0x31 = 0xF1.
  int len = 0;
  std::uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFFFFFF;
  }
  if (i + static_cast<std::size_t>(len) > s.size()) {
    ++i;
    return 0xFFFFFFFF;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFFFFFF;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Only a complete sequence moves i past all its bytes. A sequence cut short by the end of the
  // text, or a bad continuation byte, moves i by one, so the caller retries at the next byte.
  i += static_cast<std::size_t>(len);
  return cp;
}

char cp1252_byte(std::uint32_t cp) {
  // Code points below 0x80 and from 0xA0 to 0xFF share their value with the Windows-1252 byte. Any
  // other code point is searched in the table, where slot k stands for byte 0x80 + k. A code point
  // not found there becomes '?'.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t k = 0; k < kCp1252High.size(); ++k)
    if (kCp1252High[k] == cp && cp != 0) return static_cast<char>(0x80 + k);
  return '?';
}

// The ASCII letter behind an accented Latin letter, or 0.
char ascii_letter(std::uint32_t cp) {
  // Indexed by cp - 0xC0, sixteen per row. The '*' and '/' slots stand for code points with no
  // letter behind them, and so yield 0.
  static constexpr std::string_view kLatin1 =  // 0xC0 - 0xFF
      "AAAAAAACEEEEIIII"
      "DNOOOOO*OUUUUYTs"
      "aaaaaaaceeeeiiii"
      "dnooooo/ouuuuyty";
  if (cp >= 0xC0 && cp <= 0xFF) {
    const char c = kLatin1[cp - 0xC0];
    return (c == '*' || c == '/') ? 0 : c;
  }
  switch (cp) {
    case 0x0152: return 'O';  // OE ligature: first letter is enough for a key
    case 0x0153: return 'o';
    case 0x0160: return 'S';
    case 0x0161: return 's';
    case 0x017D: return 'Z';
    case 0x017E: return 'z';
    case 0x0178: return 'Y';
    case 0x0174: return 'W';  // Welsh circumflexes
    case 0x0175: return 'w';
    case 0x0176: return 'Y';
    case 0x0177: return 'y';
    default: return 0;
  }
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
// Bytes 0xC0 and above count as letters, so a capitalise run carries on through them, although
// to_upper and to_lower leave them unchanged.
bool is_letter(char c) { return is_upper(c) || is_lower(c) || static_cast<unsigned char>(c) >= 0xC0; }
char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string to_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const std::uint32_t cp = decode(utf8, i);
    // An invalid byte is copied as it stands, so Windows-1252 input passes through. "\xe2\x80\x99"
    // decodes to 0x2019 and comes out as one table byte.
    out += cp == 0xFFFFFFFF ? utf8[start] : cp1252_byte(cp);
  }
  return out;
}

std::string ascii_upper(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const std::uint32_t cp = decode(utf8, i);
    if (cp < 0x80) {
      out += to_upper(static_cast<char>(cp));
    } else if (const char a = ascii_letter(cp); a != 0) {
      out += to_upper(a);
    } else if (cp == 0x2019 || cp == 0x2018) {
      out += '\'';  // typographic apostrophes
    } else {
      // Any other character keeps its UTF-8 bytes, or the single byte of an invalid sequence.
      out.append(utf8.substr(start, i - start));
    }
  }
  return out;
}

std::string key_form(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const char u = to_upper(c);
    // Works byte by byte, so each byte of a multi-byte character becomes its own blank. Only
    // trailing blanks are removed; leading blanks and inner runs stay.
    const bool kept = is_upper(u) || (u >= '0' && u <= '9') || u == ' ' || u == '-' || u == '.' || u == '&';
    out += kept ? u : ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = to_upper(c);
  return out;
}

std::string capitalise(std::string_view text) {
  std::string out(text);
  bool in_run = false;
  for (char& c : out) {
    if (is_letter(c)) {
      // In "SMITH-JONES" the '-' clears in_run, so J is upper-cased and ONES is lowered.
      c = in_run ? to_lower(c) : to_upper(c);
      in_run = true;
    } else {
      in_run = false;
    }
  }
  return out;
}

std::string trim(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
  return std::string(text.substr(b, e - b));
}

std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    // k separators give k + 1 parts. Empty text gives one empty part, and "a\t\tb" split at tab
    // gives "a", "", "b".
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  // Only the blank separates words; a tab stays inside a word.
  for (auto& part : split(text, ' '))
    if (!part.empty()) out.push_back(std::move(part));
  return out;
}

bool has_vowel(std::string_view text) {
  for (const char c : text)
    switch (to_upper(c)) {
      case 'A': case 'E': case 'I': case 'O': case 'U': case 'Y': return true;
      default: break;
    }
  return false;
}

}  // namespace refdata
