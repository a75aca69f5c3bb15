/*
 * Builds the address match key into a FixedText<100>, always NUL-terminated and never past 99
 * characters. It works in one of two ways: from the letters and digits of the supplied lines, or
 * from the phonetic key codes of the key thoroughfare's and key town's words.
 */
#include "address/address_key.h"

#include "keys/phonetic_code.h"

namespace lorvex {

namespace {

constexpr std::size_t kMaxKey = 99;

// Copies until the key holds kMaxKey characters and silently drops the rest, then terminates, so
// each call leaves a valid string.
void append(FixedText<100>& out, std::string_view text) {
  std::size_t n = out.size();
  for (char c : text) {
    if (n >= kMaxKey) break;
    out.chars[n++] = c;
  }
  out.chars[n] = '\0';
}

// The codes of the blank-separated words of `text`, run together.
void append_codes(FixedText<100>& out, std::string_view text, std::int16_t phonetic_type) {
  // Runs of blanks are skipped, so leading, trailing or doubled blanks never yield an empty word
  // or code.
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end > i) {
      PhoneticCode code;
      phonetic_code(phonetic_type, text.substr(i, end - i), CodeVariant::kKey, code);
      append(out, code.view());
    }
    i = end;
  }
}

}  // namespace

void build_address_key(const AddressBlock& input, std::string_view key_thoroughfare, std::string_view key_town,
                       bool fast_address, std::int16_t phonetic_type, FixedText<100>& out) noexcept {
  out.clear();
  if (fast_address) {
    std::size_t n = 0;
    // Only Address1 to Address5 are read, and lines not marked as given are skipped even when they
    // hold text.
    for (int line = 0; line < 5 && n < 100; ++line) {
      if (!input.Address[line].given) continue;
      for (char c : input.Address[line].text.view()) {
        if (n >= kMaxKey) break;
        const bool lower = c >= 'a' && c <= 'z';
        if (lower || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
          out.chars[n++] = lower ? static_cast<char>(c - 'a' + 'A') : c;
      }
    }
    out.chars[n] = '\0';
    return;
  }
  append_codes(out, key_thoroughfare, phonetic_type);
  while (out.size() < 4) append(out, " ");
  const std::size_t part1 = out.size();
  append_codes(out, key_town, phonetic_type);
  // When the town yields no code, four blanks take its place, so a non-fast key is at least eight
  // characters long.
  if (out.size() == part1) append(out, "    ");
}

}  // namespace lorvex
