/*
 * Lists the files a batch run will write and checks them as a set. BatchOutputs gathers the output
 * options that were given; once formatName is known, the record outputs become their real files.
 * CheckBatchOutputs walks that list and returns the first conflict as text, or an empty string.
 */
#include "shell/batch_outputs.h"

#include "output/file_output.h"
#include "output/output_target.h"

namespace twinsift::shell {

std::vector<BatchOutput> BatchOutputs(const BatchOptions& o, const QString& formatName) {
  std::vector<BatchOutput> out;
  const auto records = [&](const char* option, const QString& file, const QString& recordType) {
    if (file.isEmpty()) return;
    // An empty formatName keeps the name as typed, for the check made before the source is opened.
    out.push_back({QLatin1String(option), formatName.isEmpty() ? file : output::OutputTargetFile(formatName, file, recordType), true});
  };
  records("--unique", o.uniqueFile, output::kUniqueRecords);
  records("--deleted", o.deletedFile, output::kDeletedRecords);
  records("--all", o.allFile, output::kAllRecords);
  const auto plain = [&](const char* option, const QString& file) {
    if (!file.isEmpty()) out.push_back({QLatin1String(option), file, false});
  };
  plain("--pairs", o.pairsFile);
  plain("--work", o.workFile);
  plain("--summary-report", o.summaryReport);
  plain("--pairs-report", o.pairsReport);
  return out;
}

QString CheckBatchOutputs(const BatchOptions& o, const QString& formatName, const QStringList& reserved) {
  const std::vector<BatchOutput> outputs = BatchOutputs(o, formatName);
  // Each output is compared with the input, the reserved tables and only the outputs before it, so
  // a clash names the earlier option. With --unique x.csv --pairs x.csv the message is "--pairs
  // x.csv: --unique writes the same file; ...".
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const BatchOutput& x = outputs[i];
    const auto refuse = [&](const QString& why) { return QStringLiteral("%1 %2: %3").arg(x.option, x.path, why); };
    if (output::SameFile(x.path, o.input)) return refuse(QStringLiteral("it is the input file, which is never written."));
    for (const QString& table : reserved)
      if (output::SameFile(x.path, table)) return refuse(QStringLiteral("it is one of Twinsift's own work tables."));
    for (std::size_t j = 0; j < i; ++j)
      // Before the format is known two record outputs may share a name
      // (tables of one Access database); their files are compared later.
      if ((!formatName.isEmpty() || !x.records || !outputs[j].records) && output::SameFile(x.path, outputs[j].path))
        return refuse(QStringLiteral("%1 writes the same file; each output needs a file of its own.").arg(outputs[j].option));
    if (QString problem = output::OutputPathProblem(x.path); !problem.isEmpty()) {
      // The first letter is lower-cased so the reason reads on after "option path: ".
      problem[0] = problem[0].toLower();
      return refuse(problem);
    }
  }
  return QString();
}

}  // namespace twinsift::shell
