// Test fixture for the import wizard: the status object, the engine
// (linked in, with DATUK), the parameters, the work table and the source
// description, a scripted prompt
// and the message catalogue, all in a temporary folder.
#pragma once

#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>

#include "enginehost/parameters.h"
#include "import/import_wizard.h"
#include "import/import_wizard_test_support.h"
#include "services/message_catalogue.h"
#include "services/scripted_prompt.h"
#include "services/settings_store.h"
#include "services/status.h"

namespace twinsift::import::testing {

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    {
      // Settings present, so the parameters show no "missing" messages.
      QSettings user(dir_.filePath(QStringLiteral("u.ini")), QSettings::IniFormat);
      user.setValue(QStringLiteral("matchlevel"), QStringLiteral("Person (contact)"));
      user.setValue(QStringLiteral("minimumscore"), 80);
      user.setValue(QStringLiteral("matchgender"), true);
      user.setValue(QStringLiteral("matchpremise"), false);
      user.setValue(QStringLiteral("optionsalways"), false);
    }
    status_ = std::make_unique<services::TStatus>(std::make_unique<services::SettingsStore>(
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("m.ini")), QSettings::IniFormat)));
    engine_ = MakeEngine(nationality_ == QLatin1String("UK") ? "DATUK" : "DATUS");
    parameters_ = std::make_unique<TParameters>(prompt_);
    parameters_->Setup(engine_.get(), status_.get());
    parameters_->SetNationality(nationality_);
    work_ = std::make_unique<TWorkTable>(dir_.path());
    parameters_->SetFieldLookup([this](const QString& name) { return work_->HasField(name); });
    messages_.Open(QStringLiteral(TWINSIFT_BIN_DIR "/Messages"));
    wizard_.Connect({nullptr, status_.get(), engine_.get(), parameters_.get(), work_.get(), status_.get(), &source_}, &prompt_,
                    &messages_, nullptr);
    wizard_.SetLevelQuestion(levelQuestion());
  }

  // The level question answers through levelAnswer_ (go on by default).
  std::function<bool()> levelQuestion() {
    return [this] { return levelAnswer_ ? levelAnswer_() : true; };
  }

  QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

  // Writes `text` to `name` and opens it; the open must succeed.
  void open(const char* name, const QString& text) {
    WriteText(path(name), text);
    ASSERT_EQ(wizard_.Open(path(name)), 0) << (prompt_.shown().empty() ? std::string() : prompt_.shown().back().text.toStdString());
  }

  QStringList roles() const {
    QStringList out;
    for (int k = 1; k <= source_.layout.FieldCount; ++k) out << source_.layout.RoleNames[static_cast<std::size_t>(k)];
    return out;
  }

  QString nationality_ = QStringLiteral("UK");
  std::function<bool()> levelAnswer_;
  QTemporaryDir dir_;
  services::ScriptedPrompt prompt_;
  services::TTWMessage messages_{&prompt_};
  std::unique_ptr<services::TStatus> status_;
  std::unique_ptr<TLorvexControl> engine_;
  std::unique_ptr<TParameters> parameters_;
  std::unique_ptr<TWorkTable> work_;
  ImportSource source_;
  ImportWizard wizard_;
};

}  // namespace twinsift::import::testing
