#include "shell/batch_job.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSpinBox>

#include <algorithm>
#include <ctime>
#include <optional>
#include <exception>
#include <memory>

#include "enginehost/engine_workers.h"
#include "enginehost/matching_level.h"
#include "enginehost/parameters.h"
#include "enginehost/lorvex_control.h"
#include "import/import_wizard.h"
#include "import/job_plan.h"
#include "import/source_error.h"
#include "import/import_wizard_form.h"
#include "import/work_table.h"
#include "matching/find_matches.h"
#include "matching/results.h"
#include "output/file_output.h"
#include "output/replacing_file.h"
#include "output/table_csv.h"
#include "output/reporting.h"
#include "review/delete_matches.h"
#include "services/app_paths.h"
#include "shell/application_workers.h"
#include "shell/batch_outputs.h"
#include "shell/batch_progress_view.h"
#include "shell/error_report.h"
#include "services/message_catalogue.h"
#include "services/scripted_prompt.h"
#include "services/status.h"
#include "tables/table.h"

namespace twinsift::shell {
namespace {

// Every message shown goes to standard error; every question takes its
// default and file prompts are cancelled. The one number asked, the
// deletion's score, is the run's (held within the box's bounds, as the
// box would hold a value typed into it).
class BatchPrompt : public services::ScriptedPrompt {
 public:
  explicit BatchPrompt(QTextStream& err) : err_(err) {}
  void message(const QString& text, const QString& caption, Icon icon) override {
    services::ScriptedPrompt::message(text, caption, icon);
    ++messages_;
    err_ << "twinsift: " << caption << ": " << QString(text).replace(QLatin1String("\n\r"), QLatin1String("\n"))
         << Qt::endl;
  }
  Answer question(const QString& text, const QString& caption, Buttons buttons, Icon icon,
                  Answer defaultAnswer) override {
    err_ << "twinsift: " << caption << ": " << text << Qt::endl;
    return services::ScriptedPrompt::question(text, caption, buttons, icon, defaultAnswer);
  }
  std::optional<int> number(const QString&, const QString&, int, int minimum, int maximum, int) override {
    return std::clamp(number_, minimum, maximum);
  }
  void SetNumber(int n) { number_ = n; }
  // Messages printed so far.
  int messages() const { return messages_; }

 private:
  QTextStream& err_;
  int messages_ = 0;
  int number_ = 0;
};

QStringList allColumns(const tables::Table& table) {
  QStringList names;
  for (const tables::Column& c : table.columns()) names << c.name;
  return names;
}

// Each step's wall-clock time, and the processor time of all its threads.
class StepClock {
 public:
  StepClock() { clock_.start(); }
  // The seconds since the last lap, as printed; the processor time with it.
  QString Lap() {
    const std::clock_t now = std::clock();
    processor_ = static_cast<double>(now - processorStart_) / CLOCKS_PER_SEC;
    processorStart_ = now;
    return QString::number(static_cast<double>(clock_.restart()) / 1000.0, 'f', 2);
  }
  QString Processor() const { return QStringLiteral(" (%1 s processor)").arg(processor_, 0, 'f', 2); }

 private:
  QElapsedTimer clock_;
  std::clock_t processorStart_ = std::clock();
  double processor_ = 0;
};

// One batch run, step by step. A step returns the exit status that ends the
// run, or nothing to go on.
class BatchRun {
 public:
  using Outcome = std::optional<int>;

  BatchRun(const BatchOptions& o, QTextStream& err, BatchPrompt& prompt, ApplicationWorkers& workers)
      : o_(o), err_(err), prompt_(prompt), workers_(workers), wizard_(workers.importWizard().Wizard()),
        parameters_(workers.parameters()),
        workTables_({workers.workTable().TablePath(), workers.results().TablePath()}) {}

  // The steps up to the import.
  Outcome Prepare() {
    for (Outcome (BatchRun::*step)() : {&BatchRun::checkOutputs, &BatchRun::openInput, &BatchRun::mapColumns,
                                        &BatchRun::chooseLevel})
      if (const Outcome end = (this->*step)()) return end;
    return {};
  }

  int Run() {
    if (const Outcome end = Prepare()) return *end;
    if (!o_.planFile.isEmpty()) return writePlan();
    for (Outcome (BatchRun::*step)() : {&BatchRun::import, &BatchRun::match, &BatchRun::deleteDuplicates,
                                        &BatchRun::writeOutputs, &BatchRun::writeReports})
      if (const Outcome end = (this->*step)()) return *end;
    workers_.RemoveWorkFiles();
    return 0;
  }

 private:
  void say(const QString& line) {
    if (!o_.quiet) err_ << "twinsift: " << line << Qt::endl;
  }
  Outcome refuse(const QString& line, int status) {
    err_ << "twinsift: " << line << Qt::endl;
    return status;
  }

  // Every output is checked before anything is imported.
  Outcome checkOutputs() {
    if (const QString problem = CheckBatchOutputs(o_, QString(), workTables_); !problem.isEmpty()) return refuse(problem, 2);
    return {};
  }

  Outcome openInput() {
    const int shownBefore = prompt_.messages();
    if (wizard_.Open(o_.input) != 0) {
      // The refusal itself has been printed as it was shown; it is not repeated.
      const bool said = prompt_.messages() > shownBefore || wizard_.LastMessage().isEmpty();
      return refuse(o_.input + QStringLiteral(": the file could not be imported") +
                        (said ? QString() : QStringLiteral(" (%1)").arg(wizard_.LastMessage())),
                    1);
    }
    // The record outputs' files, now that the source's format is known.
    if (const QString problem = CheckBatchOutputs(o_, wizard_.Layout().FormatName, workTables_); !problem.isEmpty())
      return refuse(problem, 2);
    // A warning, not a refusal: the run goes on with the nationality it was given.
    if (const auto other = wizard_.OtherNationality())
      err_ << "twinsift: " << import::NationalityMismatchText(wizard_.Evidence(), wizard_.Uk())
           << QStringLiteral(" Give --nationality %1 to read it as %1 data.").arg(*other) << Qt::endl;
    return {};
  }

  // The guessed mapping, with --header and --role applied.
  Outcome mapColumns() {
    if (o_.header) wizard_.SetHeader(*o_.header);
    for (const BatchRole& r : o_.roles) {
      QString why;
      if (!wizard_.SetRoleFor(r.column, r.role, &why)) return refuse(QStringLiteral("--role %1=%2: %3").arg(r.column, r.role, why), 2);
    }
    // The mapping used, a line a column: its name where the source gives
    // one, its role, and what decided it.
    QStringList roles;
    const import::GuessResult& guess = wizard_.Guess();
    for (int c = 1; c <= wizard_.Layout().FieldCount; ++c) {
      const auto k = static_cast<std::size_t>(c);
      const QString role = wizard_.Layout().RoleNames[k];
      roles << role;
      const QString name = k < guess.columnNames.size() ? guess.columnNames[k] : QString();
      const bool forced = std::any_of(o_.roles.begin(), o_.roles.end(), [&](const BatchRole& r) {
        return r.column == QString::number(c) || (!name.isEmpty() && r.column.compare(name, Qt::CaseInsensitive) == 0);
      });
      const QString why = forced                                                  ? QStringLiteral("as --role gives it")
                          : k < guess.namedRoles.size() && guess.namedRoles[k] == role ? QStringLiteral("by its name")
                                                                                  : QStringLiteral("by its values");
      say(QStringLiteral("column %1%2: %3, %4")
              .arg(c)
              .arg(name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name))
              .arg(role, why));
    }
    if (!wizard_.RolesSufficient()) {
      err_ << "twinsift: " << o_.input << ": " << import::InsufficientRolesMessage() << Qt::endl;
      return refuse(QStringLiteral("the columns were read as %1; name them with --role COLUMN=ROLE").arg(roles.join(QStringLiteral(", "))),
                    1);
    }
    return {};
  }

  // The matching level: given, or the setting adjusted to the columns.
  Outcome chooseLevel() {
    if (o_.level) {
      const auto level = level_from_option_name(o_.level->toStdString());
      const LevelRule& rule = level_rule(*level);
      const std::string_view caption = level_caption(*level, parameters_.GetNationality().toStdString());
      parameters_.SetMatchingLevel(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
      parameters_.SetMatchGender(rule.default_match_gender);
      parameters_.SetMatchPremise(rule.default_match_premise);
      parameters_.SetNoOneEmptyPremise(false);
      parameters_.SetMinimumScore(rule.default_minimum_score);
    } else {
      wizard_.AdjustMatchingLevel();
    }
    if (o_.matchGender) parameters_.SetMatchGender(*o_.matchGender);
    if (o_.matchPremise) parameters_.SetMatchPremise(*o_.matchPremise);
    if (o_.noOneEmptyPremise) parameters_.SetNoOneEmptyPremise(*o_.noOneEmptyPremise);
    if (o_.minScore) parameters_.SetMinimumScore(*o_.minScore);
    // In force from the import on, as when the level is chosen in the
    // window: the import generates its records, and saves them for the
    // matching run, under the level's settings.
    parameters_.ApplyMatchingLevel();
    clock_ = StepClock();
    return {};
  }

  // The plan of a job that imports and matches elsewhere, as this run would.
  int writePlan() {
    import::JobPlan plan;
    plan.importPostcodeField = parameters_.PostcodeField() == QLatin1String("ZIP") ? PostcodeField::Zip : PostcodeField::Postcode;
    // The work table's columns decide the matching run's postcode field, as
    // after an import.
    wizard_.CreateTable();
    parameters_.ApplyMatchingLevel();
    plan.matchPostcodeField = parameters_.PostcodeField() == QLatin1String("ZIP") ? PostcodeField::Zip : PostcodeField::Postcode;
    const import::ImportSource& source = workers_.source();
    const import::LayoutDescription& l = source.layout;
    plan.sourceFile = source.SourceFile;
    plan.sourceTable = source.SourceTable;
    plan.formatName = l.FormatName;
    plan.delimiter = l.Delimiter;
    plan.quoteChar = l.QuoteChar;
    plan.quotedText = l.QuotedText;
    plan.headerFlag = l.HeaderFlag;
    plan.headerLines = l.HeaderLines;
    for (int k = 1; k <= l.FieldCount; ++k) {
      plan.widths.push_back(l.FieldWidths[static_cast<std::size_t>(k)]);
      plan.roles.push_back(l.RoleNames[static_cast<std::size_t>(k)]);
    }
    plan.sourceFieldNames = l.SourceFieldNames;
    plan.nationality = parameters_.GetNationality();
    plan.engineLibrary = TLorvexControl::EngineLibraryPath();
    plan.dataFolder = services::dataFolder(plan.nationality == QLatin1String("UK") ? QStringLiteral("DATUK") : QStringLiteral("DATUS"));
    plan.level = parameters_.MatchingLevel();
    plan.minimumScore = parameters_.MinimumScore();
    plan.matchGender = parameters_.MatchGender();
    plan.matchPremise = parameters_.MatchPremise();
    plan.noOneEmptyPremise = parameters_.NoOneEmptyPremise();
    for (int pass = 1; pass <= parameters_.KeyPassCount(); ++pass) {
      plan.passExpressions << parameters_.PassIndexExpression(pass);
      plan.passKeyNames << parameters_.PassKeyName(pass);
    }
    plan.maxGroupSize = parameters_.MaxGroupSize();
    plan.deleteScore = o_.deleteScore ? *o_.deleteScore : parameters_.MinimumScore();
    output::ReplacingWriter out(o_.planFile);
    out.Write(plan.ToJson());
    out.Commit();
    workers_.RemoveWorkFiles();
    say(QStringLiteral("plan written to %1").arg(o_.planFile));
    return 0;
  }

  Outcome import() {
    try {
      if (wizard_.CreateTable() != 0 || wizard_.ImportRecords() != 0)
        return refuse(o_.input + QStringLiteral(": the import did not finish"), 1);
    } catch (const import::SourceError&) {
      // A line or record the readers refuse, past what the recognition read:
      // the input cannot be imported (the reason has been shown).
      return refuse(o_.input + QStringLiteral(": the file could not be imported"), 1);
    }
    const std::int64_t records = workers_.WorkTableRecordCount();
    say(QStringLiteral("%1 records imported from %2").arg(records).arg(o_.input));
    const QString seconds = clock_.Lap();
    say(QStringLiteral("import: %1 records in %2 s").arg(records).arg(seconds) + clock_.Processor());
    return {};
  }

  Outcome match() {
    parameters_.ApplyMatchingLevel();
    const int pairs = workers_.matchingRun().FindMatches();
    if (pairs < 0) return refuse(QStringLiteral("the matching run failed"), 3);
    say(QStringLiteral("%1 pairs found at level %2, minimum score %3")
            .arg(pairs)
            .arg(parameters_.MatchingLevel())
            .arg(parameters_.MinimumScore()));
    const matching::TFindMatches& run = workers_.matchingRun();
    say(QStringLiteral("matching: every pass's keys read and sorted in %1 s").arg(run.KeysSeconds(), 0, 'f', 2));
    for (std::size_t p = 0; p < run.PassSeconds().size() && p < run.PassCounters().size(); ++p)
      say(QStringLiteral("matching pass %1 (%2): %3 s, %4 comparisons of %5 pairs reached")
              .arg(p + 1)
              .arg(parameters_.PassKeyName(static_cast<int>(p) + 1))
              .arg(run.PassSeconds()[p], 0, 'f', 2)
              .arg(run.PassCounters()[p].comparisons)
              .arg(run.PassCounters()[p].visited));
    const QString seconds = clock_.Lap();
    say(QStringLiteral("matching: %1 s, %2 comparisons, %3 pairs, %4 records generated, %5 restored")
            .arg(seconds)
            .arg(run.Comparisons())
            .arg(pairs)
            .arg(run.GenerateCalls())
            .arg(run.Restores()) +
        clock_.Processor());
    // Said even with --quiet: it may change what the user runs next.
    if (const auto advice = workers_.MatchingAdvice()) err_ << "twinsift: advice: " << *advice << Qt::endl;
    return {};
  }

  // The trial at the minimum score, then the global deletion at the deletion score.
  Outcome deleteDuplicates() {
    // The deletion marks records, never pairs: the pairs' CSV is written
    // meanwhile (on a thread of its own, when the run has worker threads),
    // and put in place with the other outputs.
    if (!o_.pairsFile.isEmpty())
      pairsCsv_ = std::make_unique<output::BackgroundTableCsv>(
          workers_.results().TablePath(),
          QStringList{QStringLiteral("Ref1"), QStringLiteral("Ref2"), QStringLiteral("MatchScore"), QStringLiteral("Run_Number"),
                      QStringLiteral("Index_Name"), QStringLiteral("Index_Val"), QStringLiteral("NameScore"),
                      QStringLiteral("AddrScore"), QStringLiteral("PostScore"), QStringLiteral("CoyScore"),
                      QStringLiteral("PhoneScore"), QStringLiteral("RestScore"), QStringLiteral("DELFLAG")},
          o_.pairsFile, EngineWorkers::DefaultCount() > 0);
    const std::int64_t trial = workers_.TrialDelete();
    const int deleteScore = o_.deleteScore ? *o_.deleteScore : parameters_.MinimumScore();
    prompt_.SetNumber(deleteScore);
    std::int64_t deleted = workers_.globalDelete().GlobalDelete();
    if (deleted < 0) deleted = 0;  // no pairs: nothing to delete (already said)
    const QString seconds = clock_.Lap();
    say(QStringLiteral("deletion: %1 s").arg(seconds) + clock_.Processor());
    say(QStringLiteral("%1 potential duplicates at score %2; %3 records deleted at score %4")
            .arg(trial)
            .arg(parameters_.MinimumScore())
            .arg(deleted)
            .arg(deleteScore));
    return {};
  }

  // The records in the source's format, the pairs and the work table as CSV.
  Outcome writeOutputs() {
    output::TFileOutput& out = workers_.fileOutput();
    const struct {
      const QString& file;
      const QString& type;
    } outputs[] = {{o_.uniqueFile, output::kUniqueRecords},
                   {o_.deletedFile, output::kDeletedRecords},
                   {o_.allFile, output::kAllRecords}};
    for (const auto& x : outputs) {
      if (x.file.isEmpty()) continue;
      if (!out.WriteRecords(x.type, x.file)) return 3;  // the reason has been said
      say(QStringLiteral("%1 written to %2").arg(x.type, out.WrittenFile()));
    }
    if (pairsCsv_) {
      workers_.results().OpenTable(tables::Table::Mode::Shared);
      pairsCsv_->Commit();
      say(QStringLiteral("pairs written to %1").arg(o_.pairsFile));
    }
    if (!o_.workFile.isEmpty()) {
      workers_.workTable().OpenWorkTable1(tables::Table::Mode::Shared);
      tables::Table& work = *workers_.workTable().WorkTable1();
      output::WriteTableCsv(work, allColumns(work), o_.workFile);
      say(QStringLiteral("work table written to %1").arg(o_.workFile));
    }
    return {};
  }

  Outcome writeReports() {
    output::TReporting& reporting = workers_.reporting();
    if (!o_.summaryReport.isEmpty()) {
      if (!reporting.WriteMatchingSummary(o_.summaryReport)) return 3;  // the reason has been said
      say(QStringLiteral("summary report written to %1").arg(o_.summaryReport));
    }
    if (!o_.pairsReport.isEmpty()) {
      if (!reporting.WriteMatchingPairs(o_.pairsReport)) return 3;
      say(QStringLiteral("pairs report written to %1").arg(o_.pairsReport));
    }
    const QString seconds = clock_.Lap();
    say(QStringLiteral("output: %1 s").arg(seconds) + clock_.Processor());
    return {};
  }

  const BatchOptions& o_;
  QTextStream& err_;
  BatchPrompt& prompt_;
  ApplicationWorkers& workers_;
  import::ImportWizard& wizard_;
  TParameters& parameters_;
  const QStringList workTables_;
  StepClock clock_;
  std::unique_ptr<output::BackgroundTableCsv> pairsCsv_;  // from the deletion on
};

}  // namespace

int runBatch(const BatchOptions& o, QTextStream& err) {
  try {
    auto status = std::make_unique<services::TStatus>(std::make_unique<services::SettingsStore>());
    QString nationality;
    if (o.nationality) {
      nationality = *o.nationality;
    } else if (!status->GetLMRegistryString(QStringLiteral("nationality"), &nationality) || nationality.isEmpty()) {
      nationality = QStringLiteral("UK");
    }
    status->Bind(nationality);
    std::unique_ptr<BatchProgressView> progress;
    if (!o.quiet) progress = std::make_unique<BatchProgressView>(status.get(), &err);

    BatchPrompt prompt(err);
    services::TTWMessage messages(&prompt);
    messages.Open(services::dataFolder(QStringLiteral("Messages")));
    messages.Setlanguage(QStringLiteral("English"));

    // The batch mode shows no dialog: any one asked for is accepted unseen.
    const services::ModalRunner modal = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    WorkerContext context;
    context.status = status.get();
    context.prompt = &prompt;
    context.messages = &messages;
    context.nationality = nationality;
    context.modal = modal;
    ApplicationWorkers workers(context);
    return BatchRun(o, err, prompt, workers).Run();
  } catch (const output::OutputError& e) {
    // A file that could not be written: nothing stands under its name.
    err << "twinsift: " << e.reason() << Qt::endl;
    return 3;
  } catch (...) {
    err << "twinsift: " << QString(errorReportText(std::current_exception())).replace(QLatin1String("\n\r"), QLatin1String("\n"))
        << Qt::endl;
    return 3;
  }
}

}  // namespace twinsift::shell
