/*
 * Maps a column's name to the role the import wizard offers for it, using a fixed table of known
 * names. RoleOfColumnName first reduces the name to bare upper-case letters, then looks for an
 * exact match in kNamedRoles. For data that is not UK, it swaps the three roles whose wording
 * differs in the US list. A name that is not in the table, or that has a digit anywhere but at its
 * end, gets an empty string.
 */
#include "import/column_name_roles.h"

#include <array>
#include <string_view>

namespace twinsift::import {
namespace {

// One table entry. Several names can share one role, as with the many ways of spelling an address
// line.
struct NamedRole {
  std::string_view name;  // upper-case letters only
  const char* role;       // as the UK list shows it
};

// Entries are compared in order and the first exact match wins. Because each name appears once,
// the order does not change any result.
constexpr std::array kNamedRoles = {
    NamedRole{"COMPANY", "COMPANY"},        NamedRole{"COMPANYNAME", "COMPANY"},   NamedRole{"ORGANISATION", "COMPANY"},
    NamedRole{"ORGANIZATION", "COMPANY"},   NamedRole{"BUSINESS", "COMPANY"},      NamedRole{"FIRM", "COMPANY"},
    NamedRole{"EMPLOYER", "COMPANY"},       NamedRole{"TITLE", "PREFIX"},          NamedRole{"PREFIX", "PREFIX"},
    NamedRole{"SALUTATION", "PREFIX"},      NamedRole{"HONORIFIC", "PREFIX"},      NamedRole{"FORENAME", "FORENAMES"},
    NamedRole{"FORENAMES", "FORENAMES"},    NamedRole{"FIRSTNAME", "FORENAMES"},   NamedRole{"FIRSTNAMES", "FORENAMES"},
    NamedRole{"FIRST", "FORENAMES"},        NamedRole{"GIVENNAME", "FORENAMES"},   NamedRole{"GIVENNAMES", "FORENAMES"},
    NamedRole{"CHRISTIANNAME", "FORENAMES"}, NamedRole{"INITIAL", "INITIALS"},     NamedRole{"INITIALS", "INITIALS"},
    NamedRole{"SURNAME", "SURNAME"},        NamedRole{"LASTNAME", "SURNAME"},      NamedRole{"LAST", "SURNAME"},
    NamedRole{"FAMILYNAME", "SURNAME"},     NamedRole{"NAME", "ADDRESSEE"},        NamedRole{"FULLNAME", "ADDRESSEE"},
    NamedRole{"CONTACT", "ADDRESSEE"},      NamedRole{"CONTACTNAME", "ADDRESSEE"}, NamedRole{"ADDRESSEE", "ADDRESSEE"},
    NamedRole{"ADDRESS", "ADDRESS"},        NamedRole{"ADDRESSLINE", "ADDRESS"},   NamedRole{"ADDR", "ADDRESS"},
    NamedRole{"STREET", "ADDRESS"},         NamedRole{"HOUSE", "ADDRESS"},         NamedRole{"BUILDING", "ADDRESS"},
    NamedRole{"LOCALITY", "ADDRESS"},       NamedRole{"DISTRICT", "ADDRESS"},      NamedRole{"TOWN", "ADDRESS"},
    NamedRole{"CITY", "ADDRESS"},           NamedRole{"POSTTOWN", "ADDRESS"},      NamedRole{"COUNTY", "ADDRESS"},
    NamedRole{"STATE", "ADDRESS"},          NamedRole{"REGION", "ADDRESS"},        NamedRole{"PROVINCE", "ADDRESS"},
    NamedRole{"POSTCODE", "POSTCODE"},      NamedRole{"POSTALCODE", "POSTCODE"},   NamedRole{"ZIP", "ZIP"},
    NamedRole{"ZIPCODE", "ZIP"},            NamedRole{"TELEPHONE", "TELEPHONE"},   NamedRole{"TEL", "TELEPHONE"},
    NamedRole{"TELNO", "TELEPHONE"},        NamedRole{"PHONE", "TELEPHONE"},       NamedRole{"PHONENUMBER", "TELEPHONE"},
    NamedRole{"TELEPHONENUMBER", "TELEPHONE"}, NamedRole{"MOBILE", "TELEPHONE"},   NamedRole{"FAX", "FAX"},
    NamedRole{"FAXNUMBER", "FAX"},          NamedRole{"EMAIL", "EMAIL"},           NamedRole{"EMAILADDRESS", "EMAIL"},
    NamedRole{"MAIL", "EMAIL"},             NamedRole{"JOBTITLE", "JOBTITLE"},     NamedRole{"JOB", "JOBTITLE"},
    NamedRole{"POSITION", "JOBTITLE"},      NamedRole{"DEPARTMENT", "DEPARTMENT"}, NamedRole{"DEPT", "DEPARTMENT"},
    NamedRole{"COUNTRY", "COUNTRY"},        NamedRole{"ID", "OTHER"},              NamedRole{"REF", "OTHER"},
    NamedRole{"REFERENCE", "OTHER"},        NamedRole{"NOTES", "OTHER"},           NamedRole{"NOTE", "OTHER"},
    NamedRole{"CUSTOMERID", "OTHER"},       NamedRole{"ACCOUNT", "OTHER"},         NamedRole{"DATE", "OTHER"},
};

}  // namespace

QString RoleOfColumnName(const QString& name, bool uk) {
  // The letters, upper-cased; a number at the end ("Address 1") is dropped
  // with them, a digit elsewhere makes the name no column name.
  QString text = name.trimmed().toUpper();
  // Strips every non-letter at the tail, digits included. "ADDRESS_LINE_2" loses "_2" and keeps
  // "ADDRESS_LINE". "Address 12a" keeps its whole length, because its last character is a letter.
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1].isDigit() || !text[end - 1].isLetter())) --end;
  std::string letters;
  for (qsizetype i = 0; i < end; ++i) {
    const QChar c = text[i];
    // A digit that survived the tail strip sits inside the name, as in "Address 12a", and that
    // rejects the name outright.
    if (c.isDigit()) return QString();
    // Only A to Z are kept, so spaces, underscores, hyphens, dots and letters outside that range
    // all drop out. "Tel. No" becomes "TELNO" and "Post-code" becomes "POSTCODE".
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) letters += static_cast<char>(c.unicode());
  }
  for (const NamedRole& n : kNamedRoles) {
    // Every table name has letters, so a name reduced to nothing, such as "12" or "", matches no
    // entry and falls through to the empty result.
    if (n.name != letters) continue;
    const QString role = QLatin1String(n.role);
    if (uk) return role;
    // Only these three roles are renamed for US data. Every other role, ZIP included, is returned
    // as the table spells it.
    if (role == QLatin1String("FORENAMES")) return QStringLiteral("FIRST NAMES");
    if (role == QLatin1String("SURNAME")) return QStringLiteral("LAST NAME");
    if (role == QLatin1String("POSTCODE")) return QStringLiteral("ZIP");
    return role;
  }
  return QString();
}

}  // namespace twinsift::import
