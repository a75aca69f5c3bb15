/*
 * Supplies COM support that does not need the system libraries. It covers the well-known interface
 * identifiers, GUID text formatting and parsing, and length-prefixed BSTR strings over malloc. It
 * also provides UTF-8/UTF-16 conversion, the owning Bstr wrapper, and VARIANT init and clear. A
 * BSTR points just past a 4-byte byte-length prefix, so SysAllocStringLen, SysStringLen and
 * SysFreeString must agree on that layout. Bstr and VariantClear release strings only through
 * SysFreeString.
 */
#include "com/com.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace com {

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

std::string to_string(const GUID& g) {
  // The braced form is 38 characters: 32 hex digits, 4 hyphens and 2 braces. With the NUL it fits
  // the 40-byte buffer.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2, g.data3,
                g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return buf;
}

namespace {

// -1 marks a non-hex character, which read_hex turns into a failed parse.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at `pos`, advancing it.
bool read_hex(std::string_view text, std::size_t& pos, int digits, std::uint32_t& out) {
  // The length check comes first, so the loop never reads past the end of the text.
  if (pos + static_cast<std::size_t>(digits) > text.size()) return false;
  out = 0;
  for (int i = 0; i < digits; ++i) {
    int v = hex_value(text[pos++]);
    if (v < 0) return false;
    out = out * 16 + static_cast<std::uint32_t>(v);
  }
  return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

bool parse_guid(std::string_view text, GUID& out) {
  // Braces are stripped only when both are present and the text is 38 long. Any other text must be
  // the bare 36-character form.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return false;
  std::size_t pos = 0;
  std::uint32_t v = 0;
  GUID g{};
  if (!read_hex(text, pos, 8, v)) return false;
  g.data1 = v;
  if (!expect(text, pos, '-') || !read_hex(text, pos, 4, v)) return false;
  g.data2 = static_cast<std::uint16_t>(v);
  if (!expect(text, pos, '-') || !read_hex(text, pos, 4, v)) return false;
  g.data3 = static_cast<std::uint16_t>(v);
  if (!expect(text, pos, '-')) return false;
  // The last eight bytes are written as two groups, 4 and 12 digits, so a hyphen is required
  // before the third byte.
  for (int i = 0; i < 8; ++i) {
    if (i == 2 && !expect(text, pos, '-')) return false;
    if (!read_hex(text, pos, 2, v)) return false;
    g.data4[i] = static_cast<std::uint8_t>(v);
  }
  // `out` is assigned only after the whole text has parsed, so a failed parse leaves it as it was.
  out = g;
  return true;
}

// --- BSTR -------------------------------------------------------------------

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length) {
  // Byte length prefix, the characters, and a terminating NUL.
  const std::size_t bytes = sizeof(std::uint32_t) + (static_cast<std::size_t>(length) + 1) * sizeof(OLECHAR);
  // With two-byte characters, a length of 3 needs 4 + (3 + 1) × 2 = 12 bytes: the prefix, three
  // characters and the terminator.
  auto* block = static_cast<unsigned char*>(std::malloc(bytes));
  if (!block) return nullptr;
  // The prefix holds bytes, not characters; SysStringLen divides by the character size to get the
  // count back.
  const std::uint32_t byte_length = length * static_cast<std::uint32_t>(sizeof(OLECHAR));
  std::memcpy(block, &byte_length, sizeof byte_length);
  auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(std::uint32_t));
  // A null text with a nonzero length yields that many zero characters.
  if (text && length) std::memcpy(chars, text, length * sizeof(OLECHAR));
  else if (length) std::memset(chars, 0, length * sizeof(OLECHAR));
  chars[length] = 0;
  // The caller gets a pointer to the characters, not to the block. SysFreeString steps back over
  // the prefix before freeing.
  return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
  // A null text gives a null BSTR, which SysStringLen reads as length 0.
  if (!text) return nullptr;
  std::uint32_t n = 0;
  while (text[n]) ++n;
  return SysAllocStringLen(text, n);
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
}

std::uint32_t SysStringLen(BSTR text) {
  if (!text) return 0;
  std::uint32_t byte_length;
  // The prefix is copied out rather than read through a cast, so its alignment does not matter.
  std::memcpy(&byte_length, reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t), sizeof byte_length);
  return byte_length / static_cast<std::uint32_t>(sizeof(OLECHAR));
}

std::u16string utf8_to_utf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The defaults mean any byte that does not start a complete, valid sequence becomes one U+FFFD
    // and is skipped alone. For example, "a\xC3" gives 'a' then U+FFFD.
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    auto cont = [&](std::size_t k) {
      return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
      cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      len = 2;
      // "\xC0\xAF" decodes to 0x2F, below 0x80. This over-long form becomes one U+FFFD that
      // consumes both bytes.
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      len = 3;
      // Three-byte forms of surrogate code points are rejected, along with over-long ones.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      cp = ((b0 & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    i += len;
    // Example: U+1F600 minus 0x10000 is 0xF600, giving the high unit 0xD800 + 0x3D = 0xD83D and
    // the low unit 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t cp = s[i];
    // A high surrogate joins only a directly following low surrogate. Any other surrogate is
    // encoded as U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// The characters are copied into a new BSTR of exactly the view's length, so embedded NULs are
// kept.
Bstr::Bstr(std::u16string_view text)
    : raw_(SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()))) {}

Bstr Bstr::from_utf8(std::string_view text) { return Bstr(utf8_to_utf16(text)); }

// The raw string is taken over without a copy, and from then on this Bstr frees it.
Bstr Bstr::adopt(BSTR raw) {
  Bstr b;
  b.raw_ = raw;
  return b;
}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
  if (this != &other) {
    // The current string is freed before taking over the other's. The source is left null so the
    // string is freed only once.
    SysFreeString(raw_);
    raw_ = other.raw_;
    other.raw_ = nullptr;
  }
  return *this;
}

// The old string is freed first so a callee can store a new BSTR through the returned address
// without leaking the old one.
BSTR* Bstr::out() {
  SysFreeString(raw_);
  raw_ = nullptr;
  return &raw_;
}

// Ownership passes to the caller, who must free the result with SysFreeString.
BSTR Bstr::release() {
  BSTR r = raw_;
  raw_ = nullptr;
  return r;
}

// --- VARIANT ----------------------------------------------------------------

void VariantInit(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->lVal = 0;
  v->bstrVal = nullptr;
}

void VariantClear(VARIANT* v) {
  // Only BSTR variants own memory here; any variant is then reset to empty.
  if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
  VariantInit(v);
}

}  // namespace com
