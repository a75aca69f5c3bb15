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

#include "enginehost/matching_level.h"
#include "enginehost/parameters.h"
#include "import/import_wizard.h"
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

}  // namespace

int runBatch(const BatchOptions& o, QTextStream& err) {
  const auto say = [&](const QString& line) {
    if (!o.quiet) err << "twinsift: " << line << Qt::endl;
  };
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
    WorkerContext context{status.get(), &prompt, &messages, nullptr, nationality, modal};
    ApplicationWorkers workers(context);
    TParameters& parameters = workers.parameters();

    // Every output is checked before anything is imported.
    const QStringList workTables = {workers.workTable().TablePath(), workers.results().TablePath()};
    if (const QString problem = CheckBatchOutputs(o, QString(), workTables); !problem.isEmpty()) {
      err << "twinsift: " << problem << Qt::endl;
      return 2;
    }

    // Import with the guessed mapping.
    import::ImportWizard& wizard = workers.importWizard().Wizard();
    const int shownBefore = prompt.messages();
    const int opened = wizard.Open(o.input);
    if (opened != 0) {
      // The refusal itself has been printed as it was shown; it is not repeated.
      err << "twinsift: " << o.input << ": the file could not be imported"
          << (prompt.messages() > shownBefore || wizard.LastMessage().isEmpty() ? QString()
                                                                                : QStringLiteral(" (%1)").arg(wizard.LastMessage()))
          << Qt::endl;
      return 1;
    }
    if (const QString problem = CheckBatchOutputs(o, wizard.Layout().FormatName, workTables); !problem.isEmpty()) {
      err << "twinsift: " << problem << Qt::endl;
      return 2;
    }
    if (o.header) wizard.SetHeader(*o.header);
    for (const BatchRole& r : o.roles) {
      QString why;
      if (!wizard.SetRoleFor(r.column, r.role, &why)) {
        err << "twinsift: --role " << r.column << '=' << r.role << ": " << why << Qt::endl;
        return 2;
      }
    }
    QStringList roles;
    for (int c = 1; c <= wizard.Layout().FieldCount; ++c) roles << wizard.Layout().RoleNames[static_cast<std::size_t>(c)];
    say(QStringLiteral("columns: %1").arg(roles.join(QStringLiteral(", "))));
    if (!wizard.RolesSufficient()) {
      err << "twinsift: " << o.input << ": " << import::InsufficientRolesMessage() << Qt::endl
          << "twinsift: the columns were read as " << roles.join(QStringLiteral(", "))
          << "; name them with --role COLUMN=ROLE" << Qt::endl;
      return 1;
    }

    // The matching level: given, or the setting adjusted to the columns.
    if (o.level) {
      const auto level = level_from_option_name(o.level->toStdString());
      const LevelRule& rule = level_rule(*level);
      const std::string_view caption = level_caption(*level, nationality.toStdString());
      parameters.SetMatchingLevel(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
      parameters.SetMatchGender(rule.default_match_gender);
      parameters.SetMatchPremise(rule.default_match_premise);
      parameters.SetMinimumScore(rule.default_minimum_score);
    } else {
      wizard.AdjustMatchingLevel();
    }
    if (o.matchGender) parameters.SetMatchGender(*o.matchGender);
    if (o.matchPremise) parameters.SetMatchPremise(*o.matchPremise);
    if (o.minScore) parameters.SetMinimumScore(*o.minScore);

    // Each step's wall-clock time, and the processor time of all its threads.
    QElapsedTimer clock;
    clock.start();
    std::clock_t processorStart = std::clock();
    double processor = 0;
    const auto seconds = [&] {
      const std::clock_t now = std::clock();
      processor = static_cast<double>(now - processorStart) / CLOCKS_PER_SEC;
      processorStart = now;
      return QString::number(static_cast<double>(clock.restart()) / 1000.0, 'f', 2);
    };
    const auto processorSeconds = [&] { return QStringLiteral(" (%1 s processor)").arg(processor, 0, 'f', 2); };
    if (wizard.CreateTable() != 0 || wizard.ImportRecords() != 0) {
      err << "twinsift: " << o.input << ": the import did not finish" << Qt::endl;
      return 1;
    }
    const std::int64_t records = workers.WorkTableRecordCount();
    say(QStringLiteral("%1 records imported from %2").arg(records).arg(o.input));
    const QString importSeconds = seconds();
    say(QStringLiteral("import: %1 records in %2 s").arg(records).arg(importSeconds) + processorSeconds());

    // Matching, the trial and the global deletion.
    parameters.ApplyMatchingLevel();
    const int pairs = workers.matchingRun().FindMatches();
    if (pairs < 0) {
      err << "twinsift: the matching run failed" << Qt::endl;
      return 3;
    }
    say(QStringLiteral("%1 pairs found at level %2, minimum score %3")
            .arg(pairs)
            .arg(parameters.MatchingLevel())
            .arg(parameters.MinimumScore()));
    {
      const matching::TFindMatches& run = workers.matchingRun();
      for (std::size_t p = 0; p < run.PassSeconds().size() && p < run.PassCounters().size(); ++p)
        say(QStringLiteral("matching pass %1 (%2): %3 s (index %4 s), %5 comparisons of %6 pairs reached")
                .arg(p + 1)
                .arg(parameters.PassKeyName(static_cast<int>(p) + 1))
                .arg(run.PassSeconds()[p], 0, 'f', 2)
                .arg(p < run.PassIndexSeconds().size() ? run.PassIndexSeconds()[p] : 0.0, 0, 'f', 2)
                .arg(run.PassCounters()[p].comparisons)
                .arg(run.PassCounters()[p].visited));
      const QString matchingSeconds = seconds();
      say(QStringLiteral("matching: %1 s, %2 comparisons, %3 pairs, %4 records generated")
              .arg(matchingSeconds)
              .arg(run.Comparisons())
              .arg(pairs)
              .arg(run.GenerateCalls()) +
          processorSeconds());
    }
    const std::int64_t trial = workers.TrialDelete();
    const int deleteScore = o.deleteScore ? *o.deleteScore : parameters.MinimumScore();
    prompt.SetNumber(deleteScore);
    std::int64_t deleted = workers.globalDelete().GlobalDelete();
    if (deleted < 0) deleted = 0;  // no pairs: nothing to delete (already said)
    const QString deletionSeconds = seconds();
    say(QStringLiteral("deletion: %1 s").arg(deletionSeconds) + processorSeconds());
    say(QStringLiteral("%1 potential duplicates at score %2; %3 records deleted at score %4")
            .arg(trial)
            .arg(parameters.MinimumScore())
            .arg(deleted)
            .arg(deleteScore));

    // Outputs and reports.
    output::TFileOutput& out = workers.fileOutput();
    const struct {
      const QString& file;
      const QString& type;
    } outputs[] = {{o.uniqueFile, output::kUniqueRecords},
                   {o.deletedFile, output::kDeletedRecords},
                   {o.allFile, output::kAllRecords}};
    for (const auto& x : outputs) {
      if (x.file.isEmpty()) continue;
      if (!out.WriteRecords(x.type, x.file)) return 3;  // the reason has been said
      say(QStringLiteral("%1 written to %2").arg(x.type, out.WrittenFile()));
    }
    if (!o.pairsFile.isEmpty()) {
      workers.results().OpenTable(tables::Table::Mode::Shared);
      output::WriteTableCsv(*workers.results().TblMatches(),
                    {QStringLiteral("Ref1"), QStringLiteral("Ref2"), QStringLiteral("MatchScore"),
                     QStringLiteral("Run_Number"), QStringLiteral("Index_Name"), QStringLiteral("Index_Val"),
                     QStringLiteral("NameScore"), QStringLiteral("AddrScore"), QStringLiteral("PostScore"),
                     QStringLiteral("CoyScore"), QStringLiteral("PhoneScore"), QStringLiteral("RestScore"),
                     QStringLiteral("DELFLAG")},
                    o.pairsFile);
      say(QStringLiteral("pairs written to %1").arg(o.pairsFile));
    }
    if (!o.workFile.isEmpty()) {
      workers.workTable().OpenWorkTable1(tables::Table::Mode::Shared);
      tables::Table& work = *workers.workTable().WorkTable1();
      output::WriteTableCsv(work, allColumns(work), o.workFile);
      say(QStringLiteral("work table written to %1").arg(o.workFile));
    }
    output::TReporting& reporting = workers.reporting();
    if (!o.summaryReport.isEmpty()) {
      if (!reporting.WriteMatchingSummary(o.summaryReport)) return 3;  // the reason has been said
      say(QStringLiteral("summary report written to %1").arg(o.summaryReport));
    }
    if (!o.pairsReport.isEmpty()) {
      if (!reporting.WriteMatchingPairs(o.pairsReport)) return 3;
      say(QStringLiteral("pairs report written to %1").arg(o.pairsReport));
    }
    const QString outputSeconds = seconds();
    say(QStringLiteral("output: %1 s").arg(outputSeconds) + processorSeconds());
    workers.RemoveWorkFiles();
    return 0;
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
