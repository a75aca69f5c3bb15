/*
 * Checks the table-choice dialog without a display: the title, the names offered with the first
 * selected, OK after choosing the second giving Accepted and "Orders", and Cancel giving Rejected
 * and an empty name.
 */
#include "import/select_table_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace twinsift::import {
namespace {

TEST(TSelectTable, OffersTheNamesAndReturnsTheChoiceOrNothing) {
  // Must be set before the QApplication is built, so widgets need no screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "import_tests";
  static char* argv[] = {name, nullptr};
  // argc and argv are static because QApplication keeps using them while it lives; an existing
  // instance is reused.
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;

  const QStringList names = {"Customers", "Orders"};
  TSelectTable ok(names);
  EXPECT_EQ(ok.windowTitle(), QStringLiteral("Select Import Table"));
  EXPECT_EQ(ok.cmbTableSelect->count(), 2);
  EXPECT_EQ(ok.cmbTableSelect->currentText(), QStringLiteral("Customers"));  // the first is selected
  ok.cmbTableSelect->setCurrentIndex(1);
  // click() emits clicked at once, so the result is set without running an event loop.
  ok.btnSelectTableOK->click();
  EXPECT_EQ(ok.result(), QDialog::Accepted);
  EXPECT_EQ(ok.SelectedName(), QStringLiteral("Orders"));

  TSelectTable cancel(names);
  cancel.btnSelectTableCancel->click();
  EXPECT_EQ(cancel.result(), QDialog::Rejected);
  EXPECT_TRUE(cancel.SelectedName().isEmpty());
}

}  // namespace
}  // namespace twinsift::import
