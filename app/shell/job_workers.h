// JobWorkers: what the job controller asks of the application's workers.
//
// The main window and the batch mode drive one deduplication job through
// these steps: the import wizard, the matching run, the global delete's trial
// and global passes, the inspection, the reports and the three outputs. The
// application implements it over the real workers (AppWorkers); the job
// controller's tests implement it with fakes that record the calls.
// User-interface thread only.
#pragma once

#include <QString>

#include <cstdint>

namespace twinsift::shell {

class JobWorkers {
 public:
  virtual ~JobWorkers() = default;

  // The import wizard: imports `file` (asks for one when empty). 0 when the
  // file was imported; any other value when the user cancelled or the file
  // could not be imported (the wizard has said why).
  virtual int RunImport(const QString& file) = 0;
  // The matching run; negative when it failed.
  virtual int FindMatches() = 0;
  // The inspection's last viewed pair is forgotten: the next inspection
  // starts at the first pair.
  virtual void ResetLastViewedPair() = 0;

  // The global delete: the remembered trial is forgotten; the trial pass at
  // the minimum score (its count is also stored as the results' potential
  // deletions); the global pass with its score prompt (negative when
  // cancelled or a table was not there, else the records marked).
  virtual void ForgetTrial() = 0;
  virtual std::int64_t TrialDelete() = 0;
  virtual std::int64_t GlobalDelete() = 0;

  // The inspect window, shown modally; takes the current OutputReady and
  // gives it back (set once the user reached the last pair).
  virtual bool InspectMatches(bool outputReady) = 0;

  virtual void SummaryReport() = 0;
  virtual void PairsReport() = 0;
  virtual void OutputUniqueRecords() = 0;
  virtual void OutputDeletedRecords() = 0;
  virtual void OutputAllRecords() = 0;

  // The options dialog, not silent, without the level defaults.
  virtual void ShowOptions() = 0;
  virtual std::int64_t WorkTableRecordCount() = 0;
  // Closes the work and results tables and deletes their files.
  virtual void RemoveWorkFiles() = 0;
};

}  // namespace twinsift::shell
