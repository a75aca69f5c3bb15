/*
 * Keeps the user's matching parameters and carries them into the engine. Setup stores the host and
 * status service, fills in defaults and loads the stored settings. LoadSettings reads each value,
 * restores the level, score and switches when they are missing, and ends by applying the matching
 * level. ApplyMatchingLevel chooses the postcode field from the nationality and the data's fields,
 * applies the level with the base-setting choices, and records the field and the possible score.
 * The pass-key functions then read that field, and SaveSettings writes the six stored values back.
 */
#include "enginehost/parameters.h"

#include "enginehost/apply_matching_level.h"
#include "enginehost/base_settings.h"
#include "enginehost/engine_calls.h"
#include "enginehost/lorvex_control.h"
#include "services/status.h"

namespace twinsift {

namespace {

using services::Prompt;

const QString kPersonCaption = QStringLiteral("Person (contact)");
const QString kCompanyCaption = QStringLiteral("Company");
const QString kInformation = QStringLiteral("Information");

// Converts using the view's length, so the text needs no terminating null.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

TParameters::TParameters(services::Prompt& prompt) : prompt_(prompt) {}

// Compared exactly against the level captions; an unknown or empty caption names no level.
bool TParameters::NamesLevel(const QString& caption) { return level_from_caption(caption.toStdString()).has_value(); }

// These defaults are in place before LoadSettings runs. LoadSettings uses both pointers without
// checking, so neither may be null.
void TParameters::Setup(TLorvexControl* engineHost, services::TStatus* status) {
  engineHost_ = engineHost;
  status_ = status;
  previewRecords_ = 200;
  matchingLevel_ = kPersonCaption;
  minimumScore_ = 80;
  matchGender_ = true;
  matchPremise_ = false;
  optionsAlways_ = false;
  SetNationality(QStringLiteral("UK"));
  LoadSettings();
}

void TParameters::SetNationality(const QString& v) {
  nationality_ = v;
  PutNationalityIntoEngine();
}

void TParameters::PutNationalityIntoEngine() {
  // With no host yet, the nationality is only stored; it reaches the engine when LoadSettings puts
  // it again.
  if (!engineHost_) return;
  put_text(engineHost_->Engine(), &lorvex::ILorvex2::put_nationality_of_data, nationality_.toStdString(),
           "nationality_of_data");
}

void TParameters::LoadSettings() {
  lorvex::ILorvex2& e = engineHost_->Engine();
  // Match on location is switched on at every load, whatever the stored settings say.
  check(e, e.put_match_on_location(1), "match_on_location");

  QString nationality;
  // Falls back to "UK" when no nationality is stored.
  SetNationality(status_->GetLMRegistryString(QStringLiteral("nationality"), &nationality) ? nationality
                                                                                            : QStringLiteral("UK"));
  PutNationalityIntoEngine();

  // Each missing setting is reported once, replaced by its default and the
  // default written back, in this order. On the first start (the user's
  // store was empty) nothing is missing but new: the defaults are stored
  // without a word.
  const bool firstStart = status_->settings().StartedEmpty();
  auto restored = [this, firstStart](const char* message) {
    if (!firstStart) prompt_.message(QString::fromUtf8(message), kInformation, Prompt::Icon::Information);
  };

  QString level;
  // A stored caption that names no level counts as missing, so it is reported, replaced and
  // written back the same way.
  if (!status_->GetRegistryString(QStringLiteral("matchlevel"), &level) || !NamesLevel(level)) {
    restored("The Matching Level is missing from the settings. A default value of Person (contact) has been restored");
    level = kPersonCaption;
    status_->SetRegistryString(QStringLiteral("matchlevel"), level);
  }
  matchingLevel_ = level;

  int score = 0;
  if (!status_->GetRegistryNumber(QStringLiteral("minimumscore"), &score)) {
    restored("The Minimum Score for matching is missing from the settings. A default value of 80 has been restored");
    score = 80;
    status_->SetRegistryNumber(QStringLiteral("minimumscore"), score);
  }
  minimumScore_ = score;

  struct Switch {
    const char* name;
    bool* value;
    bool fallback;
    const char* message;
  };
  // Each entry points at the member it fills, so the loop reads, restores and stores all three
  // switches in table order.
  const Switch switches[] = {
      {"matchgender", &matchGender_, true,
       "The Match Gender setting is missing. A default value of 'True' has been restored"},
      {"matchpremise", &matchPremise_, false,
       "The Match Premise setting is missing. A default value of 'False' has been restored"},
      {"optionsalways", &optionsAlways_, false,
       "The Always Display Options setting is missing. A default value of 'False' has been restored"},
  };
  for (const Switch& s : switches) {
    bool v = false;
    if (!status_->GetRegistryBoolean(QString::fromLatin1(s.name), &v)) {
      restored(s.message);
      v = s.fallback;
      status_->SetRegistryBoolean(QString::fromLatin1(s.name), v);
    }
    *s.value = v;
  }

  // Newer than the others: a store without it is no damaged store, and it
  // is not restored with a message.
  bool noOneEmpty = false;
  // True only when the value is stored and true; an absent value gives false and is not written
  // back.
  noOneEmptyPremise_ = status_->GetRegistryBoolean(QStringLiteral("nooneemptypremise"), &noOneEmpty) && noOneEmpty;

  ApplyMatchingLevel();
}

void TParameters::SaveSettings() {
  status_->SetRegistryString(QStringLiteral("matchlevel"), matchingLevel_);
  status_->SetRegistryNumber(QStringLiteral("minimumscore"), minimumScore_);
  status_->SetRegistryBoolean(QStringLiteral("matchgender"), matchGender_);
  status_->SetRegistryBoolean(QStringLiteral("matchpremise"), matchPremise_);
  status_->SetRegistryBoolean(QStringLiteral("optionsalways"), optionsAlways_);
  status_->SetRegistryBoolean(QStringLiteral("nooneemptypremise"), noOneEmptyPremise_);
}

void TParameters::ApplyBaseSettings() {
  apply_base_settings(engineHost_->Engine(), BaseSettingChoices{minimumScore_, matchGender_, matchPremise_, noOneEmptyPremise_});
}

twinsift::PostcodeField TParameters::postcodeFieldValue() const {
  // Without a field lookup every field counts as absent, so UK data gets POSTCODE and any other
  // nationality gets ZIP.
  return choose_postcode_field(nationality_.toStdString(),
                               [this](std::string_view name) { return hasField_ && hasField_(text(name)); });
}

void TParameters::ApplyMatchingLevel() {
  const twinsift::PostcodeField field = postcodeFieldValue();
  postcodeField_ = text(postcode_field_name(field));
  const std::optional<int> possible =
      apply_matching_level(engineHost_->Engine(), level_from_caption(matchingLevel_.toStdString()), field,
                           BaseSettingChoices{minimumScore_, matchGender_, matchPremise_, noOneEmptyPremise_});
  // When the caption names no level, apply_matching_level returns no score and the previous
  // possible score is kept.
  if (possible) possibleScore_ = *possible;
}

void TParameters::SetLevelForData(const QString& level, bool matchGender) {
  matchingLevel_ = level;
  matchGender_ = matchGender;
  // Choosing a level for the data always clears match premise, whatever the level's defaults.
  matchPremise_ = false;
  ApplyMatchingLevel();
}

twinsift::PostcodeField TParameters::appliedPostcodeField() const {
  // Reads back the name ApplyMatchingLevel stored, so pass keys follow the field last applied, not
  // a later change of nationality or fields.
  return postcodeField_ == QLatin1String("ZIP") ? twinsift::PostcodeField::Zip : twinsift::PostcodeField::Postcode;
}

QString TParameters::PassKeyName(int n) const { return text(pass_key_name(n, appliedPostcodeField())); }

QString TParameters::PassIndexExpression(int n) const {
  // The company form of the expression is used only when the level caption is exactly "Company".
  return text(pass_index_expression(n, matchingLevel_ == kCompanyCaption, appliedPostcodeField()));
}

}  // namespace twinsift
