/*
 * Tests JobController against a FakeWorkers, which logs each step in calls and returns results set
 * by the test, and a FakeView, which keeps the four groups and the bottom button as flags and
 * answers the end-of-step dialogs from queues. A real TStatus over temporary settings files
 * supplies the stop flags, which tests raise from inside a step through duringImport or
 * duringMatching. The assertions compare the call log, the dialog log and the groups() string.
 */
#include "shell/job_controller.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/scripted_prompt.h"
#include "services/status.h"

namespace twinsift::shell {
namespace {

// Records every step asked of it; each step's result comes from the test.
class FakeWorkers : public JobWorkers {
 public:
  // Each step appends its name, and the import also appends its file, so tests can compare whole
  // sequences.
  std::vector<std::string> calls;
  // The controller reads 0 as a full import and any other value as nothing imported.
  int importResult = 0;
  int matchResult = 10;
  std::int64_t trial = 7;
  std::deque<std::int64_t> deletions;  // the global passes' results in turn
  bool reachesLastPair = false;
  std::function<void()> duringImport, duringMatching;

  int RunImport(const QString& file) override {
    calls.push_back("import " + file.toStdString());
    if (duringImport) duringImport();
    return importResult;
  }
  int FindMatches() override {
    calls.push_back("match");
    if (duringMatching) duringMatching();
    return matchResult;
  }
  void ResetLastViewedPair() override { calls.push_back("reset pair"); }
  void ForgetTrial() override { calls.push_back("forget trial"); }
  std::int64_t TrialDelete() override {
    calls.push_back("trial");
    return trial;
  }
  std::int64_t GlobalDelete() override {
    calls.push_back("delete");
    // An empty queue answers -1, a cancelled pass, so a test that never fills the queue never
    // reaches the end-of-delete dialog.
    const std::int64_t n = deletions.empty() ? -1 : deletions.front();
    if (!deletions.empty()) deletions.pop_front();
    return n;
  }
  bool InspectMatches(bool outputReady) override {
    calls.push_back("inspect");
    // Returns true once reachesLastPair is set, and keeps a true it is given.
    return outputReady || reachesLastPair;
  }
  void SummaryReport() override { calls.push_back("summary report"); }
  void PairsReport() override { calls.push_back("pairs report"); }
  void OutputUniqueRecords() override { calls.push_back("output unique"); }
  void OutputDeletedRecords() override { calls.push_back("output deleted"); }
  void OutputAllRecords() override { calls.push_back("output all"); }
  void ShowOptions() override { calls.push_back("options"); }
  // The dialog text shows it as "matching 120/7" together with trial; tests set it to 0 for a work
  // table that is gone.
  std::int64_t records = 120;
  std::int64_t WorkTableRecordCount() override { return records; }
  void RemoveWorkFiles() override { calls.push_back("remove work files"); }
};

// The window's side: the groups' states, the button and the dialogs'
// scripted answers.
class FakeView : public JobView {
 public:
  // The state of an idle window before any job: File and Options on, Results and Output off, and
  // the button showing Exit.
  bool file = true, options = true, results = false, output = false, running = false;
  int resets = 0, closeRequests = 0;
  std::deque<int> endOfMatching, endOfDelete;  // the dialogs' answers in turn
  std::vector<std::string> dialogs;

  void EnableFileCommands(bool on) override { file = on; }
  void EnableOptionsCommands(bool on) override { options = on; }
  void EnableResultsCommands(bool on) override { results = on; }
  void EnableOutputCommands(bool on) override { output = on; }
  void SetRunning(bool r) override { running = r; }
  void ResetStatistics() override { ++resets; }
  void PostCloseRequest() override { ++closeRequests; }
  int ShowEndOfMatching(std::int64_t records, std::int64_t trial) override {
    dialogs.push_back("matching " + std::to_string(records) + "/" + std::to_string(trial));
    return next(endOfMatching);
  }
  int ShowEndOfDelete(std::int64_t deleted) override {
    dialogs.push_back("delete " + std::to_string(deleted));
    return next(endOfDelete);
  }
  std::string groups() const {
    // F, O, R and U mark groups that are on, "-" marks one that is off, then comes the button;
    // "FOR- Exit" is a matched job before any deletion.
    return std::string(file ? "F" : "-") + (options ? "O" : "-") + (results ? "R" : "-") + (output ? "U" : "-") +
           (running ? " Stop" : " Exit");
  }

 private:
  static int next(std::deque<int>& answers) {
    // An empty queue answers 2, which ends both dialogs' loops, so a test only needs to script the
    // answers that matter.
    if (answers.empty()) return 2;  // the close box
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
};

class JobControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    status_ = std::make_unique<services::TStatus>(std::make_unique<services::SettingsStore>(
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("m.ini")), QSettings::IniFormat)));
    status_->Bind(QStringLiteral("UK"));
    controller_ = std::make_unique<JobController>(workers_, view_, *status_, prompt_);
  }

  QTemporaryDir dir_;
  std::unique_ptr<services::TStatus> status_;
  FakeWorkers workers_;
  FakeView view_;
  services::ScriptedPrompt prompt_;
  std::unique_ptr<JobController> controller_;
};

TEST_F(JobControllerTest, AFileRunsThroughImportMatchingAndTheTrialToTheEndOfMatchingDialog) {
  std::string duringImport;
  workers_.duringImport = [&] { duringImport = view_.groups(); };
  controller_->AutoImport(QStringLiteral("/data/list.csv"));
  // While the import runs, every group is off and the button shows Stop.
  EXPECT_EQ(duringImport, "---- Stop");
  // ForgetTrial comes before matching and ResetLastViewedPair after it, both before the trial
  // deletion.
  EXPECT_EQ(workers_.calls,
            (std::vector<std::string>{"import /data/list.csv", "forget trial", "match", "reset pair", "trial"}));
  EXPECT_EQ(view_.dialogs, std::vector<std::string>{"matching 120/7"});
  EXPECT_EQ(view_.groups(), "FOR- Exit");  // matching done
  EXPECT_FALSE(controller_->OutputReady());
}

TEST_F(JobControllerTest, AFailedImportOrAStopReturnsToIdleWithFreshStatistics) {
  // A non-zero import result means nothing was imported: no matching, one statistics reset, no
  // close request.
  workers_.importResult = 1;
  controller_->AutoImport(QStringLiteral("/data/list.csv"));
  EXPECT_EQ(workers_.calls, std::vector<std::string>{"import /data/list.csv"});
  EXPECT_EQ(view_.groups(), "FO-- Exit");
  EXPECT_EQ(view_.resets, 1);
  EXPECT_EQ(view_.closeRequests, 0);

  EXPECT_TRUE(prompt_.shown().empty());  // a failure has said why itself

  // Stopped: the wizard returns 0 but the stop request holds the job; the
  // user is told what came of it.
  workers_.calls.clear();
  workers_.importResult = 0;
  // The stop is raised while the import runs, so RunImport still returns 0 and only the flag keeps
  // matching from starting.
  workers_.duringImport = [&] { status_->StopClick(); };
  controller_->AutoImport(QStringLiteral("/data/list.csv"));
  EXPECT_EQ(workers_.calls, std::vector<std::string>{"import /data/list.csv"});
  EXPECT_EQ(view_.groups(), "FO-- Exit");
  // 120 is FakeWorkers' record count, which is the count the message reports.
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown().back().caption, QStringLiteral("Import Stopped"));
  EXPECT_EQ(prompt_.shown().back().text, QStringLiteral("The import was stopped after 120 records. Nothing was matched or "
                                                        "deleted; open the file again to import it whole."));
}

TEST_F(JobControllerTest, ClosingTheWindowDuringAnImportClosesTheApplicationOnceTheImportHasStopped) {
  // A close asked for during the import takes precedence over the stop message and the statistics
  // reset.
  workers_.duringImport = [&] { status_->AbortAndClose(); };
  controller_->AutoImport(QStringLiteral("/data/list.csv"));
  EXPECT_EQ(view_.closeRequests, 1);
  EXPECT_TRUE(view_.dialogs.empty());
}

TEST_F(JobControllerTest, StopOrFailureDuringMatchingSkipsTheTrialAndTheDialogAndLeavesResultsOff) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped" : "failed");
    workers_.calls.clear();
    view_.dialogs.clear();
    // A stopped run returns 3 pairs, the count the message shows; a failed run returns -1 and
    // shows nothing.
    workers_.matchResult = stop ? 3 : -1;
    workers_.duringMatching = [&, stop] {
      if (stop) status_->StopClick();
    };
    prompt_.clearShown();
    controller_->AutoImport(QStringLiteral("/data/list.csv"));
    EXPECT_EQ(workers_.calls.back(), "reset pair");
    EXPECT_TRUE(view_.dialogs.empty());
    EXPECT_EQ(view_.groups(), "FO-- Exit");
    if (stop) {
      // Not a hang: what was stopped and what came of it is said.
      ASSERT_EQ(prompt_.shown().size(), 1u);
      EXPECT_EQ(prompt_.shown().back().caption, QStringLiteral("Matching Stopped"));
      EXPECT_EQ(prompt_.shown().back().text, QStringLiteral("Matching was stopped after 3 pairs had been found. Nothing was "
                                                            "deleted; open the file again to match it whole."));
    } else {
      EXPECT_TRUE(prompt_.shown().empty());
    }
    // Clears the stop flag raised in the first pass so that the failed pass is not read as stopped
    // too.
    status_->ResetLoopInfo();
  }
}

TEST_F(JobControllerTest, TheEndOfMatchingDialogRunsItsButtonsUntilCancel) {
  view_.endOfMatching = {9, 10, 11, 2};
  controller_->AutoImport(QStringLiteral("/data/list.csv"));
  // The first five calls are the job's own steps (import, forget trial, match, reset pair, trial);
  // answer 11 adds an inspection and its forgotten trial, and the final 2 closes the dialog.
  const std::vector<std::string> after(workers_.calls.begin() + 5, workers_.calls.end());
  EXPECT_EQ(after, (std::vector<std::string>{"summary report", "pairs report", "inspect", "forget trial"}));
  EXPECT_EQ(view_.dialogs.size(), 4u);
}

TEST_F(JobControllerTest, ACancelledOrEmptyDeletionShowsTheEndOfMatchingDialogAgain) {
  workers_.deletions = {-1, 0, 4};  // score prompt cancelled; nothing at that score; four deleted
  view_.endOfMatching = {1, 1, 1};
  view_.endOfDelete = {9, 10, 11, 2};
  // Trace: answer 1 with a pass of -1 gives 11 and the dialog again; answer 1 with a pass of 0
  // gives the warning and the dialog again; answer 1 with a pass of 4 opens the end-of-delete
  // dialog, whose 9, 10 and 11 write the three outputs and whose 2 ends it, after which AutoDelete
  // returns 1 and the loop ends.
  controller_->AutoImport(QStringLiteral("/data/list.csv"));
  EXPECT_EQ(view_.dialogs, (std::vector<std::string>{"matching 120/7", "matching 120/7", "matching 120/7",
                                                      "delete 4", "delete 4", "delete 4", "delete 4"}));
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text, QStringLiteral("There are no (more) matches to delete at this score."));
  EXPECT_EQ(prompt_.shown()[0].caption, QStringLiteral("Delete Matches"));
  const std::vector<std::string> outputs(workers_.calls.end() - 3, workers_.calls.end());
  EXPECT_EQ(outputs, (std::vector<std::string>{"output unique", "output all", "output deleted"}));
  EXPECT_TRUE(controller_->OutputReady());
  EXPECT_EQ(view_.groups(), "FORU Exit");
}

TEST_F(JobControllerTest, AnInspectionThatReachesTheLastPairEnablesTheOutputs) {
  controller_->AutoImport(QStringLiteral("/data/list.csv"));
  // reachesLastPair is false and output is not ready, so Output stays off.
  controller_->InspectMatches();
  EXPECT_EQ(view_.groups(), "FOR- Exit");
  workers_.reachesLastPair = true;
  controller_->InspectMatches();
  EXPECT_EQ(view_.groups(), "FORU Exit");
  // A new file imported clears it.
  controller_->AutoImport(QStringLiteral("/data/other.csv"));
  EXPECT_FALSE(controller_->OutputReady());
}

TEST_F(JobControllerTest, ALaterOpenThatImportsNothingKeepsTheFinishedJobReachable) {
  workers_.reachesLastPair = true;
  controller_->AutoImport(QStringLiteral("/data/list.csv"));
  controller_->InspectMatches();
  ASSERT_EQ(view_.groups(), "FORU Exit");
  const int resets = view_.resets;

  // The wizard cancelled (or the file refused): the finished job's commands
  // and statistics stay.
  workers_.importResult = 1;
  workers_.calls.clear();
  controller_->OpenFile();
  // OpenFile passes an empty file name, so the log reads "import " with a trailing space.
  EXPECT_EQ(workers_.calls, std::vector<std::string>{"import "});
  EXPECT_EQ(view_.groups(), "FORU Exit");
  EXPECT_EQ(view_.resets, resets);
  EXPECT_TRUE(controller_->OutputReady());
  EXPECT_TRUE(prompt_.shown().empty());

  // The job was closed meanwhile (its work table is gone): back to an empty window.
  workers_.records = 0;
  controller_->OpenFile();
  EXPECT_EQ(view_.groups(), "FO-- Exit");
  EXPECT_EQ(view_.resets, resets + 1);
  EXPECT_FALSE(controller_->OutputReady());

  // Before any job finished, a cancelled Open leaves nothing to reach.
  workers_.records = 120;
  controller_->OpenFile();
  EXPECT_EQ(view_.groups(), "FO-- Exit");
}

TEST_F(JobControllerTest, OpenFileSwallowsAnErrorOnceTheWindowIsIdleAndAutoImportLetsItThrough) {
  // The exception leaves RunImport; OpenFile's handler turns File and Options back on and sets the
  // button to Exit, while Results and Output stay off, as runJob left them.
  workers_.duringImport = [] { throw std::runtime_error("disk gone"); };
  controller_->OpenFile();
  EXPECT_EQ(workers_.calls, std::vector<std::string>{"import "});
  EXPECT_EQ(view_.groups(), "FO-- Exit");
  // AutoImport has no handler, so the same error reaches its caller.
  EXPECT_THROW(controller_->AutoImport(QStringLiteral("/data/list.csv")), std::runtime_error);
}

}  // namespace
}  // namespace twinsift::shell
