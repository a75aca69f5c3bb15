/*
 * Maps between word categories, the upper-case role names the wizard shows and the captions of the
 * rename menu, with the two name roles switched by nationality. The lists come from fixed string
 * tables. RoleOfCategory indexes kCategoryRoles directly. CategoryOfRole and CanonicalRole search
 * through RoleOfCategory and RoleList, so every lookup rests on the same tables.
 */
#include "import/import_roles.h"

namespace twinsift::import {
namespace {

// Alphabetical order, with FORENAMES and SURNAME in their UK places; RoleList returns the roles in
// this order.
const char* const kUkRoles[] = {"ADDRESS", "ADDRESSEE", "CITY",     "COMPANY",  "COUNTRY", "DEPARTMENT",
                                "EMAIL",   "FAX",       "FORENAMES", "INITIALS", "JOBTITLE", "OTHER",
                                "POSTCODE", "PREFIX",   "STATE",    "SURNAME",  "TELEPHONE", "ZIP"};
// Other nationalities: the two name parts renamed and placed just before OTHER.
const char* const kOtherRoles[] = {"ADDRESS",  "ADDRESSEE", "CITY",   "COMPANY", "COUNTRY",     "DEPARTMENT",
                                   "EMAIL",    "FAX",       "INITIALS", "JOBTITLE", "FIRST NAMES", "LAST NAME",
                                   "OTHER",    "POSTCODE",  "PREFIX", "STATE",   "TELEPHONE",   "ZIP"};

// Indexed by category number: entry 0 (None) and entry 16 (TelephoneLike) are both OTHER, so there
// are kCategoryCount + 1 entries, as the static_assert checks.
const char* const kCategoryRoles[] = {"OTHER",   "ADDRESSEE", "PREFIX",   "INITIALS", "FORENAMES",  "SURNAME",
                                      "ADDRESS", "COUNTRY",   "COMPANY",  "STATE",    "POSTCODE",   "JOBTITLE",
                                      "DEPARTMENT", "ZIP",    "EMAIL",    "TELEPHONE", "OTHER"};
static_assert(std::size(kCategoryRoles) == kCategoryCount + 1);

// Holds both "Surname" and "Last Name"; RenameMenuCaptions drops whichever one the nationality
// does not use.
const char* const kMenuCaptions[] = {"Address", "Addressee", "City",     "Company",   "Country", "Department", "Email",
                                     "Fax",     "Forenames", "Initials", "Jobtitle",  "Last Name", "Other", "Postcode",
                                     "Prefix",  "State",     "Surname",  "Telephone", "Zip"};

}  // namespace

bool IsUkNationality(const QString& nationality) {
  return nationality.isEmpty() || nationality == QLatin1String("UK");
}

QStringList RoleList(bool uk) {
  QStringList out;
  if (uk)
    for (const char* r : kUkRoles) out << QLatin1String(r);
  else
    for (const char* r : kOtherRoles) out << QLatin1String(r);
  return out;
}

QString RoleOfCategory(int c, bool uk) {
  // An out-of-range category falls back to entry 0, so -1 or 17 give "OTHER" instead of reading
  // past the table.
  if (c < 0 || c > kCategoryCount) c = category::None;
  if (!uk && c == category::Forenames) return QStringLiteral("FIRST NAMES");
  // The two name roles are renamed here, so kCategoryRoles only needs to hold the UK names.
  if (!uk && c == category::Surname) return QStringLiteral("LAST NAME");
  return QLatin1String(kCategoryRoles[c]);
}

int CategoryOfRole(const QString& role, bool uk) {
  // The loop runs over categories 1 to 15 only, so "OTHER" never maps back to 0 or 16, and a role
  // with no category, such as CITY, yields None.
  for (int c = 1; c < kCategoryCount; ++c)
    if (RoleOfCategory(c, uk) == role) return c;
  return category::None;
}

QString CanonicalRole(const QString& role, bool uk) {
  // The role is trimmed and upper-cased before the aliases are checked, so with uk false " surname
  // " becomes "LAST NAME".
  QString r = role.trimmed().toUpper();
  if (r == QLatin1String("FORENAMES") || r == QLatin1String("FIRST NAMES") || r == QLatin1String("FIRSTNAMES"))
    r = uk ? QStringLiteral("FORENAMES") : QStringLiteral("FIRST NAMES");
  else if (r == QLatin1String("SURNAME") || r == QLatin1String("LAST NAME") || r == QLatin1String("LASTNAME"))
    r = uk ? QStringLiteral("SURNAME") : QStringLiteral("LAST NAME");
  // Even after alias mapping the name must be in this nationality's list; any other name comes
  // back empty.
  return RoleList(uk).contains(r) ? r : QString();
}

bool IsPersonNameRole(const QString& role) {
  // The comparison is exact, so the role must already be in its upper-case shown form, as
  // CanonicalRole returns it.
  for (const char* r : {"ADDRESSEE", "SURNAME", "LAST NAME", "FORENAMES", "FIRST NAMES", "PREFIX"})
    if (role == QLatin1String(r)) return true;
  return false;
}

QStringList RenameMenuCaptions(bool uk) {
  QStringList out;
  for (const char* c : kMenuCaptions) {
    const QString caption = QLatin1String(c);
    if (uk && caption == QLatin1String("Last Name")) continue;
    if (!uk && caption == QLatin1String("Surname")) continue;
    // For data that is not UK, "Forenames" is shown as "First names"; either nationality ends up
    // with 18 of the 19 captions.
    out << (!uk && caption == QLatin1String("Forenames") ? QStringLiteral("First names") : caption);
  }
  return out;
}

}  // namespace twinsift::import
