/*
 * Drives the options dialog and the first-run level dialog without an event loop. Each test sets
 * the stored values, then calls the activation step directly or passes ShowModal a runner that
 * works the public controls and returns the dialog's result code. The tests pin down four
 * behaviours: picking a level replaces the level-driven values, OK copies the controls back, a
 * stored caption missing from the list is kept, and the first-run buttons answer 1, 2 or 9.
 */
#include <gtest/gtest.h>

#include "shell/first_run.h"
#include "shell/options_form.h"
#include "support/qt_test_application.h"

namespace twinsift::shell {
namespace {

// Runs a dialog by clicking one of its buttons, as a user would.
services::ModalRunner clicking(QPushButton* button) {
  // The runner stands in for the modal loop. The click runs the button's slot, which ends the
  // dialog with done(n), so result() already holds that button's code when it is read.
  return [button](QDialog& d) {
    button->click();
    return d.result();
  };
}

TEST(OptionsForm, ChoosingALevelResetsItsDefaults) {
  struct Case {
    int position;
    const char* caption;
    bool gender, premise;
    int minimum, possible;
    bool genderEnabled;
  };
  // The order matters: Company comes before Person, so the Person row proves the gender box is
  // enabled again after Company disabled it. Positions follow the UK list, where Family reads
  // "Family (surname)".
  const Case cases[] = {
      {2, "Household (address)", false, true, 40, 60, true},
      {3, "Company", false, false, 80, 120, false},  // no match on gender for companies
      {0, "Person (contact)", true, false, 80, 120, true},  // the box comes back
      {1, "Family (surname)", false, true, 80, 120, true},
  };
  TOptionsForm form;
  form.SetNationality(QStringLiteral("UK"));
  form.SetMatchingLevel(QStringLiteral("Person (contact)"));
  form.SetMinimumScore(95);
  form.SetPossibleScore(130);
  form.SetOptionsAlways(true);
  // FormShow selects the stored level with signals blocked. That is why the stored 95 and 130
  // reach the controls instead of Person's 80 and 120.
  form.FormShow();
  EXPECT_EQ(form.spn_MinimumScore->value(), 95);
  EXPECT_EQ(form.edt_PossibleScore->text(), QStringLiteral("130"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // The index change fires the level-change slot, which loads the level's defaults into both the
    // stored values and the controls. For Household that is 40 out of 60, gender off and premise
    // on.
    form.cbo_MatchingLevel->setCurrentIndex(c.position);
    EXPECT_EQ(form.MatchingLevel(), QString::fromUtf8(c.caption));
    EXPECT_EQ(form.chk_MatchGender->isChecked(), c.gender);
    EXPECT_EQ(form.MatchGender(), c.gender);
    EXPECT_EQ(form.chk_MatchGender->isEnabled(), c.genderEnabled);
    EXPECT_EQ(form.chk_MatchPremise->isChecked(), c.premise);
    EXPECT_EQ(form.spn_MinimumScore->value(), c.minimum);
    EXPECT_EQ(form.edt_PossibleScore->text(), QString::number(c.possible));
    EXPECT_TRUE(form.chk_OptionsAlways->isChecked());  // not a level default
  }
}

TEST(OptionsForm, OkTakesTheControlsCancelTakesNothing) {
  TOptionsForm form;
  form.SetNationality(QStringLiteral("US"));
  form.SetMatchingLevel(QStringLiteral("Family (last name)"));
  form.SetMatchGender(false);
  form.SetMatchPremise(true);
  form.SetMinimumScore(80);
  form.SetPossibleScore(130);
  // Cancel ends with code 2 and reads no control, so the premise and score edits are lost.
  const int cancelled = form.ShowModal([&](QDialog& d) {
    form.chk_MatchPremise->setChecked(false);
    form.spn_MinimumScore->setValue(85);
    form.cmd_Cancel->click();
    return d.result();
  });
  EXPECT_EQ(cancelled, 2);
  EXPECT_TRUE(form.MatchPremise());
  EXPECT_EQ(form.MinimumScore(), 80);

  // This showing starts again from the stored values, not from the cancelled edits.
  const int confirmed = form.ShowModal([&](QDialog& d) {
    EXPECT_EQ(form.cbo_MatchingLevel->currentText(), QStringLiteral("Family (last name)"));
    form.chk_MatchPremise->setChecked(false);
    form.chk_MatchGender->setChecked(true);
    form.spn_MinimumScore->setValue(85);
    form.chk_OptionsAlways->setChecked(true);
    form.chk_NoOneEmptyPremise->setChecked(true);
    form.cmd_OK->click();
    return d.result();
  });
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(form.MatchingLevel(), QStringLiteral("Family (last name)"));
  EXPECT_FALSE(form.MatchPremise());
  EXPECT_TRUE(form.MatchGender());
  EXPECT_EQ(form.MinimumScore(), 85);
  EXPECT_TRUE(form.OptionsAlways());
  EXPECT_TRUE(form.NoOneEmptyPremise());
  EXPECT_EQ(form.PossibleScore(), 130);  // shown, never edited
  // No level's defaults reset it.
  form.ShowModal([&](QDialog& d) {
    // Household resets gender, premise and the scores. The switch is put back from its stored
    // value, which the previous OK made true.
    form.cbo_MatchingLevel->setCurrentIndex(2);
    EXPECT_TRUE(form.chk_NoOneEmptyPremise->isChecked());
    form.cmd_OK->click();
    return d.result();
  });
  EXPECT_TRUE(form.NoOneEmptyPremise());
}

TEST(OptionsForm, AStoredCaptionTheListLacksIsKept) {
  // US data with a level stored under UK data: the list shows "Family (last
  // name)", so nothing is selected, and OK keeps the stored caption.
  TOptionsForm form;
  form.SetNationality(QStringLiteral("US"));
  form.SetMatchingLevel(QStringLiteral("Family (surname)"));
  EXPECT_EQ(form.ShowModal([&](QDialog& d) {
    // FormShow looks the caption up by exact, case-sensitive text, so the UK Family caption finds
    // no item in the US list.
    EXPECT_EQ(form.cbo_MatchingLevel->currentIndex(), -1);
    EXPECT_EQ(form.cbo_MatchingLevel->itemText(1), QStringLiteral("Family (last name)"));
    form.cmd_OK->click();
    return d.result();
  }),
            1);
  EXPECT_EQ(form.MatchingLevel(), QStringLiteral("Family (surname)"));

  // Either Family caption is the Family level for the defaults.
  form.SetMatchGender(true);
  form.SetMinimumScore(50);
  // This changes only the stored values, not the controls, which is why the getters are checked:
  // gender true becomes false, and 50 becomes Family's 80.
  form.RefreshMatchingLevel();
  EXPECT_FALSE(form.MatchGender());
  EXPECT_TRUE(form.MatchPremise());
  EXPECT_EQ(form.MinimumScore(), 80);

  form.SetMatchingLevel(QStringLiteral("Level unknown"));
  form.RefreshMatchingLevel();  // no level: nothing changes
  EXPECT_EQ(form.MinimumScore(), 80);
}

TEST(OptionsForm, CompanyShownDisablesTheGenderBox) {
  TOptionsForm form;
  form.SetMatchingLevel(QStringLiteral("Company"));
  form.SetMatchGender(true);
  // FormShow runs the Company rule after putting the stored values in, so the stored gender of
  // true is cleared in the box and in the stored value.
  form.FormShow();
  EXPECT_FALSE(form.chk_MatchGender->isChecked());
  EXPECT_FALSE(form.chk_MatchGender->isEnabled());
  EXPECT_FALSE(form.MatchGender());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Twinsift Options Screen"));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  // These pin the constructor's setup: steps of 5 up to 1,000,000, and a display-only possible
  // score.
  EXPECT_EQ(form.spn_MinimumScore->singleStep(), 5);
  EXPECT_EQ(form.spn_MinimumScore->maximum(), 1'000'000);
  EXPECT_TRUE(form.edt_PossibleScore->isReadOnly());
}

TEST(FirstRun, SelectedLevelByPositionAndNationality) {
  struct Case {
    const char* nationality;
    const char* stored;
    int position;       // selected by the activation
    const char* selected;
  };
  // Either Family caption selects position 1, and SelectedLevel then reports the list's caption
  // for the nationality. A caption of no level, the empty one included, selects nothing and
  // reports "Level unknown".
  const Case cases[] = {
      {"UK", "Person (contact)", 0, "Person (contact)"},
      {"UK", "Family (last name)", 1, "Family (surname)"},
      {"US", "Family (surname)", 1, "Family (last name)"},  // either caption selects the Family item
      {"US", "Household (address)", 2, "Household (address)"},
      {"UK", "Company", 3, "Company"},
      {"UK", "Level unknown", -1, "Level unknown"},
      {"UK", "", -1, "Level unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TFirstRun dialog;
    dialog.SetNationality(QString::fromUtf8(c.nationality));
    dialog.SetMatchingLevel(QString::fromUtf8(c.stored));
    dialog.FormActivate();
    EXPECT_EQ(dialog.cbo_MatchingLevel->count(), 4);
    EXPECT_EQ(dialog.cbo_MatchingLevel->currentIndex(), c.position);
    EXPECT_EQ(dialog.SelectedLevel(), QString::fromUtf8(c.selected));
  }
}

TEST(FirstRun, ButtonsAndTheirResults) {
  TFirstRun dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Matching Level"));
  struct Case {
    QPushButton* button;
    const char* caption;
    int result;
  };
  const Case cases[] = {
      {dialog.cmd_Begin, "Begin Deduplication ", 1},
      {dialog.cmd_Cancel, "Cancel Deduplication", 2},
      {dialog.cmd_MoreOptions, "More Options...", 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption));
    // The same dialog is shown once per button. Each showing must return its button's code,
    // whatever an earlier showing returned.
    EXPECT_EQ(dialog.ShowModal(clicking(c.button)), c.result) << c.caption;
  }
  EXPECT_TRUE(dialog.cmd_Begin->isDefault());
  // The close box's path must give the Cancel code 2 as well.
  EXPECT_EQ(dialog.ShowModal([](QDialog& d) {
    d.reject();  // the close box
    return d.result();
  }),
            2);

  // Begin stores the list's caption; More Options does not.
  dialog.SetMatchingLevel(QStringLiteral("Person (contact)"));
  // More Options ends the showing without storing the list's choice, so Person stays. Begin,
  // below, stores position 2's caption.
  dialog.ShowModal([&](QDialog& d) {
    dialog.cbo_MatchingLevel->setCurrentIndex(2);
    dialog.cmd_MoreOptions->click();
    return d.result();
  });
  EXPECT_EQ(dialog.MatchingLevel(), QStringLiteral("Person (contact)"));
  dialog.ShowModal([&](QDialog& d) {
    dialog.cbo_MatchingLevel->setCurrentIndex(2);
    dialog.cmd_Begin->click();
    return d.result();
  });
  EXPECT_EQ(dialog.MatchingLevel(), QStringLiteral("Household (address)"));
}

}  // namespace
}  // namespace twinsift::shell
