/*
 * Counts how many of a source's sample records look British, by a whole UK postcode, and how many
 * look American, by a zip code together with a US state. It then decides from those counts whether
 * to suggest the other nationality, and words the question. CountNationalityEvidence cuts each
 * line by the layout through SampleCell and tests every trimmed value against the postcode and zip
 * patterns and namesState. OtherNationality and NationalityMismatchText read only the counts it
 * returns.
 */
#include "import/nationality_evidence.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <string_view>

#include "import/import_wizard.h"

namespace twinsift::import {
namespace {

// The fifty states, the District of Columbia and the territories a US list
// carries.
constexpr std::array<std::string_view, 56> kStateCodes = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME",
    "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA",
    "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY", "DC", "PR", "GU", "VI", "AS", "MP"};

bool isStateCode(QStringView word) {
  if (word.size() != 2) return false;
  // Both characters are upper-cased, so "il" matches as well as "IL"; a character outside Latin-1
  // becomes 0 through toLatin1 and matches no code.
  const char code[2] = {static_cast<char>(word[0].toUpper().toLatin1()), static_cast<char>(word[1].toUpper().toLatin1())};
  return std::find(kStateCodes.begin(), kStateCodes.end(), std::string_view(code, 2)) != kStateCodes.end();
}

const QRegularExpression& ukPostcode() {
  // Anchored at both ends, so the postcode must be the whole value; the space before the last
  // three characters is optional, so "ls14dj" matches too.
  static const QRegularExpression re(QStringLiteral("^[A-Z]{1,2}[0-9][A-Z0-9]? ?[0-9][A-Z]{2}$"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression& zipCode() {
  static const QRegularExpression re(QStringLiteral("^[0-9]{5}(-[0-9]{4})?$"));
  return re;
}

// A value naming a state: the code alone, or at the end of the value before
// an optional zip ("Springfield, IL", "IL 62701", "Austin TX 78701"). A zip
// at its end counts as the record's zip.
bool namesState(const QString& value, bool* zip) {
  // Commas and blanks both cut words, so "Springfield, IL 62701" gives "Springfield", "IL" and
  // "62701".
  QStringList words = value.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
  const bool endsInZip = !words.isEmpty() && zipCode().match(words.back()).hasMatch();
  if (endsInZip) words.removeLast();
  if (words.isEmpty()) return false;
  // "IN", "OR" and "ME" are words too: a value of several words counts only
  // when its last word stands in upper case.
  const QString& last = words.back();
  // Example: "Ring me" has "me" as its last word, which upper-cases to the code ME, but the value
  // has two words and "me" is not upper case, so it names no state.
  const bool state = isStateCode(last) && (words.size() == 1 || last == last.toUpper());
  // A trailing zip counts only beside a state, so "Springfield 62701" sets neither flag.
  if (state && endsInZip) *zip = true;
  return state;
}

}  // namespace

NationalityEvidence CountNationalityEvidence(const LayoutDescription& layout, const QStringList& sampleLines) {
  NationalityEvidence e;
  // Only the first kMaxSampleLines lines and kMaxFields fields are looked at.
  const int lines = static_cast<int>(std::min<qsizetype>(sampleLines.size(), kMaxSampleLines));
  const int fields = std::min(layout.FieldCount, kMaxFields);
  // Rows are 1-based; with a header the first line is skipped and is not counted in records.
  const int first = layout.HeaderFlag ? 2 : 1;
  for (int r = first; r <= lines; ++r) {
    bool uk = false, zip = false, state = false;
    for (int c = 1; c <= fields; ++c) {
      const QString value = SampleCell(layout, sampleLines[r - 1], r, c).trimmed();
      if (value.isEmpty()) continue;
      // The UK test is independent of the US tests, so one record can count toward both totals.
      uk = uk || ukPostcode().match(value).hasMatch();
      // A value that is a whole zip is not also tried as a state.
      if (zipCode().match(value).hasMatch())
        zip = true;
      else if (namesState(value, &zip))
        state = true;
    }
    ++e.records;
    if (uk) ++e.ukRecords;
    // The zip and the state may come from separate values or from one value such as "TX 78701".
    if (zip && state) ++e.usRecords;
  }
  return e;
}

std::optional<QString> OtherNationality(const NationalityEvidence& e, bool uk) {
  const int other = uk ? e.usRecords : e.ukRecords;
  const int chosen = uk ? e.ukRecords : e.usRecords;
  // Example: 200 records, 0 UK and 190 US with UK chosen gives 190 ≥ 3, 380 ≥ 200 and 0 ≤ 190, so
  // "US"; with 30 UK and 110 US, 120 > 110 and nothing is suggested.
  if (other < 3 || other * 2 < e.records || chosen * 4 > other) return std::nullopt;
  return uk ? QStringLiteral("US") : QStringLiteral("UK");
}

QString NationalityMismatchText(const NationalityEvidence& e, bool uk) {
  if (uk)
    return QStringLiteral("This file looks like a US list: %1 of its first %2 records have a zip code and a US state, %3 a "
                          "UK postcode. Twinsift is set for UK data, and would read the zip codes as poor postcodes.")
        .arg(e.usRecords)
        .arg(e.records)
        .arg(e.ukRecords);
  return QStringLiteral("This file looks like a UK list: %1 of its first %2 records have a UK postcode, %3 a zip code and "
                        "a US state. Twinsift is set for US data, and would read the postcodes as poor zip codes.")
      .arg(e.ukRecords)
      .arg(e.records)
      .arg(e.usRecords);
}

}  // namespace twinsift::import
