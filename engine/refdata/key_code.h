// The key code: the integer by which the keyed-file tables index and find
// reference records.
//
// A key is its first kKeyLength characters after folding: a-z become A-Z,
// every character other than A-Z, 0-9, blank, "-", "." and "&" becomes a
// blank, and the text is padded with blanks. Each position then has a digit
// (blank 0, A-Z 1-26, 0-9 27-36, "-" 37, "." 38, "&" 39) and the code is
// sum(digit(i) * 40^i): the first character is the least significant.
// Two texts share a code exactly when they agree in their first ten folded
// characters, trailing blanks ignored. The largest code is below 40^10
// (about 1.05e16), so it is held exactly in 64 bits.
//
// Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lorvex {

using KeyCode = std::uint64_t;

inline constexpr std::size_t kKeyLength = 10;
inline constexpr std::uint32_t kKeyRadix = 40;

// The digit of one character of a key (0 for anything that folds to a blank).
std::uint32_t key_digit(char c) noexcept;

// The code of the first kKeyLength characters of `text`; bytes after them
// are not read. NULs and bytes above 127 fold to blanks like any other
// character outside the key alphabet.
KeyCode key_code(std::string_view text) noexcept;

}  // namespace lorvex
