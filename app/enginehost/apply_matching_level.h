// Putting a matching level into the engine: the settings, weights, matrix and
// matching_type that make Compare score pairs the way the level means.
//
// The application's parameters call it with the user's choices; `lorvex
// compare` and the batch mode call apply_level_with_defaults, which is what
// the application does when a user picks a level in the options.
//
// Requires: the engine is initialised (SetWeight and MatchingMatrix refuse
// otherwise). Throws EngineError when the engine refuses a call; what was set
// before the refusal stays set. Call on the engine's thread.
#pragma once

#include <optional>

#include "enginehost/base_settings.h"
#include "enginehost/matching_level.h"
#include "lorvexactivex.h"

namespace twinsift {

// The full sequence: must_match_suffix and default_thoroughfare on; the
// weights of NAME, COMPANY, ADDRESS, POSTCODE and ZIP cleared; then, for a
// known level, the base settings with `choices`, the weights of NAME,
// ADDRESS, the postcode field and COMPANY, matching_type and (not for
// Company) MatchingMatrix. Returns the possible score, or nothing when
// `level` is empty: the engine is then left with the cleared weights.
std::optional<int> apply_matching_level(lorvex::ILorvex2& engine, std::optional<MatchingLevel> level,
                                        PostcodeField postcode_field, const BaseSettingChoices& choices);

// The level with its own defaults for gender, premise and minimum score.
int apply_level_with_defaults(lorvex::ILorvex2& engine, MatchingLevel level, PostcodeField postcode_field);

}  // namespace twinsift
