// TSplitFieldForm: the "Split Field" dialog, which cuts one fixed-width
// column in two.
//
// Created with the column's width (at least 2) and example cells (the
// column's cells from the pressed row down, at most 50). Width1 starts at
// half the width (rounded down), Width2 at the rest; the spin box
// SplitWidth1 takes 1 to width - 1 and SplitWidth2 shows the rest;
// ExampleGrid shows every example cut in two (the first Width1 characters,
// then the next Width2), 8 pixels per character. "OK" (SplitDialogOK) is
// enabled while the spin box is not empty. After OK, Width1 and Width2 hold
// the two parts. User-interface thread only; the controls are public so that
// tests act on them as a user would.
#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace twinsift::import {

class TSplitFieldForm : public QDialog {
  Q_OBJECT
 public:
  // At most this many examples are shown.
  static constexpr int kMaxExamples = 50;

  TSplitFieldForm(int width, const QStringList& examples, QWidget* parent = nullptr);

  int Width1() const { return width1_; }
  int Width2() const { return width2_; }

  QSpinBox* SplitWidth1;
  QLineEdit* SplitWidth2;
  QTableWidget* ExampleGrid;
  QPushButton* SplitDialogOK;
  QPushButton* SplitDialogCancel;

 private:
  void SplitWidth1Change();
  void fillExamples();

  int width_;
  int width1_;
  int width2_;
  QStringList examples_;
};

}  // namespace twinsift::import
