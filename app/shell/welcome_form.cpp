/*
 * Builds the first-start nationality dialog and turns its answer into a code. The constructor
 * starts with the UK option checked and OK as the default button, which accepts the dialog.
 * ChooseNationality centres the dialog, runs it through the caller's runner and reads the radio
 * buttons.
 */
#include "shell/welcome_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace twinsift::shell {

TWelcomeForm::TWelcomeForm(QWidget* parent)
    : QDialog(parent),
      opt_UK(new QRadioButton(QStringLiteral("UK lists: postcodes, counties, UK names"), this)),
      opt_US(new QRadioButton(QStringLiteral("US lists: zip codes, states, US names"), this)),
      cmd_OK(new QPushButton(QStringLiteral("OK"), this)) {
  setWindowTitle(QStringLiteral("Welcome to Twinsift"));
  opt_UK->setChecked(true);
  cmd_OK->setDefault(true);
  auto* question = new QLabel(QStringLiteral("<b>Which name-and-address lists will you deduplicate?</b>"), this);
  auto* later = new QLabel(QStringLiteral("You can change this at any time under Options > Twinsift Options."), this);
  later->setWordWrap(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_OK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  layout->addWidget(opt_UK);
  layout->addWidget(opt_US);
  layout->addWidget(later);
  layout->addLayout(buttons);
  connect(cmd_OK, &QPushButton::clicked, this, &QDialog::accept);
}

QString TWelcomeForm::ChooseNationality(const services::ModalRunner& run) {
  services::centreOnScreen(*this);
  const int result = run(*this);
  // Only an accepted dialog with the US option checked gives "US"; a rejected or closed dialog
  // gives "UK", even if US was checked.
  return result == QDialog::Accepted && opt_US->isChecked() ? QStringLiteral("US") : QStringLiteral("UK");
}

}  // namespace twinsift::shell
