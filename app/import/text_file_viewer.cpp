/*
 * Builds the dialog first, then probes the first kProbeBytes of the file, rewinds, and reads it
 * with a TextLineReader set to the probed encoding and byte-order mark. Each line is shown after
 * its number. Reading stops at the end, at the first status that is not a line, or at the limits.
 */
#include "import/text_file_viewer.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "import/text_encoding.h"
#include "import/text_line_reader.h"

namespace twinsift::import {

TextFileViewer::TextFileViewer(const QString& path, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("View Text File - %1").arg(QFileInfo(path).fileName()));
  setSizeGripEnabled(true);
  Text = new QPlainTextEdit(this);
  Text->setReadOnly(true);
  Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Summary = new QLabel(this);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Summary);
  layout->addWidget(Text, 1);
  layout->addWidget(close);
  resize(900, 600);

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Summary->setText(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    return;
  }
  const TextProbe probe = ProbeText(file.read(kProbeBytes));
  // The probe read moved the position, and the reader skips the mark counting from the start of
  // the file.
  file.seek(0);
  TextLineReader reader(&file, probe.encoding, probe.bomBytes);
  QString line, shown;
  int lines = 0;
  bool more = false;
  for (;;) {
    const TextLineReader::Status s = reader.Next(&line);
    if (s == TextLineReader::Status::End) break;
    // A line that is too long, mixed line ends or a read error ends the listing with a note giving
    // the last line shown.
    if (s != TextLineReader::Status::Line) {
      shown += QStringLiteral("(the file cannot be read past line %1)\n").arg(lines);
      break;
    }
    // The limits are checked after a line is read, so the line that crosses them is not shown.
    // BytesRead includes that line's bytes.
    if (lines >= kMaxLines || reader.BytesRead() > kMaxBytes) {
      more = true;
      break;
    }
    ++lines;
    // The number is right-aligned in six columns.
    shown += QStringLiteral("%1  %2\n").arg(lines, 6).arg(line);
  }
  Text->setPlainText(shown);
  Summary->setText(more ? QStringLiteral("The first %1 lines of %2 (read only)").arg(lines).arg(path)
                        : QStringLiteral("All %1 lines of %2 (read only)").arg(lines).arg(path));
}

}  // namespace twinsift::import
