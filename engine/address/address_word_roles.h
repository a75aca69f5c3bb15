// The word roles of an address: which word is the premise (house) number,
// the flat number, the thoroughfare type, the county, the state and the
// country, and the role of every other word by where it stands.
//
// One set of rules serves the address analyser (Generate) and the address
// comparison (Compare). The two read an address for different ends: the
// analyser writes element fields back to the user, the comparison only
// weighs words against another record. So a few rules differ between them,
// and each difference is a field of WordRoleOptions, with the two callers'
// settings side by side in kGenerateWordRoles and kCompareWordRoles. A
// caller never keeps a rule of its own: a new difference is a new option.
//
// The words. The rules run over a word list of the caller's own layout,
// seen through the AddressRoleWords concept below: the analyser's
// AddressAnalysis, the comparison's side of a pair. Each word has a track
// (its class letter, upper case, until a rule gives it a role letter, lower
// case), a line code (where it came from), its upper-cased text without the
// "," "." or "/" that ended it (`bare`), whether it was written with a
// comma after it, and the name tables' reading of it. A continuation (">",
// the second word of a NAMES2.DAT pair) belongs to the word before it and
// takes no role. Line codes are compared as characters: '1'-'9' are
// Address1-9, 'p' the Premise field and 'f' the flat-number field in both
// callers; the Country and County fields are where the options say. The
// comparison gives a continuation the line code ">" rather than its own
// line, so "the next word is on a later line" holds there for a continuation
// of a word on Address1-9; that is how the comparison has always read it,
// and the rules below keep it by reading lines only through the list.
//
// The results are a WordRoleMarks (the list's marks()): word indexes,
// kNoWord when none, and two flags.
//
// assign_word_roles(words, record, options, tables) runs, in order:
//   1. The address word. The A words are counted (address_class_count);
//      when more than one remains, one is kept and the others become "U":
//      for UK data the last; otherwise the first, or the next A word after
//      it when the first is a PO prefix word (PO, P.O, POST, BOX, with or
//      without a "." after it).
//   2. Premise and flat.
//      - The Premise field's words ('p') all become "p", the last of them
//        the premise word; the flat-number field's words ('f') become "f",
//        the last the flat word. With both fields given nothing is searched.
//      - Otherwise the words are scanned from the first; words that already
//        hold a role, and removed words, are passed over. The scan ends at a
//        word whose line code exceeds the premise's, or the flat's, by more
//        than `premise_line_reach` (a continuation is measured with the word
//        it belongs to). With `trailing_number_rule`, when the last word is a
//        number the last three words are no candidates, to leave a trailing
//        state and zip alone; a flat-like candidate is still taken there, as
//        a number after FLAT or UNIT is never a zip ("12 HIGH STREET / FLAT
//        3").
//      - A hyphen after the premise or flat word, followed by a number-like
//        number word, makes a range: when the word before was the flat, a
//        premise found earlier becomes the flat instead; the three words
//        become "p" (marked in_range, written "12-14") and the last is the
//        premise word.
//      - A candidate is a number (class 0) holding a digit (FIFTH in FIFTH
//        AVENUE is none), or a single letter (class I). It is number-like
//        when it holds a digit and at most one letter ("12", "12A"),
//        flat-like when it is number-like or a single letter and the word
//        before it is FLAT, UNIT, UNITS, SUITE, APARTMENT or APT (a "." after
//        it allowed). A single letter that is not flat-like is none.
//      - A candidate that is not flat-like counts only before the limit: for
//        UK data the address word (with none, the last word, which thus never
//        counts), with `box_number_counts` two words further (one with no
//        address word) when the last word but one of that line is BOX, BOITE
//        or POSTFACH, so that "PO BOX 123" has premise 123; for other data
//        the end of the address word's line (with none, the end). Flat-like
//        candidates count anywhere.
//      - The first candidate becomes the premise with premise_first on when
//        it is not flat-like, else the flat. A later one becomes the flat
//        when a premise is known (replacing an earlier flat); the premise
//        when only a flat is known and it is not flat-like; and when only a
//        flat is known and it is flat-like, the earlier flat becomes the
//        premise and it the flat. Candidates passed over keep their class.
//      - At the end a flat without a premise becomes the premise. A plain
//        number that was the premise or flat for a while and lost it goes
//        back to its class; a field or range word that became the flat at a
//        range and lost it keeps "f", or with `lost_flat_back_to_premise` is
//        a premise word "p" again.
//   3. State from an A word (non-UK data): the last A word, when it is a
//      two-letter word that NAMES.DAT knows as a state (a class T record)
//      and either no word follows it on a later line or exactly one does
//      while some word stands on an earlier line, becomes the state word
//      "T" and no longer counts as an A word. With `state_read_as_state` it
//      takes its reading from the state record ("CT", not the "Ct" of
//      COURT).
//   4. Thoroughfare type: each A word is tested (with `type_not_on_a_town`,
//      only when its line, its words without the hyphens, is not a town in
//      TOWNS.DAT); the last that passes is the type. It passes when it is
//      the last word; the next word is on a later line; it ends with a
//      comma; the word before it is on its line and the word after the next
//      is missing or on a later line than the next; the word after the next
//      is missing or on a later line than the next and the next is a flat,
//      premise or number word (for UK data only with
//      `type_before_number_uk`); or, with `type_before_continued_number`,
//      the next is its continuation, the one after that a flat, premise or
//      number word and the one after that missing or on a later line. A type
//      alone on its line is no type.
//   5. County: with a `county_line`, the first word of that line (the County
//      field), for any data. Otherwise, for UK data, the last C word, unless
//      the word before it is on its line without a comma after it, a word
//      other than a continuation follows it on its line, or it stands before
//      the type.
//   6. State (non-UK data, when rule 3 found none): the last T word, unless
//      a later word of Address1-9 is of another class than O, 0, ">" or "-"
//      or, not a continuation, stands more than one line after it, or it
//      stands before the type.
//   7. Country: the first word of `country_line` (the Country field) when it
//      has one; a word of another class than O or L is taken as written,
//      without a table form, with `country_word_as_written`. When the field
//      has no word and the record says it was not given, the later of the
//      last O and the last L word, when the words after it pass
//      `country_followers` and it does not stand before the county word or
//      the type:
//        kZipOrOneLine: rejected when more than one later line follows it;
//          with exactly one, the words after it on its own line must be
//          numbers, continuations or hyphens; the words after it (of the
//          later line, or else the rest of its own line) must read as a zip
//          unless they are one word on one later line;
//        kNumbersOnItsLine: every word after it on its own line is a
//          number, a continuation or a hyphen.
//      A country word that is not the first word sets home_country (class
//      L) or foreign (others).
//   8. Roles by position, over the words still holding a class: before the
//      type "t", the type "a", after it and before the county or state word
//      "b"; else the county "c", the state "s", the country "o", after the
//      country "q". A flat word (FLAT, UNIT, ...) just before the flat or
//      premise number becomes "d": it stays in its line but is neither house
//      name nor locality. Then every word still holding a class, or "t", on
//      a line before the type's line becomes the house name "h". Then the
//      words still holding a class become `role_after_county` at or after
//      the county word, else "b". Continuations keep ">"; numbers passed
//      over keep class 0 (the analyser's leftover rule gives them a role).
//   9. first_thoroughfare is the first "t" or "a" word.
//
// apply_default_thoroughfare(words, line, options): when no word is a
// thoroughfare word "t" and `line` (default_thoroughfare) is 1 to 9, every
// word of that address line except the premise and flat becomes "t"; with
// `default_keeps_marked_words` a FLAT word, a postcode or a zip ("d", "x",
// "z") keeps its role too, and with `default_clears_type` a type word on
// that line becomes a plain thoroughfare word, so the record has no type.
// Returns the last word of the line (kNoWord when the rule did not apply or
// the line has no words).
//
// Requires: the words read and classified, the marks fresh (WordRoleMarks{})
// before assign_word_roles. Nothing is allocated; the tables' record buffers
// change, so one thread at a time per ReferenceData.
#pragma once

#include <array>
#include <concepts>
#include <string_view>

#include "address/address_words.h"
#include "names/word_classifier.h"

namespace lorvex {

class ReferenceData;

// What the rules decide about one record's words. Indexes are kNoWord when
// none.
struct WordRoleMarks {
  int address_word = kNoWord;  // the one A word kept by the address-word rule
  int premise = kNoWord;
  int flat = kNoWord;
  int thoroughfare_type = kNoWord;
  int county = kNoWord;
  int state = kNoWord;
  int country = kNoWord;
  int first_thoroughfare = kNoWord;
  int address_class_count = 0;
  bool home_country = false;
  bool foreign = false;
  std::array<bool, kMaxAddressWords> in_range{};  // a word of a premise range such as 12-14
};

// How the words after a country candidate are judged (rule 7).
enum class CountryFollowers { kZipOrOneLine, kNumbersOnItsLine };

inline constexpr char kNoLine = '\0';

// The rules the two callers apply differently, each named in the contract
// above. The values in brackets are Generate's and Compare's.
struct WordRoleOptions {
  int premise_line_reach = 2;              // the premise scan's reach in lines past the premise or flat [2, 1]
  bool trailing_number_rule = true;        // a number ending the address keeps the last three words [on, off]
  bool box_number_counts = false;          // UK: the number after BOX ending the address word's line counts [off, on]
  bool lost_flat_back_to_premise = false;  // a field or range word that lost the flat is "p" again [off, on]
  bool state_read_as_state = true;         // an A word taken as the state takes the state's reading [on, off]
  bool type_not_on_a_town = true;          // an A word on a line that is a town is no type [on, off]
  bool type_before_number_uk = true;       // "A word, then a number ending the line" is a type for UK data too [on, off]
  bool type_before_continued_number = true;  // "A word, its continuation, a number ending the line" [on, off]
  char county_line = kNoLine;              // the County field's line; its first word is the county [none, 'c']
  char country_line = 'c';                 // the Country field's line ['c', 'o']
  bool country_word_as_written = true;     // a Country field word not known as a country drops its table forms [on, off]
  CountryFollowers country_followers = CountryFollowers::kZipOrOneLine;  // [kZipOrOneLine, kNumbersOnItsLine]
  char role_after_county = 'd';            // the words left after the county word ['d', 'c']
  bool default_keeps_marked_words = true;  // the default thoroughfare leaves "d", "x", "z" words alone [on, off]
  bool default_clears_type = false;        // a type word in the default thoroughfare is no type any more [off, on]
};

// Generate: the address analyser (address_analyser.h). Its reader puts the
// Country field on line 'c' and does not read the County field into words.
inline constexpr WordRoleOptions kGenerateWordRoles{
    .premise_line_reach = 2,
    .trailing_number_rule = true,
    .box_number_counts = false,
    .lost_flat_back_to_premise = false,
    .state_read_as_state = true,
    .type_not_on_a_town = true,
    .type_before_number_uk = true,
    .type_before_continued_number = true,
    .county_line = kNoLine,
    .country_line = 'c',
    .country_word_as_written = true,
    .country_followers = CountryFollowers::kZipOrOneLine,
    .role_after_county = 'd',
    .default_keeps_marked_words = true,
    .default_clears_type = false,
};

// Compare: the address comparison (engine/compare/address_comparison.h). Its
// reader puts PostTown on line 'w', the County field on 'c' and the Country
// field on 'o'; it looks nothing up in TOWNS.DAT, and only the block it
// builds and the words' weights depend on the roles, never a written field.
inline constexpr WordRoleOptions kCompareWordRoles{
    .premise_line_reach = 1,
    .trailing_number_rule = false,
    .box_number_counts = true,
    .lost_flat_back_to_premise = true,
    .state_read_as_state = false,
    .type_not_on_a_town = false,
    .type_before_number_uk = false,
    .type_before_continued_number = false,
    .county_line = 'c',
    .country_line = 'o',
    .country_word_as_written = false,
    .country_followers = CountryFollowers::kNumbersOnItsLine,
    .role_after_county = 'c',
    .default_keeps_marked_words = false,
    .default_clears_type = true,
};

// What the record and the settings say.
struct WordRoleRecord {
  bool uk = true;                       // nationality_of_data is UK
  bool premise_first = false;           // the premise_first setting
  bool premise_and_flat_given = false;  // both the Premise and the flat-number field hold text
  bool country_given = false;           // the Country field holds text, even if none of it became a word
};

// A word list the rules run over. `track`, `line`, `bare`, `reading` are as
// in the contract; `live` is false for a word removed from the lines (and
// out of range); `word_class` is the class the word was read with, which the
// analyser keeps in the track until a role replaces it and the comparison in
// the reading; `is_hyphen` is a "-" word (by class in the analyser, by text
// in the comparison, where a continuation keeps its text); `is_letter` is
// the caller's alphabet (ASCII in the analyser, Windows-1252 in the
// comparison).
template <class W>
concept AddressRoleWords = requires(W& w, const W& c, int i, char ch) {
  { c.count() } -> std::same_as<int>;
  { c.live(i) } -> std::same_as<bool>;
  { c.next_live(i) } -> std::same_as<int>;
  { c.prev_live(i) } -> std::same_as<int>;
  { c.track(i) } -> std::same_as<char>;
  w.set_track(i, ch);
  { c.line(i) } -> std::same_as<char>;
  { c.bare(i) } -> std::same_as<std::string_view>;
  { c.ends_with_comma(i) } -> std::same_as<bool>;
  { c.word_class(i) } -> std::same_as<char>;
  { c.is_hyphen(i) } -> std::same_as<bool>;
  { W::is_letter(ch) } -> std::same_as<bool>;
  { w.reading(i) } -> std::same_as<NameWord&>;
  { w.marks() } -> std::same_as<WordRoleMarks&>;
};

template <AddressRoleWords W>
void assign_word_roles(W& words, const WordRoleRecord& record, const WordRoleOptions& options,
                       ReferenceData& tables) noexcept;

template <AddressRoleWords W>
int apply_default_thoroughfare(W& words, int line, const WordRoleOptions& options) noexcept;

// FLAT, UNIT, UNITS, SUITE, APARTMENT, APT (upper case, without a "." after it).
bool is_flat_word(std::string_view word) noexcept;

// "12", "12A": holds a digit and at most one letter.
bool is_number_like(std::string_view word) noexcept;

// Whether NAMES.DAT holds a state (class T) record for the word.
bool is_state_word(ReferenceData& tables, std::string_view word) noexcept;

}  // namespace lorvex

#include "address/address_word_roles_rules.h"
