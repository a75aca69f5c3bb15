// Accent folding ahead of SOUNDIT coding: accented Windows-1252 letters are
// spelled with plain letters so that MUELLER and its umlaut spelling, or
// JOSE with and without its accent, code alike.
//
// U-umlaut (either case) becomes "ue" and sharp s "ss"; the letters of
// kAccentFolds become their single plain letter (keeping case where it has
// one, so c-cedilla is "s" and C-cedilla "S"); the cent and yen signs become
// "c" and "Y"; every other byte stays. The output is at most twice the input.
//
// A pure function; safe from any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace lorvex {

struct AccentFold {
  unsigned char from;  // Windows-1252 byte
  char to;
};

// Windows-1252 bytes folded to one letter, in this order:
// C-cedilla e-acute a-circumflex a-umlaut a-grave a-ring c-cedilla
// e-circumflex e-umlaut e-grave i-umlaut i-circumflex i-grave A-umlaut
// A-ring E-acute ae AE o-circumflex o-umlaut o-grave u-circumflex u-grave
// y-umlaut O-umlaut cent yen a-acute i-acute o-acute u-acute n-tilde N-tilde
// micro.
inline constexpr AccentFold kAccentFolds[] = {
    {0xC7, 'S'}, {0xE9, 'e'}, {0xE2, 'a'}, {0xE4, 'a'}, {0xE0, 'a'}, {0xE5, 'a'}, {0xE7, 's'},
    {0xEA, 'e'}, {0xEB, 'e'}, {0xE8, 'e'}, {0xEF, 'i'}, {0xEE, 'i'}, {0xEC, 'i'}, {0xC4, 'A'},
    {0xC5, 'A'}, {0xC9, 'E'}, {0xE6, 'A'}, {0xC6, 'A'}, {0xF4, 'o'}, {0xF6, 'o'}, {0xF2, 'o'},
    {0xFB, 'u'}, {0xF9, 'u'}, {0xFF, 'y'}, {0xD6, 'O'}, {0xA2, 'c'}, {0xA5, 'Y'}, {0xE1, 'a'},
    {0xED, 'i'}, {0xF3, 'o'}, {0xFA, 'u'}, {0xF1, 'n'}, {0xD1, 'N'}, {0xB5, 'a'},
};

// Writes the folded `text` into `out`, which has room for 2 * text.size()
// characters (no NUL is written). Returns the number of characters written.
std::size_t fold_accents(std::string_view text, char* out);

}  // namespace lorvex
