// TTWProcess: the main window and, in later steps, the controller of a
// deduplication job. For now it owns the status object, the prompt and the
// message catalogue, shows the job and step statistics of the status model,
// and offers "Exit Twinsift".
// Created by main(); owns everything it creates. User-interface thread only.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

#include "shell/message_catalogue.h"
#include "shell/qt_prompt.h"
#include "shell/status.h"

namespace twinsift::shell {

class TTWProcess : public QMainWindow {
  Q_OBJECT

 public:
  explicit TTWProcess(QWidget* parent = nullptr);
  ~TTWProcess() override;

  TStatus* status() { return status_.get(); }
  QString Nationality() const { return nationality_; }

  void ExitApplication();

 protected:
  bool event(QEvent* e) override;

 private:
  void FormActivate();
  void cmd_StopClick();
  void showStatus();

  std::unique_ptr<TStatus> status_;
  std::unique_ptr<QtPrompt> prompt_;
  std::unique_ptr<TTWMessage> messages_;
  QString nationality_;
  bool activated_ = false;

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
  QPushButton* cmd_Stop_ = nullptr;
};

}  // namespace twinsift::shell
