/*
 * Builds and owns the application's worker objects, wires them to one shared job context, and
 * forwards the job's steps to them. build makes the objects, connects each to a JobContext of
 * pointers into the others, loads the engine's data folder for the current nationality, then sets
 * up the parameters and the import wizard; teardown destroys them in exactly the reverse order.
 * Switching nationality is a teardown and a rebuild under the new value, falling back to the old
 * one when the rebuild throws. The other job steps each delegate to one object.
 */
#include "shell/application_workers.h"

#include "enginehost/lorvex_control.h"
#include "enginehost/parameters.h"
#include "import/import_wizard_form.h"
#include "import/input_information_form.h"
#include "import/select_table_dialog.h"
#include "import/import_source.h"
#include "import/work_table.h"
#include "matching/find_matches.h"
#include "matching/level_advice.h"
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

// The context is kept by value so that build can run again after switchNationality changes
// context_.nationality.
ApplicationWorkers::ApplicationWorkers(const WorkerContext& c) : context_(c) { build(); }

void ApplicationWorkers::build() {
  const WorkerContext& c = context_;
  const QString work = services::workFolder();
  // Throws before any object exists, so a failed first build leaves nothing half made.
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
  // tableChoice_ is null in batch mode, which the wizard receives as a null chooser.
  importWizard_ = std::make_unique<import::TImportWizard>(*c.prompt, c.messages, tableChoice_.get(), c.modal, c.window);
  findMatches_ = std::make_unique<matching::TFindMatches>(*c.prompt);

  // These pointers stay valid until teardown, which resets every connected object before the
  // objects they point to.
  const JobContext job{results_.get(), c.status, engineHost_.get(), parameters_.get(), workTable_.get(), c.status, source_.get()};
  reporting_->Connect(job);
  verifyMatches_->Connect(job);
  deleteMatches_->Connect(job);
  fileOutput_->Connect(job);
  findMatches_->Connect(job);

  // "UK" selects DATUK; any other nationality selects DATUS.
  engineHost_->InitialiseEngine(
      services::dataFolder(c.nationality == QLatin1String("UK") ? QStringLiteral("DATUK") : QStringLiteral("DATUS")));
  parameters_->Setup(engineHost_.get(), c.status);
  parameters_->SetNationality(c.nationality);
  const import::TWorkTable* table = workTable_.get();
  // Captures the work table itself rather than this, so the lookup answers from the table made in
  // the same build.
  parameters_->SetFieldLookup([table](const QString& name) { return table->HasField(name); });
  importWizard_->Connect(job, c.nationality, inputInformation_.get());
  // Reads parameters_ through this at call time, so the question always uses the objects of the
  // latest build.
  importWizard_->Wizard().SetLevelQuestion(
      [this] { return AskMatchingLevel(*parameters_, *context_.prompt, context_.modal); });
  // Only the window offers another nationality: a batch run is given its own.
  if (c.window && !c.nationalityFixed)
    importWizard_->SetNationalityOffer([this](const QString& other, const QString& why) { return offerNationality(other, why); });
}

void ApplicationWorkers::teardown() {
  findMatches_.reset();
  importWizard_.reset();
  tableChoice_.reset();
  fileOutput_.reset();
  deleteMatches_.reset();
  verifyMatches_.reset();
  reporting_.reset();
  inputInformation_.reset();
  results_.reset();
  source_.reset();
  workTable_.reset();
  parameters_.reset();
  engineHost_.reset();
}

bool ApplicationWorkers::switchNationality(const QString& nationality, bool askToClose) {
  // The same nationality needs no rebuild and counts as success.
  if (nationality == context_.nationality) return true;
  // Only asks when a job is open; the default is No, and any answer but Yes keeps the job and the
  // nationality.
  if (askToClose && WorkTableRecordCount() > 0 &&
      context_.prompt->question(QStringLiteral("The file now open was read as %1 data. Changing the nationality of the "
                                               "data to %2 closes it: its matches can no longer be inspected, deleted "
                                               "or written.\n\nChange the nationality now?")
                                    .arg(context_.nationality, nationality),
                                QStringLiteral("Nationality of the Data"), services::Prompt::Buttons::YesNo,
                                services::Prompt::Icon::Question, services::Prompt::Answer::No) != services::Prompt::Answer::Yes)
    return false;
  // The open job's tables are deleted while their objects still exist; nothing of the job carries
  // over to the other nationality.
  RemoveWorkFiles();
  const QString before = context_.nationality;
  teardown();
  context_.nationality = nationality;
  try {
    build();
  } catch (const std::exception& e) {
    // The partly built objects are discarded and rebuilt with the nationality before; this second
    // build is not caught, so an exception from it reaches the caller.
    teardown();
    context_.nationality = before;
    build();
    context_.prompt->message(QStringLiteral("Twinsift cannot switch to %1 data: %2\n\nIt stays with %3 data.")
                                 .arg(nationality, QString::fromLocal8Bit(e.what()), before),
                             QStringLiteral("Nationality of the Data"), services::Prompt::Icon::Warning);
    return false;
  }
  // The window's callback is optional; batch runs may leave it empty.
  if (context_.nationalityChanged) context_.nationalityChanged(nationality);
  return true;
}

bool ApplicationWorkers::offerNationality(const QString& other, const QString& why) {
  QString text = why + QStringLiteral("\n\nSwitch to %1 data and read the file as such? The choice is kept for the "
                                      "files you open later; Options changes it back.")
                           .arg(other);
  // The default answer here is Yes, unlike the switch from the options dialog.
  if (WorkTableRecordCount() > 0) text += QStringLiteral(" The file now open is closed.");
  return context_.prompt->question(text, QStringLiteral("Nationality of the Data"), services::Prompt::Buttons::YesNo,
                                   services::Prompt::Icon::Question, services::Prompt::Answer::Yes) == services::Prompt::Answer::Yes;
}

ApplicationWorkers::~ApplicationWorkers() = default;

int ApplicationWorkers::RunImport(const QString& file) {
  const int result = importWizard_->Run(file);
  // Any result other than kNationalitySwitch is the wizard's own outcome.
  if (result != import::kNationalitySwitch) return result;
  // The path is copied now because the switch destroys this wizard along with its state.
  const QString path = importWizard_->Wizard().SourcePath();
  // No second question: the user already agreed in offerNationality. A failed switch reports 1.
  if (!switchNationality(importWizard_->RequestedNationality(), false)) return 1;
  return importWizard_->Run(path);
}

int ApplicationWorkers::FindMatches() {
  const int found = findMatches_->FindMatches();
  // Advice is only given for a run that finished (a non-negative count) and was not stopped by the
  // user.
  if (found >= 0 && !context_.status->StopAsked())
    if (const auto advice = MatchingAdvice())
      context_.prompt->message(*advice, QStringLiteral("Matching Advice"), services::Prompt::Icon::Information);
  return found;
}

std::optional<QString> ApplicationWorkers::MatchingAdvice() const {
  const auto level = level_from_caption(parameters_->MatchingLevel().toStdString());
  // A level caption that does not parse gives no advice.
  if (!level) return std::nullopt;
  const import::ImportCounters& c = source_->counters;
  matching::LevelAdviceFacts facts;
  facts.level = *level;
  facts.matchPremise = parameters_->MatchPremise();
  facts.noOneEmptyPremise = parameters_->NoOneEmptyPremise();
  // With no work table the record count is 0, and withoutCompany then comes out as minus the
  // companies counted.
  facts.records = static_cast<int>(workTable_->WorkTable1() ? workTable_->WorkTable1()->recordCount() : 0);
  facts.withoutCompany = facts.records - c.companyPresent;
  facts.withoutNumber = c.addressWithoutNumber;
  return matching::LevelAdvice(facts);
}

void ApplicationWorkers::ResetLastViewedPair() { review::TVerifyMatches::ResetLastViewedRecord(); }

void ApplicationWorkers::ForgetTrial() { deleteMatches_->ForgetTrial(); }

std::int64_t ApplicationWorkers::TrialDelete() {
  const int count = deleteMatches_->Trial();
  // The trial's count is kept on the results as the potential deletions.
  results_->PotentialDeletions = count;
  return count;
}

std::int64_t ApplicationWorkers::GlobalDelete() { return deleteMatches_->GlobalDelete(); }

bool ApplicationWorkers::InspectMatches(bool outputReady) {
  verifyMatches_->SetOutputReady(outputReady);
  verifyMatches_->ShowInspect(context_.modal);
  // The inspect window may change the flag, so it is read back after the window closes.
  return verifyMatches_->OutputReady();
}

void ApplicationWorkers::SummaryReport() { reporting_->PrintMatchingSummary(); }
void ApplicationWorkers::PairsReport() { reporting_->PrintMatchingPairs(); }
void ApplicationWorkers::OutputUniqueRecords() { fileOutput_->OutputUniqueRecords(); }
void ApplicationWorkers::OutputDeletedRecords() { fileOutput_->OutputDeletedRecords(); }
void ApplicationWorkers::OutputAllRecords() { fileOutput_->OutputAllRecords(); }

void ApplicationWorkers::ShowOptions() {
  QString nationality = context_.nationality;
  const QString fixed = QStringLiteral("The nationality of the data is set for every user of this computer.");
  // When the nationality is fixed no pointer is passed, so the dialog cannot change it; a
  // cancelled dialog changes nothing.
  if (!shell::ShowOptions(*parameters_, context_.modal, false, false, context_.nationalityFixed ? nullptr : &nationality,
                          context_.nationalityFixed ? fixed : QString()))
    return;
  // Asks before closing an open job; an unchanged nationality returns at once.
  switchNationality(nationality, true);
}

std::int64_t ApplicationWorkers::WorkTableRecordCount() {
  tables::Table* t = workTable_->WorkTable1();
  // No table yet counts as no records.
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
