// The roles a source column can play in an import, and the word categories
// the role guess votes on.
//
// Roles are kept in upper case, as the wizard shows them. Data of any
// nationality other than "UK" (an empty nationality counts as "UK") names the
// two name parts "FIRST NAMES" and "LAST NAME" instead of "FORENAMES" and
// "SURNAME"; the work table reads either pair the same way.
//
// Word categories 1 to 15 are the positions of the engine's Stringtype class
// letters in kCategoryLetters; 16 is the wizard's own class of a word that
// the engine took for a telephone number but whose field does not look like
// one. Each category stands for a role (RoleOfCategory); no category, and
// category 16, stand for "OTHER".
#pragma once

#include <QString>
#include <QStringList>

namespace twinsift::import {

namespace category {
enum : int {
  None = 0,
  Addressee,
  Prefix,
  Initials,
  Forenames,
  Surname,
  Address,
  Country,
  Company,
  State,
  Postcode,
  JobTitle,
  Department,
  Zip,
  Email,
  Telephone,
  TelephoneLike,  // a telephone word in a field that is no telephone number
};
}  // namespace category

inline constexpr int kCategoryCount = 16;
// The Stringtype letters of categories 1 to 15, in order.
inline constexpr const char* kCategoryLetters = "NXIFSAOCTPJDZEH";

// True for "UK" and for an empty nationality.
bool IsUkNationality(const QString& nationality);

// The field-name list of the wizard, in the order it is offered.
QStringList RoleList(bool uk);

// The role of a word category; "OTHER" for none and for 16.
QString RoleOfCategory(int category, bool uk);
// The word category that stands for a role; none for OTHER and for the
// roles no category stands for (CITY, FAX).
int CategoryOfRole(const QString& role, bool uk);

// A role name as a user or a command line gives it, made into the name the
// list for this nationality shows: upper-cased and trimmed; "FORENAMES",
// "FIRST NAMES" and "FIRSTNAMES" are taken for each other, and so are
// "SURNAME", "LAST NAME" and "LASTNAME". Empty when it names no role of the
// list.
QString CanonicalRole(const QString& role, bool uk);

// Role predicates, over the role names as shown.
bool IsPersonNameRole(const QString& role);  // ADDRESSEE, SURNAME, LAST NAME, FORENAMES, FIRST NAMES, PREFIX

// The captions of the "Rename field" items of the grid's menu: one per
// role, in title case; a caption upper-cased is its role.
QStringList RenameMenuCaptions(bool uk);

}  // namespace twinsift::import
