// AddressAnalysis: the working state of one address analysis, shared by the
// steps of the analyser (word reading, the word roles, town, writing the
// results).
//
// The words are an AddressWords list (text as written, upper-cased text and
// the three tracks the postcode and zip searches also read: class/role,
// line code, kept), with beside each word what the name tables said of it
// (`readings`, the name parser's word record, classified on the word
// without the "," "." or "/" that ended it) and the analyser's mark
// `po_box` (the BOX, BOITE or POSTFACH word before a box number). The word
// indexes (kNoWord when none) and flags the role rules decide are its
// WordRoleMarks (address_word_roles.h), `in_range` among them; the town
// search and the analyser read and adjust them afterwards.
//
// It is the word list the role rules run over (the AddressRoleWords concept
// of address_word_roles.h): a word keeps its class in the track until a rule
// gives it a role, so the class the rules read is the track, a hyphen is a
// word of class "-", and letters are ASCII.
//
// One value lives inside the AddressAnalyser and is reset for every record
// (reset()); it is large (50 word records) and never copied. Plain data, no
// allocation, one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "address/address_word_roles.h"
#include "address/address_words.h"
#include "names/word_classifier.h"

namespace lorvex {

struct AddressAnalysis : WordRoleMarks {
  AddressWords words;
  std::array<NameWord, kMaxAddressWords> readings;
  std::array<bool, kMaxAddressWords> po_box;

  bool uk = true;  // nationality of the data is UK
  bool town_found = false;
  bool excluded_word = false;

  void reset(bool uk_data) noexcept {
    words.count = 0;
    marks() = WordRoleMarks{};
    po_box.fill(false);
    uk = uk_data;
    town_found = excluded_word = false;
  }

  WordRoleMarks& marks() noexcept { return *this; }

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
  char word_class(int i) const noexcept { return track(i); }
  bool is_hyphen(int i) const noexcept { return track(i) == '-'; }
  static bool is_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  // A role letter (lower case) rather than a class.
  static bool is_role(char c) noexcept { return c >= 'a' && c <= 'z'; }
  // A class letter still waiting for a role (upper case letters only).
  static bool is_class_letter(char c) noexcept { return c >= 'A' && c <= 'Z'; }
};

}  // namespace lorvex
