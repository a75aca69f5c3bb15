/*
 * Builds the end-of-matching dialog: two read-only counts and five buttons, each closing the
 * dialog with its own code. SetRecordCount and SetMatchCount only store numbers. ShowModal writes
 * them into the boxes through FormActivate, centres the dialog, then runs it through the given
 * runner and returns that runner's result.
 */
#include "shell/end_of_matching_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "services/help_key.h"

namespace twinsift::shell {

TfrmEndofMatching::TfrmEndofMatching(QWidget* parent)
    : QDialog(parent),
      edt_RecordsImported(new QLineEdit(this)),
      edt_PotentialMatches(new QLineEdit(this)),
      cmd_SummaryReport(new QPushButton(QStringLiteral("Summary Report"), this)),
      cmd_PairsReport(new QPushButton(QStringLiteral("Matching Pairs Report"), this)),
      cmd_InspectMatches(new QPushButton(QStringLiteral("Inspect Matches"), this)),
      cmd_DeleteMatches(new QPushButton(QStringLiteral("Delete Matches"), this)),
      cmd_Cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(QStringLiteral("Matching Processing Complete"));
  setObjectName(QStringLiteral("TfrmEndofMatching"));
  services::AddHelpKey(*this);
  // The two counts are for reading: the keyboard goes to the buttons, the
  // first step most users take next (inspecting the pairs) first.
  for (QLineEdit* shown : {edt_RecordsImported, edt_PotentialMatches}) {
    shown->setReadOnly(true);
    shown->setFocusPolicy(Qt::NoFocus);
  }
  // As the default button, Inspect Matches answers Enter. As focus proxy, it takes any focus given
  // to the dialog itself.
  cmd_InspectMatches->setDefault(true);
  setFocusProxy(cmd_InspectMatches);

  auto* frame = new QGroupBox(QStringLiteral("Matching Processing Complete"), this);
  auto* form = new QFormLayout(frame);
  form->addRow(QStringLiteral("Records Imported:"), edt_RecordsImported);
  form->addRow(QStringLiteral("Number of potential matches found:"), edt_PotentialMatches);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmd_SummaryReport, cmd_PairsReport, cmd_InspectMatches, cmd_DeleteMatches, cmd_Cancel})
    buttons->addWidget(b);
  auto* top = new QVBoxLayout(this);
  top->addWidget(frame);
  top->addLayout(buttons);

  connect(cmd_SummaryReport, &QPushButton::clicked, this, [this] { done(9); });
  connect(cmd_PairsReport, &QPushButton::clicked, this, [this] { done(10); });
  connect(cmd_InspectMatches, &QPushButton::clicked, this, [this] { done(11); });
  // Delete Matches gives 1, which equals QDialog::Accepted. Cancel's 2 is not QDialog::Rejected
  // (0), so callers must test these numbers, not the standard codes.
  connect(cmd_DeleteMatches, &QPushButton::clicked, this, [this] { done(1); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { done(2); });
}

// Runs on every ShowModal, so counts changed between showings appear fresh.
void TfrmEndofMatching::FormActivate() {
  edt_RecordsImported->setText(QString::number(recordCount_));
  edt_PotentialMatches->setText(QString::number(matchCount_));
}

int TfrmEndofMatching::ShowModal(const services::ModalRunner& run) {
  FormActivate();
  services::centreOnScreen(*this);
  return run(*this);
}

}  // namespace twinsift::shell
