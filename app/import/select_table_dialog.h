// TSelectTable: the "Select Import Table" dialog, the choice among the tables
// of an Access database or the sheets of an Excel workbook; and QtTableChoice,
// the TableChoice the desktop program gives the recognition.
//
// The combo box cmbTableSelect lists the names with the first selected;
// btnSelectTableOK closes the dialog with the selected name, and
// btnSelectTableCancel (or closing the window) with an empty name.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QStringList>

#include "import/source_recognition.h"

class QComboBox;
class QPushButton;

namespace twinsift::import {

class TSelectTable : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectTable(const QStringList& names, QWidget* parent = nullptr);

  // The chosen name after the dialog closed; empty when cancelled.
  QString SelectedName() const { return selected_; }

  QComboBox* cmbTableSelect;
  QPushButton* btnSelectTableOK;
  QPushButton* btnSelectTableCancel;

 private:
  void btnSelectTableOKClick();
  void btnSelectTableCancelClick();

  QString selected_;
};

class QtTableChoice : public TableChoice {
 public:
  explicit QtTableChoice(QWidget* parent = nullptr) : parent_(parent) {}
  QString Choose(const QStringList& names) override;

 private:
  QWidget* parent_;
};

}  // namespace twinsift::import
