/*
 * Holds the fixed list of weight entries, each with its name, optional alias and active code. It
 * also stores host-given weights into a WeightsTable by name. set upper-cases ASCII letters only
 * and takes the first entry whose name or alias matches exactly. It then overwrites every member
 * of that entry, cut_off included.
 */
#include "compare/weights_table.h"

#include <string>

namespace lorvex {

namespace {

// The order must follow WeightField, since weight_field_info and set both index this array by
// position. The third value becomes the entry's active code, for example 3 for NAME and 8 for
// !TELEPHONE.
constexpr std::array<WeightFieldInfo, kWeightFieldCount> kFields = {{
    {"NAME", {}, 3},
    {"ADDRESS", {}, 3},
    {"POSTCODE", {}, 1},
    {"COMPANY", {}, 3},
    {"JOBTITLE", {}, 1},
    {"DEPARTMENT", {}, 1},
    {"SEX", {}, 1},
    {"COUNTRY", {}, 1},
    {"AREACODE", {}, 1},
    {"LOCALCODE", "TELEPHONE", 1},
    {"!TELEPHONE", {}, 8},
    {"FAX", {}, 8},
    {"ZIP", {}, 1},
    {"!PREFIX", {}, 1},
    {"!FORENAMES", {}, 1},
    {"!SURNAME", {}, 1},
    {"!COMPANYKEY", {}, 1},
    {"!POSTOUT", {}, 1},
    {"!POSTIN", {}, 1},
    {"!MAILSORTSELECTIONCODE", {}, 1},
    {"!RESIDUEINDICTOR", {}, 1},
    {"!PREMISE", {}, 1},
    {"!UNIQUEREFERENCE", {}, 1},
    {"!DATAFLAG", {}, 1},
}};

}  // namespace

const WeightFieldInfo& weight_field_info(WeightField field) { return kFields[static_cast<std::size_t>(field)]; }

SetWeightResult WeightsTable::set(std::string_view field_name, std::int32_t sure, std::int32_t likely,
                                  std::int32_t possible, std::int32_t one_empty, std::int32_t both_empty) {
  if (field_name.empty()) return SetWeightResult::kEmptyName;
  std::string upper(field_name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (kFields[i].name != upper && (kFields[i].alias.empty() || kFields[i].alias != upper)) continue;
    Weight& w = entries_[i];
    w = Weight{sure, likely, possible, one_empty, both_empty, 0, kFields[i].active_code};
    // For example, ("ZIP", 0, 0, 0, 0, 5) switches ZIP off, while all five zeros leave active at
    // ZIP's code 1.
    if (sure == 0 && likely == 0 && possible == 0 && one_empty == 0 && both_empty != 0) w.active = 0;
    return SetWeightResult::kSet;
  }
  return SetWeightResult::kUnknownName;
}

}  // namespace lorvex
