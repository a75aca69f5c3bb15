// Word classification against the name tables.
//
// NameWord is one word of a name line as the parser holds it: the text as
// written and upper-cased, what the name tables say of it (class, second
// class, equivalent name, cased form, two-character code), and the role the
// parser gives it later.
//
// classify_word(word, next, allowed, look_for_joining, tables):
//   1. an empty word gets no class (' '); with look_for_joining, "AND",
//      "UND", "&" and "+" get "&";
//   2. "(", "{", "[" get "("; ")", "}", "]" get ")"; "&" gets "&"; "-" "-";
//   3. otherwise the word is looked up in NAMES.DAT; with `allowed` not
//      empty, a first record of another class is passed over for the next
//      records of the key (up to the twelfth) and the first allowed one is
//      taken (when none is allowed, the first record stands);
//   4. a record marked for NAMES2.DAT is looked up again there with `next`
//      (the following word) as key: a record whose word column is this word
//      and whose class is allowed decides the reading instead, and the
//      result says so, so that the caller gives `next` the continuation
//      class ">" and does not classify it;
//   5. a word not in the tables gets "I" when it is one letter, else "U".
// Returns true when NAMES2.DAT decided the word.
//
// The tables' read buffers change; nothing is allocated.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/fixed_text.h"

namespace lorvex {

class ReferenceData;

struct NameWord {
  FixedText<100> text;
  FixedText<100> upper;
  FixedText<25> equivalent;  // trimmed; empty when the tables give none
  FixedText<30> cased;       // trimmed; empty when the tables give none
  FixedText<2> code;         // the two-character code, as in the file
  char cls = ' ';
  char cls2 = '-';           // '-' when the tables give no second class
  char role = ' ';
  bool found = false;         // in NAMES.DAT (or NAMES2.DAT)
  bool by_neighbour = false;  // NAMES2.DAT decided it
  bool prefix_flag = false;   // its code begins with "P"
  bool joined = false;        // hyphen-joined with the words after it
  bool spelled_initials = false;  // a vowel-less word taken as initials, one per letter
  std::uint8_t first_part_length = 0;  // of a joined word: the part before the first hyphen
  std::uint8_t length = 0;    // letters and digits
  std::uint32_t shared = 0;   // NAMES.DAT records sharing its key
  std::uint16_t offset = 0;   // in the line
  char ended_by = ' ';        // separator after it in the line
  char source_role = ' ';     // role fixed by the field it came from, or ' '
  std::int8_t paren_depth = 0;

  // The sex letter: the second class when it is M, F or E, else what the
  // class says (M, F, and E for a forename of either sex), else ' '.
  char sex_letter() const;
};

bool classify_word(NameWord& word, const NameWord* next, std::string_view allowed, bool look_for_joining,
                   ReferenceData& tables);

// Sets text, upper and the letter count of a fresh word.
void set_word_text(NameWord& word, std::string_view text);

// The text without trailing blanks.
std::string_view trim_right(std::string_view s) noexcept;

}  // namespace lorvex
