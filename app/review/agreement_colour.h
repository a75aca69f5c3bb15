// How far a field's value agrees with the same field of the other record of
// a pair, as the inspection window colours it. The test is one-sided: SMITH
// against JOHN SMITH agrees in part (every word of SMITH occurs in the
// other), JOHN SMITH against SMITH does not.
#pragma once

#include <QColor>
#include <QString>

namespace twinsift::review {

enum class Agreement {
  Equal,      // equal once normalised, or either value empty (or one space)
  Partial,    // every word occurs somewhere in the other value
  Different,  // some word does not
};

// Upper case, runs of spaces reduced to one space.
QString normaliseForAgreement(const QString& value);
Agreement agreementOf(const QString& value, const QString& other);
// White, light yellow (255, 255, 170), light red (255, 170, 170).
QColor agreementColour(Agreement agreement);

}  // namespace twinsift::review
