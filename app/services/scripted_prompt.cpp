/*
 * Answers prompts from a queue of scripted values and records every prompt in shown_ before
 * answering. Messages consume nothing. Each other prompt takes the next entry and keeps its own
 * default when the entry is of another type or the queue is empty.
 */
#include "services/scripted_prompt.h"

namespace twinsift::services {

template <typename T>
bool ScriptedPrompt::take(T* out) {
  if (script_.empty()) return false;
  // The front entry is removed even when its type does not match, so one wrong entry cannot hold
  // up the prompts after it.
  Scripted next = std::move(script_.front());
  script_.pop_front();
  if (const T* v = std::get_if<T>(&next)) {
    *out = *v;
    return true;
  }
  return false;
}

void ScriptedPrompt::message(const QString& text, const QString& caption, Icon icon) {
  shown_.push_back({Kind::Message, text, caption, icon});
}

Prompt::Answer ScriptedPrompt::question(const QString& text, const QString& caption, Buttons, Icon icon,
                                        Answer defaultAnswer) {
  shown_.push_back({Kind::Question, text, caption, icon});
  Answer a = defaultAnswer;
  take(&a);
  return a;
}

QString ScriptedPrompt::openFileName(const QString& caption, const QString&, const QString&) {
  shown_.push_back({Kind::OpenFile, QString(), caption, Icon::None});
  QString name;
  take(&name);
  return name;
}

QString ScriptedPrompt::saveFileName(const QString& caption, const QString&, const QString&) {
  shown_.push_back({Kind::SaveFile, QString(), caption, Icon::None});
  QString name;
  take(&name);
  return name;
}

std::optional<int> ScriptedPrompt::number(const QString& caption, const QString& label, int value, int minimum,
                                          int maximum, int) {
  shown_.push_back({Kind::Number, label, caption, Icon::None});
  int n = value;
  // A scripted number outside the range falls back to the given value. With value 5, range 1 to 10
  // and 12 scripted, 5 is returned.
  if (take(&n) && (n < minimum || n > maximum)) n = value;
  return n;
}

}  // namespace twinsift::services
