/*
 * Builds and runs the report destination dialog. The constructor lays out the destination, type
 * and file name controls, wires each button and the destination box to its handler, and sets up
 * the starting "Screen" state. Browse loads dlg_Browse with the current type's extension and
 * filter, asks the chooser for a name and shows it, shortened, in the read-only box; a resize
 * shows it again at the new width. dlg_Browse.fileName keeps the full path, while the box shows
 * only a shortened form of it. OK checks that a file destination has a name, then copies the three
 * choices into the public fields and accepts.
 */
#include "output/rep_destination.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "services/prompt.h"

namespace twinsift::output {

TRepDestination::TRepDestination(services::Prompt& prompt, SaveFileChooser chooser, QWidget* parent)
    : QDialog(parent), prompt_(prompt), chooser_(std::move(chooser)) {
  setWindowTitle(QStringLiteral("Report Destination"));
  grp_Options = new QGroupBox(QStringLiteral("Reporting Options"), this);
  cbo_destination = new QComboBox(grp_Options);
  cbo_destination->addItems({QStringLiteral("Screen"), QStringLiteral("Printer"), QStringLiteral("File")});
  cbo_Filetype = new QComboBox(grp_Options);
  cbo_Filetype->addItems({QStringLiteral("ASCII Text"), QStringLiteral("HTML"), QStringLiteral("RTF"), QStringLiteral("PDF")});
  edt_Filename = new QLineEdit(grp_Options);
  // Read only, and looking so: the name is chosen with Browse.
  edt_Filename->setReadOnly(true);
  edt_Filename->setFocusPolicy(Qt::NoFocus);
  {
    QPalette shown = edt_Filename->palette();
    shown.setColor(QPalette::Base, shown.color(QPalette::Window));
    edt_Filename->setPalette(shown);
  }
  edt_Filename->setPlaceholderText(QStringLiteral("choose the file with Browse..."));
  edt_Filename->setMinimumWidth(260);
  cmd_Browse = new QPushButton(QStringLiteral("..."), grp_Options);
  cmd_Browse->setFixedWidth(32);
  cmd_ok = new QPushButton(QStringLiteral("OK"), this);
  cmd_ok->setDefault(true);
  cmd_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  dlg_Browse.title = QStringLiteral("Choose Report File");
  dlg_Browse.overwritePrompt = true;

  auto* file = new QHBoxLayout;
  file->addWidget(edt_Filename, 1);
  file->addWidget(cmd_Browse);
  auto* form = new QFormLayout(grp_Options);
  form->addRow(QStringLiteral("Destination:"), cbo_destination);
  form->addRow(QStringLiteral("File type:"), cbo_Filetype);
  form->addRow(QStringLiteral("File name:"), file);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmd_ok);
  buttons->addWidget(cmd_cancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(grp_Options);
  main->addLayout(buttons);

  connect(cbo_destination, &QComboBox::currentIndexChanged, this, [this] { cbo_destinationChange(); });
  connect(cmd_Browse, &QPushButton::clicked, this, [this] { cmd_BrowseClick(); });
  connect(cmd_ok, &QPushButton::clicked, this, [this] { cmd_okClick(); });
  connect(cmd_cancel, &QPushButton::clicked, this, [this] { cmd_cancelClick(); });
  // After addItems the index is already 0, so this emits no change signal; that is why
  // cbo_destinationChange is called by hand to set the enabled state for "Screen".
  cbo_destination->setCurrentIndex(0);
  cbo_Filetype->setCurrentIndex(0);
  cbo_destinationChange();
}

int TRepDestination::ShowModal(const services::ModalRunner& run) {
  services::centreOnScreen(*this);
  return run(*this);
}

// Any type not matched below, "ASCII Text" included, gets the text extension and filter.
void TRepDestination::BrowseSettingsFor(const QString& fileType, SaveDialogSettings* s) {
  if (fileType == QLatin1String("HTML")) {
    s->defaultExtension = QStringLiteral("htm");
    s->filter = QStringLiteral("HTML Files|*.htm;*.html|All Files|*.*");
  } else if (fileType == QLatin1String("RTF")) {
    s->defaultExtension = QStringLiteral("rtf");
    s->filter = QStringLiteral("RTF Files|*.rtf|All Files|*.*");
  } else if (fileType == QLatin1String("PDF")) {
    s->defaultExtension = QStringLiteral("pdf");
    s->filter = QStringLiteral("PDF Files|*.pdf|All Files|*.*");
  } else {
    s->defaultExtension = QStringLiteral("txt");
    s->filter = QStringLiteral("Text Files|*.txt|All Files|*.*");
  }
}

void TRepDestination::cbo_destinationChange() {
  const bool toFile = cbo_destination->currentText() == QLatin1String("File");
  cmd_Browse->setEnabled(toFile);
  edt_Filename->setEnabled(toFile);
  cbo_Filetype->setEnabled(toFile);
  QPalette p = edt_Filename->palette();
  // When the box is off it takes the inactive window colour, so it looks like part of the
  // background rather than an empty field.
  p.setColor(QPalette::Base, toFile ? QColor(Qt::white) : palette().color(QPalette::Inactive, QPalette::Window));
  edt_Filename->setPalette(p);
}

void TRepDestination::cmd_BrowseClick() {
  BrowseSettingsFor(cbo_Filetype->currentText(), &dlg_Browse);
  // With no name chosen yet, the settings are left as the chooser's defaults. Otherwise the old
  // name is re-suffixed: "/data/sales.v2.htm" becomes "/data/sales.v2.pdf" after a switch to PDF,
  // because completeBaseName keeps everything up to the last dot.
  if (!dlg_Browse.fileName.isEmpty()) {
    // Keep the folder and name, with the extension of the type now chosen.
    const QFileInfo info(dlg_Browse.fileName);
    dlg_Browse.initialFolder = info.absolutePath();
    dlg_Browse.fileName = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + dlg_Browse.defaultExtension;
  }
  const QString chosen = chooser_(dlg_Browse);
  // An empty result means the chooser was cancelled, so the previous name and shown text stay.
  if (chosen.isEmpty()) return;
  dlg_Browse.fileName = chosen;
  showFileName();
}

void TRepDestination::showFileName() {
  const QString path = dlg_Browse.fileName;
  const QFontMetrics m(edt_Filename->font());
  // The room never falls below 40 pixels, even for a very narrow box, and 10 pixels are kept
  // spare.
  const int room = std::max(40, edt_Filename->width() - 10);
  QString shown = m.elidedText(path, Qt::ElideMiddle, room);
  const QString name = QFileInfo(path).fileName();
  // Shortened so far that not even the file name shows: the file name alone.
  if (shown != path && !shown.endsWith(name)) shown = name;
  edt_Filename->setText(shown);
  edt_Filename->setToolTip(path);
}

void TRepDestination::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Only a chosen name is shown again, so the placeholder text survives resizes until Browse
  // succeeds.
  if (!dlg_Browse.fileName.isEmpty()) showFileName();
}

void TRepDestination::cmd_okClick() {
  const bool toFile = cbo_destination->currentText() == QLatin1String("File");
  // The shown text is set only by showFileName from a non-empty path, so an empty box means no
  // file was chosen.
  if (toFile && edt_Filename->text().isEmpty()) {
    prompt_.message(QStringLiteral("Please specify a valid filename!"), QStringLiteral("Output File"), services::Prompt::Icon::Warning);
    return;
  }
  // The file name and type are copied even for "Screen" or "Printer"; callers should read them by
  // ReportDestination.
  ReportFileName = dlg_Browse.fileName;
  ReportFileType = cbo_Filetype->currentText();
  ReportDestination = cbo_destination->currentText();
  accept();
}

}  // namespace twinsift::output
