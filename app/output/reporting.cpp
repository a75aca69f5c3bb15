/*
 * Builds the matching summary or matching pairs report from the connected job and sends it to a
 * print preview, the default printer or a file. Connect stores the job's pointers without owning
 * them. PrintMatchingSummary and PrintMatchingPairs first take the destination from a dialog,
 * while WriteMatchingSummary and WriteMatchingPairs set it from a file name. Both paths then call
 * produce, which opens closed tables, builds the report model and its page layout, and either
 * paints the pages or passes them to writeFile. writeFile checks the target path, paints PDF into
 * memory or renders the other types through report_writers, and replaces the file in one step,
 * telling the prompt how it went.
 */
#include "output/reporting.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QBuffer>

#include "enginehost/parameters.h"
#include "import/import_source.h"
#include "import/work_table.h"
#include "matching/results.h"
#include "output/output_target.h"
#include "output/rep_destination.h"
#include "output/replacing_file.h"
#include "output/report_layout.h"
#include "output/report_model.h"
#include "output/report_writers.h"
#include "services/prompt.h"
#include "services/status.h"

namespace twinsift::output {
namespace {

// The caption of every failure message here; the tests compare it.
const QString kReportError = QStringLiteral("Report Error");

}  // namespace

// The prompt is held by reference and must outlive this object; the runner and the chooser are
// moved in.
TReporting::TReporting(services::Prompt& prompt, services::ModalRunner run, SaveFileChooser chooser)
    : prompt_(prompt), run_(std::move(run)), chooser_(std::move(chooser)) {}

// Must come before any report. The pointers are copied, not owned, and work_ and source_ are later
// dereferenced without a check, so the job must supply both.
void TReporting::Connect(const JobContext& job) {
  results_ = job.results;
  status_ = job.status;
  engineHost_ = job.engineHost;
  parameters_ = job.parameters;
  work_ = job.workTable;
  source_ = job.source;
}

// The browse dialog starts in the source file's folder when one is known. The choices are copied
// only on Accepted, so Cancel keeps the earlier destination, name and type.
int TReporting::AskDestination() {
  TRepDestination dialog(prompt_, chooser_);
  if (!source_->SourceFile.isEmpty()) {
    const QFileInfo source(source_->SourceFile);
    dialog.dlg_Browse.initialFolder = source.absolutePath();
  }
  const int result = dialog.ShowModal(run_);
  if (result == QDialog::Accepted) {
    ReportDestination = dialog.ReportDestination;
    ReportFileName = dialog.ReportFileName;
    ReportFileType = dialog.ReportFileType;
  }
  return result;
}

// The suffix is lowercased first, so "a.HTML" gives "HTML", while "report.doc" gives "", which
// useFileName treats as a refusal.
QString TReporting::FileTypeForExtension(const QString& file) {
  const QString ext = QFileInfo(file).suffix().toLower();
  if (ext == QLatin1String("txt")) return QStringLiteral("ASCII Text");
  if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return QStringLiteral("HTML");
  if (ext == QLatin1String("rtf")) return QStringLiteral("RTF");
  if (ext == QLatin1String("pdf")) return QStringLiteral("PDF");
  return QString();
}

// Parameters, when connected, give both nationality and scores. Without them only the status
// object's nationality is taken, and the scores keep the ReportSources defaults.
ReportSources TReporting::sources() const {
  ReportSources s;
  s.work = work_;
  s.source = source_;
  s.results = results_;
  s.status = status_;
  if (parameters_) {
    s.nationality = parameters_->GetNationality();
    s.minimumScore = parameters_->MinimumScore();
    s.possibleScore = parameters_->PossibleScore();
  } else if (status_) {
    s.nationality = status_->GetNationality();
  }
  return s;
}

void TReporting::PrintMatchingSummary() {
  // A cancelled dialog ends here silently, with no message.
  if (AskDestination() != QDialog::Accepted) return;
  produce(Kind::Summary);
}

void TReporting::PrintMatchingPairs() {
  if (AskDestination() != QDialog::Accepted) return;
  produce(Kind::Pairs);
}

// The three fields are set before any check, so they change even when the name is then refused.
// The source-file check comes first, so naming the source "people.csv" gives the source-file
// message rather than the extension message.
bool TReporting::useFileName(const QString& file) {
  ReportDestination = QStringLiteral("File");
  ReportFileName = file;
  ReportFileType = FileTypeForExtension(file);
  if (SameFile(file, source_->SourceFile)) {
    prompt_.message(QStringLiteral("The report could not be written.\n\nFile: %1\nIt is the source file, which is never overwritten.").arg(file),
                    kReportError, services::Prompt::Icon::Error);
    return false;
  }
  if (ReportFileType.isEmpty()) {
    prompt_.message(QStringLiteral("A report file must end in .txt, .htm, .html, .rtf or .pdf.\n\nFile: ") + file, kReportError,
                    services::Prompt::Icon::Error);
    return false;
  }
  return true;
}

// The && short-circuits: nothing is built for a refused name.
bool TReporting::WriteMatchingSummary(const QString& file) { return useFileName(file) && produce(Kind::Summary); }
bool TReporting::WriteMatchingPairs(const QString& file) { return useFileName(file) && produce(Kind::Pairs); }

bool TReporting::produce(Kind kind) {
  // Closed tables that are there are opened (shared) for reading.
  if (!work_->WorkTable1() && tables::Table::exists(work_->TablePath())) work_->OpenWorkTable1(tables::Table::Mode::Shared);
  // A table already open is used as it is; one whose file is absent stays closed.
  if (!results_->TblMatches() && tables::Table::exists(results_->TablePath())) results_->OpenTable(tables::Table::Mode::Shared);
  const ReportSources s = sources();
  ReportDocument doc;
  // Renders text or RTF later in writeFile. It owns a copy of the report, so it outlives this
  // branch's locals; HTML and PDF use the laid-out doc instead.
  std::function<QByteArray(const QString&)> flowing;
  if (kind == Kind::Summary) {
    const SummaryReport report = BuildSummaryReport(s);
    doc = LayoutSummaryReport(report);
    flowing = [report](const QString& type) { return type == QLatin1String("RTF") ? SummaryReportRtf(report) : SummaryReportText(report); };
  } else {
    PairsOutcome outcome = BuildPairsReport(s);
    // A refused pairs report stops before any destination is touched, Screen included, with the
    // builder's own wording as the message.
    if (!outcome.report) {
      prompt_.message(outcome.refusal, kReportError, services::Prompt::Icon::Error);
      return false;
    }
    doc = LayoutPairsReport(*outcome.report);
    // The layout was made from the report on the line above, before the report is moved into the
    // lambda.
    flowing = [report = std::move(*outcome.report)](const QString& type) {
      return type == QLatin1String("RTF") ? PairsReportRtf(report) : PairsReportText(report);
    };
  }

  if (ReportDestination == QLatin1String("Screen")) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString());
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(doc.title);
    // The lambda holds doc by reference, which is valid because the preview runs and closes inside
    // this function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&doc](QPrinter* p) {
      p->setFullPage(true);
      PaintReport(doc, p);
    });
    // Large enough to show a page where the window system does not maximise
    // (or before it does): most of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QSize room = screen->availableGeometry().size();
      // A 1920×1080 work area gives 1536×972; an 800×600 one gives 700×600 because the floors win.
      preview.resize(std::max(room.width() * 4 / 5, 700), std::max(room.height() * 9 / 10, 600));
    } else {
      preview.resize(900, 1000);
    }
    // Maximising comes after resize, so the resized size remains the window's normal size.
    preview.setWindowState(Qt::WindowMaximized);
    if (auto* view = preview.findChild<QPrintPreviewWidget*>()) {
      // A custom zoom of 1.0 shows the pages at 100% rather than fitted to the window.
      view->setZoomMode(QPrintPreviewWidget::CustomZoom);
      view->setZoomFactor(1.0);
    }
    run_(preview);
    // True whatever the preview dialog returns.
    return true;
  }
  if (ReportDestination == QLatin1String("Printer")) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A null default printer means the system has none; the message points to PDF instead.
    if (info.isNull()) {
      prompt_.message(QStringLiteral("No printer is set up on this computer, so the report was not printed.\n\n"
                                     "Choose \"File\" and \"PDF\" to keep the report as a file."),
                      kReportError, services::Prompt::Icon::Error);
      return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    if (!PaintReport(doc, &printer)) {
      prompt_.message(QStringLiteral("The report could not be sent to the printer %1.").arg(info.printerName()), kReportError,
                      services::Prompt::Icon::Error);
      return false;
    }
    return true;
  }
  // Every destination other than Screen or Printer, "File" included, goes to a file.
  return writeFile(kind, doc, flowing);
}

bool TReporting::writeFile(Kind, const ReportDocument& doc, const std::function<QByteArray(const QString&)>& flowing) {
  // Each check below can `return fail(...)`; the message always names the file and the reason.
  auto fail = [&](const QString& reason) {
    prompt_.message(QStringLiteral("The report could not be written.\n\nFile: %1\n%2").arg(ReportFileName, reason), kReportError,
                    services::Prompt::Icon::Error);
    return false;
  };
  // All path checks run before any bytes are made: empty name, source file, either work table,
  // then OutputPathProblem.
  if (ReportFileName.trimmed().isEmpty()) return fail(QStringLiteral("No file was named."));
  if (SameFile(ReportFileName, source_->SourceFile)) return fail(QStringLiteral("It is the source file, which is never overwritten."));
  if (SameFile(ReportFileName, work_->TablePath()) || (results_ && SameFile(ReportFileName, results_->TablePath())))
    return fail(QStringLiteral("It is one of Twinsift's own work tables."));
  if (const QString problem = OutputPathProblem(ReportFileName); !problem.isEmpty()) return fail(problem);
  // An OutputError thrown while making or writing the bytes becomes the same kind of message.
  try {
    QByteArray bytes;
    if (ReportFileType == QLatin1String("PDF")) {
      // Painted into memory first: the PDF writer does not report a failed
      // write, the file writer below does.
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      {
        QPdfWriter pdf(&buffer);
        // 600 dpi for the painted pages.
        pdf.setResolution(600);
        pdf.setTitle(doc.title);
        pdf.setCreator(QStringLiteral("Twinsift"));
        // The inner block ends the writer's life before the buffer is checked, so bytes holds
        // whatever the writer produced.
        if (!PaintReport(doc, &pdf)) return fail(QStringLiteral("The PDF file could not be created."));
      }
      if (bytes.isEmpty()) return fail(QStringLiteral("The PDF file could not be created."));
    } else {
      // HTML is made from the page layout. Any other type goes to the flowing renderer, which
      // gives RTF for "RTF" and text otherwise.
      bytes = ReportFileType == QLatin1String("HTML") ? ReportHtml(doc) : flowing(ReportFileType);
    }
    ReplacingWriter out(ReportFileName);
    out.Write(bytes);
    // The target is replaced only at Commit, after every byte has been written.
    out.Commit();
  } catch (const OutputError& e) {
    return fail(e.reason());
  }
  // The success message comes only after Commit, and the tests expect it as the one message of a
  // good write.
  prompt_.message(QStringLiteral("The report has been written to the file:\n%1").arg(ReportFileName), QStringLiteral("Report Written"),
                  services::Prompt::Icon::Information);
  return true;
}

}  // namespace twinsift::output
