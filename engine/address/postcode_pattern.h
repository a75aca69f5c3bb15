// Reading a UK postcode text into its outward code, inward code and sector
// part: the shape tables, the pattern test with one correction, and the
// word test that takes what the pattern test refuses.
//
// The shape of a text is one letter per character, "A" for a letter and "N"
// for a digit. An outward code is at most 4 letters and digits whose shape
// is one of kOutwardShapes; an inward code is 3 letters and digits of shape
// "NAA". Both tests ignore letter case; the parts come back upper-cased.
//
// read_postcode(text) decides, in this order:
//   1. Blanks around the text are not part of it.
//   2. The pattern test. Blanks are skipped anywhere; any other character
//      that is not a letter or digit fails it, so do 8 or more letters and
//      digits and a text without both a letter and a digit. When the shape is
//      an outward shape followed by "NAA" (shapes tried in table order) it
//      passes; otherwise the same combinations of the text's length are tried
//      again allowing one differing position whose character is one of a
//      correction pair, read as its partner (SW1A 1A8 reads as SW1A 1AB).
//      On a pass the last 3 characters are the inward code, the rest the
//      outward code.
//   3. The word test, over the compact text (letters and digits only,
//      upper-cased) and b, the number of characters before the first blank
//      (0 for none): a blank needs 2 <= b <= 4 and at most 3 compact
//      characters after the first b; "BFPO" or "BFP0" and 1 to 3 digits is
//      a forces post office number (outward "BFPO", inward the digits, bfpo
//      set); the compact text must be shorter than 8; with a blank, the first b
//      characters must be an outward code and the rest is the inward code
//      when it is one; without, 5 to 7 characters split 3 from the end the
//      same way, and 4 or fewer must be an outward code on their own.
//      What follows an outward code without being an inward code is the
//      sector part only when it is all digits ("SW1A 1"); anything else
//      ("SW1A XY") means the text is no postcode, so that a letter is never
//      taken as a sector.
//
// Pure functions over plain values; nothing allocates; safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "object/fixed_text.h"

namespace lorvex {

// In the order tried.
inline constexpr std::array<std::string_view, 6> kOutwardShapes{"AANN", "AN", "ANN", "AAN", "AANA", "ANA"};
inline constexpr std::string_view kInwardShape = "NAA";

// Characters that are read as each other when one position of a text's
// shape is off.
struct CorrectionPair {
  char digit;
  char letter;
};
inline constexpr std::array<CorrectionPair, 4> kCorrectionPairs{{{'5', 'S'}, {'0', 'O'}, {'1', 'I'}, {'8', 'B'}}};

inline constexpr std::size_t kMaxOutwardLength = 4;
inline constexpr std::size_t kInwardLength = 3;
// The pattern and word tests both refuse 8 or more letters and digits.
inline constexpr std::size_t kMaxPostcodeAlnum = 7;
// BFPO numbers are kept in PostIn, so at most its width.
inline constexpr std::size_t kMaxBfpoDigits = 3;

bool is_outward_code(std::string_view text) noexcept;
bool is_inward_code(std::string_view text) noexcept;

enum class PostcodeReading : std::uint8_t {
  kNone,        // not a postcode
  kPattern,     // the pattern test, shape as written
  kCorrected,   // the pattern test, after one correction
  kWord,        // the word test
  kBfpo,        // the word test's BFPO rule
};

struct PostcodeParts {
  FixedText<kMaxOutwardLength> outward{};
  FixedText<kInwardLength> inward{};
  FixedText<kInwardLength> sector{};
  PostcodeReading reading = PostcodeReading::kNone;

  bool recognised() const noexcept { return reading != PostcodeReading::kNone; }
  bool bfpo() const noexcept { return reading == PostcodeReading::kBfpo; }
};

PostcodeParts read_postcode(std::string_view text) noexcept;

}  // namespace lorvex
