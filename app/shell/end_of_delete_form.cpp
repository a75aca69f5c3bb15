/*
 * Builds the deletion-results dialog and returns the button pressed as its result code.
 * SetDeletedCount only stores the count; ShowModal shows it through FormActivate, centres the
 * dialog and hands it to the runner. Because the runner is passed in, tests can click the buttons
 * without a real modal loop.
 */
#include "shell/end_of_delete_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "services/help_key.h"

namespace twinsift::shell {

TfrmEndofDelete::TfrmEndofDelete(QWidget* parent)
    : QDialog(parent),
      edt_DeletedCount(new QLineEdit(this)),
      cmd_OutputUnique(new QPushButton(QStringLiteral("Output unique records"), this)),
      cmd_OutputAll(new QPushButton(QStringLiteral("Output all records"), this)),
      cmd_OutputDeleted(new QPushButton(QStringLiteral("Output deleted records"), this)),
      cmd_Finish(new QPushButton(QStringLiteral("Finish"), this)) {
  setWindowTitle(QStringLiteral("Deletion Results"));
  setObjectName(QStringLiteral("TfrmEndofDelete"));
  // Adds the F1 shortcut that opens the help, which also works while this dialog is modal.
  services::AddHelpKey(*this);
  edt_DeletedCount->setReadOnly(true);

  auto* frame = new QGroupBox(QStringLiteral("Deletion Results"), this);
  auto* row = new QHBoxLayout(frame);
  row->addWidget(edt_DeletedCount);
  row->addWidget(new QLabel(QStringLiteral("records have been marked as deleted."), frame));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmd_OutputUnique, cmd_OutputAll, cmd_OutputDeleted, cmd_Finish}) buttons->addWidget(b);
  auto* top = new QVBoxLayout(this);
  top->addWidget(frame);
  top->addLayout(buttons);

  connect(cmd_OutputUnique, &QPushButton::clicked, this, [this] { done(9); });
  connect(cmd_OutputAll, &QPushButton::clicked, this, [this] { done(10); });
  connect(cmd_OutputDeleted, &QPushButton::clicked, this, [this] { done(11); });
  // Finish gives 2, the same code reject() gives for the close box, so the caller cannot tell the
  // two apart.
  connect(cmd_Finish, &QPushButton::clicked, this, [this] { done(2); });
}

// The box shows the count stored at the last activation; a later SetDeletedCount appears only on
// the next ShowModal.
void TfrmEndofDelete::FormActivate() { edt_DeletedCount->setText(QString::number(deletedCount_)); }

int TfrmEndofDelete::ShowModal(const services::ModalRunner& run) {
  FormActivate();
  services::centreOnScreen(*this);
  return run(*this);
}

}  // namespace twinsift::shell
