// The engine settings the application always works with, whatever the
// matching level: the "base settings". Both the application and the lorvex
// command line apply them, so that keys made on the command line are the
// keys an import makes.
#pragma once

#include "lorvexactivex.h"

namespace twinsift {

// The user choices that reach the base settings. With
// `no_one_empty_premise`, a house number on one record only makes the
// premises incompatible (the engine's no_one_empty_premise_match): what the
// premise check needs where house names stand beside numbered houses.
struct BaseSettingChoices {
  int minimum_score = 80;
  bool match_gender = true;
  bool match_premise = false;
  bool no_one_empty_premise = false;
};

// Sets the base settings in their fixed order. Throws EngineError when the
// engine refuses one.
void apply_base_settings(lorvex::ILorvex2& engine, const BaseSettingChoices& choices);

}  // namespace twinsift
