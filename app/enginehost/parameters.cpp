#include "enginehost/parameters.h"

#include "enginehost/apply_matching_level.h"
#include "enginehost/base_settings.h"
#include "enginehost/engine_calls.h"
#include "enginehost/lorvex_control.h"
#include "import/work_table.h"
#include "shell/first_run.h"
#include "shell/options_form.h"
#include "shell/status.h"

namespace twinsift {

namespace {

using shell::Prompt;

const QString kPersonCaption = QStringLiteral("Person (contact)");
const QString kCompanyCaption = QStringLiteral("Company");
const QString kInformation = QStringLiteral("Information");
const QString kCancelQuestion = QStringLiteral(
    "Are you sure that you want to cancel the deduplication of this file?\n\r"
    "Select Yes to cancel or No to return to the previous dialog");

bool namesLevel(const QString& caption) { return level_from_caption(caption.toStdString()).has_value(); }

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

TParameters::TParameters(shell::Prompt& prompt, shell::ModalRunner run) : prompt_(prompt), run_(std::move(run)) {}

void TParameters::Setup(TLorvexControl* engineHost, shell::TStatus* status) {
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

void TParameters::SetWorkTable(const import::TWorkTable* workTable) {
  if (workTable)
    hasField_ = [workTable](const QString& name) { return workTable->HasField(name); };
  else
    hasField_ = nullptr;
}

void TParameters::SetNationality(const QString& v) {
  nationality_ = v;
  putNationalityIntoEngine();
}

void TParameters::putNationalityIntoEngine() {
  if (!engineHost_) return;
  put_text(engineHost_->Engine(), &lorvex::ILorvex2::put_nationality_of_data, nationality_.toStdString(),
           "nationality_of_data");
}

void TParameters::LoadSettings() {
  lorvex::ILorvex2& e = engineHost_->Engine();
  check(e, e.put_match_on_location(1), "match_on_location");

  QString nationality;
  SetNationality(status_->GetLMRegistryString(QStringLiteral("nationality"), &nationality) ? nationality
                                                                                            : QStringLiteral("UK"));
  putNationalityIntoEngine();

  // Each missing setting is reported once, replaced by its default and the
  // default written back, in this order.
  auto restored = [this](const char* message) { prompt_.message(QString::fromUtf8(message), kInformation, Prompt::Icon::Information); };

  QString level;
  if (!status_->GetRegistryString(QStringLiteral("matchlevel"), &level) || !namesLevel(level)) {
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

  ApplyMatchingLevel();
}

void TParameters::SaveSettings() {
  status_->SetRegistryString(QStringLiteral("matchlevel"), matchingLevel_);
  status_->SetRegistryNumber(QStringLiteral("minimumscore"), minimumScore_);
  status_->SetRegistryBoolean(QStringLiteral("matchgender"), matchGender_);
  status_->SetRegistryBoolean(QStringLiteral("matchpremise"), matchPremise_);
  status_->SetRegistryBoolean(QStringLiteral("optionsalways"), optionsAlways_);
}

void TParameters::ApplyBaseSettings() {
  apply_base_settings(engineHost_->Engine(), BaseSettingChoices{minimumScore_, matchGender_, matchPremise_});
}

twinsift::PostcodeField TParameters::postcodeFieldValue() const {
  return choose_postcode_field(nationality_.toStdString(),
                               [this](std::string_view name) { return hasField_ && hasField_(text(name)); });
}

void TParameters::ApplyMatchingLevel() {
  const twinsift::PostcodeField field = postcodeFieldValue();
  postcodeField_ = text(postcode_field_name(field));
  const std::optional<int> possible =
      apply_matching_level(engineHost_->Engine(), level_from_caption(matchingLevel_.toStdString()), field,
                           BaseSettingChoices{minimumScore_, matchGender_, matchPremise_});
  if (possible) possibleScore_ = *possible;
}

bool TParameters::ShowOptions(bool silent, bool withLevelDefaults) {
  shell::TOptionsForm form;
  form.SetNationality(nationality_);
  form.SetMatchingLevel(matchingLevel_);
  form.SetMatchGender(matchGender_);
  form.SetMatchPremise(matchPremise_);
  form.SetMinimumScore(minimumScore_);
  form.SetPossibleScore(possibleScore_);
  form.SetOptionsAlways(optionsAlways_);
  if (withLevelDefaults) form.RefreshMatchingLevel();
  if (!silent && form.ShowModal(run_) != 1) return false;

  // The possible score is not taken back: ApplyMatchingLevel computes it
  // for the work table's postcode field.
  matchingLevel_ = form.MatchingLevel();
  matchGender_ = form.MatchGender();
  matchPremise_ = form.MatchPremise();
  minimumScore_ = form.MinimumScore();
  optionsAlways_ = form.OptionsAlways();
  ApplyMatchingLevel();
  SaveSettings();
  return true;
}

bool TParameters::AskMatchingLevel() {
  shell::TFirstRun dialog;
  dialog.SetMatchingLevel(matchingLevel_);
  dialog.SetNationality(nationality_);
  putNationalityIntoEngine();
  int result = dialog.ShowModal(run_);

  // A level chosen in the first showing takes effect at once, with its
  // defaults, whatever the user does next. The parameters take a level from
  // the dialog only when it names one ("Level unknown" would leave the
  // engine without weights).
  QString previous = dialog.SelectedLevel();
  if (previous != matchingLevel_ && namesLevel(previous)) {
    matchingLevel_ = previous;
    ShowOptions(true, true);
  }

  while (result != 1) {
    if (result == 9) {
      const QString selected = dialog.SelectedLevel();
      if (namesLevel(selected)) matchingLevel_ = selected;
      ShowOptions(false, matchingLevel_ != previous);
      previous = matchingLevel_;  // the options dialog may have changed it
    } else if (prompt_.question(kCancelQuestion, QStringLiteral("Confirm"), Prompt::Buttons::YesNo,
                                Prompt::Icon::Question, Prompt::Answer::No) == Prompt::Answer::Yes) {
      return false;
    }
    // Shown again with the level now in force, not the one it first had.
    dialog.SetMatchingLevel(matchingLevel_);
    result = dialog.ShowModal(run_);
  }

  if (namesLevel(dialog.MatchingLevel())) matchingLevel_ = dialog.MatchingLevel();
  ApplyMatchingLevel();
  SaveSettings();
  return true;
}

void TParameters::SetLevelForData(const QString& level, bool matchGender) {
  matchingLevel_ = level;
  matchGender_ = matchGender;
  matchPremise_ = false;
  ApplyMatchingLevel();
}

twinsift::PostcodeField TParameters::appliedPostcodeField() const {
  return postcodeField_ == QLatin1String("ZIP") ? twinsift::PostcodeField::Zip : twinsift::PostcodeField::Postcode;
}

QString TParameters::PassKeyName(int n) const { return text(pass_key_name(n, appliedPostcodeField())); }

QString TParameters::PassIndexExpression(int n) const {
  return text(pass_index_expression(n, matchingLevel_ == kCompanyCaption, appliedPostcodeField()));
}

}  // namespace twinsift
