// The refusals of the recognition, shown through the prompt: a fixed text
// and caption, then the line naming the file and the reason. Internal to the
// recognition's files.
#pragma once

#include "import/source_error.h"
#include "import/source_recognition.h"
#include "services/message_catalogue.h"
#include "services/prompt.h"

namespace twinsift::import {

inline Recognition Refuse(const RecognitionContext& ctx, int result, const QString& text, const QString& caption,
                          const QString& detail) {
  Recognition r;
  r.result = result;
  r.lastMessage = text;
  const SourceError e(text, caption, detail);
  if (ctx.prompt) ctx.prompt->message(e.Report(), caption, services::Prompt::Icon::Warning);
  return r;
}

inline Recognition Refuse(const RecognitionContext& ctx, int result, const SourceError& e) {
  return Refuse(ctx, result, e.text(), e.caption(), e.detail());
}

// A numbered message of the catalogue.
inline Recognition RefuseNumbered(const RecognitionContext& ctx, int result, int number, const QString& detail) {
  const QString text = ctx.messages ? ctx.messages->MessageText(number) : QStringLiteral("Unknown error");
  const QString title = ctx.messages ? ctx.messages->MessageTitle(number) : QStringLiteral("Test Message");
  return Refuse(ctx, result, text, title, detail);
}

}  // namespace twinsift::import
