// TextFileViewer: "View Text File", a read-only window on the first lines of
// a text source, decoded as the import reads it, with the line numbers the
// references are made of. At most kMaxLines lines (or kMaxBytes bytes) are
// shown, and the window says so when there are more. A file that cannot be
// read shows why. User-interface thread only.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QLabel;

namespace twinsift::import {

class TextFileViewer : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 1000;
  static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

  explicit TextFileViewer(const QString& path, QWidget* parent = nullptr);

  QPlainTextEdit* Text = nullptr;  // the lines, each after its number
  QLabel* Summary = nullptr;       // how much of the file is shown
};

}  // namespace twinsift::import
