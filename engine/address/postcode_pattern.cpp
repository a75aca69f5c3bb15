/*
 * Reads a postcode text into outward code, inward code and sector part through two tests tried in
 * turn. pattern_test strips blanks, reads the remaining letters and digits as a shape and matches
 * it against each outward shape followed by the inward shape, first exactly and then with one
 * position corrected through kCorrectionPairs. word_test works on the compact text and the
 * position of the first blank, and also takes BFPO numbers and digit-only sector parts. Both work
 * in fixed-size local arrays and fill the parts only when they pass. read_postcode trims the text
 * and returns the first pass, or default parts read as kNone.
 */
#include "address/postcode_pattern.h"

#include "address/character_tests.h"

namespace lorvex {
namespace {

constexpr char shape_of(char c) noexcept { return is_ascii_digit(c) ? 'N' : 'A'; }

bool has_shape(std::string_view text, std::string_view shape) noexcept {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_ascii_alnum(text[i]) || shape_of(text[i]) != shape[i]) return false;
  }
  return true;
}

// The partner of `c` when the shape wants `wanted` there, or NUL.
char corrected(char c, char wanted) noexcept {
  // Example: corrected('8', 'A') finds the pair of 8 and B and gives 'B'; corrected('X', 'A')
  // finds no pair and gives NUL, which the correction pass takes as a refusal.
  for (const CorrectionPair& p : kCorrectionPairs) {
    if (wanted == 'A' && c == p.digit) return p.letter;
    if (wanted == 'N' && c == p.letter) return p.digit;
  }
  return '\0';
}

// The letters and digits of a text, upper-cased: the first few kept, all
// counted.
struct Compact {
  // One more than any postcode holds. size goes on counting past it, so the length checks in
  // word_test see the full count of a longer text.
  static constexpr std::size_t kKept = kMaxPostcodeAlnum + 1;
  char chars[kKept];
  std::size_t size = 0;  // all letters and digits, also those not kept

  std::string_view view() const noexcept { return {chars, size < kKept ? size : kKept}; }
};

Compact compact_of(std::string_view text) noexcept {
  Compact c;
  for (char ch : text) {
    if (!is_ascii_alnum(ch)) continue;
    if (c.size < Compact::kKept) c.chars[c.size] = ascii_upper(ch);
    ++c.size;
  }
  return c;
}

// Requires at least kInwardLength characters; pattern_test only calls it once the length equals an
// outward shape plus 3.
void split(std::string_view alnum, PostcodeParts& out, PostcodeReading how) noexcept {
  out.outward.assign(alnum.substr(0, alnum.size() - kInwardLength));
  out.inward.assign(alnum.substr(alnum.size() - kInwardLength));
  out.reading = how;
}

bool pattern_test(std::string_view text, PostcodeParts& out) noexcept {
  char buf[kMaxPostcodeAlnum];
  char shape[kMaxPostcodeAlnum];
  std::size_t n = 0;
  bool letter = false, digit = false;
  for (char c : text) {
    if (c == ' ') continue;
    if (!is_ascii_alnum(c) || n == kMaxPostcodeAlnum) return false;
    buf[n] = ascii_upper(c);
    shape[n] = shape_of(c);
    letter |= is_ascii_letter(c);
    digit |= is_ascii_digit(c);
    ++n;
  }
  if (!letter || !digit) return false;

  const auto matches = [&](std::string_view outward, std::size_t i) {
    const char want = i < outward.size() ? outward[i] : kInwardShape[i - outward.size()];
    return shape[i] == want;
  };
  for (std::string_view outward : kOutwardShapes) {
    if (outward.size() + kInwardLength != n) continue;
    bool same = true;
    for (std::size_t i = 0; i < n && same; ++i) same = matches(outward, i);
    if (same) {
      split({buf, n}, out, PostcodeReading::kPattern);
      return true;
    }
  }
  // Reached only when no shape matched exactly. Example: SW1A 1A8 has shape AANANAN; AANN fails at
  // position 3 because A has no partner, and AANA differs only at position 6, where 8 wanted as a
  // letter becomes B.
  for (std::string_view outward : kOutwardShapes) {
    if (outward.size() + kInwardLength != n) continue;
    std::size_t off = n;  // the one position that may differ
    bool fits = true;
    for (std::size_t i = 0; i < n && fits; ++i) {
      if (matches(outward, i)) continue;
      const char want = i < outward.size() ? outward[i] : kInwardShape[i - outward.size()];
      // A second differing position fails because off no longer equals n; so does a first one
      // whose character has no partner.
      fits = off == n && corrected(buf[i], want) != '\0';
      off = i;
    }
    if (!fits || off == n) continue;
    const char want = off < outward.size() ? outward[off] : kInwardShape[off - outward.size()];
    buf[off] = corrected(buf[off], want);
    split({buf, n}, out, PostcodeReading::kCorrected);
    return true;
  }
  return false;
}

// What follows a recognised outward code: an inward code, a sector part of
// digits, or nothing. False when it is something else.
bool take_rest(std::string_view rest, PostcodeParts& out) noexcept {
  if (is_inward_code(rest)) {
    out.inward.assign(rest);
  } else if (!rest.empty()) {
    if (!all_digits(rest)) return false;
    out.sector.assign(rest);
  }
  return true;
}

bool word_test(std::string_view text, PostcodeParts& out) noexcept {
  const std::size_t blank = text.find(' ');
  const std::size_t b = blank == std::string_view::npos ? 0 : blank;
  const Compact compact = compact_of(text);
  // b counts every character before the blank, not only letters and digits, so LONDON SW1A (b of
  // 6) and S W1A1 (b of 1) are refused here.
  if (b > 0) {
    if (b < 2 || b > 4) return false;
    if (compact.size > b + kInwardLength) return false;
  }
  const std::string_view c = compact.view();
  // Runs before the general length limit and has its own bound: BFPO 105 passes with 7 compact
  // characters, while BFPO1234 has 8 and is refused.
  if (c.size() > 4 && (c.substr(0, 4) == "BFPO" || c.substr(0, 4) == "BFP0")) {
    const std::string_view digits = c.substr(4);
    if (compact.size <= 4 + kMaxBfpoDigits && all_digits(digits)) {
      out.outward.assign("BFPO");
      out.inward.assign(digits);
      out.reading = PostcodeReading::kBfpo;
      return true;
    }
  }
  if (compact.size > kMaxPostcodeAlnum) return false;

  std::size_t outward_length;
  // Example: W1 4 has b of 2 and compact W14, so the outward part is W1 and the rest 4 becomes a
  // sector; SW1A1AA, with no blank, splits 3 from the end into SW1A and 1AA.
  if (b > 0) {
    outward_length = b < c.size() ? b : c.size();
  } else if (c.size() >= 5) {
    outward_length = c.size() - kInwardLength;
  } else {
    outward_length = c.size();
  }
  const std::string_view outward = c.substr(0, outward_length);
  if (!is_outward_code(outward)) return false;
  if (!take_rest(c.substr(outward_length), out)) return false;
  out.outward.assign(outward);
  out.reading = PostcodeReading::kWord;
  return true;
}

}  // namespace

bool is_outward_code(std::string_view text) noexcept {
  if (text.size() > kMaxOutwardLength) return false;
  for (std::string_view shape : kOutwardShapes)
    if (has_shape(text, shape)) return true;
  return false;
}

bool is_inward_code(std::string_view text) noexcept { return has_shape(text, kInwardShape); }

PostcodeParts read_postcode(std::string_view text) noexcept {
  text = trim_blanks(text);
  PostcodeParts parts;
  if (pattern_test(text, parts)) return parts;
  PostcodeParts word;
  if (word_test(text, word)) return word;
  return PostcodeParts{};
}

}  // namespace lorvex
