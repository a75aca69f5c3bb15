// TRepDestination: the "Report Destination" dialog. The user picks where a
// report goes ("Screen", "Printer" or "File") and, for a file, its type
// ("ASCII Text", "HTML", "RTF", "PDF") and name (through dlg_Browse, whose
// extension and filter follow the type). The file name box shows the chosen
// path shortened with an ellipsis to its width (just the file name when even
// that does not fit); it, the type box and the "..." button are enabled only
// for "File". OK with "File" and no file name says "Please specify a valid
// filename!" and stays open; otherwise OK copies the choices into
// ReportDestination, ReportFileType and ReportFileName.
//
// Shown through a ModalRunner (shell/modal_dialog.h); the file is asked for
// through a SaveFileChooser. Holds the prompt; user-interface thread only.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "output/save_file_dialog.h"
#include "services/modal_dialog.h"

namespace twinsift::services {
class Prompt;
}

namespace twinsift::output {

class TRepDestination : public QDialog {
  Q_OBJECT

 public:
  TRepDestination(services::Prompt& prompt, SaveFileChooser chooser, QWidget* parent = nullptr);

  // Runs the dialog; QDialog::Accepted or QDialog::Rejected.
  int ShowModal(const services::ModalRunner& run);

  // The browse settings for a file type (default extension and filter).
  static void BrowseSettingsFor(const QString& fileType, SaveDialogSettings* settings);

  QString ReportDestination = QStringLiteral("Screen");
  QString ReportFileName;
  QString ReportFileType = QStringLiteral("ASCII Text");

  QGroupBox* grp_Options;
  QComboBox* cbo_destination;
  QComboBox* cbo_Filetype;
  QLineEdit* edt_Filename;
  QPushButton* cmd_Browse;
  QPushButton* cmd_ok;
  QPushButton* cmd_cancel;
  SaveDialogSettings dlg_Browse;

  void cbo_destinationChange();
  void cmd_BrowseClick();
  void cmd_okClick();
  void cmd_cancelClick() { reject(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showFileName();

  services::Prompt& prompt_;
  SaveFileChooser chooser_;
};

}  // namespace twinsift::output
