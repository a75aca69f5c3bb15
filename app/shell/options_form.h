// TOptionsForm, the options dialog "Twinsift Options Screen": the
// nationality of the data (UK or US), the matching level, the two must-match switches, the minimum score (with the possible
// score beside it) and the switch that asks for the level before every run.
//
// The dialog keeps its own copies of the values. The parameters set them,
// show the dialog (or, silently, only apply a level's defaults) and take
// them back after OK only; after Cancel they take nothing back. Choosing
// a level in the list resets gender, premise, minimum score and possible
// score to that level's defaults (not the switch that a house number on one
// record only is no match, which no level sets); the Company level cannot
// match on gender.
// Choosing the other nationality refills the level list with its captions
// (the Family level's), keeping the level chosen. The nationality can be
// chosen only where the caller allows it (SetNationalityChoice): between
// jobs, and not when an administrator has set it for the whole machine.
//
// Decisions of this implementation: the Family level is recognised by
// either of its captions; OK with no level selected in the list (a stored
// level the list does not show) keeps the stored level rather than storing
// an empty one.
//
// User-interface thread only. The controls are public so that tests can act
// on them as a user would without showing the dialog.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>

#include "services/modal_dialog.h"

namespace twinsift::shell {

class TOptionsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOptionsForm(QWidget* parent = nullptr);

  // Stores the caption and selects its level in the list.
  void SetMatchingLevel(const QString& caption);
  void SetMatchGender(bool v) { matchGender_ = v; }
  void SetMatchPremise(bool v) { matchPremise_ = v; }
  void SetNoOneEmptyPremise(bool v) { noOneEmptyPremise_ = v; }
  void SetMinimumScore(int v) { minimumScore_ = v; }
  void SetPossibleScore(int v) { possibleScore_ = v; }
  void SetOptionsAlways(bool v) { optionsAlways_ = v; }
  void SetNationality(const QString& v) { nationality_ = v; }
  // Whether the nationality box may be changed; `why` is its tooltip when
  // it may not.
  void SetNationalityChoice(bool enabled, const QString& why = QString());

  QString MatchingLevel() const { return matchingLevel_; }
  bool MatchGender() const { return matchGender_; }
  bool MatchPremise() const { return matchPremise_; }
  bool NoOneEmptyPremise() const { return noOneEmptyPremise_; }
  int MinimumScore() const { return minimumScore_; }
  int PossibleScore() const { return possibleScore_; }
  bool OptionsAlways() const { return optionsAlways_; }
  QString Nationality() const { return nationality_; }

  // Gender, premise, minimum score and possible score := the stored level's
  // defaults; a caption of no level changes nothing.
  void RefreshMatchingLevel();

  // The activation step: refills the list for the nationality, selects the
  // stored level and puts the stored values into the controls.
  void FormShow();
  // FormShow, then `run`; returns 1 (OK) or 2 (Cancel, or the close box).
  int ShowModal(const services::ModalRunner& run = services::execModal);

  void cbo_MatchingLevelChange();
  void cbo_NationalityChange();
  void cmd_OKClick();
  void cmd_CancelClick();
  void reject() override { cmd_CancelClick(); }

  QComboBox* cbo_Nationality;
  QComboBox* cbo_MatchingLevel;
  QCheckBox* chk_MatchGender;
  QCheckBox* chk_MatchPremise;
  QCheckBox* chk_NoOneEmptyPremise;
  QSpinBox* spn_MinimumScore;
  QLineEdit* edt_PossibleScore;
  QCheckBox* chk_OptionsAlways;
  QPushButton* cmd_OK;
  QPushButton* cmd_Cancel;

 private:
  void putValuesIntoControls();
  void applyCompanyRule();

  QString matchingLevel_;
  bool matchGender_ = true;
  bool matchPremise_ = false;
  bool noOneEmptyPremise_ = false;
  int minimumScore_ = 80;
  int possibleScore_ = 120;
  bool optionsAlways_ = false;
  QString nationality_ = QStringLiteral("UK");
};

}  // namespace twinsift::shell
