// The save dialog an output worker prepares (its dlg_Browse): title,
// default extension, filter in the "Name|*.a;*.b|Name|*.c" form, initial
// folder, suggested file name and whether overwriting asks first. The
// worker hands it to a SaveFileChooser, which the desktop program implements
// with QFileDialog (ChooseSaveFileWithQt) and the tests with a function that
// records the request and answers a name. An empty answer is a cancel.
#pragma once

#include <QString>

#include <functional>

namespace twinsift::output {

struct SaveDialogSettings {
  QString title;
  QString defaultExtension = QStringLiteral("txt");
  QString filter = QStringLiteral("Text Files|*.txt");
  QString initialFolder;
  QString fileName;
  bool overwritePrompt = true;
};

using SaveFileChooser = std::function<QString(const SaveDialogSettings&)>;

// "Text Files|*.txt|All Files|*.*" as a Qt name filter list:
// "Text Files (*.txt);;All Files (*.*)".
QString QtNameFilters(const QString& filter);

// QFileDialog::getSaveFileName with these settings; the default extension is
// added to a name typed without one. User-interface thread.
QString ChooseSaveFileWithQt(const SaveDialogSettings& settings);

}  // namespace twinsift::output
