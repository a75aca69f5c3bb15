#include "shell/parameter_dialogs.h"

#include "shell/first_run.h"
#include "shell/options_form.h"

namespace twinsift::shell {
namespace {

const QString kCancelQuestion = QStringLiteral(
    "Are you sure that you want to cancel the deduplication of this file?\n\r"
    "Select Yes to cancel or No to return to the previous dialog");

const QString kNationalityDuringImport =
    QStringLiteral("The nationality of the data is chosen before a file is opened: under Options, or when the import "
                   "wizard offers it.");

}  // namespace

bool ShowOptions(TParameters& p, const services::ModalRunner& run, bool silent, bool withLevelDefaults,
                 QString* nationality, const QString& whyFixed) {
  TOptionsForm form;
  form.SetNationality(p.GetNationality());
  form.SetNationalityChoice(nationality != nullptr, whyFixed.isEmpty() ? kNationalityDuringImport : whyFixed);
  form.SetMatchingLevel(p.MatchingLevel());
  form.SetMatchGender(p.MatchGender());
  form.SetMatchPremise(p.MatchPremise());
  form.SetNoOneEmptyPremise(p.NoOneEmptyPremise());
  form.SetMinimumScore(p.MinimumScore());
  form.SetPossibleScore(p.PossibleScore());
  form.SetOptionsAlways(p.OptionsAlways());
  if (withLevelDefaults) form.RefreshMatchingLevel();
  if (!silent && form.ShowModal(run) != 1) return false;

  // The possible score is not taken back: ApplyMatchingLevel computes it
  // for the work table's postcode field.
  p.SetMatchingLevel(form.MatchingLevel());
  p.SetMatchGender(form.MatchGender());
  p.SetMatchPremise(form.MatchPremise());
  p.SetNoOneEmptyPremise(form.NoOneEmptyPremise());
  p.SetMinimumScore(form.MinimumScore());
  p.SetOptionsAlways(form.OptionsAlways());
  p.ApplyMatchingLevel();
  p.SaveSettings();
  if (nationality) *nationality = form.Nationality();
  return true;
}

bool AskMatchingLevel(TParameters& p, services::Prompt& prompt, const services::ModalRunner& run) {
  TFirstRun dialog;
  dialog.SetMatchingLevel(p.MatchingLevel());
  dialog.SetNationality(p.GetNationality());
  p.PutNationalityIntoEngine();
  int result = dialog.ShowModal(run);

  // A level chosen in the first showing takes effect at once, with its
  // defaults, whatever the user does next. The parameters take a level from
  // the dialog only when it names one ("Level unknown" would leave the
  // engine without weights).
  QString previous = dialog.SelectedLevel();
  if (previous != p.MatchingLevel() && TParameters::NamesLevel(previous)) {
    p.SetMatchingLevel(previous);
    ShowOptions(p, run, true, true);
  }

  while (result != 1) {
    if (result == 9) {
      const QString selected = dialog.SelectedLevel();
      if (TParameters::NamesLevel(selected)) p.SetMatchingLevel(selected);
      ShowOptions(p, run, false, p.MatchingLevel() != previous);
      previous = p.MatchingLevel();  // the options dialog may have changed it
    } else if (prompt.question(kCancelQuestion, QStringLiteral("Confirm"), services::Prompt::Buttons::YesNo, services::Prompt::Icon::Question,
                               services::Prompt::Answer::No) == services::Prompt::Answer::Yes) {
      return false;
    }
    // Shown again with the level now in force, not the one it first had.
    dialog.SetMatchingLevel(p.MatchingLevel());
    result = dialog.ShowModal(run);
  }

  if (TParameters::NamesLevel(dialog.MatchingLevel())) p.SetMatchingLevel(dialog.MatchingLevel());
  p.ApplyMatchingLevel();
  p.SaveSettings();
  return true;
}

}  // namespace twinsift::shell
