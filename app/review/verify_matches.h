// TVerifyMatches, the "Inspect Matches" window: walks the matching pairs in
// MatchScore order (lowest first) and shows each pair's two records side by
// side, Ref1 on the left and Ref2 on the right, field by field, coloured by
// how far the values agree (agreement_colour.h). On each pair the user can
// delete or restore either record, mark the pair as a false match or
// restore it, and correct values by typing, by copying a field across, and
// by cut, copy and paste. The changes go into the work table and the
// results table (inspection.h), where the global deletion and the output
// read them.
//
// Typed values are written to the records when the user moves to another
// pair, and also when the window closes: a correction typed on the last pair
// shown is saved by "Done" like any other.
//
// Keys, taken before the focused control: PageUp previous pair, PageDown
// next pair, Ctrl+PageDown next score, Home first pair, Ctrl+Left and
// Ctrl+Right delete or restore the left or right record, Ctrl+Delete false
// match or restore match. Escape closes the window as "Done" does.
//
// Reaching the last pair sets OutputReady, which the job controller gives
// to the window before showing it and takes back afterwards. The pair shown
// at closing is remembered for the whole process (LastViewedRecord) and the
// next opening starts there; ResetLastViewedRecord, called after every
// matching run, makes it start at the first pair again.
//
// The application keeps one window for its whole life and shows it modally
// as often as asked. Controls are public so that tests act on them as a user
// would. User-interface thread only.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

#include "services/job_context.h"
#include "review/inspect_grid.h"
#include "review/inspection.h"
#include "services/modal_dialog.h"
#include "services/prompt.h"

class QClipboard;
class QLabel;

namespace twinsift {
class TLorvexControl;
class TParameters;
}  // namespace twinsift
namespace twinsift::services {
class TStatus;
}

namespace twinsift::review {

class TVerifyMatches : public QDialog {
  Q_OBJECT

 public:
  // Messages go through `prompt`, which must outlive the window.
  explicit TVerifyMatches(services::Prompt& prompt, QWidget* parent = nullptr);
  ~TVerifyMatches() override;

  // The job context (none is owned); LastViewedRecord := 0; takes the
  // system clipboard.
  void Connect(const JobContext& job);

  // Reports a closed work table ("Client table is not active."), a closed
  // results table ("Matches table is not active.") or an empty one ("There
  // are no matches to display."), each with the caption "Inspect Matches",
  // and returns 0; otherwise opens the window, shows it through `run` and
  // returns its result (1 after "Done").
  int ShowInspect(const services::ModalRunner& run = services::execModal);

  static void ResetLastViewedRecord() { lastViewedRecord_ = 0; }
  // The results row of the pair shown when the window last closed; 0: none.
  static qint64 LastViewedRecord() { return lastViewedRecord_; }

  bool OutputReady() const { return outputReady_; }
  void SetOutputReady(bool ready) { outputReady_ = ready; }

  // ---- what the controls do (public for the tests)
  void cmd_FirstClick();
  void cmd_PreviousClick();
  void cmd_NextClick();
  void cmd_NextScoreClick();
  void cmd_DoneClick();
  // Delete the side's record, or restore it when it is deleted.
  void DeleteOrRestore(Side side);
  void FalseMatchOrRestore();
  // Pop-up commands on the row under the last mouse-down in `side`'s grid.
  void CopyFieldAcross(Side from);
  void CutCell(Side side);
  void CopyCell(Side side);
  void PasteCell(Side side);

  void reject() override { cmd_DoneClick(); }

  InspectGrid* grd_Left;
  InspectGrid* grd_Right;
  QGroupBox* grp_Delete;
  QSpinBox* spn_MatchScore;
  QLabel* lbl_PossibleScore;  // "of 120": the most a pair can score at the level
  QLabel* lbl_FalseMatch;     // shown while the pair is marked as a false match
  QLabel* lbl_Pair;           // "Pair 3 of 40"
  QPushButton* cmd_DeleteLeft;
  QPushButton* cmd_UndeleteLeft;
  QPushButton* cmd_FalseMatch;
  QPushButton* cmd_DeleteRight;
  QPushButton* cmd_UndeleteRight;
  QGroupBox* grp_Navigation;
  QPushButton* cmd_First;
  QPushButton* cmd_Previous;
  QPushButton* cmd_Next;
  QPushButton* cmd_NextScore;
  QPushButton* cmd_Done;
  // The pop-up menus: item 1 (delete or restore this record), item 2 (copy
  // this field across), item 3 (false match or restore), Cut, Copy, Paste.
  QMenu* mnu_Left;
  QMenu* mnu_Right;
  QAction* mnu_LeftRecord;
  QAction* mnu_LeftCopyAcross;
  QAction* mnu_LeftFalseMatch;
  QAction* mnu_RightRecord;
  QAction* mnu_RightCopyAcross;
  QAction* mnu_RightFalseMatch;

  // The inspection while the window is open; null otherwise.
  Inspection* inspection() { return inspection_.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMenu* buildMenu(Side side, QAction** record, QAction** copyAcross, QAction** falseMatch);
  InspectGrid* grid(Side side) const { return side == Side::Left ? grd_Left : grd_Right; }
  // Opening: the inspection at the last viewed pair, the grids' rows.
  void FormShow();
  // Navigation buttons and OutputReady from the pair's place.
  void UpdateNavigation();
  void ShowPair();
  void ShowRecordState(Side side);
  void ShowFalseMatchState();
  void Recolour();
  // Writes both grids' values into their records.
  void WriteValues();
  void Move(void (Inspection::*step)());
  // Writes the values, remembers the pair, closes the inspection.
  void CloseInspection();
  // The value row under the last mouse-down in `side`'s grid that also
  // exists in the other grid, or -1.
  int CommandRow(Side side) const;

  services::Prompt& prompt_;
  matching::TResults* results_ = nullptr;
  services::TStatus* status_ = nullptr;
  TLorvexControl* engineHost_ = nullptr;
  TParameters* parameters_ = nullptr;
  import::TWorkTable* workTable_ = nullptr;
  const import::ImportSource* source_ = nullptr;
  QClipboard* clipboard_ = nullptr;
  std::unique_ptr<Inspection> inspection_;
  bool outputReady_ = false;

  static qint64 lastViewedRecord_;
};

}  // namespace twinsift::review
