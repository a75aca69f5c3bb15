// The layouts of the five reference files and the parsed view of one record
// of each.
//
// Each layout is a table of (column, width) pairs, columns counted from 0
// within the line. parse_*() copies every field of a record buffer raw at its
// full width: blanks are kept, and columns beyond the end of a short line
// read as blanks, so every field always holds exactly its width. NAMES.DAT's
// last column becomes a flag, true for "T".
//
// Plain values: no ownership, no threads; parsing allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "object/fixed_text.h"
#include "refdata/keyed_file_table.h"

namespace lorvex {

struct FieldColumns {
  std::uint16_t column;
  std::uint16_t width;
};

// What build() needs to know of one reference file.
struct ReferenceFileLayout {
  std::string_view file_name;
  std::size_t record_length;  // counting the carriage return and line feed
  std::array<KeyColumns, KeyedFileTable::kMaxIndexes> keys;
  std::size_t key_count;
};

// NAMES.DAT: the name words, keyed on the word.
struct NamesRecord {
  static constexpr std::array<FieldColumns, 7> kFields{{{0, 1}, {1, 25}, {26, 10}, {36, 1}, {37, 2}, {39, 30}, {69, 1}}};
  FixedText<1> word_class;
  FixedText<25> equivalent_name;
  FixedText<10> key;
  FixedText<1> second_class;  // blank: none
  FixedText<2> code;
  FixedText<30> cased_form;
  bool resolve_by_neighbour = false;  // "T": NAMES2.DAT decides the reading
};

// NAMES2.DAT: readings of a word decided by its neighbour, keyed on the
// neighbour.
struct Names2Record {
  static constexpr std::array<FieldColumns, 7> kFields{{{0, 1}, {1, 25}, {26, 10}, {36, 10}, {46, 1}, {47, 2}, {49, 30}}};
  FixedText<1> word_class;
  FixedText<25> equivalent_name;
  FixedText<10> word;
  FixedText<10> neighbour;  // the key
  FixedText<1> second_class;
  FixedText<2> code;
  FixedText<30> cased_form;
};

// SURNAMES.DAT, keyed on the surname word.
struct SurnamesRecord {
  static constexpr std::array<FieldColumns, 3> kFields{{{0, 10}, {10, 1}, {11, 10}}};
  FixedText<10> key;
  FixedText<1> code;
  FixedText<10> text;
};

// MAILSORT.DAT, keyed on the district (index 0) and on the district with
// the character after it (index 1).
struct MailsortRecord {
  static constexpr std::array<FieldColumns, 4> kFields{{{0, 1}, {1, 4}, {5, 1}, {6, 5}}};
  FixedText<1> code;
  FixedText<4> district;
  FixedText<1> next_character;
  FixedText<5> selection_code;
};

// TOWNS.DAT, keyed on the town word; column 0 is not read.
struct TownsRecord {
  static constexpr std::array<FieldColumns, 2> kFields{{{1, 10}, {11, 3}}};
  FixedText<10> key;
  FixedText<3> code;
};

inline constexpr ReferenceFileLayout kNamesFile{"NAMES.DAT", 72, {{{26, 35}}}, 1};
inline constexpr ReferenceFileLayout kNames2File{"NAMES2.DAT", 81, {{{36, 45}}}, 1};
inline constexpr ReferenceFileLayout kSurnamesFile{"SURNAMES.DAT", 23, {{{0, 9}}}, 1};
inline constexpr ReferenceFileLayout kMailsortFile{"MAILSORT.DAT", 13, {{{1, 4}, {1, 5}}}, 2};
inline constexpr ReferenceFileLayout kTownsFile{"TOWNS.DAT", 16, {{{1, 10}}}, 1};

// Each fills `out` from a record buffer (KeyedFileTable::record()).
void parse_record(std::string_view record, NamesRecord& out) noexcept;
void parse_record(std::string_view record, Names2Record& out) noexcept;
void parse_record(std::string_view record, SurnamesRecord& out) noexcept;
void parse_record(std::string_view record, MailsortRecord& out) noexcept;
void parse_record(std::string_view record, TownsRecord& out) noexcept;

}  // namespace lorvex
