// The matching parameters over an engine with empty reference data and a
// settings store in a temporary folder: the fixture of the parameters'
// tests and of the dialogs that change them.
#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "enginehost/engine_readback_test_util.h"
#include "enginehost/lorvex_control.h"
#include "enginehost/parameters.h"
#include "services/scripted_prompt.h"
#include "services/status.h"

namespace twinsift::testing {

class ParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    openStore();
    host_ = std::make_unique<TLorvexControl>(lorvex::lorvex2_class_factory());
    host_->InitialiseEngine(QString::fromStdString(empty_refdata_folder()));
    params_ = std::make_unique<TParameters>(prompt_);
  }

  // The user's and the machine's stores, opened (again) from their files.
  void openStore() {
    status_.reset();
    status_ = std::make_unique<services::TStatus>(std::make_unique<services::SettingsStore>(
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("user.ini")), QSettings::IniFormat),
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("machine.ini")), QSettings::IniFormat)));
  }
  // Stores the five choices so that Setup finds them all, as a later start
  // would (the store opened again, no longer new).
  void storeSettings(const QString& level, int score, bool gender, bool premise, bool always) {
    status_->SetRegistryString(QStringLiteral("matchlevel"), level);
    status_->SetRegistryNumber(QStringLiteral("minimumscore"), score);
    status_->SetRegistryBoolean(QStringLiteral("matchgender"), gender);
    status_->SetRegistryBoolean(QStringLiteral("matchpremise"), premise);
    status_->SetRegistryBoolean(QStringLiteral("optionsalways"), always);
    openStore();
  }
  void setUp(const QString& machineNationality = QStringLiteral("UK")) {
    QSettings(dir_.filePath(QStringLiteral("machine.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("nationality"), machineNationality);
    params_->Setup(host_.get(), status_.get());
  }
  QString stored(const char* name) {
    QString v;
    status_->GetRegistryHKCUString(QString::fromLatin1(name), &v);
    return v;
  }

  lorvex::ILorvex2& engine() { return host_->Engine(); }

  QTemporaryDir dir_;
  std::unique_ptr<services::TStatus> status_;
  std::unique_ptr<TLorvexControl> host_;
  services::ScriptedPrompt prompt_;
  std::unique_ptr<TParameters> params_;
};


}  // namespace twinsift::testing
