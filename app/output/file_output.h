// TFileOutput: writes the work table's records back out in the source's own
// format: the unique records (DELFLAG empty), the deleted records (DELFLAG
// not empty) or all records with a deleted marker. Only the source's own
// columns are written, with their values as they stand in the work table;
// the generated columns never are. TDFLAG plays no part.
//
// Formats, by the work table's FormatName (see text_output.h and
// table_output.h for the layouts):
//   "Delimited" (and any unknown name, as the loader reads it), "Fixed Width":
//       text, CR LF per record, the source's encoding; a source whose first
//       line was a header gets that line back first.
//   "FoxPro": a dBase table with the source's column names and widths.
//   "Access": nothing on this platform writes Access databases, so the
//       records go to a dBase table named after the output table
//       ("UniqueRecords", "DeletedRecords", "AllRecords"): the file chosen,
//       or, when an .mdb name is given, <its folder>/<table name>.dbf. The
//       completion message names the file.
//   "Excel": an .xlsx workbook (an .xls name becomes .xlsx); its first row
//       holds the source's column names.
//
// Every output is written to a temporary file beside its target and renamed
// into place when complete: a failure leaves any earlier file untouched and
// nothing half-written. The output may never be the source file itself:
// that is refused with a message before anything is written.
//
// The desktop program calls the three Output* operations (they ask for the
// file through dlg_Browse); a batch run sets RecordType and OutputFileName
// and calls WriteRecords, or calls the two-argument form. Messages go
// through the prompt. Holds (does not own) the five shared references; uses
// the progress (export panel, stop request) and the work table
// (WorkTable1, opened shared when it is closed). User-interface thread only. Errors of the table
// layer reading the work table propagate (the temporary file is removed).
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "services/job_context.h"
#include "output/record_sink.h"
#include "output/save_file_dialog.h"

namespace twinsift {
class TLorvexControl;
class TParameters;
}  // namespace twinsift
namespace twinsift::services {
class Prompt;
class Progress;
}  // namespace twinsift::services
namespace twinsift::import {
struct ImportSource;
class TWorkTable;
}
namespace twinsift::matching {
class TResults;
}
namespace twinsift::tables {
class Table;
}

namespace twinsift::output {

inline const QString kUniqueRecords = QStringLiteral("Unique Records");
inline const QString kDeletedRecords = QStringLiteral("Deleted Records");
inline const QString kAllRecords = QStringLiteral("All Records");

// Counted over the records read.
struct ExportStatistics {
  qint64 read = 0;
  qint64 written = 0;
  qint64 skipped = 0;
  qint64 blankNames = 0;      // written with an empty NAME
  qint64 blankPostcodes = 0;  // written with an empty POSTCODE (ZIP without a POSTCODE column)
  qint64 blankAddress1 = 0;   // written with an empty ADDRESS1
  qint64 truncation = 0;      // written with some source value filling its whole width
};

// The save dialog's suggestions for a source: the suggested file name
// (SourceFile with "_unique", "_deleted" or "_allrecords" before its
// extension; an Excel source's extension becomes .xlsx; an Access source
// suggests <its folder>/<output table>.dbf), the filter and the default
// extension.
QString SuggestedOutputName(const QString& formatName, const QString& sourceFile, const QString& recordType);
QString OutputFilter(const QString& formatName, const QString& sourceFile);
QString OutputDefaultExtension(const QString& formatName);
// The output table of an Access source: "UniqueRecords", "DeletedRecords", "AllRecords".
QString OutputTableName(const QString& recordType);
// The file actually written for an output name (see the format list above).
QString OutputTargetFile(const QString& formatName, const QString& outputFileName, const QString& recordType);

// The layout in which `recordType` records of `source` are written back;
// `headerLost` tells that a text source's header line could not be read
// again (the output then starts with the first record). A dBase output's
// widths are the source's and still to be fitted to the longest values.
OutputLayout SourceOutputLayout(const import::ImportSource& source, const QString& recordType, bool* headerLost);
// True when `formatName`'s records are written to a dBase table, whose
// field widths are fitted to the values written.
bool WritesDbase(const QString& formatName);
// The sink that writes `formatName`'s records to `target` (a temporary file
// beside it until Finish). Throws OutputError.
std::unique_ptr<RecordSink> CreateOutputSink(const QString& formatName, const QString& target, const OutputLayout& layout);

class TFileOutput {
 public:
  // `prompt` must outlive the object.
  explicit TFileOutput(services::Prompt& prompt, SaveFileChooser chooser = ChooseSaveFileWithQt);

  void Connect(const JobContext& job);

  // Ask for the output file, then WriteRecords. Require: Connect.
  void OutputUniqueRecords() { outputRecords(kUniqueRecords); }
  void OutputDeletedRecords() { outputRecords(kDeletedRecords); }
  void OutputAllRecords() { outputRecords(kAllRecords); }

  // Writes OutputFileName for RecordType; true when the output was written
  // (a stop request ends it early, and what was read so far is written).
  // Refusals and failures are shown and give false. Requires: Connect.
  bool WriteRecords();
  bool WriteRecords(const QString& recordType, const QString& outputFileName);

  QString RecordType = kUniqueRecords;
  QString OutputFileName;
  SaveDialogSettings dlg_Browse;

  const ExportStatistics& Statistics() const { return stats_; }
  // The file the last WriteRecords wrote (see OutputTargetFile).
  const QString& WrittenFile() const { return writtenFile_; }

 private:
  // Where the values and markers are in the work table: the delete flag and
  // the generated columns the statistics look at (-1: none), and the widths
  // of the source's columns.
  struct RecordColumns {
    int delflag = -1, name = -1, postcode = -1, address1 = -1;
    std::vector<int> widths;
  };

  void outputRecords(const QString& recordType);
  // The steps of WriteRecords: a target that may not be written is refused
  // (true, the reason shown); the sink's layout from the source's; every
  // record of RecordType written to the sink, with the statistics and the
  // progress; the message that ends it.
  bool refuseTarget(const QString& target);
  void writeAll(tables::Table& table, RecordSink& sink, const RecordColumns& columns);
  QString completionText(const QString& target, bool headerLost) const;
  void showProgress(int percent);
  void error(const QString& text, const QString& detail);

  services::Prompt& prompt_;
  SaveFileChooser chooser_;
  matching::TResults* results_ = nullptr;
  services::Progress* progress_ = nullptr;
  TLorvexControl* engineHost_ = nullptr;
  TParameters* parameters_ = nullptr;
  import::TWorkTable* work_ = nullptr;
  const import::ImportSource* source_ = nullptr;
  ExportStatistics stats_;
  QString writtenFile_;
};

}  // namespace twinsift::output
