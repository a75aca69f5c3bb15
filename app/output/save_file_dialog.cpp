/*
 * Converts the program's "Name|patterns" filter into Qt's name-filter form, then runs a modal
 * save-mode QFileDialog with the given title, folder, default suffix and overwrite prompt. It
 * returns the chosen path, or an empty string when the dialog is cancelled.
 */
#include "output/save_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace twinsift::output {

QString QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Each name is paired with the part after it, and the ";"-separated patterns become
  // space-separated: "Text|*.a;*.b|All|*.*" gives "Text (*.a *.b);;All (*.*)". An unpaired
  // trailing part is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
  return out.join(QStringLiteral(";;"));
}

QString ChooseSaveFileWithQt(const SaveDialogSettings& settings) {
  QFileDialog dialog(nullptr, settings.title, settings.initialFolder, QtNameFilters(settings.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(settings.defaultExtension);
  if (!settings.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Only the name part is preselected, so the folder always comes from initialFolder.
  if (!settings.fileName.isEmpty()) dialog.selectFile(QFileInfo(settings.fileName).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().front();
}

}  // namespace twinsift::output
