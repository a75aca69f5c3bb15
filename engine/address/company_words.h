// CompanyWords: a company, job-title or department line as words, each a
// name-parser word record (NameWord) whose `role` holds its company role.
//
// cut_company_words(text, delimiter, out): the line is cut at blanks and at
// ",", ";", ":", '"' and the name delimiter (which are dropped, so that no
// key word can hold the delimiter COY_NAME is joined with); each of "(",
// ")", "[", "]", "{", "}", "&", "+" and "-" is a word of its own; a "." or
// "/" ends a word and stays on it ("A.B.C." gives "A." "B." "C.", "A/S"
// gives "A/" "S"). At most kMaxWords words are kept, each cut to 100
// characters.
//
// classify_company_words(words, tables, drop_excluded): every word gets its
// class from NAMES.DAT / NAMES2.DAT as name parsing classifies it (joining
// words looked for, every class allowed, the word after a NAMES2.DAT
// reading becoming the continuation ">"). A word ending in "." or "/" that
// the tables do not know is read as the word without that character, so
// "Ltd." reads as LTD and "A." as the initial A; the text stays as written.
// A word of class E sets the result's excluded flag and, with
// drop_excluded, takes role 'x'. Returns whether a word of class E was
// seen.
//
// class_pattern(words, out): the classes of the words that are not dropped
// ('x'), for the line classifier.
//
// Plain values on the caller's stack; no allocation; the tables' read
// buffers change.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "names/word_classifier.h"
#include "names/word_splitter.h"

namespace lorvex {

class ReferenceData;

// Company roles, written into NameWord::role.
inline constexpr char kRoleKeyWord = 'c';
inline constexpr char kRoleOtherWord = 'n';
inline constexpr char kRoleMergedInitial = 'z';
inline constexpr char kRoleDropped = 'x';
inline constexpr char kRoleNone = ' ';

struct CompanyWords {
  std::array<NameWord, kMaxWords> w;
  std::array<bool, kMaxWords> merged_initials{};  // the word is a merged run of initials
  std::size_t n = 0;
};

void cut_company_words(std::string_view text, char delimiter, CompanyWords& out);

bool classify_company_words(CompanyWords& words, ReferenceData& tables, bool drop_excluded);

// Requires: out has room for kMaxWords characters. Returns the pattern's length.
std::size_t class_pattern(const CompanyWords& words, char* out);

// True when the character is A-Z, a-z or 0-9.
bool is_letter_or_digit(char c) noexcept;

// Writes the words whose `take` entry is set into `out`: each in its cased
// form from the tables with proper_address on (marker "T"), else as written
// (marker "F"); one blank between words, none before or after a "-" word
// and none after a word that ends in "/" ("Rolls-Royce", "A/S"). What does
// not fit in 100 characters is left off at a word's end.
void write_words(const CompanyWords& words, const std::array<bool, kMaxWords>& take, bool proper_address,
                 FixedText<100>& out, FixedText<25>& marker);

}  // namespace lorvex
