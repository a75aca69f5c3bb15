// The company analysis: a company text into the Company text to be written
// and up to three key words with their sound flags.
//
// analyse_company(text, analysis, decided) -> line type
//   1. The text is cut into words and classified (company_words.h); with
//      no words the result is kCompany and nothing is written. Excluded
//      words (class E) set the result's excluded flag and, with
//      DropExcludedWords on, are dropped ('x').
//   2. Unless `decided` (the dispatcher has already classified the line),
//      the line classifier runs in once-only mode on the classes of the
//      words that remain; kNothing counts as a company. Any other type is
//      handed to dispatch_line, and when the dispatcher takes the line that
//      type is returned and nothing is written here.
//   3. Initials: the first one-letter word (class I) that does not end in
//      "/" starts a run, and the class-I words right after it are appended
//      to it without blanks ('z'): "I B M" is one word IBM.
//   4. Roles: a word without letters or digits is 'n'; a business word
//      followed by its continuation is 'c' with the continuation 'n';
//      otherwise a word of class B, N or "&" is 'n' and any other 'c'. When
//      no word became 'c', the first word with a letter or digit after the
//      leading N words does (or the first such word when all are N).
//   5. Key words and Company text: each 'c' word fills the first empty key
//      word with its key text (company_key_text); its sound flag goes off
//      when the key is to be coded plainly (plain_coded). The 'c', 'n' and
//      '-' words make the Company text, each in its cased form with
//      proper_address on, else as written, with one marker per word; a
//      first word that is 'n' is left out ("THE ACME COMPANY" gives
//      "ACME Company" when THE is a business word) unless it is a forename
//      of either sex (class N), which is part of the company's own name:
//      "Jean Ltd" stays "Jean Ltd".
// The results go into analysis.company, only while it is not yet present
// (the first company found in a record stays); analysis.found.company is
// set. Returns kCompany unless the line was handed on.
//
// Requires: the tables of analysis are loaded (empty tables find nothing).
// Runs on the caller's thread; no allocation; the tables' read buffers
// change.
#pragma once

#include <string_view>

#include "address/company_words.h"
#include "address/line_analysis.h"

namespace lorvex {

LineType analyse_company(std::string_view text, LineAnalysis& analysis, bool decided = false);

// The key text of word i: at most 20 characters of its table form (the
// equivalent name, or the upper-cased word when the tables have none); a
// word whose cased form in the tables is one word, and a merged run of
// initials, use their letters and digits, upper-cased, instead ("Ltd." and
// "A.B.C." key as LTD and ABC).
void company_key_text(const CompanyWords& words, std::size_t i, CompanyKeyText& out);

// Whether word i's key is coded with the plain code rather than by sound:
//   - a merged run of initials;
//   - a surname word (class S) whose cased form is empty or all capitals;
//   - a word without a cased form that is not a prefix word and has exactly
//     2 letters and digits, or 1 or at least 3 with no vowel (A E I O U Y)
//     or with a digit ("3M", "BT", "HSBC");
//   - with consider_casing on, the one word of a company of one word when
//     it is unknown to the tables (class U), has fewer than 5 letters and
//     digits and is written in capitals: such a word is an acronym ("ICI",
//     "ASDA"), while "Ikea" written in mixed case is sound-coded.
bool plain_coded(const CompanyWords& words, std::size_t i, bool single_word_company, bool consider_casing);

}  // namespace lorvex
