// The letter test and the case mappings the phonetic coders use on
// Windows-1252 text.
//
// A letter is A-Z, a-z, or an accented letter of the code page: the Latin-1
// letters 0xC0-0xFF (except the signs x 0xD7 and / 0xF7), the 0x8A-0x9F
// letters (S, OE, Z and Y with their marks) and the micro sign 0xB5, which the
// accent folding turns into "a". The upper-casing is the engine's shared one:
// a-z and the Latin-1 letters a-ring, a-umlaut, ae, c-cedilla, e-acute,
// n-tilde, o-umlaut and u-umlaut; lower-casing maps A-Z and the whole
// Latin-1 upper range (and S, OE, Z, Y with their marks) down.
//
// Pure constexpr functions over single bytes; safe from any thread.
#pragma once

namespace lorvex {

constexpr unsigned char byte_of(char c) { return static_cast<unsigned char>(c); }

constexpr bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr bool is_letter_1252(char c) {
  const unsigned char b = byte_of(c);
  if (is_ascii_letter(c)) return true;
  if (b >= 0xC0) return b != 0xD7 && b != 0xF7;
  switch (b) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F: case 0xB5:
      return true;
    default:
      return false;
  }
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr char upper_1252(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  switch (byte_of(c)) {
    case 0xE4: case 0xE5: case 0xE6: case 0xE7: case 0xE9: case 0xF1: case 0xF6: case 0xFC:
      return static_cast<char>(byte_of(c) - 0x20);
    default:
      return c;
  }
}

constexpr char lower_1252(char c) {
  const unsigned char b = byte_of(c);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

}  // namespace lorvex
