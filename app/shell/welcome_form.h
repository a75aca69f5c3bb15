// TWelcomeForm, shown once, at the first start of a user with no settings:
// which lists the user will deduplicate, UK lists (postcodes, counties) or
// US lists (zip codes, states). The choice decides the reference data, the
// postcode or zip field and the wording; the options dialog changes it
// later. Closing the dialog keeps UK lists.
//
// User-interface thread only. The controls are public so that tests can act
// on them as a user would.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include "services/modal_dialog.h"

namespace twinsift::shell {

class TWelcomeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWelcomeForm(QWidget* parent = nullptr);

  // Shows the form through `run`; "UK" or "US".
  QString ChooseNationality(const services::ModalRunner& run);

  QRadioButton* opt_UK;
  QRadioButton* opt_US;
  QPushButton* cmd_OK;
};

}  // namespace twinsift::shell
