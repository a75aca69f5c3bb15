// LevelAdvice: after matching, a word to the user when the matching level's
// settings are likely to pair records of different people, households or
// companies in the data at hand, with the setting that would keep them
// apart. Said once, in the window and by the batch mode on standard error.
//
//   Company level while at least one record in ten has no company name: two
//   such records at one address score 80 whatever names they hold, and
//   without the house/building number check two at different numbers of a
//   street may pair too. A deletion at 85 or more, with the check, keeps
//   them.
//   Family or Household level with at least one record in twenty without a
//   house number (its address lines hold no digit: a house name), unless a
//   house number on one record only already counts as no match: such a
//   record pairs with a numbered house of its street and postcode (and at
//   Household level, without the house/building number check, any two
//   houses of a street and postcode may pair).
//
// What each setting gains on generated lists is measured in bench/README.md
// ("Matching quality at every level").
#pragma once

#include <QString>

#include <optional>

#include "enginehost/matching_level.h"

namespace twinsift::matching {

struct LevelAdviceFacts {
  MatchingLevel level = MatchingLevel::Person;
  bool matchPremise = false;
  bool noOneEmptyPremise = false;
  int records = 0;
  int withoutCompany = 0;  // records without a company name
  int withoutNumber = 0;   // records whose address lines hold no digit
};

std::optional<QString> LevelAdvice(const LevelAdviceFacts& facts);

}  // namespace twinsift::matching
