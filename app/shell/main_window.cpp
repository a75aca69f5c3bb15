/*
 * The desktop program's main window builds the menus, tool bar and statistics forms, and
 * optionally the splash and tray icon. On its first activation it claims the single-instance lock,
 * opens the message catalogue, and creates the workers through the setup's factory with a
 * JobController over them. Commands pass through runCommand, which reports any exception and makes
 * the window usable again if a job was running. The window also serves the controller as its
 * JobView and redraws the statistics each time TStatus signals a change. Closing ends in
 * ExitApplication, which removes the work files first.
 */
#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QSplashScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "services/app_paths.h"
#include "shell/end_of_delete_form.h"
#include "shell/end_of_matching_form.h"
#include "shell/error_report.h"
#include "shell/qt_prompt.h"
#include "shell/single_instance.h"
#include "shell/statistics_panels.h"
#include "shell/welcome_form.h"

namespace twinsift::shell {
namespace {

const QString kTitle = QStringLiteral("Twinsift version 1.06");
const QString kApplicationTitle = QStringLiteral("Twinsift Version 1.06");
const QString kWebPage = QStringLiteral("https://twinsift.example/");

// The application's picture: two overlapping record cards, the front one
// ticked.
QPixmap applicationPixmap(int size) {
  QPixmap p(size, size);
  // A transparent start leaves the corners around the rounded cards see-through in icons.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // Coordinates are laid out on a 32-unit square and scaled by s; at size 64, s is 2, so the back
  // card covers 6 to 42 across and 6 to 50 down.
  const qreal s = size / 32.0;
  g.setPen(QPen(QColor(40, 60, 110), 1.5 * s));
  g.setBrush(QColor(205, 220, 245));
  g.drawRoundedRect(QRectF(3 * s, 3 * s, 18 * s, 22 * s), 2 * s, 2 * s);
  g.setBrush(QColor(255, 255, 255));
  g.drawRoundedRect(QRectF(11 * s, 7 * s, 18 * s, 22 * s), 2 * s, 2 * s);
  g.setPen(QPen(QColor(30, 140, 60), 3 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.drawPolyline(QPolygonF({QPointF(15 * s, 18 * s), QPointF(19 * s, 23 * s), QPointF(26 * s, 12 * s)}));
  return p;
}

QPixmap splashPixmap() {
  QPixmap p(420, 220);
  p.fill(QColor(30, 50, 95));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // The 96-pixel picture sits at 24,24, so the text column starts at 136, past its right edge at
  // 120.
  g.drawPixmap(24, 24, applicationPixmap(96));
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setPointSize(26);
  f.setBold(true);
  g.setFont(f);
  g.drawText(QRect(136, 30, 270, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Twinsift"));
  f.setPointSize(11);
  f.setBold(false);
  g.setFont(f);
  g.drawText(QRect(136, 80, 270, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             QStringLiteral("Finds and removes duplicate records in name-and-address lists"));
  g.setPen(QColor(190, 205, 235));
  g.drawText(QRect(24, 170, 372, 30), Qt::AlignLeft | Qt::AlignVCenter, kApplicationTitle);
  return p;
}

}  // namespace

// Empty folders in the setup fall back to the work folder and the data folder's Messages; the
// setup's workers, modal and, below, settings and prompt are moved out of it.
TTWProcess::TTWProcess(MainWindowSetup setup, QWidget* parent)
    : QMainWindow(parent),
      makeWorkers_(std::move(setup.workers)),
      modal_(std::move(setup.modal)),
      instanceFolder_(setup.instanceFolder.isEmpty() ? services::workFolder() : setup.instanceFolder),
      wantTray_(setup.trayIcon),
      messagesFolder_(setup.messagesFolder.isEmpty() ? services::dataFolder(QStringLiteral("Messages")) : setup.messagesFolder) {
  // This title stays until FormActivate sets the final one.
  setWindowTitle(QStringLiteral("Twinsift is Loading..."));
  setWindowIcon(QIcon(applicationPixmap(64)));
  // 1. The status object, bound to this window.
  status_ = std::make_unique<services::TStatus>(setup.settings ? std::move(setup.settings) : std::make_unique<services::SettingsStore>());
  // 2. The nationality of the data, machine-wide first: an administrator's
  // choice there holds for every user.
  QString machineWide;
  // nationalityFixed_ is set only when the machine-wide value exists and is not empty; it keeps
  // the welcome form from asking at a first start.
  nationalityFixed_ = status_->GetRegistryHKLMString(QStringLiteral("nationality"), &machineWide) && !machineWide.isEmpty();
  // An absent or empty value for this user gives UK.
  if (!status_->GetLMRegistryString(QStringLiteral("nationality"), &nationality_) || nationality_.isEmpty())
    nationality_ = QStringLiteral("UK");
  // Kept for FormActivate, where it decides with nationalityFixed_ whether the welcome form is
  // shown.
  firstStart_ = status_->settings().StartedEmpty();
  status_->Bind(nationality_);
  // Long steps run on this thread: the window keeps painting and hears Stop
  // through its pending events, processed between records.
  status_->SetEventPump([] { QApplication::processEvents(); });
  // messages_ gets the prompt's raw pointer; prompt_ keeps ownership of it.
  prompt_ = setup.prompt ? std::move(setup.prompt) : std::make_unique<QtPrompt>(this);
  messages_ = std::make_unique<services::TTWMessage>(prompt_.get());

  buildMenusAndToolBar();
  buildStatistics();
  // 3. The splash window; 4. the tray icon; 5. dropped files.
  if (setup.splash) showSplash();
  if (wantTray_) buildTrayIcon();
  setAcceptDrops(true);
  // 6. The file named on the command line is imported at the first activation.
  if (!setup.arguments.isEmpty()) pendingFile_ = setup.arguments.first();

  connect(status_.get(), &services::TStatus::changed, this, &TTWProcess::showStatus);
  connect(status_.get(), &services::TStatus::recentFilesChanged, this, &TTWProcess::UpdateFileList);
  // Every override cursor pushed earlier is popped, so they never pile up, and only a shape other
  // than the arrow pushes a new one: ArrowCursor means no override.
  connect(status_.get(), &services::TStatus::cursorChanged, this, [](Qt::CursorShape shape) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (shape != Qt::ArrowCursor) QApplication::setOverrideCursor(QCursor(shape));
  });
  // Reset after the connections, so any signal it emits already reaches showStatus.
  status_->ResetStatistics();
  resize(900, 600);
}

TTWProcess::~TTWProcess() {
  // Hides the tray icon, when one was made, as the window goes.
  if (tray_) tray_->hide();
}

// ---- building the window ------------------------------------------------------

void TTWProcess::buildMenusAndToolBar() {
  QStyle* st = style();
  // Every menu action calls its command through runCommand, so an exception from a command is
  // reported in a message instead of leaving the slot.
  const auto act = [this](const QString& text, const std::function<void()>& f) {
    auto* a = new QAction(text, this);
    connect(a, &QAction::triggered, this, [this, f] { runCommand(f); });
    return a;
  };

  // File
  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  QAction* open = act(QStringLiteral("Open..."), [this] { OpenFile(); });
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  file->addAction(open);
  file->addSeparator();
  fileGroup_ << open;
  // Four recent-file slots, hidden until UpdateFileList finds a file for them; slot k reads
  // setting File k and is stored at recent_[k - 1].
  for (int k = 1; k <= 4; ++k) {
    QAction* r = act(QString(), [this, k] { OpenRecentFile(k); });
    r->setVisible(false);
    file->addAction(r);
    recent_[static_cast<std::size_t>(k - 1)] = r;
    fileGroup_ << r;
  }
  file->addSeparator();
  file->addAction(act(QStringLiteral("Exit Twinsift"), [this] { ExitApplication(); }));

  // Options
  QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
  QAction* opt = act(QStringLiteral("Twinsift Options"), [this] {
    // Options go through the controller, so before FormActivate has made it, or when making it
    // failed, the command does nothing; the report and output commands check workers_ the same
    // way.
    if (controller_) controller_->ShowOptions();
  });
  options->addAction(opt);
  optionsGroup_ << opt;

  // Results
  QMenu* results = menuBar()->addMenu(QStringLiteral("Results"));
  QAction* summary = act(QStringLiteral("Matching Summary Report..."), [this] {
    if (workers_) workers_->SummaryReport();
  });
  QAction* pairs = act(QStringLiteral("Matching Pairs Report..."), [this] {
    if (workers_) workers_->PairsReport();
  });
  QAction* inspect = act(QStringLiteral("Inspect Matches"), [this] { InspectMatches(); });
  QAction* del = act(QStringLiteral("Delete Matches..."), [this] { AutoDelete(); });
  results->addActions({summary, pairs, inspect, del});
  resultsGroup_ << summary << pairs << inspect << del;

  // Output
  QMenu* output = menuBar()->addMenu(QStringLiteral("Output"));
  QAction* unique = act(QStringLiteral("Output Unique Records..."), [this] {
    if (workers_) workers_->OutputUniqueRecords();
  });
  QAction* deleted = act(QStringLiteral("Output Deleted Records..."), [this] {
    if (workers_) workers_->OutputDeletedRecords();
  });
  QAction* all = act(QStringLiteral("Output All Records (with Deleted Marker)..."), [this] {
    if (workers_) workers_->OutputAllRecords();
  });
  output->addActions({unique, deleted, all});
  outputGroup_ << unique << deleted << all;

  // Help
  QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
  help->addAction(act(QStringLiteral("About Twinsift"), [this] { showAbout(); }));
  QAction* topics = act(QStringLiteral("Help Topics..."), [this] { openDocument(QStringLiteral("help"), QStringLiteral("index.html")); });
  topics->setShortcut(QKeySequence(Qt::Key_F1));
  topics->setShortcutContext(Qt::ApplicationShortcut);
  help->addAction(topics);
  help->addAction(act(QStringLiteral("Frequently Asked Questions..."),
                      [this] { openDocument(QStringLiteral("faq"), QStringLiteral("faq.html")); }));

  // The tool bar. Its buttons share the actions of the menus, so they follow
  // their groups; Open is a separate action outside the File group.
  QToolBar* bar = addToolBar(QStringLiteral("Commands"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Because this action is outside fileGroup_, EnableFileCommands leaves it alone and FormActivate
  // disables it directly when no controller was made.
  actOpen_ = act(QStringLiteral("Open"), [this] { OpenFile(); });
  actOpen_->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
  actOpen_->setToolTip(QStringLiteral("Open a new file for dedupe"));
  bar->addAction(actOpen_);
  bar->addSeparator();
  // Each button is its own action whose trigger fires the shared menu action, so both run the same
  // command; returning it lets the caller add it to the menu action's group.
  const auto button = [&](QAction* shared, const QString& text, QStyle::StandardPixmap icon, const QString& hint) {
    auto* b = new QAction(st->standardIcon(icon), text, this);
    b->setToolTip(hint);
    connect(b, &QAction::triggered, shared, &QAction::trigger);
    bar->addAction(b);
    return b;
  };
  resultsGroup_ << button(inspect, QStringLiteral("Inspect"), QStyle::SP_FileDialogContentsView,
                          QStringLiteral("Manually inspect pairs of matches"));
  resultsGroup_ << button(pairs, QStringLiteral("Pairs Report"), QStyle::SP_FileDialogDetailedView,
                          QStringLiteral("View pairs of matches in a report"));
  resultsGroup_ << button(del, QStringLiteral("Delete"), QStyle::SP_TrashIcon,
                          QStringLiteral("Globally delete duplicate records"));
  outputGroup_ << button(unique, QStringLiteral("Output"), QStyle::SP_DialogSaveButton,
                         QStringLiteral("Output unique records to file"));
  bar->addSeparator();
  // The Help button joins no group, so it is never disabled by the group switches.
  button(topics, QStringLiteral("Help"), QStyle::SP_MessageBoxQuestion, QStringLiteral("Help"));

  // Results and Output start disabled; File and Options stay enabled as created.
  for (QAction* a : resultsGroup_) a->setEnabled(false);
  for (QAction* a : outputGroup_) a->setEnabled(false);
}

void TTWProcess::buildStatistics() {
  auto* central = new QWidget(this);
  auto* columns = new QHBoxLayout(central);
  auto* job = new QGroupBox(QStringLiteral("Statistics for this job"));
  auto* jobForm = new QFormLayout(job);
  fileName_ = new QLabel;
  fileName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileName_->setMinimumWidth(220);
  recordCountLabel_ = new QLabel;
  recordCount_ = new QLabel;
  jobStart_ = new QLabel;
  jobEnd_ = new QLabel;
  jobGauge_ = new QProgressBar;
  jobForm->addRow(QStringLiteral("File in use:"), fileName_);
  jobForm->addRow(recordCountLabel_, recordCount_);
  jobForm->addRow(QStringLiteral("Start time:"), jobStart_);
  jobForm->addRow(QStringLiteral("Estimated completion time:"), jobEnd_);
  jobForm->addRow(jobGauge_);
  auto* step = new QGroupBox(QStringLiteral("Statistics for this step"));
  auto* stepForm = new QFormLayout(step);
  stepType_ = new QLabel;
  stepStart_ = new QLabel;
  stepEnd_ = new QLabel;
  recordsSoFar_ = new QLabel;
  stepBar_ = new QProgressBar;
  stepForm->addRow(QStringLiteral("Step Type:"), stepType_);
  stepForm->addRow(QStringLiteral("Start time:"), stepStart_);
  stepForm->addRow(QStringLiteral("Estimated end time:"), stepEnd_);
  stepForm->addRow(QStringLiteral("Number of records processed so far:"), recordsSoFar_);
  stepForm->addRow(stepBar_);
  auto* left = new QVBoxLayout;
  left->addWidget(job);
  left->addWidget(step);
  left->addStretch();
  // The two forms' captions as one column, so that their values line up.
  std::vector<QWidget*> captions;
  // Rows added with addRow(widget), the two progress bars, have no label item and are skipped by
  // the null checks; recordCountLabel_ counts as a caption like the others.
  for (QFormLayout* form : {jobForm, stepForm})
    for (int row = 0; row < form->rowCount(); ++row)
      if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole); item && item->widget()) captions.push_back(item->widget());
  int captionWidth = 0;
  // The widest caption's width becomes every caption's minimum, so both forms' value columns start
  // at the same x.
  for (QWidget* c : captions) captionWidth = std::max(captionWidth, c->sizeHint().width());
  for (QWidget* c : captions) c->setMinimumWidth(captionWidth);
  panels_ = new StatisticsPanels;
  auto* right = new QVBoxLayout;
  right->addWidget(panels_, 1);
  // The button's text, Exit or Stop, doubles as the running state: cmd_StopClick, closeEvent and
  // runCommand read it.
  cmd_Stop_ = new QPushButton(QStringLiteral("Exit"));
  cmd_Stop_->setMinimumWidth(96);
  right->addWidget(cmd_Stop_, 0, Qt::AlignRight);
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  setCentralWidget(central);
  connect(cmd_Stop_, &QPushButton::clicked, this, &TTWProcess::cmd_StopClick);
}

QMenu* TTWProcess::trayMenu() {
  // Made once on first use and shared by the tray icon and the window's context menu.
  if (!trayMenu_) {
    trayMenu_ = new QMenu(this);
    trayMenu_->addAction(QStringLiteral("Restore Twinsift"), this, [this] {
      show();
      raise();
      activateWindow();
    });
    trayMenu_->addAction(QStringLiteral("Exit Twinsift"), this, [this] { ExitApplication(); });
    trayMenu_->addAction(QStringLiteral("Hide Twinsift"), this, [this] { hide(); });
  }
  return trayMenu_;
}

void TTWProcess::buildTrayIcon() {
  // Without a system tray tray_ stays null; every later use checks it.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_ = new QSystemTrayIcon(QIcon(applicationPixmap(32)), this);
  tray_->setToolTip(kApplicationTitle);
  tray_->setContextMenu(trayMenu());
  tray_->show();
}

void TTWProcess::contextMenuEvent(QContextMenuEvent* e) { trayMenu()->popup(e->globalPos()); }

void TTWProcess::showSplash() {
  // The splash deletes itself when the timer closes it after three seconds; processEvents paints
  // it before the constructor goes on.
  auto* splash = new QSplashScreen(splashPixmap(), Qt::WindowStaysOnTopHint);
  splash->setAttribute(Qt::WA_DeleteOnClose);
  splash->show();
  QTimer::singleShot(3000, splash, &QWidget::close);
  QApplication::processEvents();
}

// ---- first activation ---------------------------------------------------------

bool TTWProcess::event(QEvent* e) {
  // The first activation; a window system without a window manager never
  // activates the window, so its first showing counts too.
  if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !activated_) {
    // Runs after the activation has been delivered, so that a job started
    // from it does not run inside the window system's event.
    QTimer::singleShot(0, this, [this] {
      // Both WindowActivate and Show can queue this call; the check lets only the first one
      // through.
      if (!activated_) FormActivate();
    });
  }
  return QMainWindow::event(e);
}

void TTWProcess::FormActivate() {
  // Guards direct calls as well as the queued one from event.
  if (activated_) return;
  activated_ = true;
  // 1. The wording of the data's nationality.
  panels_->relabelFor(nationality_);
  // 2. One copy at a time.
  instance_ = std::make_unique<SingleInstance>(instanceFolder_);
  // Another copy holds the instance folder: after the message, the tray icon is hidden and events
  // run for about 100 ms, ten rounds of 10 ms, before quitting; quitting_ lets closeEvent accept
  // at once instead of going through ExitApplication.
  if (!instance_->acquire()) {
    prompt_->message(QStringLiteral("Only one copy of Twinsift can be run at a time"),
                     QStringLiteral("Application Error"), services::Prompt::Icon::Error);
    if (tray_) tray_->hide();
    for (int i = 0; i < 10; ++i) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
    quitting_ = true;
    close();
    QApplication::quit();
    return;
  }
  // A later copy's request brings this window back to the front, restored from minimised.
  connect(instance_.get(), &SingleInstance::raiseRequested, this, [this] {
    showNormal();
    raise();
    activateWindow();
  });
  setWindowTitle(kTitle);
  // At a user's first start, which lists they will deduplicate.
  if (firstStart_ && !nationalityFixed_) {
    TWelcomeForm welcome(this);
    // The choice goes through setNationality before the workers are made, so context.nationality
    // below carries it.
    setNationality(welcome.ChooseNationality(modal_));
  }
  // 3. The step bar's colours.
  // (TStatus::Bind has set them: white background, black text, caption 3.)
  // 5. The message catalogue.
  try {
    // A catalogue that cannot be opened is reported, and start-up goes on without it.
    messages_->Open(messagesFolder_);
    messages_->Setlanguage(QStringLiteral("English"));
  } catch (...) {
    reportError(std::current_exception());
  }
  // 4, 6, 7. The workers, the engine with its data folder and the parameters.
  try {
    WorkerContext context;
    context.status = status_.get();
    context.prompt = prompt_.get();
    context.messages = messages_.get();
    context.window = this;
    context.nationality = nationality_;
    context.nationalityFixed = nationalityFixed_;
    // The workers can change the nationality later; the change is stored, rebound and relabelled
    // here as well.
    context.nationalityChanged = [this](const QString& nationality) { setNationality(nationality); };
    context.modal = modal_;
    // If the factory or the JobController throws, the error is reported and controller_ stays
    // null; workers_ may still be set when only the controller failed.
    workers_ = makeWorkers_(context);
    JobView& view = *this;
    controller_ = std::make_unique<JobController>(*workers_, view, *status_, *prompt_);
  } catch (...) {
    reportError(std::current_exception());
  }
  // 8. Results and Output off, Options on, the recent files.
  EnableResultsCommands(false);
  EnableOutputCommands(false);
  EnableOptionsCommands(true);
  // With no controller no job can start: File and the tool bar's Open are switched off, while
  // Options stays on but its command finds no controller.
  if (!controller_) {
    EnableFileCommands(false);
    actOpen_->setEnabled(false);
  }
  // Fills the recent-file items from the stored settings; recentFilesChanged refreshes them later.
  UpdateFileList();
  emit activatedOnce();
  // 9. The file named on the command line.
  if (!pendingFile_.isEmpty()) runCommand([this] { AutoImport(pendingFile_); });
}

// ---- commands -----------------------------------------------------------------

void TTWProcess::setNationality(const QString& nationality) {
  // Stores the choice, rebinds the status object to it and relabels the panels; called with the
  // welcome form's result and by the workers.
  nationality_ = nationality;
  status_->SetRegistryString(QStringLiteral("nationality"), nationality);
  status_->Bind(nationality);
  panels_->relabelFor(nationality);
}

void TTWProcess::reportError(const std::exception_ptr& error) {
  prompt_->message(errorReportText(error), QStringLiteral("Error"), services::Prompt::Icon::Error);
}

// Restores the window only when the button still says Stop, that is while a job runs: the file and
// options groups come back on and the button returns to Exit, while Results and Output keep their
// state.
void TTWProcess::runCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (...) {
    reportError(std::current_exception());
    // A job the error ended leaves the window usable again.
    if (cmd_Stop_->text() == QLatin1String("Stop")) {
      EnableFileCommands(true);
      EnableOptionsCommands(true);
      SetRunning(false);
    }
  }
}

void TTWProcess::OpenFile() {
  if (controller_) controller_->OpenFile();
}

void TTWProcess::AutoImport(const QString& file) {
  if (controller_) controller_->AutoImport(file);
}

void TTWProcess::InspectMatches() {
  if (controller_) controller_->InspectMatches();
}

void TTWProcess::AutoDelete() {
  if (controller_) controller_->AutoDelete();
}

void TTWProcess::OpenRecentFile(int k) {
  // An unset or empty File k setting does nothing.
  QString file;
  status_->GetRegistryString(QStringLiteral("File%1").arg(k), &file);
  if (!file.isEmpty()) AutoImport(file);
}

void TTWProcess::UpdateFileList() {
  for (int k = 1; k <= 4; ++k) {
    QString file;
    status_->GetRegistryString(QStringLiteral("File%1").arg(k), &file);
    // A listed file no longer on disk hides its item; the text is elided in the middle to 400
    // pixels with the full path in the tooltip, and the ampersand makes the digit its mnemonic,
    // e.g. k = 2 gives "&2 name".
    if (!file.isEmpty() && !QFileInfo::exists(file)) file.clear();
    QAction* a = recent_[static_cast<std::size_t>(k - 1)];
    a->setText(QStringLiteral("&%1 %2").arg(k).arg(fontMetrics().elidedText(file, Qt::ElideMiddle, 400)));
    a->setToolTip(file);
    a->setVisible(!file.isEmpty());
  }
}

void TTWProcess::FilesDropped(const QStringList& paths) {
  // Only the first dropped path is imported; keeping it in pendingFile_ lets the command read it
  // when it runs.
  if (paths.isEmpty()) return;
  pendingFile_ = paths.first();
  if (!pendingFile_.isEmpty()) runCommand([this] { AutoImport(pendingFile_); });
}

void TTWProcess::dragEnterEvent(QDragEnterEvent* e) {
  // Any URL drag is accepted here; dropEvent keeps only local files, so a drop of only remote URLs
  // gives an empty list and nothing happens.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TTWProcess::dropEvent(QDropEvent* e) {
  QStringList paths;
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) paths << u.toLocalFile();
  e->acceptProposedAction();
  // The job runs after the drop has been delivered, so the dragging program
  // is not kept waiting.
  QTimer::singleShot(0, this, [this, paths] { FilesDropped(paths); });
}

void TTWProcess::cmd_StopClick() {
  // While a step runs the button says Stop and only asks TStatus to stop; as Exit it asks first,
  // No being the default answer.
  if (cmd_Stop_->text() != QLatin1String("Exit")) {
    status_->StopClick();
    return;
  }
  if (prompt_->question(QStringLiteral("Are you sure you want to exit Twinsift?"), QStringLiteral("Leave Twinsift"),
                        services::Prompt::Buttons::YesNo, services::Prompt::Icon::Question, services::Prompt::Answer::No) == services::Prompt::Answer::Yes)
    ExitApplication();
}

void TTWProcess::closeEvent(QCloseEvent* e) {
  // Set by ExitApplication and by the refused second copy: this close is the one they asked for.
  if (quitting_) {
    e->accept();
    return;
  }
  if (cmd_Stop_->text() == QLatin1String("Stop")) {
    // The running step stops; its caller then asks for the close again.
    status_->AbortAndClose();
    e->ignore();
    return;
  }
  // Otherwise the close is refused and handed to ExitApplication, which sets quitting_ and calls
  // close again, this time accepted.
  e->ignore();
  ExitApplication();
}

void TTWProcess::ExitApplication() {
  // Work files go first, while the workers still exist; processEvents lets the tray icon's hiding
  // take effect, and quitting_ is set before close so closeEvent accepts.
  if (workers_) workers_->RemoveWorkFiles();
  if (tray_) tray_->hide();
  QApplication::processEvents();
  quitting_ = true;
  close();
  QApplication::quit();
}

void TTWProcess::showAbout() {
  QMessageBox box(this);
  box.setWindowTitle(QStringLiteral("About Twinsift"));
  box.setIconPixmap(applicationPixmap(64));
  box.setTextFormat(Qt::RichText);
  box.setTextInteractionFlags(Qt::TextBrowserInteraction);
  box.setText(QStringLiteral("<b>Twinsift</b><br>%1<br><br>Finds and removes duplicate records in UK and US "
                             "name-and-address lists.<br><br><a href=\"%2\">%2</a>")
                  .arg(kApplicationTitle, kWebPage));
  box.exec();
}

void TTWProcess::openDocument(const QString& folder, const QString& file) {
  // The file name is appended to the folder with no separator added, so dataFolder's result must
  // end with one; a missing file or a failed open gives a warning.
  const QString path = services::dataFolder(folder) + file;
  if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    prompt_->message(QStringLiteral("Cannot open %1").arg(QDir::toNativeSeparators(path)), QStringLiteral("Help"),
                     services::Prompt::Icon::Warning);
}

// ---- JobView --------------------------------------------------------------------

namespace {
void enable(const QList<QAction*>& group, bool on) {
  for (QAction* a : group) a->setEnabled(on);
}
}  // namespace

// A hidden recent-file item reads as disabled, so the groups' states are
// kept beside their actions.
void TTWProcess::EnableFileCommands(bool on) { enable(fileGroup_, groupOn_[0] = on); }
void TTWProcess::EnableOptionsCommands(bool on) { enable(optionsGroup_, groupOn_[1] = on); }
void TTWProcess::EnableResultsCommands(bool on) { enable(resultsGroup_, groupOn_[2] = on); }
void TTWProcess::EnableOutputCommands(bool on) { enable(outputGroup_, groupOn_[3] = on); }
// The getters return groupOn_, in the order File, Options, Results, Output.
bool TTWProcess::fileGroupEnabled() const { return groupOn_[0]; }
bool TTWProcess::optionsGroupEnabled() const { return groupOn_[1]; }
bool TTWProcess::resultsGroupEnabled() const { return groupOn_[2]; }
bool TTWProcess::outputGroupEnabled() const { return groupOn_[3]; }

// SetRunning(false) is what lets the next close or Exit skip the Stop path.
void TTWProcess::SetRunning(bool running) {
  cmd_Stop_->setText(running ? QStringLiteral("Stop") : QStringLiteral("Exit"));
}

void TTWProcess::ResetStatistics() { status_->ResetStatistics(); }

void TTWProcess::PostCloseRequest() {
  // Queued, so the exit happens after the current step has returned rather than inside it.
  QTimer::singleShot(0, this, [this] { ExitApplication(); });
}

// Both end-of-step forms return ShowModal's result to the controller and take modal_ from the
// setup.
int TTWProcess::ShowEndOfMatching(std::int64_t records, std::int64_t trialCount) {
  TfrmEndofMatching form(this);
  form.SetRecordCount(records);
  form.SetMatchCount(trialCount);
  return form.ShowModal(modal_);
}

int TTWProcess::ShowEndOfDelete(std::int64_t deleted) {
  TfrmEndofDelete form(this);
  form.SetDeletedCount(deleted);
  return form.ShowModal(modal_);
}

void TTWProcess::showStatus() {
  const services::StatusDisplay& d = status_->display();
  // The file name is elided in the middle to 320 pixels, with the full name in the tooltip.
  fileName_->setText(fontMetrics().elidedText(d.fileName, Qt::ElideMiddle, 320));
  fileName_->setToolTip(d.fileName);
  recordCountLabel_->setText(d.recordCountLabel + QLatin1Char(':'));
  recordCount_->setText(d.recordCount);
  jobStart_->setText(d.jobStart);
  jobEnd_->setText(d.jobEnd);
  // The gauge is clamped to 0..100, so 130 shows as 100 and -5 as 0.
  jobGauge_->setValue(std::clamp(d.jobGauge, 0, 100));
  stepType_->setText(d.stepType);
  stepStart_->setText(d.stepStart);
  stepEnd_->setText(d.stepEnd);
  recordsSoFar_->setText(d.recordsSoFar);
  // The step bar is drawn by drawBar from the display rather than set by value.
  drawBar(*stepBar_, d.stepBar);
  panels_->show(d);
}

}  // namespace twinsift::shell
