/*
 * Checks the catalogue that the build places beside the program. Messages 3 to 6 must have real
 * text and titles. An unknown number must reach the prompt with the fallback text and title. Only
 * English must be accepted as a language. A folder without the table must make Open throw.
 */
#include "services/message_catalogue.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "services/scripted_prompt.h"
#include "tables/table_error.h"

namespace twinsift::services {
namespace {

// The catalogue the build makes beside the program.
const QString kMessages = QStringLiteral(TWINSIFT_BIN_DIR "/Messages");

TEST(MessageCatalogue, ShipsTheImportMessages) {
  ScriptedPrompt prompt;
  TTWMessage messages(&prompt);
  messages.Open(kMessages);
  // Each number is streamed into its expectation so that a failure names the message.
  for (int number : {3, 4, 5, 6}) {
    EXPECT_FALSE(messages.MessageText(number).isEmpty()) << number;
    EXPECT_NE(messages.MessageText(number), QStringLiteral("Unknown error")) << number;
    EXPECT_FALSE(messages.MessageTitle(number).isEmpty()) << number;
  }
  EXPECT_TRUE(messages.MessageText(6).contains(QStringLiteral("work table")));
  EXPECT_TRUE(messages.MessageText(3).contains(QLatin1Char('\n')));  // line breaks survive the build
}

TEST(MessageCatalogue, UnknownNumberAndLanguage) {
  ScriptedPrompt prompt;
  TTWMessage messages(&prompt);
  messages.Open(kMessages);
  // No row is expected for 999, so the scripted prompt should record one box carrying the fallback
  // pair.
  messages.ShowMessage(999);
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("Unknown error"));
  EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Test Message"));

  messages.Setlanguage(QStringLiteral("english"));
  EXPECT_EQ(messages.language(), QStringLiteral("ENGLISH"));
  // A language other than English leaves ENGLISH in place, so the title below still comes from
  // ENGL_TLE.
  messages.Setlanguage(QStringLiteral("French"));
  EXPECT_EQ(messages.language(), QStringLiteral("ENGLISH"));
  EXPECT_EQ(messages.MessageTitle(4), QStringLiteral("Unrecognised File Format"));
}

TEST(MessageCatalogue, MissingTableFailsToOpen) {
  QTemporaryDir empty;
  ScriptedPrompt prompt;
  TTWMessage messages(&prompt);
  EXPECT_THROW(messages.Open(empty.path()), tables::TableError);
}

}  // namespace
}  // namespace twinsift::services
