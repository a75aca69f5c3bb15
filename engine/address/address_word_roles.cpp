/*
 * Word tests and table lookups used by the address role rules: exact matches on upper-case word
 * text, plus lookups of class-T name records, TOWNS.DAT and the zip reader.
 */
#include "address/address_word_roles.h"

#include <array>

#include "address/character_tests.h"
#include "address/town_lookup.h"
#include "address/zip_reader.h"
#include "refdata/reference_data.h"
#include "refdata/shared_key_lookup.h"

namespace lorvex {
namespace {

constexpr std::array<std::string_view, 6> kFlatWords{"FLAT", "UNIT", "UNITS", "SUITE", "APARTMENT", "APT"};

}  // namespace

bool is_flat_word(std::string_view w) noexcept {
  for (std::string_view f : kFlatWords)
    if (w == f) return true;
  return false;
}

// Any character other than an ASCII digit or letter rejects the word: "12A" passes, while "12AB"
// (two letters), "A" (no digit) and "" fail.
bool is_number_like(std::string_view w) noexcept {
  int letters = 0;
  bool digit = false;
  for (char c : w) {
    if (is_ascii_digit(c)) digit = true;
    else if (is_ascii_letter(c)) ++letters;
    else return false;
  }
  return digit && letters <= 1;
}

bool is_state_word(ReferenceData& tables, std::string_view word) noexcept {
  return lookup_word_of_class(tables.names(), word, "T") == SharedKeyLookup::kAccepted;
}

namespace word_roles {

// Trailing dots are dropped first, so "PO." and "P.O." match as "PO" and "P.O".
bool is_po_prefix(std::string_view w) noexcept {
  while (!w.empty() && w.back() == '.') w.remove_suffix(1);
  return w == "PO" || w == "POST" || w == "BOX" || w == "P.O";
}

bool is_box_word(std::string_view w) noexcept { return w == "BOX" || w == "BOITE" || w == "POSTFACH"; }

bool is_town_text(ReferenceData& tables, std::string_view text) noexcept {
  return lookup_town(tables.towns(), text, nullptr);
}

// Reclassifies with only class T allowed and no next word, so the reading comes from the state
// record ("CT", not the "Ct" of COURT).
void read_as_state(NameWord& reading, ReferenceData& tables) noexcept {
  classify_word(reading, nullptr, "T", false, tables);
}

bool reads_as_zip(std::string_view text) noexcept { return read_zip(text).valid(); }

}  // namespace word_roles
}  // namespace lorvex
