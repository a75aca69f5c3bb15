// The one way a worker talks to the user: message boxes, questions, file and
// number prompts. The desktop program implements it with Qt dialogs
// (QtPrompt); the batch mode and the tests with scripted answers
// (ScriptedPrompt), so that every worker runs without a window.
// Implementations are used on the user-interface thread only.
#pragma once

#include <QString>

#include <optional>

namespace twinsift::services {

class Prompt {
 public:
  enum class Icon { None, Information, Warning, Error, Question };
  enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
  enum class Answer { Ok, Cancel, Yes, No };

  virtual ~Prompt() = default;

  // A message box with an OK button.
  virtual void message(const QString& text, const QString& caption, Icon icon) = 0;
  // A question; `defaultAnswer` is the button that Enter presses. Closing the
  // box answers Cancel (or No when there is no Cancel).
  virtual Answer question(const QString& text, const QString& caption, Buttons buttons, Icon icon,
                          Answer defaultAnswer) = 0;
  // A file to open or to save; empty when the user cancelled. `filter` is in
  // the "Name|*.a;*.b|Name|*.c" form.
  virtual QString openFileName(const QString& caption, const QString& filter, const QString& defaultExtension) = 0;
  virtual QString saveFileName(const QString& caption, const QString& filter, const QString& defaultExtension) = 0;
  // A whole number between minimum and maximum, the box stepping by
  // `step`; nothing when cancelled.
  virtual std::optional<int> number(const QString& caption, const QString& label, int value, int minimum, int maximum,
                                    int step) = 0;
};

}  // namespace twinsift::services
