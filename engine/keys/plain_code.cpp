#include "keys/plain_code.h"

#include "keys/letters.h"

namespace lorvex {

void plain_code(std::string_view word, PhoneticCode& out) {
  // Starts as four blanks, so a word that yields fewer than four kept characters comes out
  // blank-padded.
  char code[4] = {' ', ' ', ' ', ' '};
  std::size_t i = 0;
  while (i < word.size() && word[i] == ' ') ++i;
  if (i < word.size()) {
    std::size_t n = 0;
    code[n++] = upper_1252(word[i++]);
    // Only characters after the first are filtered, so "'abc" keeps its apostrophe; the loop stops
    // once 4 are kept.
    for (; i < word.size() && n < 4; ++i) {
      const char c = word[i];
      if (is_letter_1252(c) || is_digit(c)) code[n++] = upper_1252(c);
    }
  }
  out.assign(std::string_view(code, 4));
}

}  // namespace lorvex
