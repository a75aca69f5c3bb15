/*
 * Skips leading blanks and drops a final s from words over 4 characters. It then keeps the first
 * character upper-cased and appends a table digit for each later A-Z letter, up to 4 in all.
 */
#include "keys/soundex.h"

#include "keys/letters.h"

namespace lorvex {

// The table is indexed by c - 'A', so it must hold exactly 26 entries.
static_assert(kSoundexDigits.size() == 26);

void soundex_code(std::string_view word, PhoneticCode& out) {
  char code[4] = {' ', ' ', ' ', ' '};
  std::size_t i = 0;
  while (i < word.size() && word[i] == ' ') ++i;
  word.remove_prefix(i);
  if (!word.empty()) {
    // Ross has only 4 characters, so its s stays and is coded: R2.
    if (word.size() > 4 && (word.back() == 's' || word.back() == 'S')) word.remove_suffix(1);
    std::size_t n = 0;
    code[n++] = upper_1252(word[0]);
    for (std::size_t k = 1; k < word.size() && n < 4; ++k) {
      const char c = upper_1252(word[k]);
      if (c < 'A' || c > 'Z') continue;
      const char digit = kSoundexDigits[static_cast<std::size_t>(c - 'A')];
      if (digit == 'x' || digit == code[n - 1]) continue;
      code[n++] = digit;
    }
  }
  out.assign(std::string_view(code, 4));
}

}  // namespace lorvex
