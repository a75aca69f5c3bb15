// The word after matching on a level's settings that may pair different
// entities.
#include "matching/level_advice.h"

#include <gtest/gtest.h>

namespace twinsift::matching {
namespace {

TEST(LevelAdvice, SaidWhereTheLevelsSettingsLikelyPairDifferentEntities) {
  using L = MatchingLevel;
  const struct {
    LevelAdviceFacts facts;
    const char* says;  // a part of the advice; nullptr: none
  } cases[] = {
      {{L::Company, false, false, 1000, 300, 0}, "--match-premise yes --delete-score 85"},
      {{L::Company, true, false, 1000, 300, 0}, "(--delete-score 85)"},  // the premise check already on
      {{L::Company, false, false, 1000, 99, 0}, nullptr},       // under one in ten without a company
      {{L::Household, true, false, 1000, 0, 80}, "--no-one-empty-premise yes"},
      {{L::Household, false, false, 1000, 0, 80}, "--match-premise yes --no-one-empty-premise yes"},
      {{L::Family, true, false, 1000, 0, 50}, "At the Family level"},
      {{L::Household, true, true, 1000, 0, 80}, nullptr},        // already kept apart
      {{L::Household, true, false, 1000, 0, 49}, nullptr},       // under one in twenty
      {{L::Person, false, false, 1000, 900, 900}, nullptr},
      {{L::Company, false, false, 19, 19, 0}, nullptr},          // too few records to judge
  };
  for (const auto& c : cases) {
    const auto advice = LevelAdvice(c.facts);
    ASSERT_EQ(advice.has_value(), c.says != nullptr) << static_cast<int>(c.facts.level) << " " << c.facts.withoutCompany
                                                     << " " << c.facts.withoutNumber;
    if (advice) {
      EXPECT_TRUE(advice->contains(QLatin1String(c.says))) << advice->toStdString();
    }
  }
  EXPECT_TRUE(LevelAdvice({L::Company, false, false, 1000, 300, 0})->startsWith(QStringLiteral("30% of the records (300 of 1000)")));
}

}  // namespace
}  // namespace twinsift::matching
