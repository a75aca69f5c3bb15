// TFirstRun, the "Set Matching Level" dialog: shown before a deduplication
// run when the user has asked for it, it offers the level list and three
// buttons: "Begin Deduplication " (1), "Cancel Deduplication" (2) and
// "More Options..." (9). The close box counts as "Cancel Deduplication".
// It only collects the level; the parameters run the loop that shows it
// again and act on its results.
//
// User-interface thread only. The controls are public so that tests can act
// on them as a user would without showing the dialog.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QString>

#include "services/modal_dialog.h"

namespace twinsift::shell {

class TFirstRun : public QDialog {
  Q_OBJECT

 public:
  explicit TFirstRun(QWidget* parent = nullptr);

  void SetMatchingLevel(const QString& caption) { matchingLevel_ = caption; }
  void SetNationality(const QString& nationality) { nationality_ = nationality; }
  // The level stored by "Begin Deduplication " (the list's caption; the
  // given level when nothing is selected), or given by SetMatchingLevel.
  QString MatchingLevel() const { return matchingLevel_; }
  // The caption of the selected list position, the Family caption by the
  // nationality; "Level unknown" when nothing is selected.
  QString SelectedLevel() const;

  // Each activation: refills the list and selects the stored level's position.
  void FormActivate();
  // FormActivate, then `run`; returns 1, 2 or 9.
  int ShowModal(const services::ModalRunner& run = services::execModal);

  void cmd_BeginClick();
  void cmd_CancelClick() { done(2); }
  void cmd_MoreOptionsClick() { done(9); }
  void reject() override { cmd_CancelClick(); }

  QComboBox* cbo_MatchingLevel;
  QPushButton* cmd_Begin;
  QPushButton* cmd_Cancel;
  QPushButton* cmd_MoreOptions;

 private:
  QString matchingLevel_;
  QString nationality_ = QStringLiteral("UK");
};

}  // namespace twinsift::shell
