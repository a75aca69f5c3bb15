/*
 * Shows the import wizard as a dialog over an ImportWizard, which holds the source's layout and
 * does the work; the form only reads and edits that layout and redraws. Run opens the file, may
 * offer a switch of nationality, fills the role box, the file information and the grid, runs the
 * dialog modally through run_, and loads only when it is accepted. The busy_ flag keeps the change
 * handlers from writing back while the form sets its own widgets; each updater saves and restores
 * it rather than clearing it. pressRow_ and pressColumn_ hold the cell last pressed, which the
 * right-click menu's edits act on.
 */
#include "import/import_wizard_form.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "import/line_analysis.h"
#include "import/split_field_form.h"
#include "import/text_file_viewer.h"
#include "services/prompt.h"
#include "services/window_size.h"

namespace twinsift::import {
namespace {

constexpr int kLineNumberColumnWidth = 25;
constexpr int kPixelsPerCharacter = 8;
// With kPixelsPerCharacter a column is drawn between 8*4 = 32 and 8*40 = 320 pixels wide.
constexpr int kMaxShownCharacters = 40;  // the widest a column is drawn
const QSize kDefaultSize(1000, 640);
constexpr const char* kSizeSetting = "ImportWizard/size";
const QString kInstructions =
    QStringLiteral("Check each column's role: select the column (click it or move to it with the arrow keys) and change its "
                   "role with the Field name box or the right-click menu. Then press Begin.");
const QColor kEvenRowColour(0xAA, 0xFF, 0xAA);

}  // namespace

// Builds the widgets only; nothing is shown in them until Connect and Run.
TImportWizard::TImportWizard(services::Prompt& prompt, const services::TTWMessage* messages, TableChoice* tableChoice,
                             services::ModalRunner run, QWidget* parent)
    : QDialog(parent), prompt_(prompt), messages_(messages), tableChoice_(tableChoice), run_(std::move(run)) {
  setWindowTitle(QStringLiteral("Import Wizard"));
  cmd_Begin = new QPushButton(QStringLiteral("Begin"), this);
  cmd_Begin->setDefault(true);
  cmd_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmd_ViewTextFile = new QPushButton(QStringLiteral("View Text File"), this);
  txt_Format = new QLineEdit(this);
  txt_Format->setReadOnly(true);
  txt_NumFields = new QLineEdit(this);
  txt_NumFields->setReadOnly(true);
  cbo_FieldName = new QComboBox(this);
  spn_FieldWidth = new QSpinBox(this);
  // The top of this range is not the real limit: SetCurrentField cuts any width above
  // kMaxColumnWidth.
  spn_FieldWidth->setRange(0, 9999);
  edt_FileInfo = new QPlainTextEdit(this);
  edt_FileInfo->setReadOnly(true);
  edt_FileInfo->setMaximumHeight(80);
  FileDataView = new QTableWidget(this);
  // The role names (row 0) and line numbers (column 0) are shown again in
  // the headers, which stay in place while the lines scroll.
  FileDataView->horizontalHeader()->setMinimumSectionSize(kPixelsPerCharacter);
  FileDataView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FileDataView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FileDataView->setSelectionMode(QAbstractItemView::SingleSelection);
  FileDataView->setContextMenuPolicy(Qt::CustomContextMenu);

  RightMenu = new QMenu(this);
  mnu_SplitField = RightMenu->addAction(QStringLiteral("Split field..."));
  mnu_RenameField = RightMenu->addMenu(QStringLiteral("Rename field"));
  mnu_CombineRight = RightMenu->addAction(QStringLiteral("Combine with right field"));
  mnu_CombineLeft = RightMenu->addAction(QStringLiteral("Combine with left field"));

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QStringLiteral("Format:"), this), 0, 0);
  top->addWidget(txt_Format, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("Number of fields:"), this), 1, 0);
  top->addWidget(txt_NumFields, 1, 1);
  top->addWidget(edt_FileInfo, 0, 2, 2, 1);
  auto* field = new QHBoxLayout;
  field->addWidget(new QLabel(QStringLiteral("Field name:"), this));
  field->addWidget(cbo_FieldName);
  field->addWidget(new QLabel(QStringLiteral("Field width:"), this));
  field->addWidget(spn_FieldWidth);
  field->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmd_ViewTextFile);
  buttons->addStretch();
  buttons->addWidget(cmd_Begin);
  buttons->addWidget(cmd_Cancel);
  lbl_Instructions = new QLabel(kInstructions, this);
  lbl_Instructions->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lbl_Instructions);
  layout->addLayout(field);
  layout->addWidget(FileDataView, 1);
  layout->addLayout(buttons);
  setSizeGripEnabled(true);
  resize(kDefaultSize);
  // Called after resize so that a saved size wins over the default one.
  services::RestoreWindowSize(*this, kSizeSetting);

  connect(cmd_Begin, &QPushButton::clicked, this, &TImportWizard::cmd_BeginClick);
  connect(cmd_Cancel, &QPushButton::clicked, this, &TImportWizard::cmd_CancelClick);
  connect(cmd_ViewTextFile, &QPushButton::clicked, this, &TImportWizard::cmd_ViewTextFileClick);
  connect(cbo_FieldName, &QComboBox::currentIndexChanged, this, [this] { cbo_FieldNameChange(); });
  connect(spn_FieldWidth, &QSpinBox::valueChanged, this, [this] { spn_FieldWidthChange(); });
  connect(FileDataView, &QTableWidget::cellPressed, this, &TImportWizard::FileDataViewMouseDown);
  connect(FileDataView, &QTableWidget::cellClicked, this, [this](int, int column) { FileDataViewClick(column); });
  // The current column follows the current cell however it moved (the mouse,
  // the arrow keys, the tab key).
  connect(FileDataView, &QTableWidget::currentCellChanged, this,
          [this](int, int column, int, int) { FileDataViewCurrentChanged(column); });
  // The press is recorded before the menu's items are enabled, since RightMenuPopup judges them by
  // pressColumn_.
  connect(FileDataView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // From the keyboard (the menu key) the menu is the current cell's.
    const QModelIndex at = FileDataView->indexAt(pos);
    if (at.isValid())
      FileDataViewMouseDown(at.row(), at.column());
    else
      FileDataViewMouseDown(FileDataView->currentRow(), FileDataView->currentColumn());
    RightMenuPopup();
    RightMenu->popup(FileDataView->viewport()->mapToGlobal(pos));
  });
  connect(mnu_SplitField, &QAction::triggered, this, &TImportWizard::SplitFieldClick);
  connect(mnu_CombineRight, &QAction::triggered, this, &TImportWizard::CombineRightClick);
  connect(mnu_CombineLeft, &QAction::triggered, this, &TImportWizard::CombineLeftClick);
}

// The rename menu is cleared before it is filled, so a second Connect does not add its captions
// twice; each item passes its own caption on to RenameFieldClick.
void TImportWizard::Connect(const JobContext& job, const QString& nationality, TInputInformationForm* /*inputInformation*/) {
  wizard_.Connect(job, &prompt_, messages_, tableChoice_);
  mnu_RenameField->clear();
  for (const QString& caption : RenameMenuCaptions(IsUkNationality(nationality))) {
    QAction* item = mnu_RenameField->addAction(caption);
    connect(item, &QAction::triggered, this, [this, caption] { RenameFieldClick(caption); });
  }
}

// Returns Open's non-zero code, kNationalitySwitch, 1 when the dialog is not accepted, or Load's
// result; every path that does not load calls KeepPreviousImport so the import before this one is
// described again.
int TImportWizard::Run(const QString& file) {
  // Set for the whole filling, so the signals that clear, setCurrentCell and the combo raise
  // change nothing in the layout.
  busy_ = true;
  pressRow_ = pressColumn_ = 0;
  firstCell_.clear();
  FileDataView->clear();
  const int opened = wizard_.Open(file);
  if (opened != 0) {
    busy_ = false;
    wizard_.KeepPreviousImport();
    return opened;
  }
  requestedNationality_.clear();
  // Without an offer_ callback no switch is offered; when it is accepted the caller finds the
  // other nationality in requestedNationality_.
  if (const auto other = wizard_.OtherNationality(); other && offer_ &&
                                                      offer_(*other, NationalityMismatchText(wizard_.Evidence(), wizard_.Uk()))) {
    busy_ = false;
    wizard_.KeepPreviousImport();
    requestedNationality_ = *other;
    return kNationalitySwitch;
  }
  fillFieldNames();
  showFileInformation();
  CalculateGrid();
  // More than one row and column means at least one sample line and one field beyond the hidden
  // row 0 and column 0.
  if (FileDataView->rowCount() > 1 && FileDataView->columnCount() > 1) {
    firstCell_ = FileDataView->item(1, 1) ? FileDataView->item(1, 1)->text() : QString();
    // The first line shown: a header line is not among them.
    const int first = FileDataView->rowCount() > 2 && FileDataView->isRowHidden(1) ? 2 : 1;
    const bool wasBusy = busy_;
    busy_ = true;
    FileDataView->setCurrentCell(first, 1);
    busy_ = wasBusy;
  }
  ShowCurrentField();
  busy_ = false;

  // Any result other than Accepted counts as a cancel, including closing the window.
  if (run_(*this) != QDialog::Accepted) {
    wizard_.KeepPreviousImport();
    return 1;
  }
  return wizard_.Load(true);
}

// Under busy_ the combo's index changes while it is refilled do not set the current column's role.
void TImportWizard::fillFieldNames() {
  const bool wasBusy = busy_;
  busy_ = true;
  cbo_FieldName->clear();
  cbo_FieldName->addItems(wizard_.Roles());
  busy_ = wasBusy;
}

// The previous splitCombine_ goes in so that an unknown format keeps the editing it had; the
// result then replaces it and enables the menu items.
void TImportWizard::showFileInformation() {
  const LayoutDescription& layout = wizard_.Layout();
  const FileInformation info = FileInformationFor(layout.FormatName, wizard_.Source().SourceTable, splitCombine_);
  txt_NumFields->setText(QString::number(layout.FieldCount));
  txt_Format->setText(info.formatShown);
  edt_FileInfo->setPlainText(QStringList(info.lines.begin(), info.lines.end()).join(QLatin1Char('\n')));
  spn_FieldWidth->setEnabled(info.widthsEditable);
  cmd_ViewTextFile->setEnabled(info.widthsEditable);
  splitCombine_ = info.splitCombine;
  mnu_SplitField->setEnabled(splitCombine_);
  mnu_CombineRight->setEnabled(splitCombine_);
  mnu_CombineLeft->setEnabled(splitCombine_);
}

// Rebuilds every cell from the layout and the sample lines, at most kMaxFields columns and
// kMaxSampleLines lines; row r shows sample line r (1-based), as SampleCell expects.
void TImportWizard::CalculateGrid() {
  const bool wasBusy = busy_;
  busy_ = true;
  const LayoutDescription& layout = wizard_.Layout();
  const QStringList& lines = wizard_.SampleLines();
  const int fields = std::min(layout.FieldCount, kMaxFields);
  const int rows = static_cast<int>(std::min<qsizetype>(lines.size(), kMaxSampleLines));
  txt_NumFields->setText(QString::number(layout.FieldCount));  // a split or a combine changes it
  FileDataView->setRowCount(rows + 1);
  FileDataView->setColumnCount(fields + 1);
  const QColor fixed = palette().color(QPalette::Button);
  auto cell = [&](int r, int c, const QString& text, bool isFixed) {
    auto* item = new QTableWidgetItem(text);
    // Fixed cells take the button colour; the others alternate, even rows green and odd rows
    // white.
    item->setBackground(isFixed ? fixed : (r % 2 == 0 ? kEvenRowColour : QColor(Qt::white)));
    item->setFlags(isFixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    FileDataView->setItem(r, c, item);
  };
  cell(0, 0, QString(), true);
  FileDataView->setColumnWidth(0, kLineNumberColumnWidth);
  for (int c = 1; c <= fields; ++c) cell(0, c, layout.RoleNames[static_cast<std::size_t>(c)], true);
  for (int r = 1; r <= rows; ++r) {
    cell(r, 0, QString::number(r), true);
    for (int c = 1; c <= fields; ++c) cell(r, c, SampleCell(layout, lines[r - 1], r, c), false);
  }

  // The headers: each column's role, under it the column's name when the
  // first line holds the names (that line is not imported, and not shown
  // among the lines); the line numbers down the side.
  const bool header = layout.HeaderFlag && rows >= 1;
  QStringList labels{QString()};
  for (int c = 1; c <= fields; ++c) {
    QString label = layout.RoleNames[static_cast<std::size_t>(c)];
    if (header) label += QLatin1Char('\n') + SampleCell(layout, lines[0], 1, c).trimmed();
    labels << label;
  }
  FileDataView->setHorizontalHeaderLabels(labels);
  QStringList numbers{QString()};
  for (int r = 1; r <= rows; ++r) numbers << QString::number(r);
  FileDataView->setVerticalHeaderLabels(numbers);
  const QString headerNote = QStringLiteral("Line 1 holds the columns' names, shown under their roles; it is not imported.");
  FileDataView->horizontalHeader()->setToolTip(header ? headerNote : QString());
  lbl_Instructions->setText(header ? kInstructions + QLatin1Char(' ') + headerNote : kInstructions);
  // Row 0 and column 0 repeat what the headers show, so they are hidden while still holding the
  // roles and line numbers.
  FileDataView->setRowHidden(0, true);
  FileDataView->setColumnHidden(0, true);
  if (rows >= 1) FileDataView->setRowHidden(1, header);

  // Each column as wide as what it shows, within bounds.
  FileDataView->resizeColumnsToContents();
  for (int c = 1; c <= fields; ++c)
    FileDataView->setColumnWidth(c, std::clamp(FileDataView->columnWidth(c), kPixelsPerCharacter * 4, kPixelsPerCharacter * kMaxShownCharacters));
  busy_ = wasBusy;
}

// CurrentColumn is clamped to 0..kMaxFields before indexing; a role not in the list makes findText
// return -1 and leaves the box empty, and the width box shows at least 1.
void TImportWizard::ShowCurrentField() {
  const bool wasBusy = busy_;
  busy_ = true;
  const LayoutDescription& layout = wizard_.Layout();
  const auto k = static_cast<std::size_t>(std::clamp(layout.CurrentColumn, 0, kMaxFields));
  cbo_FieldName->setCurrentIndex(cbo_FieldName->findText(layout.RoleNames[k]));
  spn_FieldWidth->setValue(std::max(layout.FieldWidths[k], 1));
  busy_ = wasBusy;
}

// Writes the combo's role into the current column, and the width only when withWidth; a width
// above the limit is cut and shown back under busy_ so the spin box's change signal does not run
// this again.
void TImportWizard::SetCurrentField(bool withWidth) {
  const int column = wizard_.Layout().CurrentColumn;
  wizard_.SetRole(column, cbo_FieldName->currentText());
  if (!withWidth) return;
  int width = spn_FieldWidth->value();
  if (width > kMaxColumnWidth) {
    width = kMaxColumnWidth;
    const bool wasBusy = busy_;
    busy_ = true;
    spn_FieldWidth->setValue(width);
    busy_ = wasBusy;
  }
  wizard_.SetWidth(column, width);
}

void TImportWizard::cbo_FieldNameChange() {
  if (busy_) return;
  SetCurrentField(false);
  CalculateGrid();
}

void TImportWizard::spn_FieldWidthChange() {
  if (busy_) return;
  SetCurrentField(true);
  CalculateGrid();
}

// A row below 0 becomes 0; a column outside 0..FieldCount, such as -1 when there is no current
// cell, becomes the last field.
void TImportWizard::FileDataViewMouseDown(int row, int column) {
  const int fields = wizard_.Layout().FieldCount;
  pressRow_ = std::max(row, 0);
  pressColumn_ = (column < 0 || column > fields) ? fields : column;
}

// Moving to the hidden column 0 or beyond the fields leaves the current column as it was.
void TImportWizard::FileDataViewCurrentChanged(int column) {
  if (busy_ || column < 1 || column > wizard_.Layout().FieldCount) return;
  wizard_.Layout().CurrentColumn = column;
  ShowCurrentField();
}

// The widgets' role and width are stored into the old current column before it moves; in the other
// order they would be written into the clicked column.
void TImportWizard::FileDataViewClick(int column) {
  if (busy_) return;
  SetCurrentField(true);
  if (column >= 1 && column <= wizard_.Layout().FieldCount) wizard_.Layout().CurrentColumn = column;
  CalculateGrid();
  ShowCurrentField();
}

// Combining is offered only for fixed-width sources, to the left from column 2 on and to the right
// up to the last column but one; this overrides what showFileInformation enabled.
void TImportWizard::RightMenuPopup() {
  const LayoutDescription& layout = wizard_.Layout();
  const bool fixed = layout.FormatName == QLatin1String(kFormatFixedWidth);
  mnu_SplitField->setEnabled(splitCombine_);
  mnu_CombineLeft->setEnabled(fixed && pressColumn_ >= 2);
  mnu_CombineRight->setEnabled(fixed && pressColumn_ >= 1 && pressColumn_ < layout.FieldCount);
}

// The caption is upper-cased to the form the roles take; a press on column 0 renames nothing.
void TImportWizard::RenameFieldClick(const QString& caption) {
  if (pressColumn_ < 1) {
    prompt_.message(QStringLiteral("Cannot rename this column!"), QStringLiteral("Rename Column"), services::Prompt::Icon::Information);
    return;
  }
  wizard_.Layout().CurrentColumn = pressColumn_;
  wizard_.SetRole(pressColumn_, caption.toUpper());
  CalculateGrid();
  ShowCurrentField();
}

void TImportWizard::CombineRightClick() {
  if (pressColumn_ < 1) {
    prompt_.message(QStringLiteral("Cannot combine this column!"), QStringLiteral("Combine Column"), services::Prompt::Icon::Information);
    return;
  }
  // A combine that is not Done leaves the grid as it was.
  if (wizard_.CombineWithRight(pressColumn_) != EditResult::Done) return;
  LayoutDescription& layout = wizard_.Layout();
  // A combine removes a column, so the current column is kept within the new count: with 5 fields
  // and column 5 current, 4 fields leave column 4 current.
  layout.CurrentColumn = std::min(layout.CurrentColumn, layout.FieldCount);
  CalculateGrid();
  ShowCurrentField();
}

void TImportWizard::CombineLeftClick() {
  if (pressColumn_ < 1) {
    prompt_.message(QStringLiteral("Cannot combine this column!"), QStringLiteral("Combine Column"), services::Prompt::Icon::Information);
    return;
  }
  if (wizard_.CombineWithLeft(pressColumn_) != EditResult::Done) return;
  LayoutDescription& layout = wizard_.Layout();
  layout.CurrentColumn = std::min(layout.CurrentColumn, layout.FieldCount);
  CalculateGrid();
  ShowCurrentField();
}

void TImportWizard::SplitFieldClick() {
  const int column = pressColumn_;
  if (column < 1) {
    prompt_.message(QStringLiteral("Cannot split this column!"), QStringLiteral("Split Column"), services::Prompt::Icon::Information);
    return;
  }
  const LayoutDescription& layout = wizard_.Layout();
  const int width = layout.FieldWidths[static_cast<std::size_t>(column)];
  if (width <= 1) {
    prompt_.message(QStringLiteral("You cannot split a column that is only one character wide!"), QStringLiteral("Split Column"),
                    services::Prompt::Icon::Information);
    return;
  }
  QStringList examples;
  const QStringList& lines = wizard_.SampleLines();
  for (int r = std::max(pressRow_, 1); r <= lines.size() && examples.size() < TSplitFieldForm::kMaxExamples; ++r)
    examples << SampleCell(layout, lines[r - 1], r, column);
  TSplitFieldForm form(width, examples, this);
  const services::ModalRunner& run = splitRun_ ? splitRun_ : run_;
  if (run(form) != QDialog::Accepted) return;
  // Only too many columns is reported; any other result goes on to redraw the grid.
  if (wizard_.Split(column, form.Width1()) == EditResult::TooManyColumns) {
    prompt_.message(QStringLiteral("A file may have at most %1 fields.").arg(kMaxFields), QStringLiteral("Split Column"),
                    services::Prompt::Icon::Information);
    return;
  }
  CalculateGrid();
  ShowCurrentField();
}

// With too few roles the question's OK leaves the dialog open for more edits, and Cancel rejects
// it.
void TImportWizard::cmd_BeginClick() {
  if (wizard_.RolesSufficient()) {
    accept();
    return;
  }
  if (prompt_.question(InsufficientRolesMessage(), QStringLiteral("Information"), services::Prompt::Buttons::OkCancel,
                       services::Prompt::Icon::Information, services::Prompt::Answer::Ok) == services::Prompt::Answer::Cancel)
    cmd_CancelClick();
}

void TImportWizard::cmd_CancelClick() { done(QDialog::Rejected); }

void TImportWizard::cmd_ViewTextFileClick() {
  if (wizard_.SourcePath().isEmpty()) return;
  // The textViewer_ callback, when set, is used instead of the viewer dialog.
  if (textViewer_) {
    textViewer_(wizard_.SourcePath());
    return;
  }
  TextFileViewer viewer(wizard_.SourcePath(), this);
  run_(viewer);
}

// Accepting and rejecting both end here, so the window size is saved on every close.
void TImportWizard::done(int result) {
  services::SaveWindowSize(*this, kSizeSetting);
  QDialog::done(result);
}

}  // namespace twinsift::import
