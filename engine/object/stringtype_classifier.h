// The Stringtype classifier: one class letter for a sample text, so that a
// host (the import wizard) can tell what a column holds without generating a
// record.
//
// classify_stringtype(text, nationality, tables) returns one of
//   N name          X title only      F forenames only   I initials
//   C company       A address line    O premise          P postcode
//   Z zip           E digit-and-letter (and any text holding "@")
//   J job title     D department      H telephone
//   # special shape T thoroughfare word                   U nothing
// by these steps, in order:
//   1. Blanks (and tabs, CR, LF) at both ends are not part of the text; an
//      empty text is "U". The text is split into words at blanks and at
//      "." "/" "-" ","; each bracket ( ) [ ] { } and each "&" "+" is a word
//      of its own. At most 25 words are read.
//   2. When every word, reduced to its letters and digits, is one letter
//      (no digit; the accented letters of Windows-1252 count), the text is
//      initials, "I": "J. R.", "J R", "A". A bracket or "&" reduces to
//      nothing, so "J & R" is not initials.
//   3. Otherwise the words get the name parser's word classes over NAMES.DAT
//      and NAMES2.DAT with every class allowed and joining words looked for
//      (a word read through NAMES2.DAT makes the next word its continuation
//      ">"). A word the tables do not know that holds a digit and only
//      letters and digits is a number word, "0", as in the address
//      analyser. The class pattern goes to the line classifier (not
//      once-only, nothing found, nothing supplied):
//        special shape "#", company "C", job title "J", department "D",
//        nothing "U";
//        name "N", refined: first word DEAR (any case) gives "U"; every word
//          a title (P, or a continuation of one) gives "X"; every word a
//          forename (M, F, N, or a continuation) gives "F". Joining words
//          ("&", AND) do not count against either, so "Mr & Mrs" is "X" and
//          "John & Mary" is "F"; at least one title or forename is needed;
//        address line "A", refined, first match wins:
//          - premise "O": every word a premise number or a joining word, at
//            least one premise number. A premise number is a word of 1 to 3
//            digits that does not begin with "0" ("12", "12 & 14", "12-14");
//            four or more digits are left to the zip test, so that a
//            four-digit number is "U" by step 7;
//          - postcode "P": one word of 5 to 7 characters whose first
//            length - 3 are an outward code and last 3 an inward code
//            ("SW1A1AA"), or two words, the first an outward code and the
//            second of three characters ("SW1A 1AA");
//          - telephone "H": words of digits only, brackets allowed between
//            them; the first number begins with "0" and has 3 to 15 digits,
//            every later one at least 5, and 10 digits or more in all
//            ("01632 960123", "(01632) 960123", "01632960123");
//          - zip "Z": the whole text reads as a zip (read_zip);
//          - thoroughfare word "T": a single word of the address class A
//            (ROAD, AVE);
//          - digit-and-letter "E": the text is two characters, a digit then
//            a letter;
//          - nothing "U": every word a number word ("0") or a hyphen, with
//            brackets and joining words between them ("(020) 7946 0018",
//            "+44 20 7946 0018": telephone numbers that fail the test above,
//            whose later parts have fewer than 5 digits), or the first word
//            outside brackets is digits only beginning with "0"
//            ("0800 FLOWERS");
//          - otherwise "A".
//   4. The character pattern: A-Z becomes "L", 0-9 "N", anything else
//      (lower case too) stays; at most 99 characters.
//   5. A text of fewer than 7 characters whose pattern is one of
//      kShortPostcodePatterns, or the text "BFPO", is "P" ("SW1", "M1",
//      "1AA"); this runs whatever the class so far.
//   6. A "Z": the pattern's L and N characters alone decide. US data
//      (nationality kNationalityUS): "NNNNN" and "NNNNNNNNN" stay "Z",
//      "NNNN" is "U", anything else "H". Any other nationality: "NNNN" is
//      "U", anything else "H" (a UK file has no zips, and a run of 5 or more
//      digits there is a telephone part).
//   7. A text holding "@" is "E" (e-mail).
//   8. An "I" that is the text "Y" or "N" is "U" (a yes/no flag).
//   9. The text "UNITED" is "O".
// Steps 5, 8 and 9 compare the text as written: the wizard upper-cases its
// samples, and the character pattern already tells capitals from small
// letters, so "bfpo" and "sw1" are not short postcodes.
//
// Before the tables are loaded every word reads as unknown ("U", a single
// letter "I", a number "0"); the shape tests still work.
//
// Threading and allocation: a plain function over the caller's tables; it
// keeps its words on the stack and allocates nothing. The tables' read
// buffers change, so one thread at a time per ReferenceData (the object's
// apartment).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lorvex {

class ReferenceData;

// Character patterns that make a short text a postcode, in the order tried.
inline constexpr std::array<std::string_view, 11> kShortPostcodePatterns{
    "LN", "NL", "LNN", "NNL", "LLN", "NLL", "LNLNLN", "LNL", "NLN", "LLNN", "NNLL"};

// Texts shorter than this may be short postcodes.
inline constexpr std::size_t kShortPostcodeLimit = 7;
// The character pattern keeps at most this many characters.
inline constexpr std::size_t kMaxPatternLength = 99;

// Requires: nothing; an empty or blank text gives 'U'.
char classify_stringtype(std::string_view text, std::int16_t nationality, ReferenceData& tables) noexcept;

}  // namespace lorvex
