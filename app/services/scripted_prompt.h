// A Prompt that answers from a script and records what it was asked: the
// batch mode (with an empty script: every question takes its default, every
// file prompt is cancelled, every number prompt keeps its value) and tests.
// Not thread-safe; owned by whoever runs the worker.
#pragma once

#include <QString>

#include <deque>
#include <variant>
#include <vector>

#include "services/prompt.h"

namespace twinsift::services {

class ScriptedPrompt : public Prompt {
 public:
  enum class Kind { Message, Question, OpenFile, SaveFile, Number };
  struct Shown {
    Kind kind;
    QString text;     // message or label
    QString caption;
    Icon icon = Icon::None;
  };
  // One scripted answer: a button, a file name or a number. An answer of the
  // wrong kind for the prompt that meets it is a test fault: it is skipped
  // and the prompt's default is taken.
  using Scripted = std::variant<Answer, QString, int>;

  void script(Scripted answer) { script_.push_back(std::move(answer)); }
  const std::vector<Shown>& shown() const { return shown_; }
  void clearShown() { shown_.clear(); }

  void message(const QString& text, const QString& caption, Icon icon) override;
  Answer question(const QString& text, const QString& caption, Buttons buttons, Icon icon,
                  Answer defaultAnswer) override;
  QString openFileName(const QString& caption, const QString& filter, const QString& defaultExtension) override;
  QString saveFileName(const QString& caption, const QString& filter, const QString& defaultExtension) override;
  std::optional<int> number(const QString& caption, const QString& label, int value, int minimum, int maximum,
                            int step) override;

 private:
  template <typename T>
  bool take(T* out);

  std::deque<Scripted> script_;
  std::vector<Shown> shown_;
};

}  // namespace twinsift::services
