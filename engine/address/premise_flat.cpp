/*
 * Picks the premise (house) and flat words of an analysed address and writes their roles back into
 * the AddressAnalysis. find_premise_and_flat first takes the Premise and flat-number field words.
 * Unless both fields were given, it then scans the words left to right, using is_number_like and
 * is_flat_word to judge candidates. It keeps local premise and flat indices that later candidates
 * can displace. A last pass returns displaced words to their plain class, and then the winners are
 * stamped and stored in a.premise and a.flat.
 */
#include "address/premise_flat.h"

#include <array>

#include "address/character_tests.h"

namespace lorvex {
namespace {

// Compared exactly, so a word must already be upper case and bare of trailing punctuation to
// match.
constexpr std::array<std::string_view, 6> kFlatWords{"FLAT", "UNIT", "UNITS", "SUITE", "APARTMENT", "APT"};

bool is_single_letter(std::string_view w) noexcept { return w.size() == 1 && is_ascii_letter(w[0]); }

}  // namespace

bool is_flat_word(std::string_view w) noexcept {
  for (std::string_view f : kFlatWords)
    if (w == f) return true;
  return false;
}

bool is_number_like(std::string_view w) noexcept {
  int letters = 0;
  bool digit = false;
  for (char c : w) {
    if (is_ascii_digit(c)) digit = true;
    else if (is_ascii_letter(c)) ++letters;
    else return false;
  }
  // Any other character rejects the word. "12A" passes with one letter, "A1B" fails with two,
  // "12-3" fails on the hyphen, and an empty word fails for lack of a digit.
  return digit && letters <= 1;
}

void find_premise_and_flat(AddressAnalysis& a, bool premise_given, bool flat_given, bool premise_first) noexcept {
  const int n = a.count();
  for (int i = 0; i < n; ++i) {
    // Each field word overwrites the index, so the last word of each field ends up as the premise
    // or flat.
    if (a.line(i) == 'p') {
      a.set_track(i, 'p');
      a.premise = i;
    } else if (a.line(i) == 'f') {
      a.set_track(i, 'f');
      a.flat = i;
    }
  }
  // When only one field was given, the search below still starts from the index that field set.
  if (premise_given && flat_given) return;

  int last = kNoWord;
  for (int i = n - 1; i >= 0; --i)
    if (a.live(i)) {
      last = i;
      break;
    }
  // Example: with eight words and the last live one (index 7) still a plain number, plain_stop is
  // 5, so words 5 to 7 are kept for a trailing state and zip.
  const int plain_stop = (last != kNoWord && a.track(last) == '0') ? last - 2 : n;

  // Where a candidate that is not flat-like stops counting (exclusive).
  int limit = n;
  if (a.uk) {
    // With no address word, limit is the last live word, which excludes that word itself. With no
    // live word at all, limit is 0, which rules out every candidate that is not flat-like.
    limit = a.address_word != kNoWord ? a.address_word : (last == kNoWord ? 0 : last);
  } else if (a.address_word != kNoWord) {
    // The limit runs past the address word to the end of its run of words sharing its line code.
    limit = a.address_word + 1;
    while (limit < n && a.line(limit) == a.line(a.address_word)) ++limit;
  }

  int premise = a.premise;
  int flat = a.flat;
  for (int i = 0; i < n; ++i) {
    if (!a.live(i) || AddressAnalysis::is_role(a.track(i))) continue;
    const int anchor = premise != kNoWord ? premise : flat;
    // Line codes are compared as characters: with the anchor on line '1', a word on line '4' ends
    // the scan.
    if (anchor != kNoWord && a.line(i) - a.line(anchor) > 2) break;
    const int prev = a.prev_live(i);

    // A range such as "12 - 14" needs the hyphen directly after the current premise or flat and a
    // plain number-like word after it.
    if (a.track(i) == '-' && prev != kNoWord && (prev == premise || prev == flat)) {
      const int next = a.next_live(i);
      if (next != kNoWord && next < plain_stop && a.track(next) == '0' && is_number_like(a.bare(next))) {
        if (prev == flat) {
          // The flat that began the range becomes part of the premise, so an earlier, different
          // premise is demoted to flat.
          flat = (premise != kNoWord && premise != prev) ? premise : kNoWord;
          if (flat != kNoWord) a.set_track(flat, 'f');
        }
        for (int w : {prev, i, next}) {
          a.set_track(w, 'p');
          // in_range keeps these words at "p" through the clean-up pass below, although only the
          // last one is the premise.
          a.in_range[static_cast<std::size_t>(w)] = true;
        }
        premise = next;
        // Jumping to next makes the loop's increment resume after the range.
        i = next;
        continue;
      }
    }

    const char cls = a.track(i);
    if (cls != '0' && cls != 'I') continue;
    const std::string_view w = a.bare(i);
    // A number word written in letters (FIFTH, ONE) is part of a name, as
    // in FIFTH AVENUE, never a premise or flat number.
    if (cls == '0' && !holds_digit(w)) continue;
    const bool number_like = is_number_like(w);
    const bool flat_like = (number_like || is_single_letter(w)) && prev != kNoWord && is_flat_word(a.bare(prev));
    // A single letter counts only after a flat word, as in "FLAT B".
    if (cls == 'I' && !flat_like) continue;
    if (!flat_like && (i >= limit || i >= plain_stop)) continue;

    if (premise == kNoWord && flat == kNoWord) {
      // Example "FLAT 3 12 HIGH STREET": 3 is flat-like, so it becomes the flat; 12 then finds
      // only a flat known, and being plain it becomes the premise.
      if (premise_first && !flat_like) premise = i;
      else flat = i;
    } else if (premise != kNoWord) {
      flat = i;
    } else if (!flat_like) {
      premise = i;
    } else {
      // Two flat-like numbers with no premise, as in "UNIT 4 SUITE 5": the first is promoted to
      // premise and the second becomes the flat.
      premise = flat;
      flat = i;
    }
  }
  if (flat != kNoWord && premise == kNoWord) {
    premise = flat;
    flat = kNoWord;
  }
  // Words that were the premise or flat for a while and lost it go back to
  // being plain numbers, unless a field or a range gave them their role.
  for (int i = 0; i < n; ++i) {
    const char t = a.track(i);
    // A field word (line 'p' or 'f') and a range word keep their role; the others fall back to the
    // class of their reading.
    if ((t == 'p' || t == 'f') && a.line(i) != 'p' && a.line(i) != 'f' && !a.in_range[static_cast<std::size_t>(i)] &&
        i != premise && i != flat)
      a.set_track(i, a.reading(i).cls == 'I' ? 'I' : '0');
  }
  if (premise != kNoWord) a.set_track(premise, 'p');
  if (flat != kNoWord) a.set_track(flat, 'f');
  a.premise = premise;
  a.flat = flat;
}

}  // namespace lorvex
