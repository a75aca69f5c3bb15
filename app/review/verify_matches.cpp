/*
 * Runs the Inspect Matches dialog over an Inspection. ShowInspect checks the tables, then FormShow
 * creates the Inspection at the remembered results row and gives both grids their field rows.
 * Every navigation goes through Move, which writes both grids' values back before stepping and
 * redrawing. Delete, restore, false-match, copy-across and clipboard commands act on the
 * Inspection or the grids, then refresh buttons, menu texts and colours. An application-wide key
 * filter, present only while the dialog runs, maps keys to the same commands. Closing ends in
 * CloseInspection, which saves typed values, keeps the pair row in the static lastViewedRecord_
 * and destroys the Inspection.
 */
#include "review/verify_matches.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "enginehost/parameters.h"
#include "import/work_table.h"
#include "matching/results.h"
#include "services/status.h"
#include "services/window_size.h"
#include "tables/table_error.h"

namespace twinsift::review {
namespace {

// The caption serves as both the window title and the caption of every message box. kSizeSetting
// is the key the window size is saved and restored under.
const QString kCaption = QStringLiteral("Inspect Matches");
constexpr int kGridHeight = 380;
constexpr const char* kSizeSetting = "InspectMatches/size";

// With autoDefault off, no button becomes the dialog's default when it takes focus, so Enter never
// clicks it.
QPushButton* button(const QString& text, const QString& hint, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setToolTip(hint);
  b->setAutoDefault(false);
  return b;
}

// An icon button has no text, so the hint also becomes its accessible name.
QPushButton* iconButton(QStyle::StandardPixmap icon, const QString& hint, QWidget* parent) {
  QPushButton* b = button(QString(), hint, parent);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setAccessibleName(hint);
  return b;
}

}  // namespace

// Shared by every window in the process. Connect and ResetLastViewedRecord set it back to 0, so
// the next opening starts at the first pair.
qint64 TVerifyMatches::lastViewedRecord_ = 0;

TVerifyMatches::TVerifyMatches(services::Prompt& prompt, QWidget* parent) : QDialog(parent), prompt_(prompt) {
  setObjectName(QStringLiteral("TVerifyMatches"));
  setWindowTitle(kCaption);
  // Customising the hints with only a title leaves the title bar without its usual buttons. Escape
  // still closes through reject().
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  grd_Left = new InspectGrid(this);
  grd_Right = new InspectGrid(this);
  grd_Left->setMinimumHeight(kGridHeight);
  grd_Right->setMinimumHeight(kGridHeight);

  grp_Delete = new QGroupBox(QStringLiteral("Delete Record(s) Controls"), this);
  spn_MatchScore = new QSpinBox(grp_Delete);
  // The score box only displays. It is read-only, has no arrows and takes no focus, so keys go to
  // the grids. Values outside 0 to 99999 would be clamped by the spin box.
  spn_MatchScore->setRange(0, 99999);
  spn_MatchScore->setReadOnly(true);
  spn_MatchScore->setButtonSymbols(QAbstractSpinBox::NoButtons);
  spn_MatchScore->setFocusPolicy(Qt::NoFocus);
  auto* scoreLabel = new QLabel(QStringLiteral("Match Score"), grp_Delete);
  scoreLabel->setBuddy(spn_MatchScore);
  lbl_PossibleScore = new QLabel(grp_Delete);
  lbl_FalseMatch = new QLabel(QStringLiteral("False match: no deletion touches this pair"), grp_Delete);
  lbl_FalseMatch->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
  lbl_FalseMatch->hide();
  // Each side has both a delete and an undelete button, and ShowRecordState shows exactly one of
  // them.
  cmd_DeleteLeft = button(QStringLiteral("Delete left record"), QStringLiteral("Delete left record (Ctrl + Left Arrow)"), grp_Delete);
  cmd_UndeleteLeft = button(QStringLiteral("Undelete left record"), QStringLiteral("Undelete left record (Ctrl + Left Arrow)"), grp_Delete);
  cmd_FalseMatch = button(QStringLiteral("False Match"), QStringLiteral("Mark this pair as a false match i.e. ignore it (Ctrl + Delete)"), grp_Delete);
  cmd_DeleteRight = button(QStringLiteral("Delete right record"), QStringLiteral("Delete right record (Ctrl + Right Arrow)"), grp_Delete);
  cmd_UndeleteRight = button(QStringLiteral("Undelete right record"), QStringLiteral("Undelete right record (Ctrl + Right Arrow)"), grp_Delete);
  auto* deleteRow = new QHBoxLayout(grp_Delete);
  deleteRow->addWidget(scoreLabel);
  deleteRow->addWidget(spn_MatchScore);
  deleteRow->addWidget(lbl_PossibleScore);
  deleteRow->addWidget(lbl_FalseMatch);
  deleteRow->addStretch();
  deleteRow->addWidget(cmd_DeleteLeft);
  deleteRow->addWidget(cmd_UndeleteLeft);
  deleteRow->addWidget(cmd_FalseMatch);
  deleteRow->addWidget(cmd_DeleteRight);
  deleteRow->addWidget(cmd_UndeleteRight);

  grp_Navigation = new QGroupBox(QStringLiteral("Navigation Controls"), this);
  cmd_First = iconButton(QStyle::SP_MediaSkipBackward, QStringLiteral("Rewind to the start of the list (Home)"), grp_Navigation);
  cmd_Previous = iconButton(QStyle::SP_MediaSeekBackward, QStringLiteral("Previous matching pair (PageUp)"), grp_Navigation);
  cmd_Next = iconButton(QStyle::SP_MediaSeekForward, QStringLiteral("Next matching pair (PageDown)"), grp_Navigation);
  cmd_NextScore = button(QStringLiteral("Next score"), QStringLiteral("Jump to next score (Ctrl + PageDown)"), grp_Navigation);
  auto* navigationRow = new QHBoxLayout(grp_Navigation);
  for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_NextScore}) navigationRow->addWidget(b);
  lbl_Pair = new QLabel(grp_Navigation);
  navigationRow->addWidget(lbl_Pair);

  cmd_Done = button(QStringLiteral("Done"), QString(), this);

  auto* grids = new QHBoxLayout;
  grids->addWidget(grd_Left);
  grids->addWidget(grd_Right);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(grp_Navigation);
  bottom->addStretch();
  bottom->addWidget(cmd_Done, 0, Qt::AlignBottom);
  auto* top = new QVBoxLayout(this);
  top->addLayout(grids);
  top->addWidget(grp_Delete);
  top->addLayout(bottom);
  // Resizable (the grids and their values grow with it), its size kept.
  setSizeGripEnabled(true);
  // The size is restored after the layout exists, so the saved size applies to the finished
  // window.
  services::RestoreWindowSize(*this, kSizeSetting);

  // The first three actions of each menu are kept so their texts can follow the record and pair
  // state.
  mnu_Left = buildMenu(Side::Left, &mnu_LeftRecord, &mnu_LeftCopyAcross, &mnu_LeftFalseMatch);
  mnu_Right = buildMenu(Side::Right, &mnu_RightRecord, &mnu_RightCopyAcross, &mnu_RightFalseMatch);

  connect(cmd_First, &QPushButton::clicked, this, &TVerifyMatches::cmd_FirstClick);
  connect(cmd_Previous, &QPushButton::clicked, this, &TVerifyMatches::cmd_PreviousClick);
  connect(cmd_Next, &QPushButton::clicked, this, &TVerifyMatches::cmd_NextClick);
  connect(cmd_NextScore, &QPushButton::clicked, this, &TVerifyMatches::cmd_NextScoreClick);
  connect(cmd_Done, &QPushButton::clicked, this, &TVerifyMatches::cmd_DoneClick);
  // Delete and undelete buttons share one handler that toggles. Whichever button is visible, the
  // action depends on the record's current state.
  connect(cmd_DeleteLeft, &QPushButton::clicked, this, [this] { DeleteOrRestore(Side::Left); });
  connect(cmd_UndeleteLeft, &QPushButton::clicked, this, [this] { DeleteOrRestore(Side::Left); });
  connect(cmd_DeleteRight, &QPushButton::clicked, this, [this] { DeleteOrRestore(Side::Right); });
  connect(cmd_UndeleteRight, &QPushButton::clicked, this, [this] { DeleteOrRestore(Side::Right); });
  connect(cmd_FalseMatch, &QPushButton::clicked, this, &TVerifyMatches::FalseMatchOrRestore);
  // Any edit to a cell re-colours both grids. ShowPair and Recolour block these signals during
  // their own writes so the updates do not trigger themselves.
  for (InspectGrid* g : {grd_Left, grd_Right})
    connect(g, &QTableWidget::itemChanged, this, [this] { Recolour(); });
}

TVerifyMatches::~TVerifyMatches() = default;

// The menu is parented to the grid. The position in the context-menu signal is taken relative to
// the viewport, so it is mapped from the viewport to global coordinates. Cut, Copy and Paste keep
// fixed texts and are not stored.
QMenu* TVerifyMatches::buildMenu(Side side, QAction** record, QAction** copyAcross, QAction** falseMatch) {
  InspectGrid* g = grid(side);
  auto* menu = new QMenu(g);
  *record = menu->addAction(QStringLiteral("Delete this record"), this, [this, side] { DeleteOrRestore(side); });
  *copyAcross = menu->addAction(side == Side::Left ? QStringLiteral("Copy this field to right hand side")
                                                   : QStringLiteral("Copy this field to left hand side"),
                                this, [this, side] { CopyFieldAcross(side); });
  *falseMatch = menu->addAction(QStringLiteral("Mark this pair as a false match"), this, &TVerifyMatches::FalseMatchOrRestore);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Cut"), this, [this, side] { CutCell(side); });
  menu->addAction(QStringLiteral("Copy"), this, [this, side] { CopyCell(side); });
  menu->addAction(QStringLiteral("Paste"), this, [this, side] { PasteCell(side); });
  connect(g, &QWidget::customContextMenuRequested, menu,
          [g, menu](const QPoint& at) { menu->popup(g->viewport()->mapToGlobal(at)); });
  return menu;
}

// None of these objects is owned. The source must be set before ShowInspect, because FormShow
// dereferences it. Resetting lastViewedRecord_ makes a new job start at the first pair.
void TVerifyMatches::Connect(const JobContext& job) {
  results_ = job.results;
  status_ = job.status;
  engineHost_ = job.engineHost;
  parameters_ = job.parameters;
  workTable_ = job.workTable;
  source_ = job.source;
  lastViewedRecord_ = 0;
  clipboard_ = QGuiApplication::clipboard();
}

// The checks run in order and only the first failure is reported. On any refusal, run is never
// called.
int TVerifyMatches::ShowInspect(const services::ModalRunner& run) {
  const auto refuse = [this](const QString& text) {
    prompt_.message(text, kCaption, services::Prompt::Icon::Information);
    return 0;
  };
  if (!workTable_ || !workTable_->WorkTable1()) return refuse(QStringLiteral("Client table is not active."));
  if (!results_ || !results_->TblMatches()) return refuse(QStringLiteral("Matches table is not active."));
  if (results_->TblMatches()->recordCount() == 0) return refuse(QStringLiteral("There are no matches to display."));

  try {
    FormShow();
  } catch (const tables::TableError& e) {
    // A table error while opening leaves no inspection, so the later commands and the key filter
    // do nothing.
    inspection_.reset();
    return refuse(e.message());
  }
  services::centreOnScreen(*this);
  UpdateNavigation();
  // The filter is installed only after FormShow succeeds and is removed as soon as run returns.
  // eventFilter also ignores keys whenever no inspection is open.
  qApp->installEventFilter(this);
  const int result = run(*this);
  qApp->removeEventFilter(this);
  // result was taken before this call, so the done(1) inside cmd_DoneClick does not change the
  // value returned.
  if (inspection_) cmd_DoneClick();  // a runner that left without "Done"
  return result;
}

void TVerifyMatches::FormShow() {
  // The nationality comes from the parameters if present, else from the status object, else "UK".
  const QString nationality =
      parameters_ ? parameters_->GetNationality() : (status_ ? status_->GetNationality() : QStringLiteral("UK"));
  inspection_ = std::make_unique<Inspection>(*results_, *workTable_, *source_, nationality, lastViewedRecord_);
  // The grids' rows (labels and field names) are set once per opening; ShowPair fills only their
  // values.
  grd_Left->setFields(inspection_->labels(), inspection_->fieldNames());
  grd_Right->setFields(inspection_->labels(), inspection_->fieldNames());
  ShowPair();
}

// outputReady_ is set here and never cleared, only through SetOutputReady. With a single pair,
// atFirst and atLast are both true at opening, so all four buttons are disabled and OutputReady is
// set at once.
void TVerifyMatches::UpdateNavigation() {
  if (!inspection_) return;
  const bool first = inspection_->atFirst();
  const bool last = inspection_->atLast();
  cmd_First->setEnabled(!first);
  cmd_Previous->setEnabled(!first);
  cmd_Next->setEnabled(!last);
  cmd_NextScore->setEnabled(!last);
  if (last) outputReady_ = true;
}

void TVerifyMatches::ShowPair() {
  spn_MatchScore->setValue(inspection_->score());
  // The label is blank without parameters or when the possible score is 0 or less; 120 shows as
  // "of 120".
  lbl_PossibleScore->setText(parameters_ && parameters_->PossibleScore() > 0
                                 ? QStringLiteral("of %1").arg(parameters_->PossibleScore())
                                 : QString());
  // position() counts from 0, so the first pair of 40 shows as "Pair 1 of 40".
  lbl_Pair->setText(QStringLiteral("Pair %1 of %2").arg(inspection_->position() + 1).arg(inspection_->pairCount()));
  ShowFalseMatchState();
  for (Side side : {Side::Left, Side::Right}) {
    InspectGrid* g = grid(side);
    // Blocking stops setRecord from re-colouring once per changed cell. Recolour runs once after
    // both sides are filled.
    const QSignalBlocker quiet(g);
    g->setRecord(inspection_->reference(side), inspection_->values(side));
    ShowRecordState(side);
  }
  Recolour();
}

void TVerifyMatches::ShowRecordState(Side side) {
  const bool deleted = inspection_->recordDeleted(side);
  QPushButton* del = side == Side::Left ? cmd_DeleteLeft : cmd_DeleteRight;
  QPushButton* undelete = side == Side::Left ? cmd_UndeleteLeft : cmd_UndeleteRight;
  del->setVisible(!deleted);
  del->setEnabled(!deleted);
  undelete->setVisible(deleted);
  undelete->setEnabled(deleted);
  (side == Side::Left ? mnu_LeftRecord : mnu_RightRecord)
      ->setText(deleted ? QStringLiteral("Restore this record") : QStringLiteral("Delete this record"));
  // The grid is told the state too, so it can show the record as deleted.
  grid(side)->setDeleted(deleted);
}

void TVerifyMatches::ShowFalseMatchState() {
  const bool falseMatch = inspection_->falseMatch();
  cmd_FalseMatch->setText(falseMatch ? QStringLiteral("Restore Match") : QStringLiteral("False Match"));
  lbl_FalseMatch->setVisible(falseMatch);
  const QString item = falseMatch ? QStringLiteral("Restore this pair as a match") : QStringLiteral("Mark this pair as a false match");
  // Both menus carry the same text, because the pair state belongs to neither side.
  mnu_LeftFalseMatch->setText(item);
  mnu_RightFalseMatch->setText(item);
}

// Each grid is coloured by comparison with the other. Changing backgrounds would emit itemChanged,
// and through the connection in the constructor would re-enter Recolour, hence the blockers. Both
// viewports are then repainted explicitly.
void TVerifyMatches::Recolour() {
  const QSignalBlocker quietLeft(grd_Left);
  const QSignalBlocker quietRight(grd_Right);
  grd_Left->recolour(*grd_Right);
  grd_Right->recolour(*grd_Left);
  grd_Left->viewport()->update();
  grd_Right->viewport()->update();
}

// values() also takes in the text of a cell still being edited.
void TVerifyMatches::WriteValues() {
  inspection_->writeValues(Side::Left, grd_Left->values());
  inspection_->writeValues(Side::Right, grd_Right->values());
}

// Values are written before stepping, so edits land on the records of the pair being left. If
// writing or stepping throws, the error is shown and neither the buttons nor the grids are
// refreshed.
void TVerifyMatches::Move(void (Inspection::*step)()) {
  if (!inspection_) return;
  try {
    WriteValues();
    (inspection_.get()->*step)();
    UpdateNavigation();
    ShowPair();
  } catch (const tables::TableError& e) {
    prompt_.message(e.message(), kCaption, services::Prompt::Icon::Error);
  }
}

void TVerifyMatches::cmd_FirstClick() { Move(&Inspection::first); }
void TVerifyMatches::cmd_PreviousClick() { Move(&Inspection::previous); }
void TVerifyMatches::cmd_NextClick() { Move(&Inspection::next); }
void TVerifyMatches::cmd_NextScoreClick() { Move(&Inspection::nextScore); }

void TVerifyMatches::CloseInspection() {
  if (!inspection_) return;
  try {
    WriteValues();
  } catch (const tables::TableError& e) {
    prompt_.message(e.message(), kCaption, services::Prompt::Icon::Error);
  }
  // Kept for the next opening, which starts at this results row.
  lastViewedRecord_ = inspection_->pairRow();
  inspection_.reset();  // saves what is pending and closes the right-hand handle
}

void TVerifyMatches::cmd_DoneClick() {
  CloseInspection();
  services::SaveWindowSize(*this, kSizeSetting);
  done(1);
}

// Even after an error the buttons and colours are redrawn from the inspection, so they show the
// record's actual state. A side with no record stays "Delete".
void TVerifyMatches::DeleteOrRestore(Side side) {
  if (!inspection_) return;
  try {
    inspection_->setRecordDeleted(side, !inspection_->recordDeleted(side));
  } catch (const tables::TableError& e) {
    prompt_.message(e.message(), kCaption, services::Prompt::Icon::Error);
  }
  ShowRecordState(side);
  Recolour();
}

void TVerifyMatches::FalseMatchOrRestore() {
  if (!inspection_) return;
  try {
    inspection_->setFalseMatch(!inspection_->falseMatch());
  } catch (const tables::TableError& e) {
    prompt_.message(e.message(), kCaption, services::Prompt::Icon::Error);
  }
  ShowFalseMatchState();
  Recolour();
}

// Row 0 holds the UNIQUE_REF header, so both "no row" (-1) and row 0 are refused. A row is
// returned only if its field also has a row of 1 or more in the other grid. For example, a press
// on left row 2 (ADDRESS1) gives 2 when the right grid has ADDRESS1.
int TVerifyMatches::CommandRow(Side side) const {
  const int row = grid(side)->rowAtLastMouseDown();
  if (row < 1) return -1;
  return grid(otherSide(side))->rowOfField(grid(side)->fieldName(row)) >= 1 ? row : -1;
}

void TVerifyMatches::CopyFieldAcross(Side from) {
  // Called only for its side effect.
  grid(from)->values();  // a cell being typed in is copied as shown
  const int row = CommandRow(from);
  if (row < 1) return;
  InspectGrid* to = grid(otherSide(from));
  // The target row is found by field name, not by index, so the two grids need not list fields in
  // the same order.
  to->setValue(to->rowOfField(grid(from)->fieldName(row)), grid(from)->value(row));
}

void TVerifyMatches::CutCell(Side side) {
  const int row = CommandRow(side);
  // The clipboard stays null until Connect is called.
  if (row < 1 || !clipboard_) return;
  clipboard_->setText(grid(side)->value(row));
  // Emptying the cell emits itemChanged, so the colours are recomputed.
  grid(side)->setValue(row, QString());
}

void TVerifyMatches::CopyCell(Side side) {
  const int row = CommandRow(side);
  if (row < 1 || !clipboard_) return;
  clipboard_->setText(grid(side)->value(row));
}

void TVerifyMatches::PasteCell(Side side) {
  const int row = CommandRow(side);
  if (row < 1 || !clipboard_) return;
  grid(side)->setValue(row, clipboard_->text());
}

// Installed on the application, the filter sees key presses for every widget, open cell editors
// included, before they do. It handles only keys aimed at this window or its children, and only
// while an inspection is open.
bool TVerifyMatches::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !inspection_) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || (widget != this && !isAncestorOf(widget))) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Only Ctrl, Shift and Alt are compared. Ctrl+Shift+PageDown is neither plain nor ctrl, so it
  // passes on.
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const bool ctrl = mods == Qt::ControlModifier;
  const bool plain = mods == Qt::NoModifier;
  // The key is consumed even when the button is disabled, so PageDown on the last pair does
  // nothing rather than reaching the grid.
  const auto press = [](QPushButton* b) {
    if (b->isEnabled()) b->click();
    return true;
  };
  switch (key->key()) {
    case Qt::Key_PageUp:
      if (plain) return press(cmd_Previous);
      break;
    case Qt::Key_PageDown:
      if (plain) return press(cmd_Next);
      if (ctrl) return press(cmd_NextScore);
      break;
    case Qt::Key_Home:
      if (plain) return press(cmd_First);
      break;
    case Qt::Key_Left:
      // Called directly, not through a button, because each side has two buttons and only one of
      // them is visible.
      if (ctrl) {
        DeleteOrRestore(Side::Left);
        return true;
      }
      break;
    case Qt::Key_Right:
      if (ctrl) {
        DeleteOrRestore(Side::Right);
        return true;
      }
      break;
    case Qt::Key_Delete:
      if (ctrl) {
        FalseMatchOrRestore();
        return true;
      }
      break;
    default:
      break;
  }
  // Other keys go on to the focused widget.
  return false;
}

}  // namespace twinsift::review
