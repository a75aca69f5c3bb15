/*
 * Compares a field's value with its pair's value after normalising both, and maps the result to a
 * background colour.
 */
#include "review/agreement_colour.h"

#include <QStringList>

namespace twinsift::review {

QString normaliseForAgreement(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    // Only a space after a space is dropped, so single leading and trailing spaces survive: "  a
    // b" becomes " A B".
    if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))) continue;
    out += c;
  }
  return out.toUpper();
}

Agreement agreementOf(const QString& value, const QString& other) {
  const QString a = normaliseForAgreement(value);
  const QString b = normaliseForAgreement(other);
  const auto blank = [](const QString& s) { return s.isEmpty() || s == QLatin1String(" "); };
  if (a == b || blank(a) || blank(b)) return Agreement::Equal;
  // Words are matched as substrings of the other value, so SMITH counts as found in SMITHSON.
  for (const QString& word : a.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    if (!b.contains(word)) return Agreement::Different;
  return Agreement::Partial;
}

QColor agreementColour(Agreement agreement) {
  switch (agreement) {
    case Agreement::Equal: return QColor(255, 255, 255);
    case Agreement::Partial: return QColor(255, 255, 170);
    case Agreement::Different: return QColor(255, 170, 170);
  }
  // Reached only for a value outside the three enumerators.
  return QColor(255, 255, 255);
}

}  // namespace twinsift::review
