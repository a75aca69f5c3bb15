/*
 * Tests the Inspect Matches window against real tables built by ReviewTables. Each test runs
 * ShowInspect with a runner that shows the dialog without a modal loop, performs its actions, and
 * clicks Done if the window is still open. Afterwards the test checks the work and results tables.
 * Keys are sent as events to the grids, so they pass through the window's application filter.
 * Pop-up commands follow a synthetic right-button press, which sets the row the commands act on.
 * The cases cover refused openings, delete and restore, false matches, typed and copied values
 * saved on a move and on close, the clipboard, the remembered position, and US field labels.
 */
#include "review/verify_matches.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "enginehost/parameters.h"
#include "review/agreement_colour.h"
#include "review/review_test_tables.h"
#include "support/qt_test_application.h"
#include "services/scripted_prompt.h"

namespace twinsift::review {
namespace {

using testing::ref;
using testing::ReviewTables;

// sendEvent delivers the event at once, so the window's filter has acted before this returns.
void key(QWidget* to, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, k, mods);
  QApplication::sendEvent(to, &press);
}

// A mouse-down on the value cell of `row`, as before a pop-up menu.
void pressOn(InspectGrid* grid, int row) {
  // The press and release go to the centre of the value cell in column 1. The release carries no
  // buttons, since none stays held.
  const QPointF at = grid->visualItemRect(grid->item(row, 1)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &release);
}

// Types into a value cell through its editor, leaving the editor open.
void typeInto(InspectGrid* grid, int row, const QString& text) {
  QTableWidgetItem* cell = grid->item(row, 1);
  grid->setCurrentItem(cell);
  grid->editItem(cell);
  // indexWidget returns the editor that editItem opened. A failed assertion returns only from this
  // helper.
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, 1)));
  ASSERT_NE(editor, nullptr);
  editor->setText(text);
}

QColor cellColour(InspectGrid* grid, int row) { return grid->item(row, 1)->background().color(); }

// isHidden reflects an explicit hide, whether or not the parent is showing.
bool shown(QWidget* w) { return !w->isHidden(); }

class VerifyMatchesTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so prompt_ exists before parameters_ and window_ take
  // it. Connect resets the static last viewed row, so each test starts at the first pair.
  VerifyMatchesTest() : parameters_(prompt_), window_(prompt_) {
    window_.Connect({t_.results.get(), t_.status.get(), nullptr, &parameters_, t_.work.get(), nullptr, &t_.source});
  }
  // Six records; pairs in score order 1-2 (85), 3-4 (100), 5-6 (100), 2-5 (110).
  void build() {
    t_.record({QStringLiteral("SMITH"), QStringLiteral("1 High St")});
    t_.record({QStringLiteral("JOHN SMITH"), QStringLiteral("1 High Street")});
    for (int i = 3; i <= 6; ++i) t_.record({QStringLiteral("Name %1").arg(i), QStringLiteral("%1 Low Rd").arg(i)});
    t_.pair(3, 4, 100);
    t_.pair(1, 2, 85);
    t_.pair(5, 6, 100);
    t_.pair(2, 5, 110);
    t_.finish();
  }
  // Shows the window through `act`, which ends by clicking "Done".
  int inspect(const std::function<void()>& act) {
    return window_.ShowInspect([&](QDialog& d) {
      d.show();
      act();
      if (d.isVisible()) window_.cmd_Done->click();
      return d.result();
    });
  }
  // Row 0 holds the UNIQUE_REF value.
  QString leftRef() { return window_.grd_Left->item(0, 1)->text(); }
  QString rightRef() { return window_.grd_Right->item(0, 1)->text(); }

  ReviewTables t_;
  services::ScriptedPrompt prompt_;
  TParameters parameters_;
  TVerifyMatches window_;
};

// Each case builds its own tables, prompt and window. The runner must never run, and exactly one
// message must appear.
TEST_F(VerifyMatchesTest, TableConditionsAreReportedAndTheWindowIsNotShown) {
  struct Case {
    const char* why;
    std::function<void(ReviewTables&)> prepare;
    const char* message;
  };
  const Case cases[] = {
      {"work table closed", [](ReviewTables& t) { t.work->CloseWorkTable1(); }, "Client table is not active."},
      {"results table closed", [](ReviewTables& t) { t.results->CloseTable(); }, "Matches table is not active."},
      {"no pairs", [](ReviewTables&) {}, "There are no matches to display."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ReviewTables t;
    t.records(2);
    t.finish();
    c.prepare(t);
    services::ScriptedPrompt prompt;
    TVerifyMatches window(prompt);
    // With no parameters, the window takes the nationality from the status object.
    window.Connect({t.results.get(), t.status.get(), nullptr, nullptr, t.work.get(), nullptr, &t.source});
    bool ran = false;
    EXPECT_EQ(window.ShowInspect([&](QDialog&) {
      ran = true;
      return 1;
    }),
              0);
    EXPECT_FALSE(ran);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].text, QLatin1String(c.message));
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Inspect Matches"));
  }
}

TEST_F(VerifyMatchesTest, DeleteRestoreFalseMatchCopyAcrossAndTheLastPair) {
  build();
  parameters_.SetPossibleScore(120);
  const int result = inspect([&] {
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Inspect Matches"));
    // Where the user is, and out of how much the pair scores.
    EXPECT_EQ(window_.lbl_Pair->text(), QStringLiteral("Pair 1 of 4"));
    EXPECT_EQ(window_.lbl_PossibleScore->text(), QStringLiteral("of 120"));
    // The window can be resized; the values' column grows with it and a
    // value shows whole on hover.
    EXPECT_TRUE(window_.isSizeGripEnabled());
    // A minimum width below the maximum means the window can be resized.
    EXPECT_LT(window_.minimumWidth(), window_.maximumWidth());
    EXPECT_EQ(window_.grd_Left->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(window_.grd_Right->item(2, 1)->toolTip(), QStringLiteral("1 High Street"));
    const int narrow = window_.grd_Left->columnWidth(1);
    window_.resize(window_.width() + 300, window_.height());
    // Lets the layout apply the new size before the column width is read.
    QApplication::processEvents();
    EXPECT_GT(window_.grd_Left->columnWidth(1), narrow);
    // The lowest score first, Ref1 on the left.
    EXPECT_EQ(leftRef(), ref(1));
    EXPECT_EQ(rightRef(), ref(2));
    EXPECT_EQ(window_.grd_Left->item(0, 0)->text(), QStringLiteral("UNIQUE_REF"));
    EXPECT_EQ(window_.grd_Left->item(1, 0)->text(), QStringLiteral("SURNAME"));
    EXPECT_EQ(window_.grd_Right->item(1, 1)->text(), QStringLiteral("JOHN SMITH"));
    EXPECT_EQ(window_.spn_MatchScore->value(), 85);
    EXPECT_FALSE(window_.cmd_First->isEnabled());
    EXPECT_FALSE(window_.cmd_Previous->isEnabled());
    EXPECT_TRUE(window_.cmd_Next->isEnabled());
    EXPECT_FALSE(window_.OutputReady());
    // SMITH against JOHN SMITH: yellow on the left, red on the right.
    EXPECT_EQ(cellColour(window_.grd_Left, 1), QColor(255, 255, 170));
    EXPECT_EQ(cellColour(window_.grd_Right, 1), QColor(255, 170, 170));

    // Delete the right record with its button, restore it with Ctrl+Right.
    EXPECT_TRUE(shown(window_.cmd_DeleteRight));
    EXPECT_FALSE(shown(window_.cmd_UndeleteRight));
    window_.cmd_DeleteRight->click();
    // Deleting writes "I" into the record's DELFLAG.
    EXPECT_EQ(t_.delflag(2), QStringLiteral("I"));
    EXPECT_FALSE(shown(window_.cmd_DeleteRight));
    EXPECT_FALSE(window_.cmd_DeleteRight->isEnabled());
    EXPECT_TRUE(shown(window_.cmd_UndeleteRight));
    EXPECT_EQ(window_.mnu_RightRecord->text(), QStringLiteral("Restore this record"));
    EXPECT_EQ(cellColour(window_.grd_Right, 1), InspectGrid::deletedColour());
    // Sent to the left grid, yet it acts on the right record: the filter goes by the key, not by
    // focus.
    key(window_.grd_Left, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(t_.delflag(2), QString());
    EXPECT_TRUE(shown(window_.cmd_DeleteRight));
    EXPECT_EQ(window_.mnu_RightRecord->text(), QStringLiteral("Delete this record"));
    EXPECT_EQ(cellColour(window_.grd_Right, 1), QColor(255, 170, 170));

    // Pop-up item 1 deletes, then the Undelete button restores, on the left.
    window_.mnu_LeftRecord->trigger();
    EXPECT_EQ(t_.delflag(1), QStringLiteral("I"));
    window_.cmd_UndeleteLeft->click();
    EXPECT_EQ(t_.delflag(1), QString());

    // False match with the button, restored with Ctrl+Delete.
    EXPECT_FALSE(shown(window_.lbl_FalseMatch));
    window_.cmd_FalseMatch->click();
    EXPECT_EQ(t_.pairFlag(1, 2), QStringLiteral("I"));
    EXPECT_TRUE(shown(window_.lbl_FalseMatch));  // marked in the window, not only on the button
    EXPECT_EQ(window_.cmd_FalseMatch->text(), QStringLiteral("Restore Match"));
    EXPECT_EQ(window_.mnu_LeftFalseMatch->text(), QStringLiteral("Restore this pair as a match"));
    EXPECT_EQ(window_.mnu_RightFalseMatch->text(), QStringLiteral("Restore this pair as a match"));
    key(window_.grd_Right, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(t_.pairFlag(1, 2), QString());
    EXPECT_FALSE(shown(window_.lbl_FalseMatch));
    EXPECT_EQ(window_.cmd_FalseMatch->text(), QStringLiteral("False Match"));
    EXPECT_EQ(window_.mnu_LeftFalseMatch->text(), QStringLiteral("Mark this pair as a false match"));

    // Copy the address across; nothing is saved until the next move.
    pressOn(window_.grd_Left, 2);
    window_.mnu_LeftCopyAcross->trigger();
    EXPECT_EQ(window_.grd_Right->item(2, 1)->text(), QStringLiteral("1 High St"));
    EXPECT_EQ(cellColour(window_.grd_Right, 2), QColor(255, 255, 255));
    EXPECT_EQ(t_.workValue(2, QStringLiteral("ADDRESS1")), QStringLiteral("1 High Street"));
    // Delete record 2 for good: it shows grey in the later pair 2-5.
    window_.cmd_DeleteRight->click();

    // The move writes the copied value into record 2.
    key(window_.grd_Left, Qt::Key_PageDown);
    EXPECT_EQ(t_.workValue(2, QStringLiteral("ADDRESS1")), QStringLiteral("1 High St"));
    EXPECT_EQ(leftRef(), ref(3));
    EXPECT_EQ(window_.spn_MatchScore->value(), 100);
    EXPECT_TRUE(window_.cmd_Previous->isEnabled());

    // Next score passes the other pair of 100 and lands on the last pair.
    window_.cmd_NextScore->click();
    EXPECT_EQ(leftRef(), ref(2));
    EXPECT_EQ(rightRef(), ref(5));
    EXPECT_EQ(window_.spn_MatchScore->value(), 110);
    // Record 2 was deleted on the first pair, and its state follows the record into this pair.
    EXPECT_TRUE(window_.grd_Left->deleted());
    EXPECT_TRUE(shown(window_.cmd_UndeleteLeft));
    EXPECT_EQ(cellColour(window_.grd_Left, 1), InspectGrid::deletedColour());
    EXPECT_FALSE(window_.cmd_Next->isEnabled());
    EXPECT_FALSE(window_.cmd_NextScore->isEnabled());
    EXPECT_TRUE(window_.OutputReady());
    key(window_.grd_Left, Qt::Key_PageDown);  // nothing beyond the last
    EXPECT_EQ(window_.spn_MatchScore->value(), 110);

    key(window_.grd_Left, Qt::Key_PageUp);
    EXPECT_EQ(leftRef(), ref(5));
    EXPECT_TRUE(window_.cmd_Next->isEnabled());
    key(window_.grd_Left, Qt::Key_Home);
    EXPECT_EQ(leftRef(), ref(1));
    EXPECT_FALSE(window_.cmd_First->isEnabled());
    // From 1-2 (85), Ctrl+PageDown lands on 3-4 (100).
    key(window_.grd_Right, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window_.spn_MatchScore->value(), 100);
    EXPECT_TRUE(window_.OutputReady());  // once reached, it stays
  });
  EXPECT_EQ(result, 1);
  // Record 1 was restored, so only record 2 stays flagged.
  EXPECT_EQ(t_.flagged(), std::vector<int>{2});
}

TEST_F(VerifyMatchesTest, ReopeningStartsWhereTheUserStoppedUntilANewRun) {
  build();
  inspect([&] {
    // Two moves: 1-2, then 3-4, then 5-6.
    window_.cmd_Next->click();
    window_.cmd_Next->click();
    EXPECT_EQ(leftRef(), ref(5));
  });
  EXPECT_GT(TVerifyMatches::LastViewedRecord(), 0);
  // The next inspect reopens at the remembered row, so the window reopens on 5-6 with First
  // enabled.
  EXPECT_EQ(window_.inspection(), nullptr);  // closed with the window
  inspect([&] {
    EXPECT_EQ(leftRef(), ref(5));
    EXPECT_TRUE(window_.cmd_First->isEnabled());
  });
  TVerifyMatches::ResetLastViewedRecord();
  inspect([&] { EXPECT_EQ(leftRef(), ref(1)); });
}

TEST_F(VerifyMatchesTest, TypedValuesAreSavedByAMoveAndByDone) {
  build();
  inspect([&] {
    typeInto(window_.grd_Right, 1, QStringLiteral("J SMITH"));
    // The filter takes the key before the open editor, and the move saves the typed text.
    key(window_.grd_Right, Qt::Key_PageDown);  // taken before the open editor
    EXPECT_EQ(t_.workValue(2, QStringLiteral("SURNAME")), QStringLiteral("J SMITH"));
    EXPECT_EQ(leftRef(), ref(3));
    // On the pair shown at closing, through an open editor and a plain cell.
    typeInto(window_.grd_Left, 2, QStringLiteral("3 Low Road"));
    // A direct cell edit, with no editor, is also read when the window closes.
    window_.grd_Right->item(1, 1)->setText(QStringLiteral("Jones"));
    EXPECT_EQ(t_.workValue(3, QStringLiteral("ADDRESS1")), QStringLiteral("3 Low Rd"));
  });
  // Done saved the open editor's text on the last pair shown.
  EXPECT_EQ(t_.workValue(3, QStringLiteral("ADDRESS1")), QStringLiteral("3 Low Road"));
  EXPECT_EQ(t_.workValue(4, QStringLiteral("SURNAME")), QStringLiteral("Jones"));
  EXPECT_EQ(t_.workValue(4, QStringLiteral("ADDRESS1")), QStringLiteral("4 Low Rd"));  // untouched
}

TEST_F(VerifyMatchesTest, CutCopyAndPasteThroughTheClipboard) {
  build();
  inspect([&] {
    pressOn(window_.grd_Right, 2);
    window_.CopyCell(Side::Right);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1 High Street"));
    pressOn(window_.grd_Left, 2);
    window_.PasteCell(Side::Left);
    EXPECT_EQ(window_.grd_Left->item(2, 1)->text(), QStringLiteral("1 High Street"));
    pressOn(window_.grd_Left, 1);
    window_.CutCell(Side::Left);
    EXPECT_EQ(window_.grd_Left->item(1, 1)->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("SMITH"));
    EXPECT_EQ(cellColour(window_.grd_Left, 1), QColor(255, 255, 255));  // empty: no verdict
    // The header row takes no command.
    pressOn(window_.grd_Left, 0);
    window_.PasteCell(Side::Left);
    EXPECT_EQ(window_.grd_Left->item(0, 1)->text(), ref(1));
  });
  // The cut emptied SURNAME, and closing saved that empty value.
  EXPECT_EQ(t_.workValue(1, QStringLiteral("SURNAME")), QString());
  EXPECT_EQ(t_.workValue(1, QStringLiteral("ADDRESS1")), QStringLiteral("1 High Street"));
}

TEST(VerifyMatchesUS, LabelsAndCopyingAcrossBetweenThem) {
  ReviewTables t({QStringLiteral("FIRST NAMES"), QStringLiteral("LAST NAME")}, QStringLiteral("US"));
  t.record({QStringLiteral("Jon"), QStringLiteral("Smith")});
  t.record({QStringLiteral("John"), QStringLiteral("Smyth")});
  t.pair(1, 2, 90);
  // A pair may name a record that does not exist; its side shows only the reference.
  t.pair(1, 9, 95);  // record 9 is missing: an empty side
  t.finish();
  services::ScriptedPrompt prompt;
  TParameters parameters(prompt);
  parameters.SetNationality(QStringLiteral("US"));
  TVerifyMatches window(prompt);
  window.Connect({t.results.get(), t.status.get(), nullptr, &parameters, t.work.get(), nullptr, &t.source});
  window.ShowInspect([&](QDialog& d) {
    d.show();
    EXPECT_EQ(window.grd_Left->item(1, 0)->text(), QStringLiteral("FIRST NAMES"));
    EXPECT_EQ(window.grd_Right->item(2, 0)->text(), QStringLiteral("LAST NAME"));
    pressOn(window.grd_Right, 2);
    // The copy goes from right row 2 to the left row with the same field name.
    window.mnu_RightCopyAcross->trigger();
    EXPECT_EQ(window.grd_Left->item(2, 1)->text(), QStringLiteral("Smyth"));
    window.cmd_Next->click();
    EXPECT_EQ(window.grd_Right->item(0, 1)->text(), ref(9));
    EXPECT_EQ(window.grd_Right->item(1, 1)->text(), QString());
    // The click changes nothing, so Delete stays shown and no flag is set.
    window.cmd_DeleteRight->click();  // acts on no record
    EXPECT_TRUE(shown(window.cmd_DeleteRight));
    window.cmd_Done->click();
    return d.result();
  });
  EXPECT_EQ(t.workValue(1, QStringLiteral("SURNAME")), QStringLiteral("Smyth"));
  EXPECT_TRUE(t.flagged().empty());
  // Moving to the second of two pairs reached the last one.
  EXPECT_TRUE(window.OutputReady());
}

}  // namespace
}  // namespace twinsift::review
