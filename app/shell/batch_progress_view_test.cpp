/*
 * Drives TStatus through its Progress face, as a worker would. It checks that BatchProgressView
 * writes a line when the step changes and at each new tenth, and that the status switches its
 * panel with each step.
 */
#include "shell/batch_progress_view.h"

#include <QBuffer>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "services/status.h"

namespace twinsift::shell {
namespace {

using services::ImportBar;
using services::StatusPanel;
using services::TStatus;

class BatchProgressViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The status reads its settings from two ini files in a temporary directory, so the test
    // touches no settings outside it.
    status_ = std::make_unique<TStatus>(std::make_unique<services::SettingsStore>(
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("m.ini")), QSettings::IniFormat)));
    status_->Bind(QStringLiteral("UK"));
  }
  QTemporaryDir dir_;
  std::unique_ptr<TStatus> status_;
};

TEST_F(BatchProgressViewTest, PanelsAndTheirProgressLines) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QTextStream out(&buffer);
  BatchProgressView view(status_.get(), &out);
  StatusPanel shown = StatusPanel::None;
  QObject::connect(status_.get(), &TStatus::panelChanged, [&](StatusPanel p) { shown = p; });

  // A worker reports through the progress face only.
  services::Progress& progress = *status_;
  progress.BeginJob(QStringLiteral("list.csv"));
  progress.BeginStep(services::Step::Import, 200, 0);
  EXPECT_EQ(shown, StatusPanel::Import);
  EXPECT_EQ(status_->display().fileName, QStringLiteral("list.csv"));
  EXPECT_EQ(status_->display().stepBar.barColour, QColor(0, 0, 255));
  EXPECT_EQ(status_->display().bar(ImportBar::Postcode).barColour, QColor(128, 0, 128));
  // 100 of 200 is 50% and prints "Import: 50%". 101 of 200 gives 101*100/200 = 50 again, the same
  // tenth, so the count check below finds that line once.
  progress.StepDone(100);
  progress.StepDone(101);  // same whole percentage: no new line
  progress.BeginStep(services::Step::Export, 100, 0);
  EXPECT_EQ(shown, StatusPanel::Export);
  EXPECT_EQ(status_->display().stepType, QStringLiteral("Export"));
  // Export at 50 of 100 is also 50%, yet it gets its own line, because the step name differs from
  // the last one printed.
  progress.StepDone(50);
  out.flush();
  EXPECT_TRUE(bytes.contains("Import: 50%\n"));
  EXPECT_EQ(bytes.count("Import: 50%"), 1);
  EXPECT_TRUE(bytes.contains("Export: 50%\n"));
}

}  // namespace
}  // namespace twinsift::shell
