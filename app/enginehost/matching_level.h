// The matching levels and what each one asks of the engine: the level table.
//
// A matching level names what one output record stands for: one record per
// person, per family, per household or per company. Each level has a caption
// (the Family level two: "Family (surname)" for UK data, "Family (last name)"
// otherwise, and both denote the same level everywhere), an engine
// matching_type, a name matrix (none for Company, which leaves the engine's
// matrix as it was), the weights of the NAME, postcode-field and COMPANY
// entries, the base of its possible score, and the defaults that choosing it
// gives the user's switches and minimum score.
//
// This is the one table of levels: the application's parameters, the batch
// mode and `lorvex compare` all read it. The ADDRESS weights depend on the
// postcode field only, not on the level.
//
// Plain data; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace twinsift {

enum class MatchingLevel : std::uint8_t { Person, Family, Household, Company };

// The field that takes part in weighting besides NAME, ADDRESS and COMPANY.
enum class PostcodeField : std::uint8_t { Postcode, Zip };

// Weights in the order SetWeight takes them.
struct WeightRow {
  std::int32_t sure = 0;
  std::int32_t likely = 0;
  std::int32_t possible = 0;
  std::int32_t one_empty = 0;
  std::int32_t both_empty = 0;

  friend bool operator==(const WeightRow&, const WeightRow&) = default;
};

struct LevelRule {
  MatchingLevel level;
  std::string_view caption;        // the caption for UK data
  std::string_view other_caption;  // the caption for any other nationality
  std::string_view option_name;    // the word the command lines use: person, family, ...
  std::string_view matching_type;
  std::string_view matrix;  // empty: the level sets no matrix
  WeightRow name;
  WeightRow postcode_field;
  WeightRow company;
  int base_possible_score;  // the sum of the Sure weights with POSTCODE
  // Defaults given to the user's choices when the level is chosen.
  bool default_match_gender;
  bool default_match_premise;
  int default_minimum_score;
};

inline constexpr int kLevelCount = 4;
// Points added to the possible score when the postcode field is ZIP (its
// ADDRESS Sure weight is 40 instead of 30).
inline constexpr int kZipBonus = 10;

// The rows in list order: Person, Family, Household, Company.
const std::array<LevelRule, kLevelCount>& level_table();
const LevelRule& level_rule(MatchingLevel level);

// The level a caption denotes: any of the five captions, exactly as written.
std::optional<MatchingLevel> level_from_caption(std::string_view caption);
// The caption shown and stored for `level` with data of `nationality`
// ("UK" exactly chooses "Family (surname)").
std::string_view level_caption(MatchingLevel level, std::string_view nationality);
// person, family, household, company (lower case, as the command lines take them).
std::optional<MatchingLevel> level_from_option_name(std::string_view name);

// "POSTCODE" or "ZIP", the SetWeight names of the two fields.
std::string_view postcode_field_name(PostcodeField field);
// ADDRESS: 40/30/20/20/20 with ZIP, 30/22/15/15/15 with POSTCODE.
WeightRow address_weights(PostcodeField field);
// The level's base plus the ZIP bonus.
int possible_score(MatchingLevel level, PostcodeField field);

// The postcode field for data of `nationality` whose table fields are known
// through `has_field` (a field name, any case): UK data is weighted on ZIP
// only when it has a ZIP field; any other on POSTCODE only when it has a
// POSTCODE field.
PostcodeField choose_postcode_field(std::string_view nationality,
                                    const std::function<bool(std::string_view)>& has_field);

}  // namespace twinsift
