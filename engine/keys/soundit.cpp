#include "keys/soundit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "keys/accent_folding.h"
#include "keys/letters.h"
#include "keys/soundit_coder_state.h"
#include "keys/soundit_entries.h"
#include "keys/soundit_rules.h"

namespace lorvex {
namespace {

using soundit::CoderState;

// The final s is kept after s, a, i, o, u, and after an e that follows a, i,
// o or u, where it is part of the sound (ROSS, THOMAS, GOES).
bool drops_final_s(const char* text, std::size_t n) {
  if (n < 4) return false;
  const char last = text[n - 1];
  if (last != 's' && last != 'S') return false;
  const char before = text[n - 2];
  if (soundit::one_of(before, "sSaAiIoOuU")) return false;
  if ((before == 'e' || before == 'E') && soundit::one_of(text[n - 3], "aAiIoOuU")) return false;
  return true;
}

bool starts_with(const char* text, std::size_t n, std::string_view prefix) {
  return n >= prefix.size() && std::string_view(text, prefix.size()) == prefix;
}

// Lower-cases and trims `text`, frames it into `s` and notes a Mac form.
void frame(const char* text, std::size_t n, CoderState& s) {
  std::size_t begin = 0;
  std::size_t end = n;
  while (begin < end && !is_letter_1252(text[begin])) ++begin;
  while (end > begin && !is_letter_1252(text[end - 1])) --end;

  int k = 0;
  s.ch[k++] = ' ';
  for (std::size_t i = begin; i < end; ++i) s.ch[k++] = lower_1252(text[i]);
  s.ch[k++] = ' ';
  s.ch[k++] = '*';
  s.n = k;
  s.classify();

  const char* word = s.ch + 1;
  const std::size_t length = end - begin;
  s.mac = length >= 5 && (starts_with(word, length, "o'") || starts_with(word, length, "o`") ||
                          starts_with(word, length, "mc") || starts_with(word, length, "mac"));
}

void walk(CoderState& s) {
  const int end_mark = s.n - 1;
  s.p = 0;
  s.len = 0;
  while (s.p < end_mark) {
    int advance = 1;
    if (s.p + 1 == end_mark) {
      s.emit('_');
    } else {
      const soundit::Entry& e =
          soundit::entry_at(soundit::char_index(s.ch[s.p]), soundit::char_index(s.ch[s.p + 1]));
      if (e.action == soundit::EntryAction::kRule) {
        advance = soundit::run_rule(e.rule, s);
      } else {
        s.emit(e.emit);
        advance = e.advance;
      }
    }
    s.p += advance;
  }
}

// Keeps the first vowel code (the second in a Mac form with 2 or 3 of them,
// where the first belongs to the prefix) and turns the other plain vowel
// codes into "y".
void finish(CoderState& s) {
  int count = 0;
  int first = -1;
  int second = -1;
  for (int i = 0; i < s.len; ++i) {
    if (!soundit::is_vowel_code(s.code[i])) continue;
    if (count == 0) first = i;
    if (count == 1) second = i;
    ++count;
  }
  const int kept = s.mac && (count == 2 || count == 3) ? second : first;
  for (int i = 0; i < s.len; ++i)
    if (i != kept && soundit::one_of(s.code[i], soundit::kPlainVowelCodes)) s.code[i] = 'y';
}

void key_post_processing(char* code, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i)
    if (soundit::is_vowel_code(code[i])) code[i] = 'y';
  for (std::size_t i = 1; i < n; ++i) {
    switch (code[i]) {
      case 'n': code[i] = 'm'; break;
      case 'd': code[i] = 't'; break;
      case 'F': code[i] = 'j'; break;
      default: break;
    }
  }
}

// The codes this thread made last, by a hash of the word and the variant:
// Generate and Compare code the same common words (names, street words,
// towns) over and over, and a word's code depends on nothing else.
struct KeptCode {
  std::uint8_t used = 0;
  CodeVariant variant = CodeVariant::kKey;
  std::uint8_t word_length = 0;
  std::uint8_t code_length = 0;
  char word[kSounditWordLimit];
  char code[kMaxPhoneticCode];
};
constexpr std::size_t kKeptCodes = 2048;  // a power of two
thread_local KeptCode kept_codes[kKeptCodes];

// The slot of a word's code, or kKeptCodes for a word holding a NUL (its
// code would end there, and is made afresh every time).
std::size_t kept_slot(std::string_view word, CodeVariant variant) {
  std::uint32_t h = 2166136261u ^ static_cast<std::uint32_t>(variant);
  bool nul = false;
  for (const char c : word) {
    nul = nul || c == '\0';
    h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return nul ? kKeptCodes : (h ^ (h >> 15)) & (kKeptCodes - 1);
}

void make_code(std::string_view word, CodeVariant variant, PhoneticCode& out);

}  // namespace

void soundit_code(std::string_view word, CodeVariant variant, PhoneticCode& out) {
  word = word.substr(0, std::min(word.size(), kSounditWordLimit));
  const std::size_t slot = kept_slot(word, variant);
  if (slot == kKeptCodes) return make_code(word, variant, out);
  KeptCode& kept = kept_codes[slot];
  if (kept.used && kept.variant == variant && std::string_view(kept.word, kept.word_length) == word) {
    out.assign(std::string_view(kept.code, kept.code_length));
    return;
  }
  make_code(word, variant, out);
  const std::string_view code = out.view();
  kept.used = 1;
  kept.variant = variant;
  kept.word_length = static_cast<std::uint8_t>(word.size());
  if (!word.empty()) std::memcpy(kept.word, word.data(), word.size());
  kept.code_length = static_cast<std::uint8_t>(std::min(code.size(), kMaxPhoneticCode));
  if (kept.code_length) std::memcpy(kept.code, code.data(), kept.code_length);
}

namespace {

void make_code(std::string_view word, CodeVariant variant, PhoneticCode& out) {
  bool has_letter = false;
  for (const char c : word) has_letter = has_letter || is_letter_1252(c);
  if (!has_letter) {
    out.assign(word);
    return;
  }

  char folded[2 * kSounditWordLimit];
  std::size_t n = fold_accents(word, folded);
  if (n == 1) {
    const char c = lower_1252(folded[0]);
    out.assign(std::string_view(&c, 1));
    return;
  }
  if (variant == CodeVariant::kKey && drops_final_s(folded, n)) --n;

  CoderState s;
  frame(folded, n, s);
  walk(s);
  finish(s);

  char code[kMaxPhoneticCode];
  std::size_t len = 0;
  for (int i = 0; i < s.len; ++i)
    if (s.code[i] != '_' && s.code[i] != '.') code[len++] = s.code[i];
  if (variant == CodeVariant::kKey) key_post_processing(code, len);
  out.assign(std::string_view(code, len));
}

}  // namespace

}  // namespace lorvex
