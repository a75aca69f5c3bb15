// The zip reader: a US zip (with an optional state prefix and extension) or
// a six-character Canadian-style code, read from a text into its parts.
//
// read_zip(text):
//   - The value is the text without the characters other than letters and
//     digits at both of its ends, upper-cased; it is kept as `cleaned`
//     (at most 100 characters) whatever the outcome.
//   - A value that is letter-digit-letter-digit-letter-digit once its blanks
//     are left out is a Canadian-style code: the zip part is its six
//     characters with a blank after the third ("K1A 0B1"), which is also
//     the zip text; no state part, no extension.
//   - Otherwise up to 3 leading letters are the state part (4 or more: no
//     zip). After them, blanks, one "-" and blanks again are skipped; the
//     rest must be digits, blanks and hyphens only. It is split at its first
//     hyphen, or with none at its first blank, into a first group (the zip
//     part) and a second (the extension), each trimmed of blanks. The first
//     must have at least 4 characters, the second none or at least 4.
//   - The zip text is zip part, separator, extension: the separator is "-"
//     when the rest held a hyphen and a blank otherwise, and it stands even
//     when the extension is empty ("10001 ").
//   - The zip is valid exactly when the zip text is not empty; when it is
//     not, every part but `cleaned` is empty.
// Generate reads Zipcode with it, the address analyser reads candidate
// words and the postcode text, and Compare reads both Zipcodes.
//
// A pure function over plain values; nothing allocates; any thread.
#pragma once

#include <string_view>

#include "object/engine_record.h"
#include "object/fixed_text.h"

namespace lorvex {

inline constexpr std::size_t kMaxStatePart = 3;
inline constexpr std::size_t kCanadianCodeLength = 6;

struct ZipResult {
  FixedText<100> cleaned{};
  FixedText<kMaxStatePart> state_part{};
  FixedText<100> zip{};        // the first group (five digits for a US zip)
  FixedText<100> extension{};  // the second group
  FixedText<100> zip_text{};
  bool canadian = false;

  bool valid() const noexcept { return !zip_text.empty(); }
};

ZipResult read_zip(std::string_view text) noexcept;

// The zip's parts into the record's zip block: StatePart, ZipText, Zip (the
// first 5 characters of the zip part) and Extension (its first 4); Zipcode
// is left to the caller. An invalid zip empties the four.
void write_zip(const ZipResult& zip, ZipBlock& block) noexcept;

}  // namespace lorvex
