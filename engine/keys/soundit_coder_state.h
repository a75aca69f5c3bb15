// The working state of one SOUNDIT coding: the framed word with its class
// letters, the position, and the code being built. Internal to the SOUNDIT
// coder and its context rules; lives on the caller's stack for one call.
//
// Positions outside the framed word read as NUL in L() and C(), which equals
// no character or class letter. emit() never lets the code grow beyond 40
// characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keys/code_buffer.h"
#include "keys/letters.h"

namespace lorvex::soundit {

// Vowel codes: those of the first set are turned into "y" by the finish and
// the key post-processing; those of the second set count but only the key
// post-processing replaces them.
inline constexpr std::string_view kPlainVowelCodes = "aceiouyYR";
inline constexpr std::string_view kMarkedVowelCodes = "ACEHILMOQqUVWxX";

constexpr bool one_of(char c, std::string_view set) { return c != '\0' && set.find(c) != std::string_view::npos; }
constexpr bool is_vowel_code(char c) { return one_of(c, kPlainVowelCodes) || one_of(c, kMarkedVowelCodes); }

// Class letter of a framed character: "_" blank, "@" a o u, "#" e i y,
// "%" any other letter, "." anything else.
constexpr char class_letter(char c) {
  switch (c) {
    case ' ': return '_';
    case 'a': case 'o': case 'u': return '@';
    case 'e': case 'i': case 'y': return '#';
    default: return is_letter_1252(c) ? '%' : '.';
  }
}

// The pattern bits of a position, which the context rules' tests read: bits
// 0-25 for the letter a-z it holds, bits 26-30 for its class letter. The two
// ranges do not overlap, so one mask tests either the character or the class.
constexpr std::uint32_t letter_bit(char c) { return c >= 'a' && c <= 'z' ? 1u << (c - 'a') : 0u; }
constexpr std::uint32_t class_bit(char c) {
  switch (c) {
    case '_': return 1u << 26;
    case '@': return 1u << 27;
    case '#': return 1u << 28;
    case '%': return 1u << 29;
    case '.': return 1u << 30;
    default: return 0u;
  }
}

// The class letter and pattern bits of every byte, looked up while framing.
struct PositionClass {
  char cls;
  std::uint32_t bits;
};
inline constexpr auto kPositionClasses = [] {
  std::array<PositionClass, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    table[static_cast<std::size_t>(b)] = {class_letter(c), letter_bit(c) | class_bit(class_letter(c))};
  }
  return table;
}();

struct CoderState {
  // The longest word is 37 characters folded to at most 74, framed with a
  // blank on each side and the end mark.
  static constexpr int kFrameRoom = 80;
  // Positions on either side of the frame whose pattern bits are 0, so that a
  // test reaching outside the frame matches nothing without a bounds check.
  // The rules read at most 4 positions back and 5 on.
  static constexpr int kBitsMargin = 8;

  char ch[kFrameRoom];
  char cls[kFrameRoom];
  std::uint32_t bits_room[kBitsMargin + kFrameRoom + kBitsMargin];
  int n = 0;  // framed length, the end mark included
  int p = 0;
  bool mac = false;
  char code[kMaxPhoneticCode];
  int len = 0;

  // Gives ch[0, n) its class letters and pattern bits, and clears the bits
  // of the margins.
  void classify() {
    for (int i = 0; i < kBitsMargin; ++i) bits_room[i] = 0;
    for (int i = 0; i < n; ++i) {
      const PositionClass& k = kPositionClasses[static_cast<unsigned char>(ch[i])];
      cls[i] = k.cls;
      bits_room[kBitsMargin + i] = k.bits;
    }
    for (int i = n; i < n + kBitsMargin; ++i) bits_room[kBitsMargin + i] = 0;
  }
  // The pattern bits at p + k; 0 outside the frame.
  // Requires: -kBitsMargin <= p + k < n + kBitsMargin.
  const std::uint32_t* bits_at(int k) const { return bits_room + kBitsMargin + p + k; }

  char L(int k) const {
    const int i = p + k;
    return i >= 0 && i < n ? ch[i] : '\0';
  }
  char C(int k) const {
    const int i = p + k;
    return i >= 0 && i < n ? cls[i] : '\0';
  }
  void emit(char c) {
    if (len < static_cast<int>(kMaxPhoneticCode)) code[len++] = c;
  }
  void emit(std::string_view s) {
    for (const char c : s) emit(c);
  }
  int vowel_codes() const {
    int count = 0;
    for (int i = 0; i < len; ++i) count += is_vowel_code(code[i]) ? 1 : 0;
    return count;
  }
  // V of the rules: vowel codes so far, one fewer in a Mac form.
  int V() const { return vowel_codes() - (mac ? 1 : 0); }
};

}  // namespace lorvex::soundit
