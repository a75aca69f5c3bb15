/*
 * Tests TStatus through a fixture that gives it a settings store of two INI files in a temporary
 * folder and a clock the test sets by hand, so every end-time estimate is exact. Each test drives
 * the status through its own setters or through the Progress interface it implements, then reads
 * what it would show from display(). The cases cover the recent-files list, the four score bands,
 * the job and step estimates, the stop flags, each counter's bar, the step captions and the event
 * pump's throttle.
 */
#include "services/status.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <functional>


namespace twinsift::services {
namespace {

class StatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    now_ = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0));
    // The clock lambda returns now_ each time it is called, so a test moves time simply by
    // assigning now_ before the call that reads it.
    status_ = std::make_unique<TStatus>(
        std::make_unique<SettingsStore>(std::make_unique<QSettings>(dir_.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
                                        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("m.ini")), QSettings::IniFormat)),
        [this] { return now_; });
    status_->Bind(QStringLiteral("UK"));
  }
  // Reads back the slots File1 to File4 in order, the same keys the recent-files cases seed
  // directly.
  QStringList files() {
    QStringList out;
    for (int i = 1; i <= 4; ++i) {
      QString v;
      status_->GetRegistryString(QStringLiteral("File%1").arg(i), &v);
      out << v;
    }
    return out;
  }

  QTemporaryDir dir_;
  QDateTime now_;
  std::unique_ptr<TStatus> status_;
};

TEST_F(StatusTest, AddLatestFileKeepsFourMostRecentIgnoringCase) {
  struct Case {
    QStringList stored;
    QString added;
    QStringList expected;
  };
  // Every case seeds all four slots first, so no case depends on the one before; the first case
  // shows the match ignores letter case and the added spelling replaces the stored one.
  const Case cases[] = {
      // Already listed (in another letter case): moved to the front, spelt as given.
      {{"/d/a.csv", "/d/b.csv", "/d/c.csv", "/d/e.csv"}, "/D/C.CSV", {"/D/C.CSV", "/d/a.csv", "/d/b.csv", "/d/e.csv"}},
      // New with four stored: the fourth goes.
      {{"/d/a.csv", "/d/b.csv", "/d/c.csv", "/d/e.csv"}, "/d/n.csv", {"/d/n.csv", "/d/a.csv", "/d/b.csv", "/d/c.csv"}},
      // Fewer than four: none goes; gaps close up.
      {{"/d/a.csv", "", "/d/b.csv", ""}, "/d/n.csv", {"/d/n.csv", "/d/a.csv", "/d/b.csv", ""}},
      {{"", "", "", ""}, "/d/n.csv", {"/d/n.csv", "", "", ""}},
  };
  int refreshes = 0;
  // SetRegistryString does not raise the signal, since sixteen seeding writes and four
  // AddLatestFile calls must give exactly four refreshes.
  QObject::connect(status_.get(), &TStatus::recentFilesChanged, [&] { ++refreshes; });
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) status_->SetRegistryString(QStringLiteral("File%1").arg(i + 1), c.stored.at(i));
    status_->AddLatestFile(c.added);
    EXPECT_EQ(files(), c.expected) << c.added.toStdString();
  }
  EXPECT_EQ(refreshes, 4);
}

TEST_F(StatusTest, ScoreRangeMakesFourBands) {
  struct Case {
    int low, high;
    std::array<QString, 4> labels;
  };
  // The cases run in order on one status: 80 to 120 splits into 80-90 then steps of ten, 40 to 120
  // into steps of twenty, the swapped pair is read as 80 to 120, and the equal pair leaves the
  // bands of the case before.
  const Case cases[] = {
      {80, 120, {"80 - 90", "91 - 100", "101 - 110", "111 - 120"}},
      {40, 120, {"40 - 60", "61 - 80", "81 - 100", "101 - 120"}},
      {120, 80, {"80 - 90", "91 - 100", "101 - 110", "111 - 120"}},  // swapped
      {50, 50, {"80 - 90", "91 - 100", "101 - 110", "111 - 120"}},   // equal: unchanged
  };
  EXPECT_EQ(status_->display().bandLabels[0], QStringLiteral("50-  75"));  // before any run
  for (const Case& c : cases) {
    status_->SetMatchingScoreRange(c.low, c.high);
    EXPECT_EQ(status_->display().bandLabels, c.labels) << c.low << " " << c.high;
  }
  status_->ShowFindMatches();
  // With the bands left at 80 to 120, 80 and 90 fall in the first band, 91 and 95 in the second,
  // none in the third and 120 in the fourth.
  for (int score : {95, 90, 91, 120, 80}) status_->AddAnotherMatch(score);
  const StatusDisplay& d = status_->display();
  EXPECT_EQ(d.bar(MatchingBar::TotalMatches).value, 5);
  EXPECT_EQ(d.bar(MatchingBar::Band1).value, 2);  // 90, 80
  EXPECT_EQ(d.bar(MatchingBar::Band2).value, 2);  // 95, 91
  EXPECT_EQ(d.bar(MatchingBar::Band3).value, 0);
  EXPECT_EQ(d.bar(MatchingBar::Band4).value, 1);  // 120
  // A band's maximum is the total counted, here 5, so each band bar shows its share of all
  // matches.
  EXPECT_EQ(d.bar(MatchingBar::Band3).maxValue, 5);
}

TEST_F(StatusTest, JobAndStepEstimates) {
  status_->ResetJobInfo();
  EXPECT_EQ(status_->display().jobEnd, QStringLiteral("Calculating..."));
  // Time moves before the gauge because the estimate scales the time since the reset: 30 s at 25 %
  // gives 30 × 100 / 25 = 120 s after 10:00:00.
  now_ = now_.addSecs(30);
  status_->SetJobBar(25);  // a quarter in 30 s: done after 2 minutes
  EXPECT_EQ(status_->jobEnd(), QDateTime(QDate(2024, 5, 1), QTime(10, 2, 0)));
  EXPECT_EQ(status_->display().jobGauge, 25);
  status_->SetJobBar(101);  // ignored
  status_->SetJobBar(-1);
  // Both out-of-range values left the gauge at the last accepted 25.
  EXPECT_EQ(status_->display().jobGauge, 25);

  // The clock is not moved again, so the step estimate rests on the same 30 s: 500 of 1000 is
  // half, giving twice 30 s and an end at 10:01:00.
  status_->SetStepBarMax(1000);
  status_->SetStepBar(9);  // under 1 %: no estimate yet
  EXPECT_EQ(status_->display().stepEnd, QStringLiteral("Calculating..."));
  EXPECT_EQ(status_->display().stepBar.value, 9);
  status_->SetStepBar(500);  // half in 30 s
  EXPECT_EQ(status_->stepEnd(), QDateTime(QDate(2024, 5, 1), QTime(10, 1, 0)));
  EXPECT_NE(status_->display().stepEnd, QStringLiteral("Calculating..."));
}

TEST_F(StatusTest, StopFlagsAreClearedByEachStep) {
  status_->AbortAndClose();
  EXPECT_TRUE(status_->StopAsked());
  EXPECT_TRUE(status_->CloseAfterStop());
  status_->ResetLoopInfo();
  EXPECT_FALSE(status_->StopAsked());
  EXPECT_FALSE(status_->CloseAfterStop());
  // ResetLoopInfo also sets the step-groups bar's maximum back to 1.
  EXPECT_EQ(status_->display().bar(MatchingBar::StepGroups).maxValue, 1);
}

TEST_F(StatusTest, EachCounterMovesItsOwnBarOutOfTheWholeGiven) {
  struct Case {
    Counter counter;
    std::function<const ProgressBar&(const StatusDisplay&)> bar;
  };
  const Case cases[] = {
      {Counter::Forenames, [](const StatusDisplay& d) -> const ProgressBar& { return d.bar(ImportBar::Forenames); }},
      {Counter::SexUnknown, [](const StatusDisplay& d) -> const ProgressBar& { return d.bar(ImportBar::Unknown); }},
      {Counter::Telephone, [](const StatusDisplay& d) -> const ProgressBar& { return d.bar(ImportBar::Telephone); }},
      {Counter::PassBlankKeys, [](const StatusDisplay& d) -> const ProgressBar& { return d.bar(MatchingBar::StepBlankKeys); }},
      {Counter::RunBlankKeys, [](const StatusDisplay& d) -> const ProgressBar& { return d.bar(MatchingBar::JobBlankKeys); }},
      {Counter::PassGroupsGivenUp, [](const StatusDisplay& d) -> const ProgressBar& { return d.bar(MatchingBar::StepGroups); }},
      {Counter::RunGroupsGivenUp, [](const StatusDisplay& d) -> const ProgressBar& { return d.bar(MatchingBar::JobGroups); }},
      {Counter::RecordsOutput, [](const StatusDisplay& d) -> const ProgressBar& { return d.bar(ExportBar::RecordsOutput); }},
      {Counter::Truncation, [](const StatusDisplay& d) -> const ProgressBar& { return d.bar(ExportBar::Truncation); }},
  };
  // Each counter is given its own value and maximum (1 and 1001, 2 and 1002, and so on), so a
  // counter that moved another bar would fail its check.
  Progress& progress = *status_;
  int value = 1;
  for (const Case& c : cases) {
    progress.Count(c.counter, value, 1000 + value);
    EXPECT_EQ(c.bar(status_->display()).value, value) << static_cast<int>(c.counter);
    EXPECT_EQ(c.bar(status_->display()).maxValue, 1000 + value) << static_cast<int>(c.counter);
    ++value;
  }
  // Figures beyond an int show as full-size, not as a negative bar.
  progress.BeginStep(Step::Import, std::int64_t{1} << 40, 1);
  // 2^40 is past INT_MAX, so both the maximum and the value clamp to INT_MAX = 2147483647 instead
  // of wrapping to a negative figure.
  progress.StepDone(std::int64_t{1} << 40);
  EXPECT_EQ(status_->display().stepBar.maxValue, INT_MAX);
  EXPECT_EQ(status_->display().stepBar.value, INT_MAX);
}

TEST_F(StatusTest, AskingWhetherToStopLetsTheDisplayCatchUp) {
  int pumped = 0;
  // The stop arrives only inside the pump, so StopRequested can return true only if it pumped
  // events before reading the flag.
  status_->SetEventPump([&] {
    ++pumped;
    status_->StopClick();  // the user's click arrives with the events
  });
  Progress& progress = *status_;
  EXPECT_TRUE(progress.StopRequested());
  EXPECT_EQ(pumped, 1);
  progress.BeginStep(Step::Export, 100, 0);  // a new step forgets the stop
  EXPECT_FALSE(status_->StopAsked());
}

TEST_F(StatusTest, TheTrialSaysNothingIsDeleted) {
  Progress& progress = *status_;
  progress.BeginStep(Step::Trial, 100, 0);
  EXPECT_EQ(status_->display().stepType, QStringLiteral("Trial deletion: duplicates marked, nothing deleted"));
  progress.BeginStep(Step::Deletion, 100, 0);
  EXPECT_EQ(status_->display().stepType, QStringLiteral("Deleting"));
  EXPECT_EQ(status_->display().stepBar.barColour, QColor(0xE0, 0x8A, 0x1E));
}

TEST_F(StatusTest, TheEventPumpRunsAtMostEveryFiftyMilliseconds) {
  status_->PumpEvents();  // no pump: nothing to run
  int pumped = 0;
  status_->SetEventPump([&] { ++pumped; });
  status_->PumpEvents();
  EXPECT_EQ(pumped, 1);  // the first call runs it
  // The bound of 100 leaves room for a slow machine, where the loop could span a few
  // fifty-millisecond windows.
  for (int i = 0; i < 1000; ++i) status_->PumpEvents();
  EXPECT_LT(pumped, 100);  // a thousand calls in a row run it a few times at most
}

}  // namespace
}  // namespace twinsift::services
