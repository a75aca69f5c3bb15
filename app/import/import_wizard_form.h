// TImportWizard: the "Import Wizard" form, a view over ImportWizard
// (import_wizard.h), which does the work.
//
// Run(file) opens the file (asking for one when none is given), fills the
// form (format, number of fields, the four information lines and the editing
// the format allows, the grid of sample lines under their role names, the
// current column's role and width) and shows it modally through the
// ModalRunner. In the grid, column 0 holds the line numbers and row 0 the
// role names; column c is source field c and row r sample line r. Both are
// hidden and shown again as the grid's headers, which stay in place while
// the lines scroll; a header line (HeaderFlag) is shown as the columns'
// names under their roles, not among the lines. Columns are as wide as what
// they show (within bounds); the window can be resized, and keeps its size
// in the program's settings. A click applies the field-name and width boxes
// to the previous current column, then makes the clicked column current;
// moving the current cell by keyboard makes its column current too, so the
// boxes always show, and change, the highlighted column. The context menu (RightMenu) works
// on the column of the last mouse press: "Split field..." (TSplitFieldForm),
// "Rename field" with one item per role, "Combine with right field",
// "Combine with left field"; the line-number column and a column one
// character wide are refused with a message. "Begin" checks the roles and
// closes with OK, or shows why it cannot (OK returns to the wizard, Cancel
// abandons the import). After OK, the matching level is adjusted, the "Set
// Matching Level" dialog is shown when the parameters always ask for it,
// and the work table is created and loaded.
//
// Results of Run: 0 the work table was created and loaded; 1 cancelled, no
// file, or the file does not exist; -1 the file cannot be read; -2 its
// format was not recognised; -6 it is the work table itself;
// kNationalitySwitch the file looks like the other nationality's data and
// the offer given with SetNationalityOffer was taken: nothing was imported,
// RequestedNationality() names the nationality wanted and the caller opens
// the file (SourcePath) again once it has switched.
//
// "View Text File" calls the viewer given with SetTextViewer, by default a
// TextFileViewer shown through the ModalRunner. The busy flag makes the grid and the boxes ignore
// their own events while the form fills them. User-interface thread only;
// the controls and handlers are public so that tests act as a user would.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QStringList>

#include <functional>

#include "services/job_context.h"
#include "import/import_wizard.h"
#include "services/modal_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace twinsift::matching {
class TResults;
}

namespace twinsift::import {

class TInputInformationForm;

// Run's result when the user took the offer to switch the nationality.
inline constexpr int kNationalitySwitch = 3;

class TImportWizard : public QDialog {
  Q_OBJECT
 public:
  // `prompt` and `messages` must outlive the form; `tableChoice` may be null.
  // `run` shows this form and the dialogs it opens (the split dialog).
  TImportWizard(services::Prompt& prompt, const services::TTWMessage* messages, TableChoice* tableChoice,
                services::ModalRunner run = services::execModal, QWidget* parent = nullptr);

  // The job context, in the job controller's order. Connects the work table
  // and adjusts the "Rename field" menu to the nationality once.
  void Connect(const JobContext& job, const QString& nationality, TInputInformationForm* inputInformation);
  // Requires: Connect.
  int Run(const QString& file);
  int CreateTable() { return wizard_.CreateTable(); }
  int ImportRecords() { return wizard_.ImportRecords(); }

  ImportWizard& Wizard() { return wizard_; }
  void SetTextViewer(std::function<void(const QString&)> viewer) { textViewer_ = std::move(viewer); }
  // The runner for the split dialog (tests act on it); the form's own by default.
  void SetSplitRunner(services::ModalRunner run) { splitRun_ = std::move(run); }
  // Asked, before the wizard shows, when the file looks like the other
  // nationality's data: (the other nationality, why) -> switch?
  void SetNationalityOffer(std::function<bool(const QString&, const QString&)> offer) { offer_ = std::move(offer); }
  QString RequestedNationality() const { return requestedNationality_; }

  // ---- handlers
  void cmd_BeginClick();
  void cmd_CancelClick();
  void cmd_ViewTextFileClick();
  void cbo_FieldNameChange();
  void spn_FieldWidthChange();
  // A mouse press on grid cell (row, column); a column of -1 (beyond the
  // last) means the last column.
  void FileDataViewMouseDown(int row, int column);
  void FileDataViewClick(int column);
  void FileDataViewCurrentChanged(int column);
  void done(int result) override;
  void RightMenuPopup();
  void RenameFieldClick(const QString& caption);
  void CombineRightClick();
  void CombineLeftClick();
  void SplitFieldClick();

  void CalculateGrid();
  void ShowCurrentField();
  void SetCurrentField(bool withWidth);

  QPushButton* cmd_Begin;
  QPushButton* cmd_Cancel;
  QPushButton* cmd_ViewTextFile;
  QLineEdit* txt_Format;
  QLineEdit* txt_NumFields;
  QComboBox* cbo_FieldName;
  QSpinBox* spn_FieldWidth;
  QPlainTextEdit* edt_FileInfo;
  QTableWidget* FileDataView;
  QLabel* lbl_Instructions;
  QMenu* RightMenu;
  QAction* mnu_SplitField;
  QMenu* mnu_RenameField;
  QAction* mnu_CombineRight;
  QAction* mnu_CombineLeft;

 private:
  void fillFieldNames();
  void showFileInformation();
  void reject() override { cmd_CancelClick(); }

  ImportWizard wizard_;
  services::Prompt& prompt_;
  const services::TTWMessage* messages_;
  TableChoice* tableChoice_;
  services::ModalRunner run_;
  services::ModalRunner splitRun_;
  std::function<bool(const QString&, const QString&)> offer_;
  QString requestedNationality_;
  std::function<void(const QString&)> textViewer_;
  bool busy_ = false;
  bool splitCombine_ = false;
  int pressRow_ = 0;
  int pressColumn_ = 0;
  QString firstCell_;
};

}  // namespace twinsift::import
