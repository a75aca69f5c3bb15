// A new user's first job through the real main window and the real workers,
// in Qt's offscreen mode: the bundled UK sample opened from the command
// line, the import wizard (Begin), the end-of-matching dialog, a pair
// inspected, the global deletion, the unique records written; a later Open
// cancelled; and a US user's first jobs: US lists chosen at the first start,
// or the offer of US data taken and Options switching back.
//
// With TWINSIFT_SCREENSHOTS naming a folder, the main window, the wizard,
// the inspection window, the first start's question and the options dialog
// are saved there as PNG pictures (the help pages' pictures are made so).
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
#include "shell/options_form.h"
#include "shell/statistics_panels.h"
#include "shell/welcome_form.h"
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
    if (qobject_cast<TWelcomeForm*>(&d)) {
      seen.push_back("welcome");
      return static_cast<int>(QDialog::Accepted);  // UK lists
    }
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
  EXPECT_EQ(seen, (std::vector<std::string>{"welcome", "wizard", "end of matching", "inspection", "end of matching",
                                            "end of delete", "end of delete"}))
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

// The main window over the real workers, with a fresh user's settings, the
// scripted prompt and a modal runner the test gives.
struct WindowUnderTest {
  QTemporaryDir dir;
  services::ScriptedPrompt* said = nullptr;
  std::unique_ptr<TTWProcess> window;

  WindowUnderTest(const QString& file, services::ModalRunner modal) {
    qputenv("TWINSIFT_WORKDIR", dir.filePath(QStringLiteral("work")).toUtf8());
    MainWindowSetup s;
    s.settings = std::make_unique<services::SettingsStore>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("m.ini")), QSettings::IniFormat));
    auto prompt = std::make_unique<services::ScriptedPrompt>();
    said = prompt.get();
    s.prompt = std::move(prompt);
    s.workers = [](const WorkerContext& c) { return makeApplicationWorkers(c); };
    s.instanceFolder = dir.path();
    s.messagesFolder = QStringLiteral(TWINSIFT_BIN_DIR "/Messages/");
    s.arguments = {file};
    s.splash = false;
    s.trayIcon = false;
    s.modal = std::move(modal);
    window = std::make_unique<TTWProcess>(std::move(s));
  }
  ~WindowUnderTest() {
    window->close();
    qunsetenv("TWINSIFT_WORKDIR");
  }
  QString stored(const char* name) const {
    return QSettings(dir.filePath(QStringLiteral("u.ini")), QSettings::IniFormat).value(QLatin1String(name)).toString();
  }
  int questionsAbout(const QString& caption) const {
    int n = 0;
    for (const auto& m : said->shown()) n += m.kind == services::ScriptedPrompt::Kind::Question && m.caption == caption;
    return n;
  }
};

const QString kUsSample = QStringLiteral(TWINSIFT_SOURCE_DIR "/samples/us_sample.csv");
const QString kNationalityCaption = QStringLiteral("Nationality of the Data");

TEST(FirstJob, AUsUserChoosesUsListsAtTheFirstStartAndMatchesTheUsSample) {
  std::vector<std::string> seen;
  bool usRoles = false;
  WindowUnderTest t(kUsSample, [&](QDialog& d) -> int {
    if (auto* welcome = qobject_cast<TWelcomeForm*>(&d)) {
      seen.push_back("welcome");
      picture(*welcome, "welcome.png");
      welcome->opt_US->click();
      welcome->cmd_OK->click();
      return welcome->result();
    }
    if (auto* wizard = qobject_cast<import::TImportWizard*>(&d)) {
      seen.push_back("wizard");
      usRoles = wizard->cbo_FieldName->findText(QStringLiteral("LAST NAME")) >= 0;
      wizard->cmd_Begin->click();
      return wizard->result();
    }
    if (qobject_cast<TfrmEndofMatching*>(&d)) {
      seen.push_back("end of matching");
      return 2;
    }
    seen.push_back("another dialog: " + d.windowTitle().toStdString());
    return static_cast<int>(QDialog::Rejected);
  });
  t.window->show();
  t.window->FormActivate();
  EXPECT_EQ(seen, (std::vector<std::string>{"welcome", "wizard", "end of matching"}));
  EXPECT_TRUE(usRoles);
  EXPECT_EQ(t.window->Nationality(), QStringLiteral("US"));
  EXPECT_EQ(t.stored("nationality"), QStringLiteral("US"));
  EXPECT_EQ(t.window->panels()->importCaption(services::ImportBar::Postcode), QStringLiteral("Zip"));
  EXPECT_EQ(t.questionsAbout(kNationalityCaption), 0);  // US data read as US data: nothing to offer
  EXPECT_TRUE(t.window->resultsGroupEnabled());
}

TEST(FirstJob, AUsFileOpenedAsUkDataIsOfferedTheSwitchAndOptionsSwitchBackClosingTheJob) {
  std::vector<std::string> seen;
  QString wizardRoles;
  WindowUnderTest t(kUsSample, [&](QDialog& d) -> int {
    if (qobject_cast<TWelcomeForm*>(&d)) {
      seen.push_back("welcome");
      return static_cast<int>(QDialog::Accepted);  // UK lists, as it starts
    }
    if (auto* wizard = qobject_cast<import::TImportWizard*>(&d)) {
      seen.push_back("wizard");
      wizardRoles = wizard->FileDataView->horizontalHeaderItem(7)->text();
      wizard->cmd_Begin->click();
      return wizard->result();
    }
    if (qobject_cast<TfrmEndofMatching*>(&d)) {
      seen.push_back("end of matching");
      return 2;
    }
    if (auto* options = qobject_cast<TOptionsForm*>(&d)) {
      seen.push_back("options");
      picture(*options, "options.png");
      EXPECT_TRUE(options->cbo_Nationality->isEnabled());
      EXPECT_EQ(options->cbo_Nationality->currentText(), QStringLiteral("US"));
      EXPECT_GE(options->cbo_MatchingLevel->findText(QStringLiteral("Family (last name)")), 0);
      options->cbo_Nationality->setCurrentIndex(options->cbo_Nationality->findText(QStringLiteral("UK")));
      EXPECT_GE(options->cbo_MatchingLevel->findText(QStringLiteral("Family (surname)")), 0);
      options->cmd_OK->click();
      return options->result();
    }
    seen.push_back("another dialog: " + d.windowTitle().toStdString());
    return static_cast<int>(QDialog::Rejected);
  });
  // Yes to the offer of US data; then Yes to closing the job for UK data.
  t.said->script(services::Prompt::Answer::Yes);
  t.said->script(services::Prompt::Answer::Yes);
  t.window->show();
  t.window->FormActivate();

  // The offer came before the wizard, which then showed the file as US data.
  EXPECT_EQ(seen, (std::vector<std::string>{"welcome", "wizard", "end of matching"}));
  ASSERT_EQ(t.questionsAbout(kNationalityCaption), 1);
  EXPECT_TRUE(t.said->shown().front().text.contains(QStringLiteral("looks like a US list")));
  EXPECT_TRUE(wizardRoles.startsWith(QStringLiteral("ZIP"))) << wizardRoles.toStdString();
  EXPECT_EQ(t.window->Nationality(), QStringLiteral("US"));
  EXPECT_EQ(t.stored("nationality"), QStringLiteral("US"));
  EXPECT_EQ(t.window->panels()->importCaption(services::ImportBar::Postcode), QStringLiteral("Zip"));
  ASSERT_TRUE(t.window->resultsGroupEnabled());

  // Back to UK data under Options: the job read as US data is closed.
  QAction* options = nullptr;
  for (QAction* a : t.window->findChildren<QAction*>())
    if (a->text() == QStringLiteral("Twinsift Options")) options = a;
  ASSERT_NE(options, nullptr);
  options->trigger();
  EXPECT_EQ(seen.back(), "options");
  EXPECT_EQ(t.questionsAbout(kNationalityCaption), 2);
  EXPECT_EQ(t.window->Nationality(), QStringLiteral("UK"));
  EXPECT_EQ(t.stored("nationality"), QStringLiteral("UK"));
  EXPECT_EQ(t.window->panels()->importCaption(services::ImportBar::Postcode), QStringLiteral("Postcode"));
  EXPECT_FALSE(t.window->resultsGroupEnabled());
  EXPECT_EQ(t.window->status()->display().fileName, QStringLiteral("No file currently selected"));
}

}  // namespace
}  // namespace twinsift::shell
