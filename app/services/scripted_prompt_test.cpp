#include "services/scripted_prompt.h"

#include <gtest/gtest.h>

namespace twinsift::services {
namespace {

// With an empty script (the batch mode) every question takes its default
// button, every file prompt is cancelled and every number keeps its value.
TEST(ScriptedPrompt, AnEmptyScriptTakesTheDefaults) {
  ScriptedPrompt prompt;
  EXPECT_EQ(prompt.question(QStringLiteral("Go on?"), QStringLiteral("Confirm"), Prompt::Buttons::YesNo,
                            Prompt::Icon::Question, Prompt::Answer::No),
            Prompt::Answer::No);
  EXPECT_TRUE(prompt.openFileName(QStringLiteral("Open"), QStringLiteral("All|*.*"), QStringLiteral("csv")).isEmpty());
  EXPECT_TRUE(prompt.saveFileName(QStringLiteral("Save"), QStringLiteral("All|*.*"), QStringLiteral("csv")).isEmpty());
  EXPECT_EQ(prompt.number(QStringLiteral("Delete"), QStringLiteral("Score"), 80, 0, 200, 1), 80);
  prompt.message(QStringLiteral("Done"), QStringLiteral("Information"), Prompt::Icon::Information);

  const std::vector<ScriptedPrompt::Shown>& shown = prompt.shown();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].kind, ScriptedPrompt::Kind::Question);
  EXPECT_EQ(shown[0].text, QStringLiteral("Go on?"));
  EXPECT_EQ(shown[0].caption, QStringLiteral("Confirm"));
  EXPECT_EQ(shown[0].icon, Prompt::Icon::Question);
  EXPECT_EQ(shown[3].kind, ScriptedPrompt::Kind::Number);
  EXPECT_EQ(shown[3].text, QStringLiteral("Score"));
  EXPECT_EQ(shown[4].kind, ScriptedPrompt::Kind::Message);
}

// Answers are taken in order; one of the wrong kind, or a number out of the
// prompt's range, is used up and the prompt's default taken instead.
TEST(ScriptedPrompt, AnswersInOrderAndWrongOnesGiveTheDefault) {
  ScriptedPrompt prompt;
  prompt.script(Prompt::Answer::Yes);
  prompt.script(QStringLiteral("/data/list.csv"));
  prompt.script(95);
  prompt.script(500);                         // out of range
  prompt.script(QStringLiteral("not a button"));  // wrong kind
  prompt.script(Prompt::Answer::Cancel);

  const auto ask = [&] {
    return prompt.question(QStringLiteral("?"), QStringLiteral("Q"), Prompt::Buttons::YesNoCancel,
                           Prompt::Icon::Question, Prompt::Answer::No);
  };
  EXPECT_EQ(ask(), Prompt::Answer::Yes);
  EXPECT_EQ(prompt.openFileName(QStringLiteral("Open"), QString(), QString()), QStringLiteral("/data/list.csv"));
  EXPECT_EQ(prompt.number(QStringLiteral("N"), QStringLiteral("Score"), 80, 0, 200, 1), 95);
  EXPECT_EQ(prompt.number(QStringLiteral("N"), QStringLiteral("Score"), 80, 0, 200, 1), 80);
  EXPECT_EQ(ask(), Prompt::Answer::No);
  EXPECT_EQ(ask(), Prompt::Answer::Cancel);
  EXPECT_EQ(ask(), Prompt::Answer::No);  // the script is used up
}

}  // namespace
}  // namespace twinsift::services
