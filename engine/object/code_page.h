// Conversion between UTF-16 (what crosses the interface) and Windows-1252
// (what the engine's fields hold).
//
// The 1252 code page maps 0x00-0x7F and 0xA0-0xFF to the same Unicode code
// points and 0x80-0x9F to 27 typographic characters; five of those bytes are
// unassigned and read back as U+FFFD. A character with no Windows-1252 form
// (including each surrogate pair, taken as one character) becomes "?".
// Conversion into a field stops at a NUL character, as the field's C-string
// form would end there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "com/com.h"

namespace lorvex {

// The Windows-1252 byte for a UTF-16 code unit, or '?' when there is none.
char windows1252_from_unicode(char16_t c);
// The Unicode character of a Windows-1252 byte.
char16_t unicode_from_windows1252(char c);

// Converts up to `max_chars` characters of `text` into `out` (which has room
// for at least max_chars + 1) and NUL-terminates it. Returns the count written.
std::size_t to_windows1252(std::u16string_view text, char* out, std::size_t max_chars);
std::string to_windows1252(std::u16string_view text);
std::u16string from_windows1252(std::string_view text);

// The characters of a BSTR argument (a null BSTR is empty).
inline std::u16string_view bstr_view(com::BSTR b) { return {b ? b : u"", com::SysStringLen(b)}; }

// A new BSTR holding at most `max_chars` characters of `text`.
com::BSTR bstr_from_windows1252(std::string_view text, std::size_t max_chars);

}  // namespace lorvex
