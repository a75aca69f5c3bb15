// The working state of one SOUNDIT coding: the framed word with its class
// letters, the position, and the code being built. Internal to the SOUNDIT
// coder and its context rules; lives on the caller's stack for one call.
//
// Positions outside the framed word read as NUL in L() and C(), which equals
// no character or class letter; a window W() that leaves the framed word
// equals nothing. emit() never lets the code grow beyond 40 characters.
#pragma once

#include <string_view>

#include "keys/code_buffer.h"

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
char class_letter(char c);

struct CoderState {
  // The longest word is 37 characters folded to at most 74, framed with a
  // blank on each side and the end mark.
  static constexpr int kFrameRoom = 80;

  char ch[kFrameRoom];
  char cls[kFrameRoom];
  int n = 0;  // framed length, the end mark included
  int p = 0;
  bool mac = false;
  char code[kMaxPhoneticCode];
  int len = 0;

  char L(int k) const {
    const int i = p + k;
    return i >= 0 && i < n ? ch[i] : '\0';
  }
  char C(int k) const {
    const int i = p + k;
    return i >= 0 && i < n ? cls[i] : '\0';
  }
  // W(k, pattern) == value: pattern letters "w" take the character, "c" the
  // class letter, from position p + k on.
  bool W(int k, std::string_view pattern, std::string_view value) const {
    const int start = p + k;
    if (start < 0 || start + static_cast<int>(pattern.size()) > n) return false;
    for (std::size_t j = 0; j < pattern.size(); ++j) {
      const int i = start + static_cast<int>(j);
      if ((pattern[j] == 'w' ? ch[i] : cls[i]) != value[j]) return false;
    }
    return true;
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
