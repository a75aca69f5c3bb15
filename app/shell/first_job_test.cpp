// A new user's first job through the real main window and the real workers,
// in Qt's offscreen mode: the bundled UK sample opened from the command
// line, the import wizard (Begin), the end-of-matching dialog, a pair
// inspected, the global deletion, the unique records written.
//
// With TWINSIFT_SCREENSHOTS naming a folder, the main window, the wizard and
// the inspection window are saved there as PNG pictures (the help pages'
// pictures are made so).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_wizard_form.h"
#include "review/verify_matches.h"
#include "services/scripted_prompt.h"
#include "shell/application_workers.h"
#include "shell/end_of_delete_form.h"
#include "shell/end_of_matching_form.h"
#include "shell/main_window.h"
#include "support/qt_test_application.h"

namespace twinsift::shell {
namespace {

int lineCount(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return static_cast<int>(f.readAll().count('\n'));
}

// The window (or dialog) as a picture, when pictures are asked for.
void picture(QWidget& w, const char* name) {
  const QString folder = qEnvironmentVariable("TWINSIFT_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w.grab().save(QDir(folder).filePath(QLatin1String(name)));
}

TEST(FirstJob, OpenTheSampleBeginMatchInspectDeleteAndWriteTheUniqueRecords) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("TWINSIFT_WORKDIR", dir.filePath(QStringLiteral("work")).toUtf8());
  const QString sample = QStringLiteral(TWINSIFT_SOURCE_DIR "/samples/uk_sample.csv");
  const QString unique = dir.filePath(QStringLiteral("uk_sample_unique.csv"));

  MainWindowSetup s;
  s.settings = std::make_unique<services::SettingsStore>(
      std::make_unique<QSettings>(dir.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
      std::make_unique<QSettings>(dir.filePath(QStringLiteral("m.ini")), QSettings::IniFormat));
  auto prompt = std::make_unique<services::ScriptedPrompt>();
  services::ScriptedPrompt& said = *prompt;
  s.prompt = std::move(prompt);
  s.workers = [&](const WorkerContext& c) {
    WorkerContext mine = c;
    mine.saveFile = [&](const output::SaveDialogSettings&) { return unique; };
    return makeApplicationWorkers(mine);
  };
  s.instanceFolder = dir.path();
  s.messagesFolder = QStringLiteral(TWINSIFT_BIN_DIR "/Messages/");
  s.arguments = {sample};
  s.splash = false;
  s.trayIcon = false;

  std::vector<std::string> seen;
  int endOfMatching = 0, endOfDelete = 0;
  bool cancelWizard = false;
  TTWProcess* window = nullptr;
  s.modal = [&](QDialog& d) -> int {
    if (auto* wizard = qobject_cast<import::TImportWizard*>(&d)) {
      seen.push_back("wizard");
      if (cancelWizard) {
        wizard->cmd_Cancel->click();
        return wizard->result();
      }
      // The sample's columns, named by its header line; Company among them.
      EXPECT_EQ(wizard->FileDataView->horizontalHeaderItem(4)->text(), QStringLiteral("COMPANY\nCompany"));
      EXPECT_TRUE(wizard->FileDataView->isRowHidden(1));
      wizard->resize(1100, 640);
      picture(*wizard, "import_wizard.png");
      wizard->cmd_Begin->click();
      return wizard->result();
    }
    if (qobject_cast<TfrmEndofMatching*>(&d)) {
      seen.push_back("end of matching");
      if (window) picture(*window, "main_window.png");
      // First inspect a pair, then delete.
      return ++endOfMatching == 1 ? 11 : 1;
    }
    if (auto* inspect = qobject_cast<review::TVerifyMatches*>(&d)) {
      seen.push_back("inspection");
      // The first pair: two records side by side.
      EXPECT_GT(inspect->grd_Left->rowCount(), 0);
      EXPECT_GT(inspect->grd_Right->rowCount(), 0);
      inspect->resize(1000, 640);
      picture(*inspect, "inspection.png");
      return static_cast<int>(QDialog::Rejected);
    }
    if (qobject_cast<TfrmEndofDelete*>(&d)) {
      seen.push_back("end of delete");
      // Write the unique records, then close.
      return ++endOfDelete == 1 ? 9 : 2;
    }
    seen.push_back("another dialog: " + d.windowTitle().toStdString());
    return static_cast<int>(QDialog::Rejected);
  };

  TTWProcess w(std::move(s));
  window = &w;
  w.resize(1100, 700);
  w.show();
  w.FormActivate();

  std::string messages;
  for (const auto& m : said.shown()) messages += m.caption.toStdString() + ": " + m.text.toStdString() + "\n";
  EXPECT_EQ(seen, (std::vector<std::string>{"wizard", "end of matching", "inspection", "end of matching", "end of delete",
                                            "end of delete"}))
      << messages;
  // The sample's 3,000 records less those the deletion marked, under the header line.
  ASSERT_TRUE(QFile::exists(unique));
  const int written = lineCount(unique) - 1;
  EXPECT_GT(written, 2000);
  EXPECT_LT(written, 3000);
  bool told = false;
  for (const auto& m : said.shown())
    told = told || (m.text.startsWith(QStringLiteral("%1 records have been output!").arg(written)) && m.text.contains(unique));
  EXPECT_TRUE(told) << "the message naming the file";
  // A first start: no message about missing settings.
  for (const auto& m : said.shown()) EXPECT_FALSE(m.text.contains(QStringLiteral("missing"))) << m.text.toStdString();

  // Another file opened, its wizard cancelled: the finished job stays, its
  // statistics, its commands and its outputs with it.
  QFile::copy(unique, unique + QStringLiteral(".first"));
  QFile::remove(unique);
  const QString fileShown = w.status()->display().fileName;
  cancelWizard = true;
  said.script(sample);
  w.OpenFile();
  EXPECT_EQ(seen.back(), "wizard");
  EXPECT_EQ(w.status()->display().fileName, fileShown);
  EXPECT_TRUE(w.resultsGroupEnabled());
  ASSERT_TRUE(w.outputGroupEnabled());
  for (QAction* a : w.findChildren<QAction*>())
    if (a->text() == QStringLiteral("Output Unique Records...")) a->trigger();
  QFile again(unique), first(unique + QStringLiteral(".first"));
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), first.readAll()) << "the unique records written again, as the first time";
  w.close();
  qunsetenv("TWINSIFT_WORKDIR");
}

}  // namespace
}  // namespace twinsift::shell
