/*
 * Builds the table-choice dialog in code: a prompt, the combo box, and the OK and Cancel buttons
 * pushed right by a stretch. Each click stores the result in selected_ before closing, and
 * QtTableChoice runs the dialog modally and returns that name, or an empty string on any other
 * close.
 */
#include "import/select_table_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace twinsift::import {

TSelectTable::TSelectTable(const QStringList& names, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Import Table"));
  cmbTableSelect = new QComboBox(this);
  cmbTableSelect->addItems(names);
  // With no names the index is -1 and currentText is empty, so OK then returns an empty name too.
  cmbTableSelect->setCurrentIndex(names.isEmpty() ? -1 : 0);
  btnSelectTableOK = new QPushButton(QStringLiteral("OK"), this);
  btnSelectTableOK->setDefault(true);
  btnSelectTableCancel = new QPushButton(QStringLiteral("Cancel"), this);
  // Created without a parent; addLayout below hands it to the vertical layout.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSelectTableOK);
  buttons->addWidget(btnSelectTableCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Choose the table to import:"), this));
  layout->addWidget(cmbTableSelect);
  layout->addLayout(buttons);
  connect(btnSelectTableOK, &QPushButton::clicked, this, &TSelectTable::btnSelectTableOKClick);
  connect(btnSelectTableCancel, &QPushButton::clicked, this, &TSelectTable::btnSelectTableCancelClick);
}

void TSelectTable::btnSelectTableOKClick() {
  // Stored before accept() so SelectedName already holds it when exec() returns.
  selected_ = cmbTableSelect->currentText();
  accept();
}

void TSelectTable::btnSelectTableCancelClick() {
  selected_.clear();
  reject();
}

QString QtTableChoice::Choose(const QStringList& names) {
  // Stack-owned dialog, destroyed on return; parent_ may be null.
  TSelectTable dialog(names, parent_);
  return dialog.exec() == QDialog::Accepted ? dialog.SelectedName() : QString();
}

}  // namespace twinsift::import
