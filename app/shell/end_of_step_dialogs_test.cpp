/*
 * Tests the shell's small modal dialogs without a real event loop: each ShowModal or AskNumber
 * gets a runner that inspects or clicks the dialog and returns its result. The tests cover the
 * end-of-matching and end-of-delete button codes, the number prompt's range and width, the F1 help
 * shortcut in every dialog, and QtPrompt's line-break handling.
 */
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include <gtest/gtest.h>

#include "shell/end_of_delete_form.h"
#include "shell/end_of_matching_form.h"
#include "shell/first_run.h"
#include "services/help_key.h"
#include "shell/number_prompt.h"
#include "shell/options_form.h"
#include "shell/qt_prompt.h"
#include "import/import_wizard.h"
#include "support/qt_test_application.h"

namespace twinsift::shell {
namespace {

// One button, the caption it must show and the result code a click on it must give.
struct ButtonCase {
  QPushButton* button;
  const char* caption;
  int result;
};

// For each case, checks the caption, then runs a ShowModal whose runner clicks the button and
// returns d.result(), the code set by done(). Last, the close box, played by reject(), must give
// 2.
template <typename Dialog>
void expectButtons(Dialog& dialog, std::initializer_list<ButtonCase> cases) {
  for (const ButtonCase& c : cases) {
    EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(dialog.ShowModal([&](QDialog& d) {
      c.button->click();
      return d.result();
    }),
              c.result)
        << c.caption;
  }
  EXPECT_EQ(dialog.ShowModal([](QDialog& d) {
    d.reject();  // the close box
    return d.result();
  }),
            2);
}

TEST(EndOfMatching, ShowsTheCountsAndGivesEachButtonsResult) {
  TfrmEndofMatching dialog;
  // A seven-digit count shows that the box gets plain digits: 1234567 stays "1234567", with no
  // group separators.
  dialog.SetRecordCount(1234567);
  dialog.SetMatchCount(89);
  dialog.FormActivate();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Matching Processing Complete"));
  EXPECT_EQ(dialog.edt_RecordsImported->text(), QStringLiteral("1234567"));
  EXPECT_EQ(dialog.edt_PotentialMatches->text(), QStringLiteral("89"));
  EXPECT_TRUE(dialog.edt_RecordsImported->isReadOnly());
  // The keyboard starts on Inspect Matches, never in a box that is read only.
  EXPECT_EQ(dialog.edt_RecordsImported->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(dialog.edt_PotentialMatches->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(dialog.cmd_InspectMatches->isDefault());
  EXPECT_EQ(dialog.focusProxy(), dialog.cmd_InspectMatches);
  // Shown, it stands in the middle of the screen with its final size.
  int shownRuns = 0;
  // This runner really shows the dialog, so its frame geometry is final. The centre may lie up to
  // 2 pixels from the screen's centre.
  dialog.ShowModal([&](QDialog& d) {
    d.show();
    ++shownRuns;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((d.frameGeometry().center() - screen.center()).manhattanLength(), 2);
    d.hide();
    return 2;
  });
  // ShowModal must call the runner exactly once.
  EXPECT_EQ(shownRuns, 1);
  expectButtons(dialog, {{dialog.cmd_SummaryReport, "Summary Report", 9},
                         {dialog.cmd_PairsReport, "Matching Pairs Report", 10},
                         {dialog.cmd_InspectMatches, "Inspect Matches", 11},
                         {dialog.cmd_DeleteMatches, "Delete Matches", 1},
                         {dialog.cmd_Cancel, "Cancel", 2}});
}

TEST(EndOfDelete, ShowsTheCountAndGivesEachButtonsResult) {
  TfrmEndofDelete dialog;
  dialog.SetDeletedCount(42);
  dialog.FormActivate();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Deletion Results"));
  EXPECT_EQ(dialog.edt_DeletedCount->text(), QStringLiteral("42"));
  expectButtons(dialog, {{dialog.cmd_OutputUnique, "Output unique records", 9},
                         {dialog.cmd_OutputAll, "Output all records", 10},
                         {dialog.cmd_OutputDeleted, "Output deleted records", 11},
                         {dialog.cmd_Finish, "Finish", 2}});
}

TEST(NumberPrompt, OkStoresTheValueCancelLeavesIt) {
  TNumberPrompt prompt;
  int value = 80;
  // The numbers after the label are maximum 120, minimum 40 and step 5, as the checks inside the
  // runner show. The start value is 80.
  const bool ok = prompt.AskNumber(QStringLiteral("Delete Matches"), QStringLiteral("Score"), 120, 40, 5, value,
                                   [&](QDialog& d) {
                                     EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Delete Matches"));
                                     EXPECT_EQ(prompt.lbl_Prompt->text(), QStringLiteral("Score"));
                                     EXPECT_EQ(prompt.spn_Number->value(), 80);
                                     EXPECT_EQ(prompt.spn_Number->minimum(), 40);
                                     EXPECT_EQ(prompt.spn_Number->maximum(), 120);
                                     EXPECT_EQ(prompt.spn_Number->singleStep(), 5);
                                     // Two steps of 5 from 80 give 90, which OK writes back into
                                     // value.
                                     prompt.spn_Number->stepBy(2);
                                     prompt.cmd_OK->click();
                                     return d.result();
                                   });
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 90);

  const bool cancelled = prompt.AskNumber(QStringLiteral("Delete Matches"), QStringLiteral("Score"), 120, 40, 5, value,
                                          [&](QDialog& d) {
                                            // Cancel leaves value at 90 even though the spin box
                                            // showed 100.
                                            prompt.spn_Number->setValue(100);
                                            prompt.cmd_Cancel->click();
                                            return d.result();
                                          });
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(value, 90);

  // Sized to eight average letters of the dialog's font; OK is the default button.
  const QFontMetrics fm(prompt.font());
  // The average letter width is the advance of the 52 Latin letters, divided by 52 with integer
  // division.
  const int average = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
  EXPECT_EQ(prompt.spn_Number->width(), 8 * average);
  EXPECT_TRUE(prompt.cmd_OK->isDefault());
}

// F1 in each dialog opens the help, even while the dialog is modal and the
// main window's own F1 is out of reach.
TEST(HelpKey, F1InEveryDialogOpensTheHelp) {
  int opened = 0;
  // A counter replaces the opener, so each F1 can be seen without opening real help. It is reset
  // to nullptr at the end, so no later code calls a lambda that holds a reference to the local
  // opened.
  services::SetHelpOpener([&] { ++opened; });
  TOptionsForm options;
  TFirstRun firstRun;
  TfrmEndofMatching endOfMatching;
  TfrmEndofDelete endOfDelete;
  TNumberPrompt number;
  for (QDialog* d : std::initializer_list<QDialog*>{&options, &firstRun, &endOfMatching, &endOfDelete, &number}) {
    SCOPED_TRACE(d->objectName().toStdString());
    auto* key = d->findChild<QShortcut*>(QStringLiteral("HelpKey"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(key->context(), Qt::WindowShortcut);
    const int before = opened;
    // Emitting activated stands in for the key press. Qt::WindowShortcut makes F1 work wherever
    // the focus is within the dialog.
    emit key->activated();
    EXPECT_EQ(opened, before + 1);
  }
  services::SetHelpOpener(nullptr);
}

TEST(QtPromptText, EveryLineBreakIsOneInAWindow) {
  // Each of "\n\r", "\r\n", a lone "\r" and a lone "\n" becomes one "\n", so the five letters come
  // out on five lines.
  EXPECT_EQ(QtPrompt::Displayed(QStringLiteral("a\n\rb\r\nc\rd\ne")), QStringLiteral("a\nb\nc\nd\ne"));
  // The catalogue's own separators reach the box as single line breaks: no
  // double spacing, no sentence cut by an empty line.
  QWidget parent;
  QtPrompt prompt(&parent);
  const auto box = prompt.Box(import::InsufficientRolesMessage(), QStringLiteral("Information"),
                              services::Prompt::Icon::Information, QMessageBox::Ok);
  EXPECT_TRUE(box->text().startsWith(QStringLiteral("For Twinsift to work, you must have: \n\n  - At least one Name")))
      << box->text().toStdString();
  EXPECT_FALSE(box->text().contains(QLatin1Char('\r')));
}

}  // namespace
}  // namespace twinsift::shell
