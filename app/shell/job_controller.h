// JobController: the road of one deduplication job, as the main window runs
// it: import, matching, the end-of-matching choices (reports, inspection,
// global deletion) and, after a deletion, the outputs; and the command
// groups each step enables.
//
// It holds no widget: it works through JobWorkers (the steps), JobView (the
// command groups, the bottom button, the two end-of-step dialogs and the
// close request) and the status object's stop flags, so the whole road runs
// in tests with fakes. User-interface thread only; a job runs to its end
// inside the call that starts it.
#pragma once

#include <QString>

#include <cstdint>

#include "shell/job_workers.h"

namespace twinsift::services {
class Prompt;
class TStatus;
}  // namespace twinsift::services

namespace twinsift::shell {

class JobView {
 public:
  virtual ~JobView() = default;
  virtual void EnableFileCommands(bool on) = 0;
  virtual void EnableOptionsCommands(bool on) = 0;
  virtual void EnableResultsCommands(bool on) = 0;
  virtual void EnableOutputCommands(bool on) = 0;
  // The bottom button: "Stop" while a step runs, "Exit" otherwise.
  virtual void SetRunning(bool running) = 0;
  virtual void ResetStatistics() = 0;
  // Asks the application to close once the current call has returned.
  virtual void PostCloseRequest() = 0;
  // The two end-of-step dialogs, shown once each call; their results are
  // 1 (go on), 2 (cancel or finish), 9, 10 or 11 (their other buttons).
  virtual int ShowEndOfMatching(std::int64_t records, std::int64_t trialCount) = 0;
  virtual int ShowEndOfDelete(std::int64_t deleted) = 0;
};

class JobController {
 public:
  JobController(JobWorkers& workers, JobView& view, services::TStatus& status, services::Prompt& prompt);

  // The job with the file (AutoImport) or with a file the wizard asks for
  // (OpenFile). OpenFile swallows any error its job raises, once the window
  // is idle again; AutoImport lets it through to the error report.
  void OpenFile();
  void AutoImport(const QString& file);
  void AutoMatching();
  // 1 when records were deleted, 11 when the pass was cancelled or deleted
  // nothing (the end-of-matching dialog is shown again).
  int AutoDelete();
  void InspectMatches();
  // The options dialog; a job it closed (another nationality of the data)
  // takes its commands and statistics with it.
  void ShowOptions();
  void EndOfMatchingDialog(std::int64_t records, std::int64_t trialCount);
  int EndOfDeleteDialog(std::int64_t deleted);

  // The Output commands may be enabled.
  bool OutputReady() const { return outputReady_; }

 private:
  void runJob(const QString& file);
  void backToIdle();

  JobWorkers& workers_;
  JobView& view_;
  services::TStatus& status_;
  services::Prompt& prompt_;
  // A finished matching run whose results the Results commands reach; it
  // stays reachable when a later Open imports nothing.
  bool resultsReady_ = false;
  bool outputReady_ = false;
};

}  // namespace twinsift::shell
