#include "refdata/key_code.h"

#include <array>

namespace lorvex {
namespace {

// One entry per byte value, so that folding and the digit are one load.
constexpr std::array<std::uint8_t, 256> make_digit_table() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 1);
  for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 1);
  for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0' + 27);
  t[static_cast<std::size_t>('-')] = 37;
  t[static_cast<std::size_t>('.')] = 38;
  t[static_cast<std::size_t>('&')] = 39;
  return t;
}

constexpr std::array<std::uint8_t, 256> kDigit = make_digit_table();

}  // namespace

std::uint32_t key_digit(char c) noexcept { return kDigit[static_cast<unsigned char>(c)]; }

KeyCode key_code(std::string_view text) noexcept {
  const std::size_t n = text.size() < kKeyLength ? text.size() : kKeyLength;
  // Horner from the last character keeps the first one least significant;
  // padding blanks are digit 0 and add nothing.
  KeyCode code = 0;
  for (std::size_t i = n; i-- > 0;) code = code * kKeyRadix + kDigit[static_cast<unsigned char>(text[i])];
  return code;
}

}  // namespace lorvex
