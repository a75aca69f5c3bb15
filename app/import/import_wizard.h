// ImportWizard: the import of one source file into the work table, without a
// window. The wizard form (TImportWizard, import_wizard_form.h) is a view
// over it; the batch mode drives it directly.
//
// An import runs in this order:
//   Open(file)        keeps the last import's description aside and clears
//                     it (ImportSource::Reset), puts the
//                     data's nationality into the engine (nationality_of_data
//                     "UK", or "US" for any other), asks for the file through
//                     the prompt when none is given, recognises and samples
//                     it (source_recognition.h), guesses the roles
//                     (role_guess.h), widens a delimited source's fields
//                     by role and weighs whether the sample looks like the
//                     other nationality's data (nationality_evidence.h). Results: 0 opened; 1 no file (none chosen, or
//                     it does not exist) or the table choice cancelled; -1,
//                     -2, -6 as the recognition gives them.
//   edits             SetRole, SetWidth, CombineWithRight/Left, Split (see
//                     column_edits.h); for the batch mode SetRoleFor (a
//                     column by number or header name) and SetHeader.
//   RolesSufficient() the check of "Begin": a name (ADDRESSEE, SURNAME,
//                     LAST NAME, FORENAMES, FIRST NAMES or PREFIX) or a
//                     COMPANY column, an ADDRESS column, and a POSTCODE or
//                     ZIP column (CITY and STATE are no ADDRESS here,
//                     INITIALS no name).
//   Load(askLevel)    the matching level adjusted to the columns
//                     (AdjustMatchingLevel; skipped when adjustLevel is
//                     false, for a batch run given its level), the "Set
//                     Matching Level" dialog when askLevel and the
//                     parameters ask for it always (cancelled: 1),
//                     CreateTable, ImportRecords; 0 when loaded.
//   KeepPreviousImport() an Open given up before the load (cancelled, or
//                     refused): the description of the import before it
//                     comes back, so that the job still open writes its
//                     outputs in its own source's layout. Load does it
//                     itself when the level question is cancelled.
//
// Holds (does not own) the status object, the engine host, the parameters,
// the work table, the import source, the prompt, the message catalogue and
// the table choice; owns the record loader and the source readers.
// Table-layer, engine and reader errors propagate (the job controller
// catches them). User-interface thread only.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "services/job_context.h"
#include "import/column_edits.h"
#include "import/engine_record_loader.h"
#include "import/nationality_evidence.h"
#include "import/file_source_readers.h"
#include "import/import_source.h"
#include "import/role_guess.h"
#include "import/source_recognition.h"

namespace twinsift {
class TParameters;
}

namespace twinsift::import {

// The four lines of file information shown for a source, and the editing
// its format allows.
struct FileInformation {
  QString formatShown;  // "dBase(DBF)" for a FoxPro source
  std::array<QString, 4> lines;
  bool widthsEditable = false;  // the width box and "View Text File"
  bool splitCombine = false;    // split and combine (as before for an unknown format)
};
FileInformation FileInformationFor(const QString& formatName, const QString& sourceTable, bool splitCombineBefore);

// The matching level the columns call for, when it differs from `level`:
// "Company" with gender off for a COMPANY column without any name column;
// "Person (contact)" with gender on when the level is "Company" and no column
// is COMPANY.
struct LevelForData {
  QString level;
  bool matchGender = false;
};
std::optional<LevelForData> LevelForColumns(const LayoutDescription& layout, const QString& level);

// The check of "Begin" (see above).
bool RolesSufficient(const LayoutDescription& layout);
// The message shown when the check fails (buttons OK and Cancel).
QString InsufficientRolesMessage();

// What the grid shows in the cell of sample line `lineNumber` (1-based) and
// column `column`: a fixed-width source's characters at the running start
// for the column's width; any other's at the column's start in that line, a
// delimited one's never more than the column's width in that line.
QString SampleCell(const LayoutDescription& layout, const QString& line, int lineNumber, int column);

class ImportWizard {
 public:
  ImportWizard() = default;
  ImportWizard(const ImportWizard&) = delete;
  ImportWizard& operator=(const ImportWizard&) = delete;

  // Stores the references and makes the record loader and the readers.
  // `tableChoice` may be null (the first table is taken).
  void Connect(const JobContext& job, services::Prompt* prompt, const services::TTWMessage* messages,
               TableChoice* tableChoice);
  // Replaces the engine's classifier for the guess (tests); null restores it.
  void SetClassifier(WordClassifier* classifier) { classifier_ = classifier; }
  // Worker threads for the engine work of the next loads (EngineRecordLoader).
  void SetWorkerThreads(int count);

  // Requires (for this and everything below): Connect.
  int Open(const QString& file);

  // After Open.
  const QStringList& SampleLines() const { return sampleLines_; }
  QString SourcePath() const { return sourcePath_; }
  QString LastMessage() const { return lastMessage_; }
  bool Uk() const { return uk_; }
  QStringList Roles() const { return RoleList(uk_); }
  const GuessResult& Guess() const { return guess_; }
  const NationalityEvidence& Evidence() const { return evidence_; }
  // "US" or "UK" when the sample looks like the other nationality's data.
  std::optional<QString> OtherNationality() const { return import::OtherNationality(evidence_, uk_); }
  LayoutDescription& Layout() { return source_->layout; }
  const LayoutDescription& Layout() const { return source_->layout; }
  const ImportSource& Source() const { return *source_; }

  EditResult SetRole(int column, const QString& role) { return SetColumnRole(Layout(), column, role); }
  int SetWidth(int column, int width) { return SetColumnWidth(Layout(), column, width); }
  EditResult CombineWithRight(int column) { return import::CombineWithRight(Layout(), column); }
  EditResult CombineWithLeft(int column) { return import::CombineWithLeft(Layout(), column); }
  EditResult Split(int column, int width1) { return SplitColumn(Layout(), column, width1); }

  // The batch mode's --header: the first line is (or is not) a header,
  // skipped when loading. Only a text source has header lines.
  void SetHeader(bool header);
  // The header name of each column: a table's field names, else the first
  // sample line's values when it is a header; empty otherwise.
  QStringList HeaderNames() const;
  // The batch mode's --role COLUMN=ROLE: COLUMN a 1-based number or a header
  // name (regardless of case), ROLE a role of the field-name list (the
  // other nationality's name-part names are taken too). False with the
  // reason in `error` when either names nothing.
  bool SetRoleFor(const QString& column, const QString& role, QString* error);

  bool RolesSufficient() const { return import::RolesSufficient(Layout()); }
  void AdjustMatchingLevel();
  // The question Load asks before a load when the user wants the level
  // asked every time (the parameters' OptionsAlways): the window's "Set
  // Matching Level" dialog. False: the user cancelled the deduplication.
  // Without one, nothing is asked.
  void SetLevelQuestion(std::function<bool()> ask) { askLevel_ = std::move(ask); }
  int Load(bool askLevel, bool adjustLevel = true);
  void KeepPreviousImport();
  // Names the source's columns after their roles, records the file among
  // the recent ones and builds the work table for it; returns 0.
  int CreateTable();
  // Loads the source; returns 0 when the load finished.
  int ImportRecords();

 private:
  services::TStatus* status_ = nullptr;
  services::Progress* progress_ = nullptr;
  TLorvexControl* engineHost_ = nullptr;
  TParameters* parameters_ = nullptr;
  std::function<bool()> askLevel_;
  TWorkTable* work_ = nullptr;
  ImportSource* source_ = nullptr;
  services::Prompt* prompt_ = nullptr;
  const services::TTWMessage* messages_ = nullptr;
  TableChoice* tableChoice_ = nullptr;
  WordClassifier* classifier_ = nullptr;
  std::unique_ptr<EngineWordClassifier> engineClassifier_;
  std::unique_ptr<EngineRecordLoader> loader_;
  std::optional<int> workerThreads_;  // the loader's default when unset
  std::unique_ptr<FileSourceReaders> readers_;

  std::optional<ImportSource> previous_;  // from Open until the work table is made again
  QStringList sampleLines_;
  QString sourcePath_;
  QString lastMessage_;
  GuessResult guess_;
  NationalityEvidence evidence_;
  bool uk_ = true;
};

}  // namespace twinsift::import
