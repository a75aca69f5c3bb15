/*
 * Puts a matching level into the engine in a fixed order: first the switches and cleared weights,
 * then, for a known level, the base settings, four weight rows, matching_type and any matrix.
 * Every call is checked, so the first refusal throws EngineError. set_weight turns a field name
 * into a BSTR for SetWeight. apply_level_with_defaults builds BaseSettingChoices from the level's
 * own rule and runs the full sequence.
 */
#include "enginehost/apply_matching_level.h"

#include <string>

#include "enginehost/engine_calls.h"

namespace twinsift {

namespace {

using lorvex::ILorvex2;

// The BSTR made from `field` lives until SetWeight returns, and the field name goes into the error
// text if the engine refuses.
void set_weight(ILorvex2& e, std::string_view field, const WeightRow& w) {
  com::Bstr name = com::Bstr::from_utf8(std::string(field));
  check(e, e.SetWeight(name.get(), w.sure, w.likely, w.possible, w.one_empty, w.both_empty),
        "SetWeight(" + std::string(field) + ")");
}

}  // namespace

std::optional<int> apply_matching_level(ILorvex2& e, std::optional<MatchingLevel> level, PostcodeField postcode_field,
                                        const BaseSettingChoices& choices) {
  check(e, e.put_must_match_suffix(1), "must_match_suffix");
  check(e, e.put_default_thoroughfare(1), "default_thoroughfare");
  // Every level starts from zero weights, so nothing of the previous level
  // (a ZIP weight after a POSTCODE file, say) survives a change.
  for (std::string_view field : {"NAME", "COMPANY", "ADDRESS", "POSTCODE", "ZIP"}) set_weight(e, field, WeightRow{});

  if (postcode_field == PostcodeField::Zip) check(e, e.put_must_match_suffix(1), "must_match_suffix");
  if (!level) return std::nullopt;

  const LevelRule& rule = level_rule(*level);
  apply_base_settings(e, choices);
  set_weight(e, "NAME", rule.name);
  set_weight(e, "ADDRESS", address_weights(postcode_field));
  // The postcode row goes under POSTCODE or ZIP as postcode_field chooses; the other field keeps
  // the zero row from the clearing loop.
  set_weight(e, postcode_field_name(postcode_field), rule.postcode_field);
  set_weight(e, "COMPANY", rule.company);
  put_text(e, &ILorvex2::put_matching_type, std::string(rule.matching_type), "matching_type");
  if (!rule.matrix.empty()) put_text(e, &ILorvex2::put_MatchingMatrix, std::string(rule.matrix), "MatchingMatrix");
  return possible_score(*level, postcode_field);
}

int apply_level_with_defaults(ILorvex2& e, MatchingLevel level, PostcodeField postcode_field) {
  const LevelRule& rule = level_rule(level);
  const BaseSettingChoices defaults{rule.default_minimum_score, rule.default_match_gender, rule.default_match_premise};
  // The level passed here is never empty, so the optional always holds the possible score.
  return *apply_matching_level(e, level, postcode_field, defaults);
}

}  // namespace twinsift
