/*
 * Drives a deduplication job as a chain of nested calls. runJob imports, AutoMatching finds pairs
 * and runs a trial deletion, EndOfMatchingDialog loops over the user's choices, AutoDelete runs a
 * global pass and EndOfDeleteDialog loops over the outputs. resultsReady_ and outputReady_ record
 * what a finished job offers, so a later import that brings nothing can restore its command
 * groups. After each worker returns, its stage reads the status object's stop flags and goes back
 * to idle instead of carrying on.
 */
#include "shell/job_controller.h"

#include <algorithm>
#include <exception>

#include "services/prompt.h"
#include "services/status.h"

namespace twinsift::shell {

namespace {
// End-of-step dialog results.
constexpr int kGoOn = 1;
// Result codes shared by both end-of-step dialogs; what 9, 10 and 11 do depends on which dialog
// returned them.
constexpr int kCancel = 2;
constexpr int kButton9 = 9;
constexpr int kButton10 = 10;
constexpr int kButton11 = 11;
}  // namespace

JobController::JobController(JobWorkers& workers, JobView& view, services::TStatus& status, services::Prompt& prompt)
    : workers_(workers), view_(view), status_(status), prompt_(prompt) {}

void JobController::OpenFile() {
  try {
    // Only std::exception is caught here; any other exception leaves OpenFile.
    runJob(QString());
  } catch (const std::exception&) {
    // The step that failed has reported what it could; the window goes back
    // to idle so that the user can carry on. The job before may be gone.
    resultsReady_ = outputReady_ = false;
    view_.EnableFileCommands(true);
    view_.EnableOptionsCommands(true);
    view_.SetRunning(false);
  }
}

void JobController::AutoImport(const QString& file) { runJob(file); }

void JobController::runJob(const QString& file) {
  // Taken before any group is switched off, so that afterwards the controller can tell whether a
  // finished job's commands can be restored.
  const bool hadResults = resultsReady_;
  const bool hadOutput = outputReady_;
  view_.EnableFileCommands(false);
  view_.EnableOptionsCommands(false);
  view_.EnableResultsCommands(false);
  view_.EnableOutputCommands(false);
  view_.SetRunning(true);
  const int imported = workers_.RunImport(file);
  // RunImport returns 0 for a full import; a stop request turns even a 0 into the end of the job.
  if (imported == 0 && !status_.StopAsked()) {
    resultsReady_ = outputReady_ = false;
    AutoMatching();
    return;
  }
  backToIdle();
  // The window is closing, so nothing is enabled, reset or said.
  if (status_.CloseAfterStop()) {
    view_.PostCloseRequest();
    return;
  }
  // Nothing was imported (the wizard was cancelled or refused the file):
  // the finished job is still there, with its statistics and its commands.
  if (imported != 0 && hadResults && workers_.WorkTableRecordCount() > 0) {
    view_.EnableResultsCommands(true);
    view_.EnableOutputCommands(hadOutput);
    return;
  }
  resultsReady_ = outputReady_ = false;
  view_.ResetStatistics();
  if (status_.StopAsked()) {
    // A stop is not a failure: say what came of it.
    prompt_.message(QStringLiteral("The import was stopped after %1 records. Nothing was matched or deleted; open the "
                                   "file again to import it whole.")
                        .arg(workers_.WorkTableRecordCount()),
                    QStringLiteral("Import Stopped"), services::Prompt::Icon::Information);
  }
}

void JobController::backToIdle() {
  view_.EnableFileCommands(true);
  view_.EnableOptionsCommands(true);
  view_.SetRunning(false);
}

void JobController::AutoMatching() {
  workers_.ForgetTrial();
  const int found = workers_.FindMatches();
  workers_.ResetLastViewedPair();
  // A negative count is a failure and gets no message here; a stop is reported, and a close
  // request takes precedence over both. max turns a stopped failure of -1 into "0 pairs".
  if (found < 0 || status_.StopAsked()) {
    backToIdle();
    if (status_.CloseAfterStop()) {
      view_.PostCloseRequest();
    } else if (status_.StopAsked()) {
      prompt_.message(QStringLiteral("Matching was stopped after %1 pairs had been found. Nothing was deleted; open the "
                                     "file again to match it whole.")
                          .arg(std::max(found, 0)),
                      QStringLiteral("Matching Stopped"), services::Prompt::Icon::Information);
    }
    return;
  }
  const std::int64_t trial = workers_.TrialDelete();
  // Output stays off until AutoDelete or InspectMatches turns it on.
  resultsReady_ = true;
  view_.EnableFileCommands(true);
  view_.EnableOptionsCommands(true);
  view_.EnableResultsCommands(true);
  view_.SetRunning(false);
  EndOfMatchingDialog(workers_.WorkTableRecordCount(), trial);
}

void JobController::EndOfMatchingDialog(std::int64_t records, std::int64_t trialCount) {
  for (;;) {
    const int result = view_.ShowEndOfMatching(records, trialCount);
    switch (result) {
      case kButton9:
        workers_.SummaryReport();
        break;
      case kButton10:
        workers_.PairsReport();
        break;
      case kButton11:
        InspectMatches();
        break;
      case kGoOn:
        // A deletion that marked nothing or was cancelled shows this dialog again.
        if (AutoDelete() == kGoOn) return;
        break;
      default:
        return;  // Cancel or the close box
    }
  }
}

int JobController::AutoDelete() {
  const std::int64_t deleted = workers_.GlobalDelete();
  // A negative result means the pass was cancelled; 11 returns the user to the end-of-matching
  // dialog.
  if (deleted < 0) return kButton11;
  if (deleted == 0) {
    prompt_.message(QStringLiteral("There are no (more) matches to delete at this score."),
                    QStringLiteral("Delete Matches"), services::Prompt::Icon::Warning);
    return kButton11;
  }
  view_.EnableOutputCommands(true);
  EndOfDeleteDialog(deleted);
  outputReady_ = true;
  return kGoOn;
}

int JobController::EndOfDeleteDialog(std::int64_t deleted) {
  for (;;) {
    switch (view_.ShowEndOfDelete(deleted)) {
      case kButton9:
        workers_.OutputUniqueRecords();
        break;
      case kButton10:
        workers_.OutputAllRecords();
        break;
      case kButton11:
        workers_.OutputDeletedRecords();
        break;
      case kCancel:
        // Only 2 ends this loop; 1 or any other unlisted code shows the dialog again.
        return kCancel;
      default:
        break;
    }
  }
}

void JobController::ShowOptions() {
  workers_.ShowOptions();
  // A job whose work table still holds records is left alone; only an emptied table (the options
  // closed the job) clears the groups and the statistics.
  if (!resultsReady_ || workers_.WorkTableRecordCount() > 0) return;
  resultsReady_ = outputReady_ = false;
  view_.EnableResultsCommands(false);
  view_.EnableOutputCommands(false);
  view_.ResetStatistics();
}

void JobController::InspectMatches() {
  // The current state goes in and the worker's answer replaces it; afterwards the trial is
  // forgotten, just as before each matching run.
  outputReady_ = workers_.InspectMatches(outputReady_);
  workers_.ForgetTrial();
  view_.EnableOutputCommands(outputReady_);
}

}  // namespace twinsift::shell
