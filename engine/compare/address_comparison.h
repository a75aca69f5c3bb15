// The address comparison: AddressScore and its verdict for two working
// copies.
//
// The address is not levelled as a whole. Each record's address lines are
// cut into words, the words are classified with the name tables and given
// roles by the address analyser's own rules (address/address_word_roles.h,
// read with kCompareWordRoles), each word gets a weight,
// and the score is the weight of the words that find a partner in the other
// record, scaled to the ADDRESS Sure weight. Two shortcuts come first: the
// premise check, which vetoes the pair when must_match_premise is on, and
// the identity of the two squashed addresses.
//
// compare(record1, record2, settings, address, tables):
//   - `address` is the ADDRESS entry of the weights table; an inactive entry
//     gives 0 / verdict 0 without reading anything;
//   - reads Premise (unless DATAFLAG position 15 is "C"), Address1-9,
//     PostTown (unless position 17 is "C"), County (unless position 18 is
//     "C") and Country of each working copy; positions count from 0;
//   - settings read: phonetic_type, must_match_premise,
//     no_one_empty_premise_match, use_premise_range, premise_first,
//     default_thoroughfare, nationality_of_data;
//   - returns the score and one of the verdicts:
//       0 inactive, or no word carries weight      score 0
//       1 scored or identical                      the score, at most Sure
//       2 matched share below the Possible weight  score 0
//       3 premise veto                             score 0
//       6 one record has no address words          OneEmpty weight
//       7 neither record has address words         BothEmpty weight
//     Compare reads verdict 3 as a rejection of the pair.
//
// How the words are read and weighed, where the rules leave room:
//   - a word is held without the "," or "/" that ended it ("ST," is ST), so
//     premises, keys and the squashed address never see the mark; the comma
//     still counts where the roles ask for one;
//   - words are classified on the bare upper-cased word, preferring records
//     of class A, C or O; a number word the tables do not know is class 0; a
//     word that NAMES2.DAT joins to the next word on its line takes that
//     word's text after a blank, and the next word becomes a continuation
//     (role and line code ">") that carries no weight and takes no role;
//   - the roles are the analyser's with the comparison's options
//     (kCompareWordRoles, each named in address_word_roles.h): the premise
//     scan stops at a word more than one line after the premise (else the
//     flat), no trailing-number rule applies, and for UK data a candidate
//     that is not flat-like counts two words past the address word (one with
//     no address word) when the last word but one of that line is BOX, BOITE
//     or POSTFACH, so "PO BOX 123" has premise 123; a Premise-field or range
//     word that lost the flat is a premise word again; the County field's
//     first word is the county and the words after it county words; a
//     country word, unless the Country field gives one, is the later of the
//     last O and L words, and stands only when every word after it on its
//     line is a number or a hyphen and it is not before the county word or
//     the thoroughfare type; the default thoroughfare takes in every word of
//     its line but the premise and flat, a type word among them, so the
//     record has no type word left; an A word taken for the state keeps its
//     reading, and no line is looked up as a town;
//   - FLAT, UNIT and the like just before the flat or premise number take
//     role "d": weighed like any word, but no part of the block;
//   - a range holds a number only when both its ends and the number are
//     all digits, so an absent range never holds a premise such as "A".
//
// Ownership and threads: one AddressComparison per engine object, reused
// for every pair; it holds the two records' word workspaces (about 40 KB),
// so keep it as a member rather than on the stack. Nothing survives between
// calls and nothing is allocated. The tables' record buffers change, so one
// thread at a time per object (as for the ReferenceData itself).
#pragma once

#include <array>
#include <cstdint>

#include "address/address_word_roles.h"
#include "compare/weights_table.h"
#include "names/word_classifier.h"
#include "object/engine_record.h"
#include "object/fixed_text.h"
#include "object/settings.h"

namespace lorvex {

class ReferenceData;

struct AddressVerdict { std::int32_t score = 0; int verdict = 0; };  // verdicts 0,1,2,3,6,7 as in the table

inline constexpr int kAddressVerdictNone = 0;
inline constexpr int kAddressVerdictScored = 1;
inline constexpr int kAddressVerdictBelowPossible = 2;
inline constexpr int kAddressVerdictPremiseVeto = 3;
inline constexpr int kAddressVerdictOneEmpty = 6;
inline constexpr int kAddressVerdictBothEmpty = 7;

inline constexpr int kComparisonWordsMax = 50;
static_assert(kComparisonWordsMax == static_cast<int>(kMaxAddressWords), "the word-role marks hold one entry a word");
inline constexpr std::size_t kComparisonShortForm = 25;
inline constexpr std::size_t kSquashedAddressMax = 5000;

// The address elements of one record as its word roles give them, in the
// layout of the engine record's address block. The town stays empty: the
// comparison does no town search, so no word gets the town role.
struct ComparisonAddressBlock {
  FixedText<9> flat;
  FixedText<9> premise;
  FixedText<9> premise_from;
  FixedText<9> premise_to;
  FixedText<9> flat_from;
  FixedText<9> flat_to;
  FixedText<99> house_name;
  FixedText<99> thoroughfare;
  FixedText<99> locality;
  FixedText<99> town;
  FixedText<99> county;
  FixedText<99> country;
};

// One comparison word: the name parser's word record (text, upper-cased
// text, classes) with the forms the comparison works on.
struct ComparisonWord {
  NameWord reading;
  FixedText<kComparisonShortForm> short_form;  // the first 25 characters, upper-cased
  FixedText<100> plain;                        // letters and digits only, or the text when it has none
  FixedText<40> key;                           // the match key; emptied once the word is matched
  std::int32_t weight = 0;
};

// Everything the comparison holds for one record. Its WordRoleMarks
// (premise, flat, thoroughfare_type, county, state, country, ...) are what
// the word-role core decided, -1 when none.
struct ComparisonSide : WordRoleMarks {
  std::array<ComparisonWord, kComparisonWordsMax> words;
  int count = 0;
  // One character per word.
  std::array<char, kComparisonWordsMax> role;         // the class, then the role letter
  std::array<char, kComparisonWordsMax> line;         // p 1-9 w c o, ">" for a continuation
  std::array<char, kComparisonWordsMax> length_code;  // '1'-'9': letters and digits, 9 for nine or more
  std::array<char, kComparisonWordsMax> second_class;
  int thoroughfare_position = -1;
  ComparisonAddressBlock block;
  std::int32_t weight_total = 0;
  FixedText<kSquashedAddressMax> squashed;
  std::size_t squashed_length = 0;

  WordRoleMarks& marks() noexcept { return *this; }
};

class AddressComparison {   // one per engine object, reused for every pair (holds the word workspaces)
 public:
  AddressVerdict compare(const WorkingCopy& record1, const WorkingCopy& record2, const ComparisonSettings& settings,
                         const Weight& address, ReferenceData& tables) noexcept;

  // The two records' workspaces as the last compare left them, for tests.
  const ComparisonSide& side(int record) const noexcept { return side_[record == 0 ? 0 : 1]; }

 private:
  std::array<ComparisonSide, 2> side_{};
};

// Cuts one address line into comparison words (blanks, tabs and line feeds
// separate; & ( { [ ) } ] and - are words of their own; "," and "/" end a
// word and stay on it; at most 100 characters a word), appending them with
// `line_code`. Returns false once the side holds 50 words.
bool read_comparison_line(std::string_view line, char line_code, ComparisonSide& side) noexcept;

// Whether two comparison blocks' premises and flats allow the records to be
// the same address (ranges count only when use_premise_range filled them).
bool premises_compatible(const ComparisonAddressBlock& block1, const ComparisonAddressBlock& block2,
                         bool no_one_empty_premise_match) noexcept;

}  // namespace lorvex
