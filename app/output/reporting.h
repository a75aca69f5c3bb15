// TReporting: the matching summary report and the matching pairs report
// (report_model.h says what they hold, report_layout.h how they look).
//
// PrintMatchingSummary and PrintMatchingPairs ask for the destination
// (TRepDestination), gather the report and send it there:
//   "Screen"   a print preview (QPrintPreviewDialog), maximised at 100%;
//   "Printer"  the default printer on A4 paper (a clear message when the
//              system has no printer);
//   "File"     ReportFileName as "ASCII Text", "HTML", "RTF" or "PDF".
// The pairs report is refused with a message (caption "Report Error") when
// there are no pairs or fewer than three columns to show.
//
// A batch run calls WriteMatchingSummary / WriteMatchingPairs with a file
// whose extension says the type (.txt, .htm or .html, .rtf, .pdf), without
// any dialog. Files are written to a temporary file beside the target and
// renamed into place; a report may never replace the source file. Failures
// are shown through the prompt with the file and the reason.
//
// Holds (does not own) the five shared references; reads the work table and
// the results table (opened shared when closed), the parameters' minimum and possible scores
// and nationality (the status object's nationality without parameters), and
// sets the status object's score bands. Requires a QApplication (charts,
// preview). User-interface thread only.
#pragma once

#include <QString>

#include <functional>

#include "services/job_context.h"
#include "output/save_file_dialog.h"
#include "services/modal_dialog.h"

class QPrintPreviewDialog;

namespace twinsift {
class TLorvexControl;
class TParameters;
}  // namespace twinsift
namespace twinsift::services {
class Prompt;
class TStatus;
}  // namespace twinsift::services
namespace twinsift::import {
struct ImportSource;
class TWorkTable;
}
namespace twinsift::matching {
class TResults;
}

namespace twinsift::output {

struct ReportDocument;
struct ReportSources;

class TReporting {
 public:
  // `run` shows the destination dialog and the preview (tests pass a runner
  // that acts on them); `chooser` asks for the report file.
  explicit TReporting(services::Prompt& prompt, services::ModalRunner run = services::execModal,
                      SaveFileChooser chooser = ChooseSaveFileWithQt);

  void Connect(const JobContext& job);

  // Require: Connect.
  void PrintMatchingSummary();
  void PrintMatchingPairs();
  // The destination dialog; on OK its choices become this object's.
  // Returns QDialog::Accepted or QDialog::Rejected.
  int AskDestination();

  // Without dialogs: the report to `file`, typed by its extension. True
  // when it was written; false after a message.
  bool WriteMatchingSummary(const QString& file);
  bool WriteMatchingPairs(const QString& file);
  // "ASCII Text", "HTML", "RTF" or "PDF" for a file name, or "" for another extension.
  static QString FileTypeForExtension(const QString& file);

  QString ReportDestination = QStringLiteral("Screen");
  QString ReportFileName;
  QString ReportFileType = QStringLiteral("ASCII Text");

 private:
  enum class Kind { Summary, Pairs };
  bool produce(Kind kind);
  bool writeFile(Kind kind, const ReportDocument& document, const std::function<QByteArray(const QString&)>& flowing);
  ReportSources sources() const;
  bool useFileName(const QString& file);

  services::Prompt& prompt_;
  services::ModalRunner run_;
  SaveFileChooser chooser_;
  matching::TResults* results_ = nullptr;
  services::TStatus* status_ = nullptr;
  TLorvexControl* engineHost_ = nullptr;
  TParameters* parameters_ = nullptr;
  import::TWorkTable* work_ = nullptr;
  const import::ImportSource* source_ = nullptr;
};

}  // namespace twinsift::output
