// The right-hand side of the main window: the three statistics panels
// (import, matching, export) of the status model, one visible at a time.
// It only draws what TStatus holds; TTWProcess refreshes it on every change.
// User-interface thread only.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

#include <array>

#include "services/status.h"

namespace twinsift::shell {

class StatisticsPanels : public QStackedWidget {
  Q_OBJECT

 public:
  explicit StatisticsPanels(QWidget* parent = nullptr);

  void show(const services::StatusDisplay& d);
  // The wording of the data's nationality: for "US", "Found First Names",
  // "Found Last Names", "Zip" and "Blank Zips"; for any other, the UK words.
  void relabelFor(const QString& nationality);

  // Captions, for the window's tests.
  QString importCaption(services::ImportBar bar) const { return importLabels_[static_cast<std::size_t>(bar)]->text(); }
  QString exportCaption(services::ExportBar bar) const { return exportLabels_[static_cast<std::size_t>(bar)]->text(); }
  services::StatusPanel visiblePanel() const;

 private:
  QWidget* importPanel_ = nullptr;
  QWidget* matchingPanel_ = nullptr;
  QWidget* exportPanel_ = nullptr;
  QWidget* emptyPanel_ = nullptr;
  std::array<QLabel*, 10> importLabels_{};
  std::array<QProgressBar*, 10> importBars_{};
  std::array<QLabel*, 9> matchingLabels_{};
  std::array<QProgressBar*, 9> matchingBars_{};
  std::array<QLabel*, 6> exportLabels_{};
  std::array<QProgressBar*, 6> exportBars_{};
};

// Draws one bar of the model on a progress bar: maximum, value, colours and
// the percentage caption.
void drawBar(QProgressBar& widget, const services::ProgressBar& bar);

}  // namespace twinsift::shell
