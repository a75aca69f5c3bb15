#include "shell/application_workers.h"

#include "enginehost/lorvex_control.h"
#include "enginehost/parameters.h"
#include "import/import_wizard_form.h"
#include "import/input_information_form.h"
#include "import/select_table_dialog.h"
#include "import/import_source.h"
#include "import/work_table.h"
#include "matching/find_matches.h"
#include "matching/results.h"
#include "output/file_output.h"
#include "output/reporting.h"
#include "review/delete_matches.h"
#include "review/verify_matches.h"
#include "services/app_paths.h"
#include "shell/parameter_dialogs.h"
#include "services/status.h"
#include "tables/table.h"

namespace twinsift::shell {

ApplicationWorkers::ApplicationWorkers(const WorkerContext& c) : context_(c) {
  const QString work = services::workFolder();
  if (work.isEmpty()) throw std::runtime_error("the work folder cannot be created");
  engineHost_ = std::make_unique<TLorvexControl>();
  parameters_ = std::make_unique<TParameters>(*c.prompt);
  workTable_ = std::make_unique<import::TWorkTable>(work);
  source_ = std::make_unique<import::ImportSource>();
  results_ = std::make_unique<matching::TResults>(work);
  inputInformation_ = std::make_unique<import::TInputInformationForm>(c.window);
  reporting_ = std::make_unique<output::TReporting>(*c.prompt, c.modal);
  verifyMatches_ = std::make_unique<review::TVerifyMatches>(*c.prompt, c.window);
  deleteMatches_ = std::make_unique<review::TDeleteMatches>(*c.prompt);
  fileOutput_ = c.saveFile ? std::make_unique<output::TFileOutput>(*c.prompt, c.saveFile)
                           : std::make_unique<output::TFileOutput>(*c.prompt);
  // Without a window (the batch mode) the first table of a workbook or
  // database is taken.
  if (c.window) tableChoice_ = std::make_unique<import::QtTableChoice>(c.window);
  importWizard_ = std::make_unique<import::TImportWizard>(*c.prompt, c.messages, tableChoice_.get(), c.modal, c.window);
  findMatches_ = std::make_unique<matching::TFindMatches>(*c.prompt);

  const JobContext job{results_.get(), c.status, engineHost_.get(), parameters_.get(), workTable_.get(), c.status, source_.get()};
  reporting_->Connect(job);
  verifyMatches_->Connect(job);
  deleteMatches_->Connect(job);
  fileOutput_->Connect(job);
  findMatches_->Connect(job);

  engineHost_->InitialiseEngine(
      services::dataFolder(c.nationality == QLatin1String("UK") ? QStringLiteral("DATUK") : QStringLiteral("DATUS")));
  parameters_->Setup(engineHost_.get(), c.status);
  parameters_->SetNationality(c.nationality);
  const import::TWorkTable* table = workTable_.get();
  parameters_->SetFieldLookup([table](const QString& name) { return table->HasField(name); });
  importWizard_->Connect(job, c.nationality, inputInformation_.get());
  importWizard_->Wizard().SetLevelQuestion(
      [this] { return AskMatchingLevel(*parameters_, *context_.prompt, context_.modal); });
}

ApplicationWorkers::~ApplicationWorkers() = default;

int ApplicationWorkers::RunImport(const QString& file) { return importWizard_->Run(file); }

int ApplicationWorkers::FindMatches() { return findMatches_->FindMatches(); }

void ApplicationWorkers::ResetLastViewedPair() { review::TVerifyMatches::ResetLastViewedRecord(); }

void ApplicationWorkers::ForgetTrial() { deleteMatches_->ForgetTrial(); }

std::int64_t ApplicationWorkers::TrialDelete() {
  const int count = deleteMatches_->Trial();
  results_->PotentialDeletions = count;
  return count;
}

std::int64_t ApplicationWorkers::GlobalDelete() { return deleteMatches_->GlobalDelete(); }

bool ApplicationWorkers::InspectMatches(bool outputReady) {
  verifyMatches_->SetOutputReady(outputReady);
  verifyMatches_->ShowInspect(context_.modal);
  return verifyMatches_->OutputReady();
}

void ApplicationWorkers::SummaryReport() { reporting_->PrintMatchingSummary(); }
void ApplicationWorkers::PairsReport() { reporting_->PrintMatchingPairs(); }
void ApplicationWorkers::OutputUniqueRecords() { fileOutput_->OutputUniqueRecords(); }
void ApplicationWorkers::OutputDeletedRecords() { fileOutput_->OutputDeletedRecords(); }
void ApplicationWorkers::OutputAllRecords() { fileOutput_->OutputAllRecords(); }

void ApplicationWorkers::ShowOptions() { shell::ShowOptions(*parameters_, context_.modal, false, false); }

std::int64_t ApplicationWorkers::WorkTableRecordCount() {
  tables::Table* t = workTable_->WorkTable1();
  return t ? t->recordCount() : 0;
}

void ApplicationWorkers::RemoveWorkFiles() {
  workTable_->DeleteTable();
  results_->DeleteTable();
}

std::unique_ptr<JobWorkers> makeApplicationWorkers(const WorkerContext& context) {
  return std::make_unique<ApplicationWorkers>(context);
}

}  // namespace twinsift::shell
