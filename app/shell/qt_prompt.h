// The desktop program's Prompt: Qt message boxes, file dialogs and an integer
// input dialog, parented to the given window. User-interface thread only.
#pragma once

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

 private:
  QWidget* parent_;
};

}  // namespace twinsift::shell
