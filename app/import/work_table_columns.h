// The columns of the work table: how the source fields are named after their
// roles, which source columns feed which engine roles, and the full column
// list with the generated and marker columns. Pure functions over the
// wizard's role names, so the rules can be tested without a table.
//
// Naming, per source field in order: the role name in upper case, with
// "LAST NAME" read as SURNAME, "FIRST NAMES" as FORENAMES, and CITY and STATE
// as ADDRESS; every ADDRESS gets a running number (ADDRESS1, ADDRESS2, ...);
// a name is cut to 10 characters; a name already taken by an earlier field
// is rebuilt from the role name as shown, cut to 5 characters, followed by
// "_" and a counter from 1 that rises per retry (OTHER, OTHER_1, OTHER_2).
#pragma once

#include <QString>

#include <array>
#include <vector>

#include "tables/column.h"

namespace twinsift::import {

constexpr int kMaxEngineAddressLines = 9;

// 1-based source column feeding each engine role; 0 = none.
struct RoleColumns {
  int addressee = 0, prefix = 0, initials = 0, forenames = 0, surname = 0;
  int postcode = 0, zip = 0, telephone = 0, fax = 0, email = 0, company = 0;
  std::array<int, kMaxEngineAddressLines + 1> address{};  // [1..9]
  int addressCount = -1;                                  // -1 = none
};

struct PresenceFlags {
  bool address1 = false, postcode = false, zip = false, company = false;
  bool addressee = false, splitName = false, anyName = false;
  bool telephone = false, fax = false, email = false;
};

struct SourceColumnNames {
  std::vector<QString> tableFieldNames;  // one per source field, in source order
  RoleColumns roles;
  PresenceFlags presence;
};

// UNIQUE_REF's width: a record's number in as many digits, with leading zeros.
inline constexpr int kUniqueRefWidth = 10;

// Requires: roleNames holds the role name of every source field, in order.
SourceColumnNames NameSourceColumns(const std::vector<QString>& roleNames);

// The work table's columns: the source columns with their widths (a width
// below 1 counts as 1), then the added and generated columns. `nationality`
// decides the added POSTCODE ("UK") or ZIP (any other) when the source has
// neither. Requires: widths.size() == names.tableFieldNames.size().
tables::Columns WorkTableColumns(const SourceColumnNames& names, const std::vector<int>& widths,
                                 const QString& nationality);

}  // namespace twinsift::import
