/*
 * Shows a modal dialog that asks for one whole number within a range and a step, returning whether
 * the user confirmed it. The constructor lays out the label, the spin box and the two buttons and
 * maps them to the results 1 and 2. AskNumber fills in the texts and limits on each call and runs
 * the dialog through the given runner. A result other than 1 leaves the caller's value alone.
 */
#include "shell/number_prompt.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

#include "services/help_key.h"

namespace twinsift::shell {

namespace {

// The average width of the 52 letters in the dialog's font.
int averageLetterWidth(const QFontMetrics& fm) {
  // Integer division truncates the result: a string 364 pixels wide gives an average width of 7.
  static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return fm.horizontalAdvance(kLetters) / static_cast<int>(kLetters.size());
}

}  // namespace

// OK ends the dialog with 1 and Cancel with 2, the same result reject gives for Escape and the
// close box.
TNumberPrompt::TNumberPrompt(QWidget* parent)
    : QDialog(parent),
      lbl_Prompt(new QLabel(this)),
      spn_Number(new QSpinBox(this)),
      cmd_OK(new QPushButton(QStringLiteral("OK"), this)),
      cmd_Cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("TNumberPrompt"));
  services::AddHelpKey(*this);
  cmd_OK->setDefault(true);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lbl_Prompt);
  top->addWidget(spn_Number);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_OK);
  buttons->addWidget(cmd_Cancel);
  top->addLayout(buttons);
  connect(cmd_OK, &QPushButton::clicked, this, [this] { done(1); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { done(2); });
}

bool TNumberPrompt::AskNumber(const QString& caption, const QString& prompt, int highest, int lowest, int step,
                              int& value, const services::ModalRunner& run) {
  // After the swap the range is valid, so setRange never receives its bounds reversed.
  if (lowest > highest) std::swap(lowest, highest);
  setWindowTitle(caption);
  lbl_Prompt->setText(prompt);
  // The box is sized to roughly eight average letters; with an average of 7 pixels that makes it
  // 56 pixels wide.
  spn_Number->setFixedWidth(8 * averageLetterWidth(QFontMetrics(font())));
  spn_Number->setRange(lowest, highest);
  spn_Number->setSingleStep(step);
  spn_Number->setValue(value);
  // The initial value is selected so that typing replaces it instead of being added to it.
  spn_Number->selectAll();
  spn_Number->setFocus();
  if (run(*this) != 1) return false;
  // Commits any text the user typed but the box has not yet taken, so that value() reflects it.
  spn_Number->interpretText();
  value = spn_Number->value();
  return true;
}

}  // namespace twinsift::shell
