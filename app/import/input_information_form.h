// TInputInformationForm: "Input Information", what the last import made of
// its source: the file, its format, each source column with its role and its
// work table column, and the import statistics. The job controller creates
// it and hands it to the wizard; it shows what the import source describes when
// shown, and keeps no state of its own.
//
// InputInformationText is the same report as text, so that it can be
// checked (and printed by the batch mode) without a window.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace twinsift::import {

struct ImportSource;

QString InputInformationText(const ImportSource& source);

class TInputInformationForm : public QDialog {
  Q_OBJECT
 public:
  explicit TInputInformationForm(QWidget* parent = nullptr);

  // Fills the report from `source`.
  void ShowFor(const ImportSource& source);

  QPlainTextEdit* edt_Information;
  QPushButton* cmd_Close;
};

}  // namespace twinsift::import
