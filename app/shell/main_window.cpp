#include "shell/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include "shell/app_paths.h"
#include "tables/table_error.h"

namespace twinsift::shell {
namespace {
const QString kTitle = QStringLiteral("Twinsift version 1.06");
}

TTWProcess::TTWProcess(QWidget* parent)
    : QMainWindow(parent), status_(std::make_unique<TStatus>(std::make_unique<SettingsStore>())) {
  setWindowTitle(QStringLiteral("Twinsift is Loading..."));
  if (!status_->GetLMRegistryString(QStringLiteral("nationality"), &nationality_)) nationality_ = QStringLiteral("UK");
  status_->Bind(nationality_);
  prompt_ = std::make_unique<QtPrompt>(this);
  messages_ = std::make_unique<TTWMessage>(prompt_.get());

  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  file->addAction(QStringLiteral("Exit Twinsift"), this, &TTWProcess::ExitApplication);

  auto* central = new QWidget(this);
  auto* columns = new QHBoxLayout(central);
  auto* job = new QGroupBox(QStringLiteral("Statistics for this job"));
  auto* jobForm = new QFormLayout(job);
  fileName_ = new QLabel;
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
  cmd_Stop_ = new QPushButton(QStringLiteral("Exit"));
  left->addWidget(cmd_Stop_, 0, Qt::AlignRight);
  columns->addLayout(left);
  setCentralWidget(central);

  connect(cmd_Stop_, &QPushButton::clicked, this, &TTWProcess::cmd_StopClick);
  connect(status_.get(), &TStatus::changed, this, &TTWProcess::showStatus);
  connect(status_.get(), &TStatus::cursorChanged, this, [](Qt::CursorShape shape) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (shape != Qt::ArrowCursor) QApplication::setOverrideCursor(QCursor(shape));
  });
  status_->ResetStatistics();
}

TTWProcess::~TTWProcess() = default;

bool TTWProcess::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && !activated_) FormActivate();
  return QMainWindow::event(e);
}

void TTWProcess::FormActivate() {
  activated_ = true;
  setWindowTitle(kTitle);
  try {
    messages_->Open(dataFolder(QStringLiteral("Messages")));
    messages_->Setlanguage(QStringLiteral("English"));
  } catch (const tables::TableError& error) {
    prompt_->message(QStringLiteral("Exception: %1\n\r\n\rHas occurred in unit: \n\rProcedure: \n\rLine number: ").arg(error.message()),
                     QStringLiteral("Error"), Prompt::Icon::Error);
  }
}

void TTWProcess::cmd_StopClick() {
  if (cmd_Stop_->text() != QLatin1String("Exit")) {
    status_->StopClick();
    return;
  }
  if (prompt_->question(QStringLiteral("Are you sure you want to exit Twinsift?"), QStringLiteral("Leave Twinsift"),
                        Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Answer::No) == Prompt::Answer::Yes)
    ExitApplication();
}

void TTWProcess::ExitApplication() { QApplication::quit(); }

void TTWProcess::showStatus() {
  const StatusDisplay& d = status_->display();
  fileName_->setText(d.fileName);
  recordCountLabel_->setText(d.recordCountLabel);
  recordCount_->setText(d.recordCount);
  jobStart_->setText(d.jobStart);
  jobEnd_->setText(d.jobEnd);
  jobGauge_->setValue(d.jobGauge);
  stepType_->setText(d.stepType);
  stepStart_->setText(d.stepStart);
  stepEnd_->setText(d.stepEnd);
  recordsSoFar_->setText(d.recordsSoFar);
  stepBar_->setMaximum(std::max(d.stepBar.maxValue, 1));
  stepBar_->setValue(std::clamp(d.stepBar.value, 0, std::max(d.stepBar.maxValue, 1)));
}

}  // namespace twinsift::shell
