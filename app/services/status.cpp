/*
 * Keeps the status display model and the run-control flags, and turns a long step's Progress calls
 * into changes of that model. Each setter changes display_ and emits changed, or panelChanged when
 * the visible panel switches, so observers redraw from the model. A job begins with BeginJob,
 * matching with BeginMatching, and each step with BeginStep. BeginStep's ResetLoopInfo clears the
 * stop flags and the step's times. End times are estimated from the constructor's clock by scaling
 * the elapsed time by the percentage done.
 */
#include "services/status.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace twinsift::services {
namespace {

const QColor kBlue(0, 0, 255);
// The step bar: a calm blue while matching, amber while deleting (red
// reads as a fault).
const QColor kMatchingBar(0x3A, 0x78, 0xC8);
const QColor kDeletionBar(0xE0, 0x8A, 0x1E);
const QColor kLime(0, 255, 0);
const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kPurple(128, 0, 128);
const QColor kGreen(0, 128, 0);

// Shown as the end time until a first nonzero percentage allows an estimate.
const QString kCalculating = QStringLiteral("Calculating...");

// start + (now - start) * 100 / percent
QDateTime estimate(const QDateTime& start, const QDateTime& now, qint64 percent) {
  // A start of 10:00, a now of 10:06 and 25 percent give 6 min * 100 / 25 = 24 min, an end of
  // 10:24. percent must be above zero, which both callers check first.
  const qint64 elapsed = start.msecsTo(now);
  return start.addMSecs(elapsed * 100 / percent);
}

}  // namespace

TStatus::TStatus(std::unique_ptr<SettingsStore> settings, Clock clock, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), clock_(std::move(clock)) {}

void TStatus::PumpEvents() {
  constexpr qint64 kEveryMs = 50;
  // Without a pump, as in the batch mode, nothing runs. The timer starts invalid, so the first
  // call pumps at once, and later calls within 50 ms of the last pump return early.
  if (!pump_) return;
  if (sincePump_.isValid() && sincePump_.elapsed() < kEveryMs) return;
  sincePump_.start();
  pump_();
}

void TStatus::Bind(const QString& nationality) {
  nationality_ = nationality;
  // Binding restores the score bands to 80 through 120, replacing any earlier
  // SetMatchingScoreRange.
  bands_ = {80, 90, 100, 110, 120};
}

QString TStatus::timeText(const QDateTime& t) {
  // The system's time format without a time-zone name.
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  // Removing every 't' drops the time-zone pattern letter from the format; trimmed then removes
  // the space left behind.
  format.remove(QLatin1Char('t'));
  return QLocale::system().toString(t.time(), format.trimmed());
}

void TStatus::AddLatestFile(const QString& path) {
  QStringList kept;
  // Reading the four entries in order keeps the older order. With File1 a.csv, File2 B.CSV and
  // path b.csv, only a.csv is kept; the path is then put first, giving b.csv, a.csv, and File3 and
  // File4 are written empty.
  for (int i = 1; i <= 4; ++i) {
    QString entry;
    if (!GetRegistryString(QStringLiteral("File%1").arg(i), &entry)) entry.clear();
    if (entry.isEmpty() || entry.toUpper() == path.toUpper()) continue;
    kept << entry;
  }
  kept.prepend(path);
  for (int i = 1; i <= 4; ++i) {
    // All four entries are rewritten, so a list shortened by a dropped duplicate clears its
    // trailing slots.
    SetRegistryString(QStringLiteral("File%1").arg(i), i <= kept.size() ? kept.at(i - 1) : QString());
  }
  emit recentFilesChanged();
}

Qt::CursorShape TStatus::SetAppCursor(Qt::CursorShape cursor) {
  const Qt::CursorShape previous = cursor_;
  cursor_ = cursor;
  emit cursorChanged(cursor);
  return previous;
}

void TStatus::ResetJobInfo() {
  display_.jobGauge = 0;
  // Job start and end begin at the same instant; the end text stays Calculating until SetJobBar
  // gets a percentage above zero.
  jobStart_ = jobEnd_ = now();
  display_.jobStart = timeText(jobStart_);
  display_.jobEnd = kCalculating;
  ResetLoopInfo();  // emits
}

void TStatus::ResetLoopInfo() {
  // Clearing both flags here means a Stop clicked during one step does not stop the next.
  stopRequested_ = false;
  closeAfterStop_ = false;
  stepStart_ = stepEnd_ = now();
  display_.stepStart = timeText(stepStart_);
  display_.stepEnd = kCalculating;
  display_.stepBar.value = 0;
  display_.stepBar.resolution = 1;
  display_.stepBar.captionType = 3;
  for (MatchingBar b : {MatchingBar::StepGroups, MatchingBar::StepBlankKeys}) {
    display_.bar(b).maxValue = 1;
    display_.bar(b).value = 0;
  }
  emit changed();
}

void TStatus::SetJobBar(int percent) {
  // A percentage of 0 sets the gauge but keeps the previous end estimate.
  if (percent < 0 || percent > 100) return;
  display_.jobGauge = percent;
  if (percent > 0) {
    jobEnd_ = estimate(jobStart_, now(), percent);
    display_.jobEnd = timeText(jobEnd_);
  }
  emit changed();
}

void TStatus::SetStepBar(int value) {
  display_.stepBar.value = value;
  const int max = display_.stepBar.maxValue;
  // The product is taken in 64 bits so value * 100 cannot overflow int. 250 of 1000 gives 25, an
  // end at four times the elapsed time; a zero maximum gives 0 and leaves the estimate alone.
  const qint64 p = max > 0 ? static_cast<qint64>(value) * 100 / max : 0;
  if (p > 0) {
    stepEnd_ = estimate(stepStart_, now(), p);
    display_.stepEnd = timeText(stepEnd_);
  }
  emit changed();
}

void TStatus::SetStepBarMax(int n) {
  display_.stepBar.maxValue = n;
  emit changed();
}

void TStatus::SetStepBarResolution(int r) {
  display_.stepBar.resolution = r;
  emit changed();
}

void TStatus::SetStepSoFar(qint64 n) {
  display_.recordsSoFar = QString::number(n);
  emit changed();
}

void TStatus::SetRecordsApproxLabel(bool estimating) {
  display_.recordCountLabel = estimating ? QStringLiteral("Number of Records (Estimating)") : QStringLiteral("Number of Records");
  emit changed();
}

void TStatus::SetMaxRecords(qint64 n) {
  display_.recordCount = QString::number(n);
  emit changed();
}

void TStatus::SetImportFileName(const QString& path) {
  display_.fileName = path;
  emit changed();
}

void TStatus::ResetStatistics() {
  const QString na = QStringLiteral("n/a");
  display_.fileName = QStringLiteral("No file currently selected");
  display_.recordCount = display_.jobStart = display_.jobEnd = na;
  display_.stepType = display_.stepStart = display_.stepEnd = display_.recordsSoFar = na;
  display_.jobGauge = 0;
  display_.stepBar.value = 0;
  for (ProgressBar& b : display_.importBars) b.value = 0;
  emit changed();
}

void TStatus::showPanel(StatusPanel panel) {
  display_.panel = panel;
  emit panelChanged(panel);
}

void TStatus::ShowImport() {
  display_.stepBar.barColour = kBlue;
  display_.stepType = QStringLiteral("Import");
  const std::pair<ImportBar, QColor> colours[] = {
      {ImportBar::Forenames, kMaroon}, {ImportBar::Surname, kMaroon},  {ImportBar::Male, kNavy},
      {ImportBar::Female, kNavy},      {ImportBar::Unknown, kNavy},    {ImportBar::Address1, kPurple},
      {ImportBar::AddressTruncation, kPurple}, {ImportBar::Postcode, kPurple}, {ImportBar::Company, kGreen},
      {ImportBar::Telephone, kGreen}};
  for (const auto& [bar, colour] : colours) display_.bar(bar).barColour = colour;
  showPanel(StatusPanel::Import);
  emit changed();
}

void TStatus::SetImportBarsMax(int n) {
  for (ProgressBar& b : display_.importBars) b.maxValue = n;
  emit changed();
}

void TStatus::SetImportBar(ImportBar bar, int value) {
  display_.bar(bar).value = value;
  emit changed();
}

void TStatus::ShowFindMatches() {
  display_.stepBar.barColour = kMatchingBar;
  display_.stepType = QStringLiteral("Matching");
  for (ProgressBar& b : display_.matchingBars) b.value = 0;
  display_.bar(MatchingBar::StepBlankKeys).barColour = kNavy;
  display_.bar(MatchingBar::StepGroups).barColour = kNavy;
  display_.bar(MatchingBar::JobBlankKeys).barColour = kGreen;
  display_.bar(MatchingBar::JobGroups).barColour = kGreen;
  showPanel(StatusPanel::Matching);
  emit changed();
}

void TStatus::SetMatchingScoreRange(int low, int high) {
  // Bounds given in either order are accepted; equal bounds leave the bands and labels unchanged.
  if (high < low) std::swap(low, high);
  if (low == high) return;
  // Integer division puts any remainder in the last band. 50 to 150 gives c = 25, bands 50, 75,
  // 100, 125, 150 and labels 50 - 75, 76 - 100, 101 - 125, 126 - 150.
  const int c = (high - low) / 4;
  bands_ = {low, low + c, low + 2 * c, low + 3 * c, high};
  for (std::size_t i = 0; i < 4; ++i) {
    const int from = i == 0 ? bands_[0] : bands_[i] + 1;
    display_.bandLabels[i] = QStringLiteral("%1 - %2").arg(from).arg(bands_[i + 1]);
  }
  emit changed();
}

void TStatus::AddAnotherMatch(int score) {
  ProgressBar& total = display_.bar(MatchingBar::TotalMatches);
  total.value += 1;
  // Each band's maximum follows the total, so each band bar shows its share of the matches found
  // so far.
  for (MatchingBar b : {MatchingBar::Band1, MatchingBar::Band2, MatchingBar::Band3, MatchingBar::Band4})
    display_.bar(b).maxValue = total.value;
  MatchingBar band = MatchingBar::Band4;
  // Upper bounds are inclusive, and scores outside the range fall into the outer bands. With the
  // default bands 80 to 120, a score of 95 lands in Band2, 70 in Band1 and 130 in Band4.
  if (score <= bands_[1]) band = MatchingBar::Band1;
  else if (score <= bands_[2]) band = MatchingBar::Band2;
  else if (score <= bands_[3]) band = MatchingBar::Band3;
  display_.bar(band).value += 1;
  emit changed();
}

void TStatus::SetMatchingMaxRecs(int n) {
  display_.bar(MatchingBar::TotalMatches).maxValue = n;
  emit changed();
}

void TStatus::SetMatchingMaxGroupsJob(int n) {
  display_.jobGroupsLabel = display_.stepGroupsLabel = QStringLiteral("No. of groups > %1").arg(n);
  emit changed();
}

void TStatus::setBar(MatchingBar bar, int max, int value) {
  display_.bar(bar).maxValue = max;
  display_.bar(bar).value = value;
  emit changed();
}

void TStatus::ShowExport() {
  display_.stepBar.barColour = kLime;
  display_.stepType = QStringLiteral("Export");
  const std::pair<ExportBar, QColor> colours[] = {
      {ExportBar::RecordsOutput, kMaroon}, {ExportBar::RecordsSkipped, kMaroon}, {ExportBar::BlankNames, kNavy},
      {ExportBar::BlankPostcodes, kNavy},  {ExportBar::BlankAddress1, kNavy},    {ExportBar::Truncation, kGreen}};
  for (const auto& [bar, colour] : colours) {
    display_.bar(bar).barColour = colour;
    // Unlike the import panel, the export panel zeroes its bars when shown.
    display_.bar(bar).value = 0;
  }
  showPanel(StatusPanel::Export);
  emit changed();
}

void TStatus::SetExportBarsMax(int n) {
  for (ProgressBar& b : display_.exportBars) b.maxValue = n;
  emit changed();
}

void TStatus::SetExportBar(ExportBar bar, int value) {
  display_.bar(bar).value = value;
  emit changed();
}

void TStatus::ShowDelete() {
  display_.stepBar.barColour = kDeletionBar;
  display_.stepType = QStringLiteral("Deleting");
  emit changed();
}

void TStatus::ShowTrial() {
  display_.stepBar.barColour = kDeletionBar;
  display_.stepType = QStringLiteral("Trial deletion: duplicates marked, nothing deleted");
  emit changed();
}

// ---- Progress

namespace {

// Counts are 64-bit but the bars hold int; 3,000,000,000 becomes INT_MAX.
int clampedInt(std::int64_t n) { return static_cast<int>(std::clamp<std::int64_t>(n, INT_MIN, INT_MAX)); }

// The import's and the output's counters stand in the order of their panels' bars.
static_assert(static_cast<int>(Counter::Telephone) - static_cast<int>(Counter::Forenames) ==
              static_cast<int>(ImportBar::Telephone));
// These checks back the offset casts in Count: each counter group's first-to-last span must equal
// the index of its panel's last bar.
static_assert(static_cast<int>(Counter::Truncation) - static_cast<int>(Counter::RecordsOutput) ==
              static_cast<int>(ExportBar::Truncation));

}  // namespace

void TStatus::BeginJob(const QString& sourceFile) {
  ResetJobInfo();
  SetImportFileName(sourceFile);
}

void TStatus::BeginMatching(const MatchingPlan& plan) {
  SetMatchingScoreRange(plan.lowestScore, plan.highestScore);
  SetMaxRecords(plan.records);
  SetMatchingMaxRecs(clampedInt(plan.records));
  ShowFindMatches();
  SetMatchingMaxGroupsJob(plan.groupLimit);
}

void TStatus::BeginStep(Step step, std::int64_t total, int decimals) {
  // ResetLoopInfo comes first so the step's start time and stop flag are fresh before the panel
  // and bar maximum are set.
  ResetLoopInfo();
  switch (step) {
    case Step::Import: ShowImport(); break;
    case Step::Matching: break;  // the panel was shown by BeginMatching, once for all passes
    case Step::Trial: ShowTrial(); break;
    case Step::Deletion: ShowDelete(); break;
    case Step::Export: ShowExport(); break;
  }
  // The bar counts in an int: a larger total shows as full-size.
  SetStepBarMax(clampedInt(total));
  SetStepBarResolution(decimals);
}

void TStatus::StepDone(std::int64_t done) { SetStepBar(clampedInt(done)); }

void TStatus::RecordCount(std::int64_t records, bool estimate) {
  SetRecordsApproxLabel(estimate);
  // A negative count leaves the shown number as it was, while the label still switches.
  if (records >= 0) SetMaxRecords(records);
}

void TStatus::Count(Counter counter, std::int64_t value, std::int64_t of) {
  const int v = clampedInt(value);
  const int whole = clampedInt(of);
  switch (counter) {
    // An import counter's offset from Forenames is its bar's index. Every import bar takes the
    // same maximum, so the latest call's of applies to all ten.
    case Counter::Forenames: case Counter::Surname: case Counter::Male: case Counter::Female:
    case Counter::SexUnknown: case Counter::Address1: case Counter::AddressTruncation: case Counter::Postcode:
    case Counter::Company: case Counter::Telephone:
      SetImportBarsMax(whole);
      SetImportBar(static_cast<ImportBar>(static_cast<int>(counter) - static_cast<int>(Counter::Forenames)), v);
      return;
    case Counter::PassBlankKeys: setBar(MatchingBar::StepBlankKeys, whole, v); return;
    case Counter::RunBlankKeys: setBar(MatchingBar::JobBlankKeys, whole, v); return;
    case Counter::PassGroupsGivenUp: setBar(MatchingBar::StepGroups, whole, v); return;
    case Counter::RunGroupsGivenUp: setBar(MatchingBar::JobGroups, whole, v); return;
    case Counter::RecordsOutput: case Counter::RecordsSkipped: case Counter::BlankNames:
    case Counter::BlankPostcodes: case Counter::BlankAddress1: case Counter::Truncation:
      SetExportBarsMax(whole);
      SetExportBar(static_cast<ExportBar>(static_cast<int>(counter) - static_cast<int>(Counter::RecordsOutput)), v);
      return;
  }
}

bool TStatus::StopRequested() {
  // Pumping first lets a queued Stop click run its handler and set the flag before it is read.
  PumpEvents();
  return StopAsked();
}

}  // namespace twinsift::services
