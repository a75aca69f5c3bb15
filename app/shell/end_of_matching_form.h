// TfrmEndofMatching, the end-of-matching dialog "Matching Processing
// Complete": the number of records imported and of potential matches found,
// and the choices the job controller acts on: "Summary Report" (9),
// "Matching Pairs Report" (10), "Inspect Matches" (11), "Delete Matches" (1)
// and "Cancel" (2, also the close box).
//
// User-interface thread only. The controls are public so that tests can act
// on them as a user would without showing the dialog.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "services/modal_dialog.h"

namespace twinsift::shell {

class TfrmEndofMatching : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmEndofMatching(QWidget* parent = nullptr);

  void SetRecordCount(qint64 n) { recordCount_ = n; }
  void SetMatchCount(qint64 n) { matchCount_ = n; }

  // Each activation: the two counts in decimal.
  void FormActivate();
  // FormActivate, centred on the desktop, then `run`; returns 1, 2, 9, 10 or 11.
  int ShowModal(const services::ModalRunner& run = services::execModal);
  void reject() override { done(2); }

  QLineEdit* edt_RecordsImported;
  QLineEdit* edt_PotentialMatches;
  QPushButton* cmd_SummaryReport;
  QPushButton* cmd_PairsReport;
  QPushButton* cmd_InspectMatches;
  QPushButton* cmd_DeleteMatches;
  QPushButton* cmd_Cancel;

 private:
  qint64 recordCount_ = 0;
  qint64 matchCount_ = 0;
};

}  // namespace twinsift::shell
