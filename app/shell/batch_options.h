// The command line of the batch mode:
//
//   twinsift --batch INPUT [--nationality UK|US]
//            [--level person|family|household|company]
//            [--min-score N] [--delete-score N]
//            [--match-gender yes|no] [--match-premise yes|no]
//            [--no-one-empty-premise yes|no]
//            [--role COLUMN=ROLE]... [--header yes|no]
//            [--unique FILE] [--deleted FILE] [--all FILE]
//            [--pairs FILE] [--work FILE]
//            [--summary-report FILE] [--pairs-report FILE] [--plan FILE] [--quiet]
//
// COLUMN is a 1-based column number or a header name; ROLE one of the
// import wizard's role names (FIRST NAMES and LAST NAME also as FIRSTNAMES
// and LASTNAME). Scores are 0 to 999. A report's format follows its
// extension: .txt, .htm or .html, .rtf, .pdf. --plan writes the job's plan
// (import/job_plan.h) once the columns are mapped and the level chosen, and
// ends the run there: the distributed job (twinsift-dask) starts so.
//
// parseBatchOptions reads the arguments after the program name; a usage
// error names the option or value at fault.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace twinsift::shell {

struct BatchRole {
  QString column;  // a 1-based number or a header name, as given
  QString role;    // upper case
};

struct BatchOptions {
  QString input;
  std::optional<QString> nationality;  // "UK" or "US"
  std::optional<QString> level;        // person, family, household, company (lower case)
  std::optional<int> minScore;
  std::optional<int> deleteScore;
  std::optional<bool> matchGender;
  std::optional<bool> matchPremise;
  std::optional<bool> noOneEmptyPremise;
  std::vector<BatchRole> roles;
  std::optional<bool> header;
  QString uniqueFile, deletedFile, allFile;
  QString pairsFile, workFile;
  QString summaryReport, pairsReport;
  QString planFile;
  bool quiet = false;
};

struct BatchParse {
  std::optional<BatchOptions> options;  // set when the command line is sound
  QString error;                        // otherwise what is wrong with it
};

// `args` are the program's arguments after its name, "--batch" among them.
BatchParse parseBatchOptions(const QStringList& args);

// The role names the import wizard knows.
const QStringList& batchRoleNames();

// The usage text printed with a usage error.
QString batchUsage();

}  // namespace twinsift::shell
