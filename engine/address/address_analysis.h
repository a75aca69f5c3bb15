// AddressAnalysis: the working state of one address analysis, shared by the
// steps of the analyser (word reading, premise and flat, roles, town,
// writing the results).
//
// The words are an AddressWords list (text as written, upper-cased text and
// the three tracks the postcode and zip searches also read: class/role,
// line code, kept), with beside each word what the name tables said of it
// (`readings`, the name parser's word record, classified on the word
// without the "," "." or "/" that ended it) and two marks of this analyser:
// `in_range` (a word of a premise range such as 12-14, written without
// blanks) and `po_box` (the BOX, BOITE or POSTFACH word before a box
// number). The word indexes (kNoWord when none) and the flags are those the
// role rules set and read.
//
// One value lives inside the AddressAnalyser and is reset for every record
// (reset()); it is large (50 word records) and never copied. Plain data, no
// allocation, one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "address/address_words.h"
#include "names/word_classifier.h"

namespace lorvex {

struct AddressAnalysis {
  AddressWords words;
  std::array<NameWord, kMaxAddressWords> readings;
  std::array<bool, kMaxAddressWords> in_range;
  std::array<bool, kMaxAddressWords> po_box;

  bool uk = true;  // nationality of the data is UK

  int address_word = kNoWord;  // the one A word kept by the address-word rule
  int premise = kNoWord;
  int flat = kNoWord;
  int thoroughfare_type = kNoWord;
  int county = kNoWord;
  int state = kNoWord;
  int country = kNoWord;
  int first_thoroughfare = kNoWord;
  int address_class_count = 0;
  bool town_found = false;
  bool home_country = false;
  bool foreign = false;
  bool excluded_word = false;

  void reset(bool uk_data) noexcept {
    words.count = 0;
    in_range.fill(false);
    po_box.fill(false);
    uk = uk_data;
    address_word = premise = flat = thoroughfare_type = county = state = country = first_thoroughfare = kNoWord;
    address_class_count = 0;
    town_found = home_country = foreign = excluded_word = false;
  }

  int count() const noexcept { return static_cast<int>(words.count); }
  AddressWord& word(int i) noexcept { return words.words[static_cast<std::size_t>(i)]; }
  const AddressWord& word(int i) const noexcept { return words.words[static_cast<std::size_t>(i)]; }
  NameWord& reading(int i) noexcept { return readings[static_cast<std::size_t>(i)]; }
  const NameWord& reading(int i) const noexcept { return readings[static_cast<std::size_t>(i)]; }

  char track(int i) const noexcept { return word(i).word_class; }
  void set_track(int i, char c) noexcept { word(i).word_class = c; }
  char line(int i) const noexcept { return word(i).line_code; }

  // A word that still takes part: not removed from the lines (line code
  // '-') and not an excluded word dropped or a name/company line taken out.
  bool live(int i) const noexcept { return i >= 0 && i < count() && line(i) != kLineRemoved && track(i) != 'e'; }
  int next_live(int i) const noexcept {
    for (int j = i + 1; j < count(); ++j)
      if (live(j)) return j;
    return kNoWord;
  }
  int prev_live(int i) const noexcept {
    for (int j = i - 1; j >= 0; --j)
      if (live(j)) return j;
    return kNoWord;
  }
  // The upper-cased word without the "," "." or "/" that ended it.
  std::string_view bare(int i) const noexcept { return reading(i).upper.view(); }
  bool ends_with_comma(int i) const noexcept {
    const std::string_view t = word(i).text.view();
    return !t.empty() && t.back() == ',';
  }
  // A role letter (lower case) rather than a class.
  static bool is_role(char c) noexcept { return c >= 'a' && c <= 'z'; }
  // A class letter still waiting for a role (upper case letters only).
  static bool is_class_letter(char c) noexcept { return c >= 'A' && c <= 'Z'; }
};

}  // namespace lorvex
