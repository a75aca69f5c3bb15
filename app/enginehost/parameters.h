// TParameters: the matching parameters the user controls (matching level,
// minimum score, the two must-match switches, the switch that asks for the
// level before every run) and the nationality of the data. It turns them
// into engine settings, weights and a matrix through the level table
// (matching_level.h), computes the possible score, keeps the user's choices
// in the settings store, and gives the matching run its key passes and group
// cap and the import wizard its sample size.
//
// One instance, created by the job controller. Setup gives it the engine
// host and the status object; SetFieldLookup how to ask the work table for
// its fields, which choose the postcode field (until then it has no
// fields). It owns neither. Messages go through the Prompt given at
// construction. The dialogs that change the parameters (options, "Set
// Matching Level") belong to the window (shell/parameter_dialogs.h); this
// class shows nothing of its own beyond its messages.
//
// Decision of this implementation: a stored matchlevel that names no level
// is treated as missing (its message is shown and the default restored), so
// that the engine never runs with the empty weights an unknown level leaves.
//
// Engine refusals reach the caller as EngineError. User-interface thread only.
#pragma once

#include <QString>

#include <functional>

#include "enginehost/key_passes.h"
#include "enginehost/matching_level.h"
#include "services/prompt.h"

namespace twinsift::services {
class TStatus;
}

namespace twinsift {

class TLorvexControl;

class TParameters {
 public:
  // `prompt` must outlive the parameters.
  explicit TParameters(services::Prompt& prompt);

  // Stores the two references, sets the values at creation, SetNationality
  // "UK", then LoadSettings. Requires: the engine is initialised.
  void Setup(TLorvexControl* engineHost, services::TStatus* status);
  // Whether the work table has a field of that name (null: no fields).
  void SetFieldLookup(std::function<bool(const QString&)> hasField) { hasField_ = std::move(hasField); }

  // Requires for the four: Setup.
  void LoadSettings();
  void SaveSettings();
  void ApplyBaseSettings();
  void ApplyMatchingLevel();

  // For the import wizard: level and gender as the data calls for, premise
  // off, applied to the engine; nothing is saved.
  void SetLevelForData(const QString& level, bool matchGender);

  void SetMatchingLevel(const QString& v) { matchingLevel_ = v; }
  void SetMatchGender(bool v) { matchGender_ = v; }
  void SetMatchPremise(bool v) { matchPremise_ = v; }
  void SetNoOneEmptyPremise(bool v) { noOneEmptyPremise_ = v; }
  void SetMinimumScore(int v) { minimumScore_ = v; }
  void SetPossibleScore(int v) { possibleScore_ = v; }
  void SetOptionsAlways(bool v) { optionsAlways_ = v; }
  // Also sets the engine's nationality_of_data (once Setup has run).
  void SetNationality(const QString& v);
  // Puts the nationality into the engine again (once Setup has run).
  void PutNationalityIntoEngine();
  // True when `caption` names a matching level.
  static bool NamesLevel(const QString& caption);
  QString GetNationality() const { return nationality_; }

  QString PostcodeField() const { return postcodeField_; }
  QString MatchingLevel() const { return matchingLevel_; }
  bool MatchGender() const { return matchGender_; }
  bool MatchPremise() const { return matchPremise_; }
  // A house number on one record only is no premise match.
  bool NoOneEmptyPremise() const { return noOneEmptyPremise_; }
  int MinimumScore() const { return minimumScore_; }
  int PossibleScore() const { return possibleScore_; }
  bool OptionsAlways() const { return optionsAlways_; }
  int PreviewRecords() const { return previewRecords_; }

  // For the matching run: passes 1 to KeyPassCount, on the postcode field
  // of the last ApplyMatchingLevel.
  int KeyPassCount() const { return kKeyPassCount; }
  int MaxGroupSize() const { return kMaxGroupSize; }
  // Empty for a pass out of range. The expression is at most
  // kMaxIndexExpressionLength (220) characters.
  QString PassKeyName(int n) const;
  QString PassIndexExpression(int n) const;

 private:
  // The field the work table calls for now, and the one last applied.
  twinsift::PostcodeField postcodeFieldValue() const;
  twinsift::PostcodeField appliedPostcodeField() const;

  services::Prompt& prompt_;
  TLorvexControl* engineHost_ = nullptr;
  services::TStatus* status_ = nullptr;
  std::function<bool(const QString&)> hasField_;

  QString postcodeField_ = QStringLiteral("POSTCODE");
  QString matchingLevel_ = QStringLiteral("Person (contact)");
  QString nationality_ = QStringLiteral("UK");
  bool matchGender_ = true;
  bool matchPremise_ = false;
  bool noOneEmptyPremise_ = false;
  int minimumScore_ = 80;
  int possibleScore_ = 120;
  bool optionsAlways_ = false;
  int previewRecords_ = 200;
};

}  // namespace twinsift
