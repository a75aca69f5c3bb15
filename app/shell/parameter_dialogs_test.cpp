/*
 * Tests ShowOptions and AskMatchingLevel against the parameters fixture, checking the parameters,
 * stored settings and engine after each run. The fixture keeps a queue of scripted steps. The
 * runner given to the code under test hands each showing of any dialog to the next step, which
 * checks the dialog's type, works its public controls and returns the result code. Prompt answers
 * are scripted likewise, and every step must be used by the end of a test.
 */
#include "shell/parameter_dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "enginehost/parameters_test_fixture.h"
#include "shell/first_run.h"
#include "shell/options_form.h"
#include "support/qt_test_application.h"

namespace twinsift::shell {
namespace {

using lorvex::ILorvex2;
using lorvex::WeightField;
using namespace twinsift::testing;

// The dialogs answer through scripted steps, one per showing.
class ParameterDialogsTest : public ParametersTest {
 protected:
  // A step left over means fewer dialogs were shown than scripted.
  void TearDown() override { EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog steps not reached"; }

  // Each showing of a dialog takes the next scripted step.
  template <typename Dialog>
  void then(std::function<int(Dialog&)> step) {
    steps_.push_back([step](QDialog& d) {
      // The cast checks that the shown dialog is the one the step was written for. A wrong one
      // fails the test and answers 2, the Cancel code.
      auto* typed = dynamic_cast<Dialog*>(&d);
      EXPECT_NE(typed, nullptr) << "another dialog was shown: " << d.objectName().toStdString();
      return typed ? step(*typed) : 2;
    });
  }
  int runNext(QDialog& d) {
    // Counted before the step runs, so unscripted showings are counted too.
    ++shown_;
    if (steps_.empty()) {
      ADD_FAILURE() << "unscripted dialog " << d.objectName().toStdString();
      return 2;
    }
    auto step = std::move(steps_.front());
    steps_.pop_front();
    return step(d);
  }
  static int choose(TFirstRun& d, int position, QPushButton* button) {
    // Passing -1 leaves the selection as the dialog shows it.
    if (position >= 0) d.cbo_MatchingLevel->setCurrentIndex(position);
    button->click();
    return d.result();
  }


  // The runner handed to the code under test. Each showing pops one step, in the order then<>
  // queued them.
  services::ModalRunner modal_ = [this](QDialog& d) { return runNext(d); };
  std::deque<std::function<int(QDialog&)>> steps_;
  int shown_ = 0;
};

TEST_F(ParameterDialogsTest, ShowOptionsTakesConfirmedChoicesAndCancelChangesNothing) {
  storeSettings(QStringLiteral("Person (contact)"), 95, true, false, false);
  setUp();
  // The Family choice and the 85 reach the controls only. Cancel makes ShowOptions return false
  // before anything reaches the parameters, settings or engine.
  then<TOptionsForm>([](TOptionsForm& f) {
    f.cbo_MatchingLevel->setCurrentIndex(1);  // Family: its defaults in the controls
    f.spn_MinimumScore->setValue(85);
    f.cmd_Cancel->click();
    return f.result();
  });
  EXPECT_FALSE(ShowOptions(*params_, modal_, false, false));
  EXPECT_EQ(params_->MatchingLevel(), QStringLiteral("Person (contact)"));
  EXPECT_EQ(params_->MinimumScore(), 95);
  EXPECT_TRUE(params_->MatchGender());
  EXPECT_EQ(stored("matchlevel"), QStringLiteral("Person (contact)"));
  EXPECT_EQ(stored("minimumscore"), QStringLiteral("95"));
  EXPECT_EQ(text_setting(engine(), &ILorvex2::get_MatchingMatrix), "PERSONAL");
  EXPECT_EQ(int_setting(engine(), &ILorvex2::get_minimum_score), 95);

  then<TOptionsForm>([](TOptionsForm& f) {
    EXPECT_EQ(f.spn_MinimumScore->value(), 95);  // without level defaults: the current values
    f.cbo_MatchingLevel->setCurrentIndex(2);      // Household: 40 out of 60
    EXPECT_EQ(f.spn_MinimumScore->value(), 40);
    EXPECT_EQ(f.edt_PossibleScore->text(), QStringLiteral("60"));
    f.chk_OptionsAlways->setChecked(true);
    f.cmd_OK->click();
    return f.result();
  });
  EXPECT_TRUE(ShowOptions(*params_, modal_, false, false));
  EXPECT_EQ(params_->MatchingLevel(), QStringLiteral("Household (address)"));
  EXPECT_EQ(params_->MinimumScore(), 40);
  EXPECT_FALSE(params_->MatchGender());
  EXPECT_TRUE(params_->MatchPremise());
  EXPECT_TRUE(params_->OptionsAlways());
  // The form's possible score is not taken back; 60 is what applying Household gives.
  EXPECT_EQ(params_->PossibleScore(), 60);
  EXPECT_EQ(stored("matchlevel"), QStringLiteral("Household (address)"));
  EXPECT_EQ(stored("minimumscore"), QStringLiteral("40"));
  EXPECT_EQ(stored("optionsalways"), QStringLiteral("1"));
  EXPECT_EQ(text_setting(engine(), &ILorvex2::get_MatchingMatrix), "HOUSEHOLD");
  EXPECT_EQ(int_setting(engine(), &ILorvex2::get_minimum_score), 40);
  EXPECT_EQ(weight_of(engine(), WeightField::Name), WeightRow{});
}

TEST_F(ParameterDialogsTest, AskMatchingLevelAppliesTheFirstShowingsLevelEvenWhenCancelled) {
  storeSettings(QStringLiteral("Person (contact)"), 95, true, false, true);
  setUp();
  // Cancel still applies Household. It differs from the stored Person, so it is set and its
  // defaults are applied through a silent options pass that shows no dialog.
  then<TFirstRun>([](TFirstRun& d) { return choose(d, 2, d.cmd_Cancel); });  // Household, then cancel
  then<TFirstRun>([](TFirstRun& d) {
    // "No" brought it back, showing the level now in force.
    EXPECT_EQ(d.SelectedLevel(), QStringLiteral("Household (address)"));
    return choose(d, -1, d.cmd_Cancel);
  });
  // No brings the level dialog back; Yes then ends AskMatchingLevel with false.
  prompt_.script(services::Prompt::Answer::No);
  prompt_.script(services::Prompt::Answer::Yes);

  EXPECT_FALSE(AskMatchingLevel(*params_, prompt_, modal_));
  // Only the two level showings count, since the silent pass calls no runner.
  EXPECT_EQ(shown_, 2);
  ASSERT_EQ(prompt_.shown().size(), 2u);
  EXPECT_EQ(prompt_.shown()[0].text,
            QStringLiteral("Are you sure that you want to cancel the deduplication of this file?\n\r"
                           "Select Yes to cancel or No to return to the previous dialog"));
  EXPECT_EQ(prompt_.shown()[0].kind, services::ScriptedPrompt::Kind::Question);
  EXPECT_EQ(prompt_.shown()[0].icon, services::Prompt::Icon::Question);
  // Household with its defaults, applied and saved.
  EXPECT_EQ(params_->MatchingLevel(), QStringLiteral("Household (address)"));
  EXPECT_EQ(params_->MinimumScore(), 40);
  EXPECT_EQ(stored("matchlevel"), QStringLiteral("Household (address)"));
  EXPECT_EQ(stored("minimumscore"), QStringLiteral("40"));
  EXPECT_EQ(stored("matchpremise"), QStringLiteral("1"));
  EXPECT_EQ(text_setting(engine(), &ILorvex2::get_MatchingMatrix), "HOUSEHOLD");
}

TEST_F(ParameterDialogsTest, AskMatchingLevelMoreOptionsThenBegin) {
  storeSettings(QStringLiteral("Person (contact)"), 95, true, false, true);
  setUp();
  // Trace: More Options with Person unchanged opens the options dialog without defaults, showing
  // 95, and Company with 75 is confirmed. Household then differs from Company, so the next options
  // showing gets Household's defaults (40, gender off, premise on) and is confirmed as is. Begin
  // with Person sets the level alone.
  then<TFirstRun>([](TFirstRun& d) {
    EXPECT_EQ(d.SelectedLevel(), QStringLiteral("Person (contact)"));
    return choose(d, -1, d.cmd_MoreOptions);  // the level unchanged
  });
  then<TOptionsForm>([](TOptionsForm& f) {
    EXPECT_EQ(f.spn_MinimumScore->value(), 95);  // same level: no defaults
    f.cbo_MatchingLevel->setCurrentIndex(3);      // Company
    EXPECT_FALSE(f.chk_MatchGender->isEnabled());
    f.spn_MinimumScore->setValue(75);
    f.cmd_OK->click();
    return f.result();
  });
  then<TFirstRun>([](TFirstRun& d) {
    EXPECT_EQ(d.SelectedLevel(), QStringLiteral("Company"));
    return choose(d, 2, d.cmd_MoreOptions);  // Household this time
  });
  then<TOptionsForm>([](TOptionsForm& f) {
    EXPECT_EQ(f.spn_MinimumScore->value(), 40);  // another level: its defaults
    f.cmd_OK->click();
    return f.result();
  });
  then<TFirstRun>([](TFirstRun& d) { return choose(d, 0, d.cmd_Begin); });  // begin with Person

  EXPECT_TRUE(AskMatchingLevel(*params_, prompt_, modal_));
  EXPECT_TRUE(prompt_.shown().empty());
  // Begin applies the level with the current switches, not the level's defaults.
  EXPECT_EQ(params_->MatchingLevel(), QStringLiteral("Person (contact)"));
  // The 40 is Household's default, kept from the last options showing.
  EXPECT_EQ(params_->MinimumScore(), 40);
  EXPECT_FALSE(params_->MatchGender());
  EXPECT_TRUE(params_->MatchPremise());
  EXPECT_EQ(stored("matchlevel"), QStringLiteral("Person (contact)"));
  EXPECT_EQ(int_setting(engine(), &ILorvex2::get_minimum_score), 40);
  // Person's name weights, loaded into the engine when the level is applied.
  EXPECT_EQ(weight_of(engine(), WeightField::Name), (WeightRow{60, 40, 20, 20, 20}));
  EXPECT_EQ(text_setting(engine(), &ILorvex2::get_MatchingMatrix), "PERSONAL");
}

}  // namespace
}  // namespace twinsift::shell
