// Test support: one QApplication for the whole test program, on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another, so dialogs can be
// built and acted on without a display. Include it in one test source of a
// program that creates widgets.
#pragma once

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

namespace twinsift::testing {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    if (!QApplication::instance()) app_ = new QApplication(argc_, argv_);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[16] = "twinsift_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication* app_ = nullptr;
};

inline ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace twinsift::testing
