/*
 * Turns the wizard's role names into work table field names and a map from engine roles to 1-based
 * source columns, then builds the full column list from that result and the per-field widths.
 * NameSourceColumns names every field first and only then assigns roles and presence by exact
 * name. WorkTableColumns reads only the names and presence flags, taking widths in the same order
 * as tableFieldNames.
 */
#include "import/work_table_columns.h"

namespace twinsift::import {

SourceColumnNames NameSourceColumns(const std::vector<QString>& roleNames) {
  SourceColumnNames out;
  int addressNumber = 0;
  for (std::size_t i = 0; i < roleNames.size(); ++i) {
    const QString& shown = roleNames[i];
    QString name = shown.toUpper();
    if (name == QLatin1String("LAST NAME")) name = QStringLiteral("SURNAME");
    else if (name == QLatin1String("FIRST NAMES")) name = QStringLiteral("FORENAMES");
    else if (name == QLatin1String("CITY") || name == QLatin1String("STATE")) name = QStringLiteral("ADDRESS");

    const int column = static_cast<int>(i) + 1;
    if (name == QLatin1String("ADDRESS")) {
      // CITY and STATE share the ADDRESS numbering, so roles Address, City, State give ADDRESS1 to
      // ADDRESS3 and addressCount 3. Names keep counting past kMaxEngineAddressLines, but only the
      // first ones get a role.
      name += QString::number(++addressNumber);
      if (addressNumber <= kMaxEngineAddressLines) {
        out.roles.address[static_cast<std::size_t>(addressNumber)] = column;
        out.roles.addressCount = addressNumber;
      }
    }
    name = name.left(tables::kMaxColumnNameLength);
    auto taken = [&](const QString& candidate) {
      for (const QString& earlier : out.tableFieldNames)
        if (earlier == candidate) return true;
      return false;
    };
    // The replacement uses the role name as shown, not upper-cased. For example, a second "Other"
    // becomes Other_1, then Other_2 if that is taken too.
    for (int counter = 1; taken(name); ++counter) name = shown.left(5) + QLatin1Char('_') + QString::number(counter);
    out.tableFieldNames.push_back(name);
  }

  // Roles and presence from the final names: a renamed duplicate plays no role.
  const struct {
    const char* name;
    int RoleColumns::*role;
  } roleTable[] = {
      {"ADDRESSEE", &RoleColumns::addressee}, {"PREFIX", &RoleColumns::prefix},       {"INITIALS", &RoleColumns::initials},
      {"FORENAMES", &RoleColumns::forenames}, {"SURNAME", &RoleColumns::surname},     {"POSTCODE", &RoleColumns::postcode},
      {"ZIP", &RoleColumns::zip},             {"TELEPHONE", &RoleColumns::telephone}, {"FAX", &RoleColumns::fax},
      {"EMAIL", &RoleColumns::email},         {"COMPANY", &RoleColumns::company},
  };
  for (std::size_t i = 0; i < out.tableFieldNames.size(); ++i) {
    for (const auto& r : roleTable)
      if (out.tableFieldNames[i] == QLatin1String(r.name)) out.roles.*(r.role) = static_cast<int>(i) + 1;
  }
  const RoleColumns& r = out.roles;
  PresenceFlags& p = out.presence;
  for (const QString& n : out.tableFieldNames) p.address1 = p.address1 || n == QLatin1String("ADDRESS1");
  p.postcode = r.postcode > 0;
  p.zip = r.zip > 0;
  p.company = r.company > 0;
  p.addressee = r.addressee > 0;
  p.splitName = r.forenames > 0 || r.surname > 0;
  p.anyName = p.addressee || p.splitName;
  p.telephone = r.telephone > 0;
  p.fax = r.fax > 0;
  p.email = r.email > 0;
  return out;
}

tables::Columns WorkTableColumns(const SourceColumnNames& names, const std::vector<int>& widths,
                                 const QString& nationality) {
  using tables::character;
  tables::Columns c;
  // The source's own columns keep every value whole, so that the records go
  // back out as they came in; the widths are those they are shown with.
  for (std::size_t i = 0; i < names.tableFieldNames.size(); ++i)
    c.push_back(tables::wholeCharacter(names.tableFieldNames[i], std::max(widths.at(i), 1)));
  const PresenceFlags& p = names.presence;
  if (!p.address1) c.push_back(character("ADDRESS1", 5));
  if (!p.anyName) c.push_back(character("ADDRESSEE", 5));
  // Generated columns, in table order, with their widths.
  const std::pair<const char*, int> generated[] = {{"NAME", 40},      {"NAME1", 5},     {"NAME2", 5},
                                                   {"NAME3", 1},      {"SEX", 1},       {"NAME2FOUND", 1},
                                                   {"NAME_KEY", 6},   {"COY_NAME", 25}, {"COY_KEY", 5},
                                                   {"ADD_KEY", 8}};
  for (const auto& [name, width] : generated) c.push_back(character(name, width));
  // A source with POSTCODE gets POST_OUT and POST_IN, and one with ZIP only gets neither. With
  // neither, nationality "UK" adds POSTCODE and both parts, and any other nationality adds ZIP
  // alone.
  bool hasPostcode = p.postcode;
  if (!p.postcode && !p.zip) {
    hasPostcode = nationality == QLatin1String("UK");
    c.push_back(character(hasPostcode ? "POSTCODE" : "ZIP", 8));
  }
  if (hasPostcode) {
    c.push_back(character("POST_OUT", 4));
    c.push_back(character("POST_IN", 4));
  }
  if (p.telephone) {
    c.push_back(character("AREA_TEL", 4));
    c.push_back(character("LOCAL_TEL", 4));
  }
  if (p.fax) {
    c.push_back(character("AREA_FAX", 4));
    c.push_back(character("LOCAL_FAX", 4));
  }
  c.push_back(character("FLAG", 20));
  c.push_back(character("DELFLAG", 1));
  c.push_back(character("TDFLAG", 1));
  c.push_back(character("UNIQUE_REF", kUniqueRefWidth));
  return c;
}

}  // namespace twinsift::import
