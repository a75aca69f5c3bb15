#include "keys/accent_folding.h"

#include <array>

namespace lorvex {
namespace {

// One entry per byte: 0 keeps the byte, 1 and 2 mark the two-letter folds,
// anything else is the replacement letter.
constexpr std::array<char, 256> build_fold_table() {
  std::array<char, 256> table{};
  for (const AccentFold& f : kAccentFolds) table[f.from] = f.to;
  table[0xDC] = 1;  // U-umlaut
  table[0xFC] = 1;  // u-umlaut
  table[0xDF] = 2;  // sharp s
  return table;
}

constexpr std::array<char, 256> kFoldTable = build_fold_table();

}  // namespace

std::size_t fold_accents(std::string_view text, char* out) {
  std::size_t n = 0;
  for (const char c : text) {
    const char f = kFoldTable[static_cast<unsigned char>(c)];
    if (f == 0) {
      out[n++] = c;
    } else if (f == 1) {
      out[n++] = 'u';
      out[n++] = 'e';
    } else if (f == 2) {
      out[n++] = 's';
      out[n++] = 's';
    } else {
      out[n++] = f;
    }
  }
  return n;
}

}  // namespace lorvex
