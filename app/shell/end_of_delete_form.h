// TfrmEndofDelete, the deletion-results dialog "Deletion Results": how many
// records a global deletion marked, and the outputs the job controller
// offers: "Output unique records" (9), "Output all records" (10), "Output
// deleted records" (11) and "Finish" (2, also the close box).
//
// User-interface thread only. The controls are public so that tests can act
// on them as a user would without showing the dialog.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "services/modal_dialog.h"

namespace twinsift::shell {

class TfrmEndofDelete : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmEndofDelete(QWidget* parent = nullptr);

  void SetDeletedCount(qint64 n) { deletedCount_ = n; }

  // Each activation: the count in decimal.
  void FormActivate();
  // FormActivate, centred on the desktop, then `run`; returns 2, 9, 10 or 11.
  int ShowModal(const services::ModalRunner& run = services::execModal);
  void reject() override { done(2); }

  QLineEdit* edt_DeletedCount;
  QPushButton* cmd_OutputUnique;
  QPushButton* cmd_OutputAll;
  QPushButton* cmd_OutputDeleted;
  QPushButton* cmd_Finish;

 private:
  qint64 deletedCount_ = 0;
};

}  // namespace twinsift::shell
