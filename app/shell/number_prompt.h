// TNumberPrompt, the number prompt: a caption, a prompt text, a number box
// with a lowest value, a highest value and a step, and the buttons "OK"
// (default, 1) and "Cancel" (cancel button and close box, 2). The global
// deletion asks its score with it.
//
// User-interface thread only. The controls are public so that tests can act
// on them as a user would without showing the dialog.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QString>

#include "services/modal_dialog.h"

namespace twinsift::shell {

class TNumberPrompt : public QDialog {
  Q_OBJECT

 public:
  explicit TNumberPrompt(QWidget* parent = nullptr);

  // Shows the prompt with `value` in the box; on OK stores the box's value
  // in `value` and returns true, otherwise returns false and leaves it.
  // A `lowest` above `highest` is taken as the two swapped.
  bool AskNumber(const QString& caption, const QString& prompt, int highest, int lowest, int step, int& value,
                 const services::ModalRunner& run = services::execModal);

  void reject() override { done(2); }

  QLabel* lbl_Prompt;
  QSpinBox* spn_Number;
  QPushButton* cmd_OK;
  QPushButton* cmd_Cancel;
};

}  // namespace twinsift::shell
