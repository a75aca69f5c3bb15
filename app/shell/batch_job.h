// The batch mode: one whole job without a window, from the command line.
//
// Import with the guessed mapping (adjusted by --role and --header), the
// matching level (given, or the setting adjusted to the columns as the
// import wizard does), the matching run, the trial at the minimum score, the
// global deletion at the deletion score (the minimum score unless given),
// then the outputs and reports asked for. The user's settings give the
// defaults; the command line's options are not saved (missing settings get
// their defaults stored and the input joins the recent files, as in the
// desktop program). Messages go to `err` as they come;
// progress too unless --quiet.
//
// Exit status: 0 done; 1 the input could not be imported (the message says
// why); 2 a usage error (a --role naming no column); 3 any other failure.
// Requires a QApplication (the workers' dialogs exist, unshown).
#pragma once

#include <QString>
#include <QTextStream>

#include <memory>
#include <optional>

#include "shell/batch_options.h"

namespace twinsift::shell {

class ApplicationWorkers;

int runBatch(const BatchOptions& options, QTextStream& err);

// The objects of one batch run, as runBatch makes them, for a host that
// runs the steps after the set-up its own way (the distributed job).
// Throws what the workers' set-up throws (std::exception).
class BatchSession {
 public:
  BatchSession(const BatchOptions& options, QTextStream& err);
  ~BatchSession();
  BatchSession(const BatchSession&) = delete;
  BatchSession& operator=(const BatchSession&) = delete;

  // The steps before the import: the outputs checked, the input opened and
  // its columns mapped, the matching level chosen and put into the engine.
  // Nothing when the run may go on; else its exit status, the reason printed.
  std::optional<int> Prepare();
  // The whole run (Prepare included); the exit status.
  int Run();
  ApplicationWorkers& workers();
  const QString& nationality() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace twinsift::shell
