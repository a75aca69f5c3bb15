// ApplicationWorkers: the application's objects and the job's steps over
// them. Created once at the main window's first activation (and by the
// batch mode), it creates, in this order, the engine host, the parameters,
// the work table, the results, the input information form, the inspect
// window, the global delete, the file output, the import wizard and the
// matching run; connects each to the job context; initialises the engine
// with DATUK (nationality "UK") or DATUS (any other) beside the program; and
// sets up the parameters.
//
// The nationality of the data is the workers' own: switching it (from the
// options dialog, or when the import wizard finds the other nationality's
// data) closes the job open, makes every object again with the other data
// folder and tells the window. Should the other folder fail to load, the
// objects are made again with the nationality before and the user is told.
//
// Owns everything it creates. The work and results tables live in the
// per-user work folder. User-interface thread only.
#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "shell/job_workers.h"
#include "shell/main_window.h"

namespace twinsift {
class TLorvexControl;
class TParameters;
}  // namespace twinsift
namespace twinsift::import {
class TImportWizard;
class TInputInformationForm;
struct ImportSource;
class TWorkTable;
class QtTableChoice;
}  // namespace twinsift::import
namespace twinsift::matching {
class TFindMatches;
class TResults;
}  // namespace twinsift::matching
namespace twinsift::review {
class TDeleteMatches;
class TVerifyMatches;
}  // namespace twinsift::review
namespace twinsift::output {
class TFileOutput;
class TReporting;
}  // namespace twinsift::output

namespace twinsift::shell {

class ApplicationWorkers : public JobWorkers {
 public:
  // Throws std::exception (EngineHostError, EngineError, TableError) when the
  // engine or a table cannot be set up.
  explicit ApplicationWorkers(const WorkerContext& context);
  ~ApplicationWorkers() override;

  int RunImport(const QString& file) override;
  int FindMatches() override;
  void ResetLastViewedPair() override;
  void ForgetTrial() override;
  std::int64_t TrialDelete() override;
  std::int64_t GlobalDelete() override;
  bool InspectMatches(bool outputReady) override;
  void SummaryReport() override;
  void PairsReport() override;
  void OutputUniqueRecords() override;
  void OutputDeletedRecords() override;
  void OutputAllRecords() override;
  void ShowOptions() override;
  std::int64_t WorkTableRecordCount() override;
  // After matching: the word on the level's settings for the data imported
  // (matching/level_advice.h), if there is one.
  std::optional<QString> MatchingAdvice() const;
  void RemoveWorkFiles() override;

  // The objects, for the batch mode.
  TLorvexControl& engineHost() { return *engineHost_; }
  TParameters& parameters() { return *parameters_; }
  import::TWorkTable& workTable() { return *workTable_; }
  import::ImportSource& source() { return *source_; }
  matching::TResults& results() { return *results_; }
  import::TImportWizard& importWizard() { return *importWizard_; }
  matching::TFindMatches& matchingRun() { return *findMatches_; }
  review::TDeleteMatches& globalDelete() { return *deleteMatches_; }
  output::TFileOutput& fileOutput() { return *fileOutput_; }
  output::TReporting& reporting() { return *reporting_; }

 private:
  void build();
  void teardown();
  // Asks, when a job is open, whether to close it; then switches. False
  // when the user kept the job or the other data could not be loaded.
  bool switchNationality(const QString& nationality, bool askToClose);
  // The import wizard's offer: the file looks like the other nationality's
  // data; true when the user wants to switch.
  bool offerNationality(const QString& other, const QString& why);

  WorkerContext context_;
  std::unique_ptr<TLorvexControl> engineHost_;
  std::unique_ptr<TParameters> parameters_;
  std::unique_ptr<import::TWorkTable> workTable_;
  std::unique_ptr<import::ImportSource> source_;
  std::unique_ptr<matching::TResults> results_;
  std::unique_ptr<import::TInputInformationForm> inputInformation_;
  std::unique_ptr<output::TReporting> reporting_;
  std::unique_ptr<review::TVerifyMatches> verifyMatches_;
  std::unique_ptr<review::TDeleteMatches> deleteMatches_;
  std::unique_ptr<output::TFileOutput> fileOutput_;
  std::unique_ptr<import::QtTableChoice> tableChoice_;
  std::unique_ptr<import::TImportWizard> importWizard_;
  std::unique_ptr<matching::TFindMatches> findMatches_;
};

// The production factory of the main window.
std::unique_ptr<JobWorkers> makeApplicationWorkers(const WorkerContext& context);

}  // namespace twinsift::shell
