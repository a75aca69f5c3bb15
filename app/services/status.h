// TStatus: the one process-wide status object. Three duties:
//  - the settings store (forwarded to SettingsStore, plus AddLatestFile);
//  - the status display, held as a model (StatusDisplay) that the main window
//    and the batch mode's progress view observe through `changed` and
//    `panelChanged`: every long step reports to it through its Progress
//    face, which maps the steps and counters onto the display's bars;
//  - run control: the stop and close-after-stop flags that the main window
//    sets and every long step polls (Progress::StopRequested).
//
// The main window creates it before any other application object and binds
// it with its nationality. Owns its SettingsStore. User-interface thread only.
// Times come from the clock given at construction (the wall clock by
// default), so tests can drive the estimates.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "services/progress.h"
#include "services/settings_store.h"

namespace twinsift::services {

// What one progress bar shows. The colours are the bar's, its background's
// and its text's; CaptionType and Resolution keep the control's meaning
// (3: the caption is the percentage; Resolution: decimals shown).
struct ProgressBar {
  int maxValue = 100;
  int value = 0;
  QColor barColour = QColor(0, 0, 255);
  QColor background = Qt::white;
  QColor textColour = Qt::black;
  int captionType = 3;
  int resolution = 1;
};

enum class StatusPanel { None, Import, Matching, Export };

enum class ImportBar { Forenames, Surname, Male, Female, Unknown, Address1, AddressTruncation, Postcode, Company, Telephone };
enum class MatchingBar { Band1, Band2, Band3, Band4, TotalMatches, JobBlankKeys, JobGroups, StepBlankKeys, StepGroups };
enum class ExportBar { RecordsOutput, RecordsSkipped, BlankNames, BlankPostcodes, BlankAddress1, Truncation };

struct StatusDisplay {
  // Job region
  QString fileName = QStringLiteral("No file currently selected");
  QString recordCountLabel = QStringLiteral("Number of Records");
  QString recordCount = QStringLiteral("n/a");
  QString jobStart = QStringLiteral("n/a");
  QString jobEnd = QStringLiteral("n/a");
  int jobGauge = 0;
  // Step region
  QString stepType = QStringLiteral("n/a");
  QString stepStart = QStringLiteral("n/a");
  QString stepEnd = QStringLiteral("n/a");
  QString recordsSoFar = QStringLiteral("n/a");
  ProgressBar stepBar;
  // The three panels
  StatusPanel panel = StatusPanel::None;
  std::array<ProgressBar, 10> importBars{};
  std::array<ProgressBar, 9> matchingBars{};
  std::array<ProgressBar, 6> exportBars{};
  std::array<QString, 4> bandLabels = {QStringLiteral("50-  75"), QStringLiteral("76 - 100"),
                                       QStringLiteral("101 - 125"), QStringLiteral("126 - 150")};
  QString jobGroupsLabel;
  QString stepGroupsLabel;

  ProgressBar& bar(ImportBar b) { return importBars[static_cast<std::size_t>(b)]; }
  ProgressBar& bar(MatchingBar b) { return matchingBars[static_cast<std::size_t>(b)]; }
  ProgressBar& bar(ExportBar b) { return exportBars[static_cast<std::size_t>(b)]; }
  const ProgressBar& bar(ImportBar b) const { return importBars[static_cast<std::size_t>(b)]; }
  const ProgressBar& bar(MatchingBar b) const { return matchingBars[static_cast<std::size_t>(b)]; }
  const ProgressBar& bar(ExportBar b) const { return exportBars[static_cast<std::size_t>(b)]; }
};

class TStatus : public QObject, public Progress {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;

  explicit TStatus(std::unique_ptr<SettingsStore> settings, Clock clock = {}, QObject* parent = nullptr);

  // Binding by the main window: its nationality; score bands 80 to 120.
  void Bind(const QString& nationality);
  QString GetNationality() const { return nationality_; }

  // ---- settings store
  SettingsStore& settings() { return *settings_; }
  bool GetRegistryHKCUString(const QString& n, QString* v) const { return settings_->GetRegistryHKCUString(n, v); }
  bool GetRegistryHKLMString(const QString& n, QString* v) const { return settings_->GetRegistryHKLMString(n, v); }
  bool GetRegistryHKCUNumber(const QString& n, int* v) const { return settings_->GetRegistryHKCUNumber(n, v); }
  bool GetRegistryHKLMNumber(const QString& n, int* v) const { return settings_->GetRegistryHKLMNumber(n, v); }
  bool GetRegistryString(const QString& n, QString* v) { return settings_->GetRegistryString(n, v); }
  bool GetRegistryNumber(const QString& n, int* v) { return settings_->GetRegistryNumber(n, v); }
  bool GetRegistryBoolean(const QString& n, bool* v) { return settings_->GetRegistryBoolean(n, v); }
  bool GetLMRegistryString(const QString& n, QString* v) const { return settings_->GetLMRegistryString(n, v); }
  bool SetRegistryString(const QString& n, const QString& v) { return settings_->SetRegistryString(n, v); }
  bool SetRegistryNumber(const QString& n, int v) { return settings_->SetRegistryNumber(n, v); }
  bool SetRegistryBoolean(const QString& n, bool v) { return settings_->SetRegistryBoolean(n, v); }
  // Puts `path` at the head of File1..File4: an entry equal to it regardless
  // of case and empty entries are dropped, at most four are kept; then emits
  // recentFilesChanged.
  void AddLatestFile(const QString& path);
  // Returns the previous cursor; the main window applies it.
  Qt::CursorShape SetAppCursor(Qt::CursorShape cursor);

  // ---- status display: job and step
  void ResetJobInfo();
  void ResetLoopInfo();
  // Ignored unless 0 <= percent <= 100.
  void SetJobBar(int percent);
  // Requires: the step bar's maximum was set to a positive number.
  void SetStepBar(int value);
  void SetStepBarMax(int n);
  void SetStepBarResolution(int r);
  void SetStepSoFar(qint64 n);
  void SetRecordsApproxLabel(bool estimating);
  void SetMaxRecords(qint64 n);
  void SetImportFileName(const QString& path);
  // The main window's own reset of the figures (its ResetStatistics).
  void ResetStatistics();

  // ---- import panel
  void ShowImport();
  void SetImportBarsMax(int n);
  void SetImportBar(ImportBar bar, int value);

  // ---- matching panel
  void ShowFindMatches();
  void SetMatchingScoreRange(int low, int high);
  void AddAnotherMatch(int score);
  void SetMatchingMaxRecs(int n);
  void SetMatchingMaxGroupsJob(int n);
  const std::array<int, 5>& scoreBands() const { return bands_; }

  // ---- export panel
  void ShowExport();
  void SetExportBarsMax(int n);
  void SetExportBar(ExportBar bar, int value);

  // ---- deletion
  void ShowDelete();
  void ShowTrial();

  // ---- run control
  void StopClick() { stopRequested_ = true; }
  void AbortAndClose() {
    StopClick();
    closeAfterStop_ = true;
  }
  // Whether Stop was clicked since the step began, without pumping events.
  bool StopAsked() const { return stopRequested_; }
  // A long step runs on the window's thread; the window keeps painting and
  // hears Stop through the pump it sets here (its event loop's pending
  // events, processed). The batch mode sets none. A step calls PumpEvents
  // once per record: the pump runs at most every 50 ms.
  void SetEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
  void PumpEvents();
  bool CloseAfterStop() const { return closeAfterStop_; }

  // ---- Progress, over the setters above
  void BeginJob(const QString& sourceFile) override;
  void BeginMatching(const MatchingPlan& plan) override;
  void BeginStep(Step step, std::int64_t total, int decimals) override;
  void StepDone(std::int64_t done) override;
  void RecordsDone(std::int64_t records) override { SetStepSoFar(records); }
  void JobDone(int percent) override { SetJobBar(percent); }
  void RecordCount(std::int64_t records, bool estimate) override;
  void Count(Counter counter, std::int64_t value, std::int64_t of) override;
  void MatchFound(int score) override { AddAnotherMatch(score); }
  // Pumps events, then answers StopAsked.
  bool StopRequested() override;

  // ---- the model
  const StatusDisplay& display() const { return display_; }
  QDateTime jobStart() const { return jobStart_; }
  QDateTime jobEnd() const { return jobEnd_; }
  QDateTime stepStart() const { return stepStart_; }
  QDateTime stepEnd() const { return stepEnd_; }

 signals:
  void changed();
  void panelChanged(twinsift::services::StatusPanel panel);
  void recentFilesChanged();
  void cursorChanged(Qt::CursorShape cursor);

 private:
  QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
  static QString timeText(const QDateTime& t);
  void setBar(MatchingBar bar, int max, int value);
  void showPanel(StatusPanel panel);

  std::unique_ptr<SettingsStore> settings_;
  Clock clock_;
  QString nationality_ = QStringLiteral("UK");
  StatusDisplay display_;
  QDateTime jobStart_, jobEnd_, stepStart_, stepEnd_;
  bool stopRequested_ = false;
  std::function<void()> pump_;
  QElapsedTimer sincePump_;
  bool closeAfterStop_ = false;
  std::array<int, 5> bands_ = {80, 90, 100, 110, 120};
  Qt::CursorShape cursor_ = Qt::ArrowCursor;
};

}  // namespace twinsift::services
