// The engine settings the application always works with, whatever the
// matching level: the "base settings". Both the application and the lorvex
// command line apply them, so that keys made on the command line are the
// keys an import makes.
#pragma once

#include "lorvexactivex.h"

namespace twinsift {

// The three user choices that reach the base settings.
struct BaseSettingChoices {
  int minimum_score = 80;
  bool match_gender = true;
  bool match_premise = false;
};

// Sets the base settings in their fixed order. Throws EngineError when the
// engine refuses one.
void apply_base_settings(lorvex::ILorvex2& engine, const BaseSettingChoices& choices);

}  // namespace twinsift
