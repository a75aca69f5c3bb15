#include "matching/level_advice.h"

namespace twinsift::matching {
namespace {

constexpr int kFewRecords = 20;  // too few to judge a share by

QString share(int part, int whole) {
  return QStringLiteral("%1% of the records (%2 of %3)").arg(part * 100 / whole).arg(part).arg(whole);
}

}  // namespace

std::optional<QString> LevelAdvice(const LevelAdviceFacts& f) {
  if (f.records < kFewRecords) return std::nullopt;
  switch (f.level) {
    case MatchingLevel::Company:
      if (f.matchPremise || f.withoutCompany * 10 < f.records) return std::nullopt;
      return share(f.withoutCompany, f.records) +
             QStringLiteral(" have no company name. At the Company level two such records in one street and postcode "
                            "are paired on the address alone, even at different house numbers. \"Must have match on "
                            "house/building number\" under Options (--match-premise yes) keeps them apart.");
    case MatchingLevel::Family:
    case MatchingLevel::Household: {
      if (f.noOneEmptyPremise || f.withoutNumber * 20 < f.records) return std::nullopt;
      const QString level = f.level == MatchingLevel::Family ? QStringLiteral("Family") : QStringLiteral("Household");
      QString text = share(f.withoutNumber, f.records) +
                     QStringLiteral(" have no house number (a house name only). At the %1 level such a record is paired "
                                    "with a numbered house of its street and postcode. ")
                         .arg(level);
      if (f.matchPremise)
        return text + QStringLiteral("\"A house/building number on one record only is no match\" under Options "
                                     "(--no-one-empty-premise yes) keeps them apart.");
      return text + QStringLiteral("\"Must have match on house/building number\" with \"A house/building number on one "
                                   "record only is no match\" under Options (--match-premise yes "
                                   "--no-one-empty-premise yes) keeps them apart.");
    }
    case MatchingLevel::Person:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace twinsift::matching
