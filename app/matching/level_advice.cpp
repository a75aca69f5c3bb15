/*
 * Turns counts gathered after matching into at most one advice sentence. Below 20 records nothing
 * is judged. The Company level is judged by the share of records without a company name, and the
 * Family and Household levels by the share without a house number. The Person level never gets
 * advice. The closing words name the Options settings and batch flags to add, and they depend on
 * whether the house/building number check is already on.
 */
#include "matching/level_advice.h"

namespace twinsift::matching {
namespace {

constexpr int kFewRecords = 20;  // too few to judge a share by

QString share(int part, int whole) {
  // Integer division rounds the percentage down, so 7 of 30 reads "23%". The caller has already
  // ensured that whole is at least 20, so it is never zero.
  return QStringLiteral("%1% of the records (%2 of %3)").arg(part * 100 / whole).arg(part).arg(whole);
}

}  // namespace

std::optional<QString> LevelAdvice(const LevelAdviceFacts& f) {
  if (f.records < kFewRecords) return std::nullopt;
  switch (f.level) {
    case MatchingLevel::Company: {
      // At least one record in ten is needed: 99 of 1000 gives 990 < 1000 and no advice, while 100
      // of 1000 gives 1000 and advice.
      if (f.withoutCompany * 10 < f.records) return std::nullopt;
      QString text = share(f.withoutCompany, f.records) +
                     QStringLiteral(" have no company name. At the Company level two such records at one address score "
                                    "80 whoever they name (the empty company names count as a match), and ");
      // With the house/building number check already on, only the deletion score is left to raise.
      if (f.matchPremise)
        return text + QStringLiteral("are deleted at a score of 80. Delete at 85 or more (--delete-score 85) to keep them.");
      return text + QStringLiteral("two at different numbers of one street may pair too. Delete at 85 or more, with \"Must "
                                   "have match on house/building number\" under Options (--match-premise yes "
                                   "--delete-score 85).");
    }
    case MatchingLevel::Family:
    case MatchingLevel::Household: {
      // At least one in twenty: 49 of 1000 gives 980 < 1000 and no advice, while 50 gives advice.
      // When a number on one record only already counts as no match, the pairing is already
      // prevented.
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
  // Reached only for a level value outside the cases above.
  return std::nullopt;
}

}  // namespace twinsift::matching
