/*
 * Assigns one type letter to a piece of text. The text is trimmed and split into words. If every
 * word is a lone initial the letter is 'I'; otherwise each word is classed against the reference
 * tables, the word classes go through classify_line, and name and address results are refined by
 * the words' shapes. A character pattern of the text then applies overrides in a fixed order, so
 * later ones win: short postcode shapes, zip settling by nationality, '@', a lone Y or N, and
 * UNITED. Working storage is fixed-size arrays and views of the input.
 */
#include "object/stringtype_classifier.h"

#include <algorithm>

#include "address/character_tests.h"
#include "address/line_classifier.h"
#include "address/postcode_pattern.h"
#include "address/zip_reader.h"
#include "names/word_classifier.h"
#include "names/word_splitter.h"
#include "object/settings.h"

namespace lorvex {
namespace {

constexpr std::string_view kSeparators = "./-,";
constexpr std::string_view kStandalone = "()[]{}&+";
constexpr std::size_t kMaxPremiseDigits = 3;
constexpr std::size_t kTelephoneFirstMin = 3;
constexpr std::size_t kTelephoneFirstMax = 15;
constexpr std::size_t kTelephoneLaterMin = 5;
constexpr std::size_t kTelephoneTotalMin = 10;

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) noexcept {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// A letter of Windows-1252: A-Z, a-z and the accented letters from 0xC0
// (the multiplication and division signs are not letters).
constexpr bool is_letter(char c) noexcept {
  const auto u = static_cast<unsigned char>(c);
  return is_ascii_letter(c) || (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

// Every word is a single letter once its other characters are left out.
bool all_initials(const WordList& words) noexcept {
  // Digits count against a word but punctuation is ignored, so "J." passes while "Mr" and "J2"
  // fail; an empty list is not initials.
  if (words.count == 0) return false;
  for (std::size_t i = 0; i < words.count; ++i) {
    std::size_t letters = 0, others = 0;
    for (char c : words.words[i].text.view()) {
      if (is_letter(c))
        ++letters;
      else if (is_ascii_digit(c))
        ++others;
    }
    if (letters != 1 || others != 0) return false;
  }
  return true;
}

// A word the tables do not know that is made of letters and digits with at
// least one digit reads as a number, as the address analyser reads it.
bool is_number_text(std::string_view u) noexcept {
  if (u.empty() || !holds_digit(u)) return false;
  return std::all_of(u.begin(), u.end(), is_ascii_alnum);
}

bool is_premise_number(std::string_view u) noexcept {
  // "12" and "999" pass, but "012" (leading zero) and "1234" (four digits) do not.
  return all_digits(u) && u.size() <= kMaxPremiseDigits && u.front() != '0';
}

struct Words {
  std::array<NameWord, kMaxWords> w;
  std::array<char, kMaxWords> cls{};  // a continuation takes its word's class
  std::size_t n = 0;
};

// The first pass copies the words. The second classes each one; a true result from classify_word
// marks the following word '>' so this pass skips it. The third gives each '>' the already
// resolved class of the word before it, so runs of continuations chain.
void classify_words(const WordList& split, ReferenceData& tables, Words& words) noexcept {
  words.n = split.count;
  for (std::size_t i = 0; i < words.n; ++i) {
    words.w[i] = NameWord{};
    set_word_text(words.w[i], split.words[i].text.view());
  }
  for (std::size_t i = 0; i < words.n; ++i) {
    NameWord& w = words.w[i];
    if (w.cls == '>') continue;
    const NameWord* next = i + 1 < words.n ? &words.w[i + 1] : nullptr;
    if (classify_word(w, next, {}, true, tables)) words.w[i + 1].cls = '>';
    if (!w.found && (w.cls == 'U' || w.cls == 'I') && is_number_text(w.upper.view())) w.cls = '0';
  }
  for (std::size_t i = 0; i < words.n; ++i) {
    const char c = words.w[i].cls;
    words.cls[i] = (c == '>' && i > 0) ? words.cls[i - 1] : c;
  }
}

// Every word's class is in `members` or `ignored`, and at least one is in `members`.
bool made_of(const Words& words, std::string_view members, std::string_view ignored) noexcept {
  // A line with no member classes at all, such as one made only of ignored classes, gives false.
  bool any = false;
  for (std::size_t i = 0; i < words.n; ++i) {
    const char c = words.cls[i];
    if (members.find(c) != std::string_view::npos)
      any = true;
    else if (ignored.find(c) == std::string_view::npos)
      return false;
  }
  return any;
}

bool is_premise(const Words& words) noexcept {
  bool any = false;
  for (std::size_t i = 0; i < words.n; ++i) {
    if (words.cls[i] == '&') continue;
    if (!is_premise_number(words.w[i].upper.view())) return false;
    any = true;
  }
  return any;
}

bool is_postcode(const Words& words) noexcept {
  // A single word is split into an outward part and its last kInwardLength characters. With two
  // words, only the length of the second word is checked.
  if (words.n == 1) {
    const std::string_view u = words.w[0].upper.view();
    if (u.size() < 5 || u.size() > kMaxPostcodeAlnum) return false;
    return is_outward_code(u.substr(0, u.size() - kInwardLength)) &&
           is_inward_code(u.substr(u.size() - kInwardLength));
  }
  return words.n == 2 && is_outward_code(words.w[0].upper.view()) && words.w[1].upper.size() == kInwardLength;
}

bool is_telephone(const Words& words) noexcept {
  // Example: "01632 960123" gives 01632 (leading 0, five digits) and then 960123 (six digits),
  // eleven in all, so it is a telephone. "020 7946 0018" fails because 7946 has fewer than five
  // digits.
  std::size_t numbers = 0, digits = 0;
  for (std::size_t i = 0; i < words.n; ++i) {
    if (words.cls[i] == '(' || words.cls[i] == ')') continue;
    const std::string_view u = words.w[i].upper.view();
    if (!all_digits(u)) return false;
    if (numbers == 0) {
      if (u.front() != '0' || u.size() < kTelephoneFirstMin || u.size() > kTelephoneFirstMax) return false;
    } else if (u.size() < kTelephoneLaterMin) {
      return false;
    }
    ++numbers;
    digits += u.size();
  }
  return numbers > 0 && digits >= kTelephoneTotalMin;
}

char refine_name(const Words& words) noexcept {
  // A first word of DEAR means no name at all. After that, only 'P' words (with '&') give 'X',
  // only M, F or N words give 'F', and anything else gives 'N'.
  if (words.w[0].upper.view() == "DEAR") return 'U';
  if (made_of(words, "P", "&")) return 'X';
  if (made_of(words, "MFN", "&")) return 'F';
  return 'N';
}

char refine_address(std::string_view text, const Words& words) noexcept {
  // Checks run in this order and the first match wins, so premise numbers beat postcodes and a
  // postcode beats a telephone.
  if (is_premise(words)) return 'O';
  if (is_postcode(words)) return 'P';
  if (is_telephone(words)) return 'H';
  if (read_zip(text).valid()) return 'Z';
  if (words.n == 1 && words.cls[0] == 'A') return 'T';
  if (text.size() == 2 && is_ascii_digit(text[0]) && is_ascii_letter(text[1])) return 'E';
  // Numbers in brackets or joined by "+" or "&" are no address line either:
  // "(020) 7946 0018", "+44 20 7946 0018".
  if (made_of(words, "0-", "()&")) return 'U';
  // Only the first non-bracket word decides. All digits with a leading zero give 'U', anything
  // else 'A'; a line made only of brackets falls through to 'A'.
  for (std::size_t i = 0; i < words.n; ++i) {
    if (words.cls[i] == '(' || words.cls[i] == ')') continue;
    const std::string_view first = words.w[i].upper.view();
    return all_digits(first) && first.front() == '0' ? 'U' : 'A';
  }
  return 'A';
}

char line_letter(std::string_view text, const Words& words) noexcept {
  char pattern[kMaxWords];
  // The raw word classes go in here, '>' marks included, not the resolved ones in words.cls.
  for (std::size_t i = 0; i < words.n; ++i) pattern[i] = words.w[i].cls;
  switch (classify_line(std::string_view(pattern, words.n), false, FoundElements{}, SuppliedFields{})) {
    case LineType::kName: return refine_name(words);
    case LineType::kCompany: return 'C';
    case LineType::kAddressLine: return refine_address(text, words);
    case LineType::kJobTitle: return 'J';
    case LineType::kDepartment: return 'D';
    case LineType::kSpecialShape: return '#';
    case LineType::kNothing: break;
  }
  return 'U';
}

// The zip's letters and digits decide between a zip, nothing and a telephone part.
char settle_zip(std::string_view pattern, std::int16_t nationality) noexcept {
  // Example: "10001-1234" keeps NNNNNNNNN, which is a zip for US data and a telephone part
  // otherwise. NNNN gives 'U' for any nationality.
  char shape[kMaxPatternLength];
  std::size_t n = 0;
  for (char c : pattern)
    if (c == 'L' || c == 'N') shape[n++] = c;
  const std::string_view s(shape, n);
  if (s == "NNNN") return 'U';
  if (nationality == kNationalityUS && (s == "NNNNN" || s == "NNNNNNNNN")) return 'Z';
  return 'H';
}

}  // namespace

char classify_stringtype(std::string_view raw, std::int16_t nationality, ReferenceData& tables) noexcept {
  const std::string_view text = trim(raw);
  if (text.empty()) return 'U';

  WordList split;
  split_words(text, kSeparators, kStandalone, split);
  char letter = 'U';
  if (all_initials(split)) {
    letter = 'I';
  } else if (split.count > 0) {
    Words words;
    classify_words(split, tables, words);
    letter = line_letter(text, words);
  }

  char pattern_chars[kMaxPatternLength];
  // Only upper-case A-Z become L, so lower-case letters and punctuation stay as themselves. Text
  // longer than kMaxPatternLength is cut there, which also bounds settle_zip's buffer.
  const std::size_t pattern_size = std::min(text.size(), kMaxPatternLength);
  for (std::size_t i = 0; i < pattern_size; ++i) {
    const char c = text[i];
    pattern_chars[i] = (c >= 'A' && c <= 'Z') ? 'L' : is_ascii_digit(c) ? 'N' : c;
  }
  const std::string_view pattern(pattern_chars, pattern_size);

  // Short text with a short postcode shape, or exactly "BFPO", becomes a postcode whatever the
  // words said.
  if (text.size() < kShortPostcodeLimit &&
      (std::find(kShortPostcodePatterns.begin(), kShortPostcodePatterns.end(), pattern) !=
           kShortPostcodePatterns.end() ||
       text == "BFPO"))
    letter = 'P';
  if (letter == 'Z') letter = settle_zip(pattern, nationality);
  // An '@' anywhere gives 'E', even over a postcode or zip. The later overrides need exact
  // whole-text matches, so they never meet an '@'.
  if (text.find('@') != std::string_view::npos) letter = 'E';
  // Only upper-case Y or N is changed; a lone "y" stays 'I'.
  if (letter == 'I' && (text == "Y" || text == "N")) letter = 'U';
  if (text == "UNITED") letter = 'O';
  return letter;
}

}  // namespace lorvex
