/*
 * Holds the level table as constant data and answers every question from it. It looks rows up by
 * level, by caption and by command-line word, and gives the caption for a nationality. It also
 * gives the postcode field's name and ADDRESS weights, the possible score and the choice of
 * postcode field. Each function reads the same four rows, and none keeps state.
 */
#include "enginehost/matching_level.h"

namespace twinsift {

namespace {

constexpr WeightRow kZero{};
constexpr WeightRow kNameOrCompany{60, 40, 20, 20, 20};
constexpr WeightRow kPostcode{30, 20, 15, 15, 15};
constexpr WeightRow kCompanyPostcode{30, 22, 15, 15, 15};

// Rows must stay in enum order, because level_rule indexes this array by the enum's value. Each
// base score is the sum of the Sure weights on POSTCODE: Person 60+30+30+0 = 120, Household
// 0+30+30+0 = 60, Company 0+30+30+60 = 120.
constexpr std::array<LevelRule, kLevelCount> kLevels = {{
    // level, caption, other caption, option, matching_type, matrix,
    // NAME, postcode field, COMPANY, base, gender, premise, minimum score
    {MatchingLevel::Person, "Person (contact)", "Person (contact)", "person", "PERSONAL", "PERSONAL", kNameOrCompany,
     kPostcode, kZero, 120, true, false, 80},
    {MatchingLevel::Family, "Family (surname)", "Family (last name)", "family", "PERSONAL", "FAMILY", kNameOrCompany,
     kPostcode, kZero, 120, false, true, 80},
    {MatchingLevel::Household, "Household (address)", "Household (address)", "household", "PERSONAL", "HOUSEHOLD",
     kZero, kPostcode, kZero, 60, false, true, 40},
    {MatchingLevel::Company, "Company", "Company", "company", "BUSINESS", "", kZero, kCompanyPostcode,
     kNameOrCompany, 120, false, false, 80},
}};

}  // namespace

const std::array<LevelRule, kLevelCount>& level_table() { return kLevels; }

const LevelRule& level_rule(MatchingLevel level) { return kLevels[static_cast<std::size_t>(level)]; }

std::optional<MatchingLevel> level_from_caption(std::string_view caption) {
  for (const LevelRule& r : kLevels)
    if (caption == r.caption || caption == r.other_caption) return r.level;
  return std::nullopt;
}

std::string_view level_caption(MatchingLevel level, std::string_view nationality) {
  const LevelRule& r = level_rule(level);
  // Any nationality other than exactly "UK", an empty one included, gets the other caption.
  return nationality == "UK" ? r.caption : r.other_caption;
}

std::optional<MatchingLevel> level_from_option_name(std::string_view name) {
  for (const LevelRule& r : kLevels)
    if (name == r.option_name) return r.level;
  return std::nullopt;
}

std::string_view postcode_field_name(PostcodeField field) { return field == PostcodeField::Zip ? "ZIP" : "POSTCODE"; }

WeightRow address_weights(PostcodeField field) {
  return field == PostcodeField::Zip ? WeightRow{40, 30, 20, 20, 20} : WeightRow{30, 22, 15, 15, 15};
}

int possible_score(MatchingLevel level, PostcodeField field) {
  // Example: Household on ZIP gives 60 + 10 = 70.
  return level_rule(level).base_possible_score + (field == PostcodeField::Zip ? kZipBonus : 0);
}

PostcodeField choose_postcode_field(std::string_view nationality,
                                    const std::function<bool(std::string_view)>& has_field) {
  // UK data with both fields is weighted on ZIP and with neither on POSTCODE; for any other
  // nationality these two outcomes are reversed.
  if (nationality == "UK") return has_field("ZIP") ? PostcodeField::Zip : PostcodeField::Postcode;
  return has_field("POSTCODE") ? PostcodeField::Postcode : PostcodeField::Zip;
}

}  // namespace twinsift
