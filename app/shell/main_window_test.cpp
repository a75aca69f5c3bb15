/*
 * Exercises the main window with its workers replaced by a recorder and its prompt by a scripted
 * prompt, so each test can read the order of job steps, the enabled command groups and the dialogs
 * shown, all without a user. makeWindow builds each window over INI settings in a temporary
 * folder, with no splash picture and no tray icon, and it counts end-of-step dialogs instead of
 * showing them. The workers are made only at the first activation, so tests call FormActivate
 * themselves before any job. Two further tests check the progress-bar drawing and the error-report
 * text on their own.
 */
#include "shell/main_window.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "shell/error_report.h"
#include "support/qt_test_application.h"
#include "services/scripted_prompt.h"
#include "shell/statistics_panels.h"

namespace twinsift::shell {
namespace {

// The workers as the window sees them: each step recorded; the import and
// the matching may run a test's action while they "work".
struct Recorder {
  // Each entry is one step in call order, such as "import /d/one.csv", "match" or "remove work
  // files"; tests compare the whole vector.
  std::vector<std::string> calls;
  // Hooks run in the middle of the step, so a test can press Stop, close the window, throw or read
  // the command groups while a job is running.
  std::function<void()> duringImport, duringMatching;
  int importResult = 0;
};

// Records the import, the matching and the removal of work files; every other step returns a fixed
// value and records nothing.
class RecordingWorkers : public JobWorkers {
 public:
  explicit RecordingWorkers(Recorder& r) : r_(r) {}
  // The path is recorded exactly as given, so the tests can see which of several dropped files was
  // imported.
  int RunImport(const QString& file) override {
    r_.calls.push_back("import " + file.toStdString());
    if (r_.duringImport) r_.duringImport();
    return r_.importResult;
  }
  // Always finds 3 matches, so a matching that is not stopped reaches the end-of-matching dialog.
  int FindMatches() override {
    r_.calls.push_back("match");
    if (r_.duringMatching) r_.duringMatching();
    return 3;
  }
  void ResetLastViewedPair() override {}
  void ForgetTrial() override {}
  std::int64_t TrialDelete() override { return 2; }
  std::int64_t GlobalDelete() override { return -1; }
  // Echoes whether the results are ready, so inspecting succeeds only when the window says they
  // are.
  bool InspectMatches(bool ready) override { return ready; }
  void SummaryReport() override {}
  void PairsReport() override {}
  void OutputUniqueRecords() override {}
  void OutputDeletedRecords() override {}
  void OutputAllRecords() override {}
  void ShowOptions() override {}
  std::int64_t WorkTableRecordCount() override { return 10; }
  // Recorded so the exit and close tests can see that the work files go away last.
  void RemoveWorkFiles() override { r_.calls.push_back("remove work files"); }

 private:
  Recorder& r_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
  }

  // The nationality is written to the machine settings file, not to the user's file; the user file
  // starts empty.
  std::unique_ptr<TTWProcess> makeWindow(QStringList args = {}, const QString& nationality = QStringLiteral("UK")) {
    MainWindowSetup s;
    auto user = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("u.ini")), QSettings::IniFormat);
    auto machine = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("m.ini")), QSettings::IniFormat);
    machine->setValue(QStringLiteral("nationality"), nationality);
    machine->sync();
    s.settings = std::make_unique<services::SettingsStore>(std::move(user), std::move(machine));
    auto prompt = std::make_unique<services::ScriptedPrompt>();
    prompt_ = prompt.get();
    s.prompt = std::move(prompt);
    s.workers = [this](const WorkerContext&) { return std::make_unique<RecordingWorkers>(recorder_); };
    // Stands in for the end-of-step dialogs: it counts them and always closes them with result 2.
    s.modal = [this](QDialog&) {
      ++endOfStepDialogs_;
      return 2;
    };
    // Both windows in a test share this folder, which lets the single-instance check see the first
    // copy.
    s.instanceFolder = dir_.path();
    s.messagesFolder = QStringLiteral(TWINSIFT_BIN_DIR "/Messages/");
    s.arguments = std::move(args);
    s.splash = false;
    s.trayIcon = false;
    return std::make_unique<TTWProcess>(std::move(s));
  }

  // Renders the command state compactly: "FO-- Exit" means the File and Options groups are on,
  // Results and Output are off, and the Stop button reads Exit.
  std::string groups(TTWProcess& w) {
    return std::string(w.fileGroupEnabled() ? "F" : "-") + (w.optionsGroupEnabled() ? "O" : "-") +
           (w.resultsGroupEnabled() ? "R" : "-") + (w.outputGroupEnabled() ? "U" : "-") + " " +
           w.cmd_Stop()->text().toStdString();
  }

  QTemporaryDir dir_;
  Recorder recorder_;
  services::ScriptedPrompt* prompt_ = nullptr;
  int endOfStepDialogs_ = 0;
};

// A maximum of 0 draws an empty bar reading 0% whatever the value is. Navy comes out as #8080c0
// and pure blue as #8080ff so that black text stays readable, while the orange is kept as it is.
TEST(StatisticsBars, NothingToCountIsEmptyAndDarkBarsAreLightenedForTheirText) {
  QProgressBar widget;
  services::ProgressBar bar;
  bar.maxValue = 0;  // a gauge of 0 of 0
  bar.value = 1;
  drawBar(widget, bar);
  EXPECT_EQ(widget.value(), 0);
  EXPECT_EQ(widget.text(), QStringLiteral("0%"));
  bar.maxValue = 4;
  bar.value = 3;
  bar.barColour = QColor(0, 0, 128);  // navy, under black text
  drawBar(widget, bar);
  EXPECT_EQ(widget.text(), QStringLiteral("75%"));
  EXPECT_TRUE(widget.styleSheet().contains(QStringLiteral("QProgressBar::chunk { background: #8080c0; }")))
      << widget.styleSheet().toStdString();
  bar.barColour = QColor(0, 0, 255);  // pure blue too
  drawBar(widget, bar);
  EXPECT_TRUE(widget.styleSheet().contains(QStringLiteral("QProgressBar::chunk { background: #8080ff; }")))
      << widget.styleSheet().toStdString();
  bar.barColour = QColor(0xE0, 0x8A, 0x1E);  // light enough as it is
  drawBar(widget, bar);
  EXPECT_TRUE(widget.styleSheet().contains(QStringLiteral("background: #e08a1e;"))) << widget.styleSheet().toStdString();
}

TEST_F(MainWindowTest, TheJobsAndTheStepsValuesStartInOneColumn) {
  auto w = makeWindow();
  w->show();
  QApplication::processEvents();
  // Finds a value through the buddy of its caption label, so the test follows the layout's own
  // pairing rather than widget order.
  const auto valueOf = [&](const char* caption) -> QWidget* {
    for (QLabel* l : w->findChildren<QLabel*>())
      if (l->text() == QLatin1String(caption)) return l->buddy();
    return nullptr;
  };
  QWidget* file = valueOf("File in use:");
  QWidget* stepType = valueOf("Step Type:");
  QWidget* soFar = valueOf("Number of records processed so far:");
  ASSERT_TRUE(file && stepType && soFar);
  const int x = file->mapTo(w.get(), QPoint(0, 0)).x();
  EXPECT_EQ(stepType->mapTo(w.get(), QPoint(0, 0)).x(), x);
  EXPECT_EQ(soFar->mapTo(w.get(), QPoint(0, 0)).x(), x);
}

// The import and the matching both run inside FormActivate. During the job every group is off and
// the button reads Stop; afterwards only Results joins File and Options.
TEST_F(MainWindowTest, AFileOnTheCommandLineIsImportedAndMatchedAtTheFirstActivation) {
  auto w = makeWindow({QStringLiteral("/data/list.csv")});
  EXPECT_TRUE(recorder_.calls.empty());  // nothing before the activation
  EXPECT_EQ(groups(*w), "FO-- Exit");
  std::string whileImporting;
  recorder_.duringImport = [&] { whileImporting = groups(*w); };
  w->FormActivate();
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"import /data/list.csv", "match"}));
  EXPECT_EQ(whileImporting, "---- Stop");
  EXPECT_EQ(endOfStepDialogs_, 1);  // the end-of-matching dialog, closed
  EXPECT_EQ(groups(*w), "FOR- Exit");
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Twinsift version 1.06"));
}

// PendingFile keeps the imported path; the second file is neither imported nor remembered.
TEST_F(MainWindowTest, OnlyTheFirstOfSeveralDroppedFilesIsImported) {
  auto w = makeWindow();
  w->FormActivate();
  w->FilesDropped({QStringLiteral("/d/one.csv"), QStringLiteral("/d/two.csv")});
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"import /d/one.csv", "match"}));
  EXPECT_EQ(w->PendingFile(), QStringLiteral("/d/one.csv"));
}

// A stop pressed during matching skips the end-of-matching dialog, so the count stays 0, and
// Results stays off.
TEST_F(MainWindowTest, StopDuringMatchingReturnsToIdleWithoutTheDialogAndWithResultsOff) {
  auto w = makeWindow();
  w->FormActivate();
  recorder_.duringMatching = [&] { w->cmd_Stop()->click(); };
  w->AutoImport(QStringLiteral("/d/one.csv"));
  EXPECT_EQ(endOfStepDialogs_, 0);
  EXPECT_EQ(groups(*w), "FO-- Exit");
}

// The close box pressed during an import only asks the job to stop and leaves the window visible.
// The real close comes from a posted request, which runs once the events are processed.
TEST_F(MainWindowTest, ClosingDuringAnImportStopsItAndThenClosesTheApplication) {
  auto w = makeWindow();
  w->show();
  w->FormActivate();
  bool stayedOpen = false;
  recorder_.duringImport = [&] {
    w->close();  // the close box while the import runs
    stayedOpen = w->isVisible();
  };
  w->AutoImport(QStringLiteral("/d/one.csv"));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(w->status()->StopAsked());
  QApplication::processEvents();  // the posted close request
  EXPECT_EQ(recorder_.calls.back(), "remove work files");
  EXPECT_FALSE(w->isVisible());
}

// Answering No leaves everything as it was; only Yes removes the work files.
TEST_F(MainWindowTest, ExitAsksFirstAndRemovesTheWorkFiles) {
  auto w = makeWindow();
  w->FormActivate();
  prompt_->script(services::Prompt::Answer::No);
  w->cmd_Stop()->click();
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text, QStringLiteral("Are you sure you want to exit Twinsift?"));
  EXPECT_EQ(prompt_->shown()[0].caption, QStringLiteral("Leave Twinsift"));
  EXPECT_TRUE(recorder_.calls.empty());
  prompt_->script(services::Prompt::Answer::Yes);
  w->cmd_Stop()->click();
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"remove work files"});
}

// The copy of the first window's calls is taken before the second window exists. The second
// window's prompt has to be captured at once, because makeWindow repoints prompt_.
TEST_F(MainWindowTest, ASecondCopyShowsItsMessageAndCreatesNothing) {
  auto first = makeWindow();
  first->FormActivate();
  Recorder firstCalls = recorder_;
  auto second = makeWindow({QStringLiteral("/d/one.csv")});
  services::ScriptedPrompt* secondPrompt = prompt_;
  second->FormActivate();
  ASSERT_EQ(secondPrompt->shown().size(), 1u);
  EXPECT_EQ(secondPrompt->shown()[0].text, QStringLiteral("Only one copy of Twinsift can be run at a time"));
  EXPECT_EQ(secondPrompt->shown()[0].caption, QStringLiteral("Application Error"));
  // Even with a file on its command line, the second copy made no workers and imported nothing.
  EXPECT_EQ(recorder_.calls, firstCalls.calls);  // the second copy imported nothing
}

// A stored recent file that no longer exists gets a hidden menu entry, but its setting is not
// erased. The numbers of the remaining entries still map to File1..File4.
TEST_F(MainWindowTest, RecentFilesThatNoLongerExistAreHiddenButKept) {
  const QString kept = dir_.filePath(QStringLiteral("kept.csv"));
  QFile f(kept);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  auto w = makeWindow();
  w->status()->SetRegistryString(QStringLiteral("File1"), kept);
  w->status()->SetRegistryString(QStringLiteral("File2"), dir_.filePath(QStringLiteral("gone.csv")));
  w->FormActivate();
  EXPECT_TRUE(w->recentFileAction(1)->isVisible());
  EXPECT_FALSE(w->recentFileAction(2)->isVisible());
  QString stored;
  w->status()->GetRegistryString(QStringLiteral("File2"), &stored);
  EXPECT_EQ(stored, dir_.filePath(QStringLiteral("gone.csv")));
  w->OpenRecentFile(1);
  EXPECT_EQ(recorder_.calls.front(), "import " + kept.toStdString());
}

// The check is case-sensitive: "us" keeps the UK wording just as "UK" does.
TEST_F(MainWindowTest, USDataIsRelabelledAndOtherNationalitiesKeepTheUKWording) {
  for (const char* n : {"US", "us", "UK"}) {
    auto w = makeWindow({}, QString::fromLatin1(n));
    w->FormActivate();
    const bool us = std::string(n) == "US";
    EXPECT_EQ(w->panels()->importCaption(services::ImportBar::Forenames),
              us ? QStringLiteral("Found First Names") : QStringLiteral("Found Forenames"))
        << n;
    EXPECT_EQ(w->panels()->importCaption(services::ImportBar::Surname),
              us ? QStringLiteral("Found Last Names") : QStringLiteral("Found Surname"));
    EXPECT_EQ(w->panels()->importCaption(services::ImportBar::Postcode), us ? QStringLiteral("Zip") : QStringLiteral("Postcode"));
    EXPECT_EQ(w->panels()->exportCaption(services::ExportBar::BlankPostcodes),
              us ? QStringLiteral("Blank Zips") : QStringLiteral("Blank Postcodes"));
  }
}

// Lines are separated by "\n\r". When no place is known, only the first line is produced.
TEST(ErrorReport, TheLayoutOfTheMessage) {
  EXPECT_EQ(errorReportText(QStringLiteral("disk full"), {QStringLiteral("output"), QStringLiteral("WriteRecords"),
                                                          QStringLiteral("12")}),
            QStringLiteral("Exception: disk full\n\r\n\rHas occurred in unit: output\n\rProcedure: WriteRecords\n\r"
                           "Line number: 12"));
  const std::exception_ptr e = std::make_exception_ptr(std::runtime_error("disk full"));
  EXPECT_EQ(errorReportText(e),
            QStringLiteral("Exception: disk full"));  // no place known: none shown
}

// An error in a job started by the command line at activation reaches the error report through the
// prompt. After that, the Open action shows nothing and the window is back to idle with Exit.
TEST_F(MainWindowTest, AnErrorInAJobStartedFromTheCommandLineReachesTheErrorReport) {
  auto w = makeWindow({QStringLiteral("/d/one.csv")});
  recorder_.duringImport = [] { throw std::runtime_error("the disk went away"); };
  w->FormActivate();
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text, QStringLiteral("Exception: the disk went away"));
  // A job started with Open swallows it once the window is idle again.
  prompt_->clearShown();
  recorder_.calls.clear();
  w->fileOpenAction()->trigger();
  EXPECT_TRUE(prompt_->shown().empty());
  EXPECT_TRUE(w->fileGroupEnabled());
  EXPECT_EQ(w->cmd_Stop()->text(), QStringLiteral("Exit"));
}

}  // namespace
}  // namespace twinsift::shell
