// TTWProcess: the main window and the controller of a deduplication job.
//
// It creates the status object at construction and, at its first
// activation, every other application object through the workers factory
// (the engine host, the parameters, the work and results tables and the
// workers); it offers the commands in its menus and tool bar, drives a job
// through JobController, draws the status model, and owns the tray icon, the
// recent-files menu, dropped files and the single-instance check.
//
// Command groups (enabled or disabled as a whole): File (the File menu but
// "Exit Twinsift"; not the Open tool button), Options, Results (the Results
// menu and the pairs report, inspect and global delete tool buttons), Output
// (the Output menu and the write-unique tool button).
//
// Created by main() (or a test) and lives until the application ends; owns
// everything it creates. User-interface thread only.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QSystemTrayIcon>

#include <array>
#include <functional>
#include <memory>

#include "shell/job_controller.h"
#include "shell/job_workers.h"
#include "services/message_catalogue.h"
#include "output/save_file_dialog.h"
#include "services/modal_dialog.h"
#include "services/prompt.h"
#include "services/status.h"

namespace twinsift::shell {

class SingleInstance;
class StatisticsPanels;

// What the workers are made with at the first activation.
struct WorkerContext {
  services::TStatus* status = nullptr;
  services::Prompt* prompt = nullptr;
  services::TTWMessage* messages = nullptr;
  QWidget* window = nullptr;
  QString nationality;
  // An administrator set the nationality for the whole machine: the user
  // cannot change it.
  bool nationalityFixed = false;
  // Told when the workers switched to another nationality of the data (the
  // window relabels itself and stores the choice).
  std::function<void(const QString&)> nationalityChanged;
  services::ModalRunner modal;
  // Where an output is saved: by default the file dialog; tests name a file.
  output::SaveFileChooser saveFile;
};
// Makes the workers; throws std::exception when the engine or a table
// cannot be set up (the error report shows it).
using WorkersFactory = std::function<std::unique_ptr<JobWorkers>(const WorkerContext&)>;

struct MainWindowSetup {
  std::unique_ptr<services::SettingsStore> settings;  // default: the user's settings
  std::unique_ptr<services::Prompt> prompt;           // default: Qt dialogs over this window
  WorkersFactory workers;                   // required
  services::ModalRunner modal = services::execModal;            // how the end-of-step dialogs are shown
  QString instanceFolder;                   // default: the work folder
  QString messagesFolder;                   // default: Messages beside the program
  QStringList arguments;                    // the command line after the program's name
  bool splash = true;                       // the start-up picture
  bool trayIcon = true;
};

class TTWProcess : public QMainWindow, private JobView {
  Q_OBJECT

 public:
  explicit TTWProcess(MainWindowSetup setup, QWidget* parent = nullptr);
  ~TTWProcess() override;

  services::TStatus* status() { return status_.get(); }
  QString Nationality() const { return nationality_; }
  bool Activated() const { return activated_; }
  QString PendingFile() const { return pendingFile_; }
  bool OutputReady() const { return controller_ && controller_->OutputReady(); }

  // The commands.
  void OpenFile();
  void AutoImport(const QString& file);
  void InspectMatches();
  void AutoDelete();
  void ExitApplication();
  void UpdateFileList();
  void OpenRecentFile(int k);  // 1..4
  // Files dropped onto the window: only the first is imported.
  void FilesDropped(const QStringList& paths);

  // For tests: the controls a user would use.
  QPushButton* cmd_Stop() { return cmd_Stop_; }
  QAction* fileOpenAction() { return actOpen_; }
  QAction* recentFileAction(int k) { return recent_[static_cast<std::size_t>(k - 1)]; }
  bool fileGroupEnabled() const;
  bool optionsGroupEnabled() const;
  bool resultsGroupEnabled() const;
  bool outputGroupEnabled() const;
  StatisticsPanels* panels() { return panels_; }
  // The first activation, as the window system would trigger it.
  void FormActivate();

 signals:
  // The first activation ended without a second copy being found.
  void activatedOnce();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // JobView
  void EnableFileCommands(bool on) override;
  void EnableOptionsCommands(bool on) override;
  void EnableResultsCommands(bool on) override;
  void EnableOutputCommands(bool on) override;
  void SetRunning(bool running) override;
  void ResetStatistics() override;
  void PostCloseRequest() override;
  int ShowEndOfMatching(std::int64_t records, std::int64_t trialCount) override;
  int ShowEndOfDelete(std::int64_t deleted) override;

  void buildMenusAndToolBar();
  void buildStatistics();
  void buildTrayIcon();
  void showSplash();
  void cmd_StopClick();
  void showStatus();
  void showAbout();
  // The nationality of the data, from the first start or the workers'
  // switch: stored for the user, the status and the wording follow.
  void setNationality(const QString& nationality);
  void openDocument(const QString& folder, const QString& file);
  void runCommand(const std::function<void()>& command);
  // The error report of an error nothing else handled, through the prompt.
  void reportError(const std::exception_ptr& error);
  QMenu* trayMenu();

  std::unique_ptr<services::TStatus> status_;
  std::unique_ptr<services::Prompt> prompt_;
  std::unique_ptr<services::TTWMessage> messages_;
  WorkersFactory makeWorkers_;
  services::ModalRunner modal_;
  QString instanceFolder_;
  bool wantTray_ = true;
  QString messagesFolder_;
  std::unique_ptr<SingleInstance> instance_;
  std::unique_ptr<JobWorkers> workers_;
  std::unique_ptr<JobController> controller_;
  QString nationality_;
  bool nationalityFixed_ = false;  // set machine-wide
  bool firstStart_ = false;        // the user's settings were empty
  QString pendingFile_;
  bool activated_ = false;
  bool quitting_ = false;

  // Commands.
  QAction* actOpen_ = nullptr;        // the Open tool button (not in the File group)
  QList<QAction*> fileGroup_, optionsGroup_, resultsGroup_, outputGroup_;
  std::array<bool, 4> groupOn_{true, true, false, false};  // File, Options, Results, Output
  std::array<QAction*, 4> recent_{};
  QMenu* trayMenu_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;

  // Statistics.
  QLabel* fileName_ = nullptr;
  QLabel* recordCountLabel_ = nullptr;
  QLabel* recordCount_ = nullptr;
  QLabel* jobStart_ = nullptr;
  QLabel* jobEnd_ = nullptr;
  QProgressBar* jobGauge_ = nullptr;
  QLabel* stepType_ = nullptr;
  QLabel* stepStart_ = nullptr;
  QLabel* stepEnd_ = nullptr;
  QLabel* recordsSoFar_ = nullptr;
  QProgressBar* stepBar_ = nullptr;
  StatisticsPanels* panels_ = nullptr;
  QPushButton* cmd_Stop_ = nullptr;
};

}  // namespace twinsift::shell
