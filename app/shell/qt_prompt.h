// The desktop program's Prompt: Qt message boxes, file dialogs and an integer
// input dialog, parented to the given window. User-interface thread only.
#pragma once

#include <QMessageBox>

#include <memory>

#include "services/prompt.h"

class QWidget;

namespace twinsift::shell {

class QtPrompt : public services::Prompt {
 public:
  explicit QtPrompt(QWidget* parent) : parent_(parent) {}

  void message(const QString& text, const QString& caption, Icon icon) override;
  Answer question(const QString& text, const QString& caption, Buttons buttons, Icon icon,
                  Answer defaultAnswer) override;
  QString openFileName(const QString& caption, const QString& filter, const QString& defaultExtension) override;
  QString saveFileName(const QString& caption, const QString& filter, const QString& defaultExtension) override;
  std::optional<int> number(const QString& caption, const QString& label, int value, int minimum, int maximum,
                            int step) override;

  // "Name|*.a;*.b|Name2|*.c" as Qt's "Name (*.a *.b);;Name2 (*.c)".
  static QString qtFilter(const QString& filter);
  // A message's text as a window shows it: every line break ("\n\r" of the
  // message catalogue, "\r\n", "\r", "\n") a single "\n".
  static QString Displayed(const QString& text);
  // The box a message or question is shown in, not yet shown.
  std::unique_ptr<QMessageBox> Box(const QString& text, const QString& caption, Icon icon,
                                   QMessageBox::StandardButtons buttons) const;

 private:
  QWidget* parent_;
};

}  // namespace twinsift::shell
