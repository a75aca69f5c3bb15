/*
 * Drives one import through the wizard. Connect must run first: it stores the job's collaborators
 * and builds the classifier, record loader and readers that the other methods use. Open resets the
 * source description, recognises the file, guesses roles from the sample lines and counts
 * nationality evidence. Roles are then edited through SetRole or SetRoleFor, and Load may adjust
 * the matching level before it creates the work table from the named columns and passes the source
 * to the record loader. A copy of the description taken at Open is restored by KeepPreviousImport
 * and dropped by CreateTable.
 */
#include "import/import_wizard.h"

#include <QFileInfo>

#include "enginehost/engine_calls.h"
#include "enginehost/lorvex_control.h"
#include "enginehost/parameters.h"
#include "import/line_analysis.h"
#include "import/source_error.h"
#include "import/source_format.h"
#include "services/prompt.h"
#include "services/status.h"

namespace twinsift::import {
namespace {

// Filter for the open dialog: pairs of caption and patterns separated by bars, with the patterns
// of one pair separated by semicolons.
const char* const kOpenFilter =
    "ASCII Files|*.txt;*.dat;*.csv;*.sdf|Text Files|*.txt|Comma Delimited Files|*.csv|Fixed Width Files|*.sdf;*.dat|"
    "FoxPro / DBase Files|*.dbf|Excel Files|*.xls;*.xlsx|Access Files|*.mdb|All Files|*.*";

}  // namespace

// Builds the information panel text and decides which grid edits are allowed: fixed width allows
// both width edits and split/combine, delimited allows width edits only, and dBase, Access and
// Excel allow neither.
FileInformation FileInformationFor(const QString& formatName, const QString& sourceTable, bool splitCombineBefore) {
  FileInformation info;
  const std::optional<SourceFormat> format = SourceFormatNamed(formatName);
  // A format name that is not recognised is shown exactly as given.
  info.formatShown = format ? QLatin1String(RowOf(*format).shown) : formatName;
  if (format == SourceFormat::FixedWidth) {
    info.lines = {QStringLiteral("Fixed Width File Information"), QString(),
                  QStringLiteral("Field widths in this file will determine field locations."), QString()};
    info.widthsEditable = info.splitCombine = true;
  } else if (format == SourceFormat::Delimited) {
    info.lines = {QStringLiteral("Delimited File Information"), QString(), QStringLiteral("Field widths may be changed,"),
                  QStringLiteral("but fields may not be split or combined.")};
    info.widthsEditable = true;
  } else if (format == SourceFormat::FoxPro) {
    info.lines = {QStringLiteral("dBase (DBF) File Information"), QStringLiteral(" "),
                  QStringLiteral("Field widths in this file cannot be changed."), QStringLiteral(" ")};
  } else if (format == SourceFormat::Access) {
    info.lines = {QStringLiteral("Access Database Information"), QStringLiteral(" "),
                  QStringLiteral("Field widths in this file cannot be changed."),
                  QStringLiteral("Using table: ") + sourceTable.toUpper()};
  } else if (format == SourceFormat::Excel) {
    info.lines = {QStringLiteral("Microsoft Excel File Information"), QString(),
                  QStringLiteral("Field widths in this file may not be changed."), QString()};
  } else {
    info.lines = {QStringLiteral("Unknown file format"), QString(),
                  QStringLiteral("This file has not been recognised by Twinsift."),
                  QStringLiteral("It may not contain data in a format Twinsift can recognise.")};
    info.widthsEditable = true;
    // For an unknown format, split/combine keeps the setting passed in, while widths stay
    // editable.
    info.splitCombine = splitCombineBefore;
  }
  return info;
}

// Returns a level only when the roles call for a change. A COMPANY column with no person-name
// column gives Company without gender matching. No COMPANY column at the Company level gives
// Person (contact) with gender matching. Otherwise nullopt leaves the level as it is.
std::optional<LevelForData> LevelForColumns(const LayoutDescription& layout, const QString& level) {
  bool company = false, name = false;
  for (int k = 1; k <= std::min(layout.FieldCount, kMaxFields); ++k) {
    const QString& role = layout.RoleNames[static_cast<std::size_t>(k)];
    company = company || role == QLatin1String("COMPANY");
    name = name || IsPersonNameRole(role);
  }
  if (company && !name) return LevelForData{QStringLiteral("Company"), false};
  if (!company && level == QLatin1String("Company")) return LevelForData{QStringLiteral("Person (contact)"), true};
  return std::nullopt;
}

// True only when some column is a person name or COMPANY, some column is ADDRESS, and some column
// is POSTCODE or ZIP; each role is counted at least once, not exactly once.
bool RolesSufficient(const LayoutDescription& layout) {
  bool name = false, address = false, postcode = false;
  for (int k = 1; k <= std::min(layout.FieldCount, kMaxFields); ++k) {
    const QString& role = layout.RoleNames[static_cast<std::size_t>(k)];
    name = name || IsPersonNameRole(role) || role == QLatin1String("COMPANY");
    address = address || role == QLatin1String("ADDRESS");
    postcode = postcode || role == QLatin1String("POSTCODE") || role == QLatin1String("ZIP");
  }
  return name && address && postcode;
}

QString InsufficientRolesMessage() {
  // Line breaks in the message are written as "\n\r" pairs.
  return QStringLiteral("For Twinsift to work, you must have: \n\r\n\r") +
         QStringLiteral("  - At least one Name (Surname, Addressee) field or one Company field") + QStringLiteral("\n\r") +
         QStringLiteral("  - At least one Address field") + QStringLiteral("\n\r") +
         QStringLiteral("  - Exactly one Postcode or Zip field") + QStringLiteral("\n\r") + QStringLiteral("\n\r") +
         QStringLiteral("Select OK to return to the Import Wizard. You can right click on any field which") +
         QStringLiteral("\n\r") + QStringLiteral("has not been correctly identified and Rename it.") +
         QStringLiteral("\n\r") + QStringLiteral("\n\r") +
         QStringLiteral("Select Cancel to abort the Import process for this file.");
}

// Returns the text of one grid cell of a sample line, or empty when the column or line is out of
// range. For fixed width the start is the sum of the earlier widths: widths 5 and 10 put column 3
// at position 16. Other formats use the start recognised for that line; delimited uses that line's
// own width, and the remaining formats use the column width.
QString SampleCell(const LayoutDescription& layout, const QString& line, int lineNumber, int column) {
  if (column < 1 || column > std::min(layout.FieldCount, kMaxFields) || lineNumber < 1 || lineNumber > kMaxSampleLines)
    return QString();
  const auto k = static_cast<std::size_t>(column);
  const auto ln = static_cast<std::size_t>(lineNumber);
  if (layout.FormatName == QLatin1String(kFormatFixedWidth)) {
    int start = 1;
    for (int j = 1; j < column; ++j) start += layout.FieldWidths[static_cast<std::size_t>(j)];
    return line.mid(start - 1, layout.FieldWidths[k]);
  }
  const int start = layout.SampleStarts[ln][k];
  // A recorded start of 0 means this sample line had no such field.
  if (start < 1) return QString();
  const int width = layout.FormatName == QLatin1String(kFormatDelimited) ? layout.SampleWidths[ln][k] : layout.FieldWidths[k];
  // The width is clamped to 0 because QString::mid with a negative length would return the rest of
  // the line.
  return line.mid(start - 1, std::max(width, 0));
}

// Must run before Open or Load. The loader, classifier and readers are rebuilt from the job's
// engine host, work table and progress, and a thread count set earlier is passed on to the new
// loader.
void ImportWizard::Connect(const JobContext& job, services::Prompt* prompt, const services::TTWMessage* messages,
                           TableChoice* tableChoice) {
  status_ = job.status;
  progress_ = job.progress;
  engineHost_ = job.engineHost;
  parameters_ = job.parameters;
  work_ = job.workTable;
  source_ = job.source;
  prompt_ = prompt;
  messages_ = messages;
  tableChoice_ = tableChoice;
  engineClassifier_ = std::make_unique<EngineWordClassifier>(*engineHost_);
  loader_ = std::make_unique<EngineRecordLoader>(*work_, *engineHost_, progress_);
  if (workerThreads_) loader_->SetWorkerThreads(*workerThreads_);
  readers_ = std::make_unique<FileSourceReaders>(prompt_, progress_);
}

// Returns 0 when the file is recognised, 1 when no file is chosen or the path is not a file, and
// otherwise the recognition's own result.
int ImportWizard::Open(const QString& file) {
  sampleLines_.clear();
  sourcePath_.clear();
  lastMessage_.clear();
  guess_ = GuessResult{};
  evidence_ = NationalityEvidence{};
  // Only the first Open after a commit or restore saves the description, so reopening inside the
  // wizard keeps the state from before the wizard began.
  if (!previous_) previous_ = *source_;
  source_->Reset();

  const QString nationality = parameters_ ? parameters_->GetNationality() : QStringLiteral("UK");
  uk_ = IsUkNationality(nationality);
  // Every nationality other than UK is passed to the engine as "US".
  put_text(engineHost_->Engine(), &lorvex::ILorvex2::put_nationality_of_data, uk_ ? "UK" : "US", "nationality_of_data");

  QString path = file;
  if (path.isEmpty()) {
    if (prompt_) path = prompt_->openFileName(QStringLiteral("Open"), QLatin1String(kOpenFilter), QStringLiteral("txt"));
    if (path.isEmpty()) return 1;
  }
  if (const QFileInfo info(path); !info.isFile()) {
    // A name given on the command line or dropped may name nothing, or a
    // folder.
    const bool folder = info.isDir();
    lastMessage_ = folder ? QStringLiteral("Twinsift cannot open a folder.") : QStringLiteral("Twinsift cannot find this file.");
    if (prompt_)
      prompt_->message(SourceError(lastMessage_, QLatin1String(kErrorOpeningFile),
                                   FileDetail(path, folder ? QStringLiteral("It is a folder, not a file.")
                                                           : QStringLiteral("It does not exist.")))
                           .Report(),
                       QLatin1String(kErrorOpeningFile), services::Prompt::Icon::Warning);
    return 1;
  }

  RecognitionContext ctx;
  ctx.prompt = prompt_;
  ctx.messages = messages_;
  ctx.tableChoice = tableChoice_;
  ctx.status = status_;
  if (parameters_) ctx.previewRecords = parameters_->PreviewRecords();
  Recognition rec = RecogniseSource(path, *source_, ctx);
  lastMessage_ = rec.lastMessage;
  // On failure, sampleLines_ and sourcePath_ stay empty, as cleared above.
  if (rec.result != 0) return rec.result;
  sampleLines_ = rec.sampleLines;
  sourcePath_ = path;

  // A classifier set in classifier_ takes precedence over the engine-backed one that Connect
  // builds.
  WordClassifier& classifier = classifier_ ? *classifier_ : *engineClassifier_;
  guess_ = GuessRoles(Layout(), sampleLines_, classifier, uk_);
  // Only delimited layouts are widened by role, and only after the guess has assigned the roles.
  if (Layout().FormatName == QLatin1String(kFormatDelimited)) WidenFieldsByRole(Layout());
  Layout().CurrentColumn = 1;
  evidence_ = CountNationalityEvidence(Layout(), sampleLines_);
  return 0;
}

// The flag and the line count change together: one header line or none.
void ImportWizard::SetHeader(bool header) {
  Layout().HeaderFlag = header;
  Layout().HeaderLines = header ? 1 : 0;
}

// Table formats take the source's own field names, padded with empty names where there are fewer
// names than columns. Text formats use the trimmed cells of the first sample line, and only when
// it is a header. Otherwise the list is empty.
QStringList ImportWizard::HeaderNames() const {
  QStringList names;
  const LayoutDescription& layout = Layout();
  const int n = std::min(layout.FieldCount, kMaxFields);
  if (IsTableFormat(layout.FormatName)) {
    for (int k = 1; k <= n; ++k)
      names << (static_cast<std::size_t>(k) <= layout.SourceFieldNames.size() ? layout.SourceFieldNames[static_cast<std::size_t>(k - 1)] : QString());
  } else if (layout.HeaderFlag && !sampleLines_.isEmpty()) {
    for (int k = 1; k <= n; ++k) names << SampleCell(layout, sampleLines_.front(), 1, k).trimmed();
  }
  return names;
}

bool ImportWizard::SetRoleFor(const QString& column, const QString& role, QString* error) {
  const LayoutDescription& layout = Layout();
  bool number = false;
  // A number selects a column by position; any other text is matched without regard to case
  // against the header names, so "2" names the second column and "town" names a column headed
  // Town.
  int k = column.trimmed().toInt(&number);
  if (number) {
    if (k < 1 || k > layout.FieldCount) {
      if (error) *error = QStringLiteral("There is no column %1: the file has %2 columns.").arg(k).arg(layout.FieldCount);
      return false;
    }
  } else {
    const QStringList names = HeaderNames();
    k = 0;
    // When header names repeat, the first match wins; empty names never match.
    for (int i = 0; i < names.size() && !k; ++i)
      if (!names[i].isEmpty() && names[i].compare(column.trimmed(), Qt::CaseInsensitive) == 0) k = i + 1;
    if (!k) {
      if (error)
        *error = names.isEmpty() ? QStringLiteral("There is no column named \"%1\": the file has no header line.").arg(column)
                                 : QStringLiteral("There is no column named \"%1\"; the columns are: %2.").arg(column, names.join(QStringLiteral(", ")));
      return false;
    }
  }
  // Aliases such as LASTNAME become this nationality's role name before the role is set.
  const QString canonical = CanonicalRole(role, uk_);
  if (canonical.isEmpty()) {
    if (error) *error = QStringLiteral("\"%1\" is not a role; the roles are: %2.").arg(role, Roles().join(QStringLiteral(", ")));
    return false;
  }
  SetRole(k, canonical);
  return true;
}

void ImportWizard::AdjustMatchingLevel() {
  // Nothing changes without parameters, or when LevelForColumns asks for no change.
  if (!parameters_) return;
  if (const auto level = LevelForColumns(Layout(), parameters_->MatchingLevel()))
    parameters_->SetLevelForData(level->level, level->matchGender);
}

int ImportWizard::Load(bool askLevel, bool adjustLevel) {
  if (adjustLevel) AdjustMatchingLevel();
  // Only when the caller asks and the options are set to show always: if the level prompt is
  // refused, the previous description is restored and no table is created.
  if (askLevel && parameters_ && parameters_->OptionsAlways() && askLevel_ && !askLevel_()) {
    KeepPreviousImport();
    return 1;
  }
  CreateTable();
  return ImportRecords();
}

void ImportWizard::KeepPreviousImport() {
  // move followed by reset leaves previous_ empty, so a second call does nothing.
  if (!previous_) return;
  *source_ = std::move(*previous_);
  previous_.reset();
}

int ImportWizard::CreateTable() {
  // Creating the table commits this import, so the description saved by Open can no longer be
  // restored.
  previous_.reset();
  std::vector<int> widths;
  // NameColumns must come first: it supplies the names and widths the work table's columns are
  // made from, and sets the role columns and presence flags.
  const SourceColumnNames names = source_->NameColumns(&widths);
  source_->SourceFile = sourcePath_;
  if (status_) status_->AddLatestFile(sourcePath_);
  work_->CreateTable(WorkTableColumns(names, widths, parameters_ ? parameters_->GetNationality() : QStringLiteral("UK")));
  return 0;
}

void ImportWizard::SetWorkerThreads(int count) {
  // The count is stored so that a loader built later by Connect gets it as well.
  workerThreads_ = count;
  if (loader_) loader_->SetWorkerThreads(count);
}

int ImportWizard::ImportRecords() {
  // The loader reads through the format readers, using the UK choice that Open made.
  loader_->Load(*source_, *readers_, uk_);
  return 0;
}

}  // namespace twinsift::import
