/*
 * Resolves where the program reads and writes. The work folder comes from an environment variable
 * or Qt's local data location. Data folders are looked up beside the program before the installed
 * share path. Work tables a previous session left in a folder can be removed.
 */
#include "services/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace twinsift::services {

QString workFolder() {
  QString folder = qEnvironmentVariable("TWINSIFT_WORKDIR");
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  // mkpath also succeeds when the folder already exists, so only an unset location or a failed
  // creation gives an empty result.
  if (folder.isEmpty() || !QDir().mkpath(folder)) return QString();
  return QDir(folder).absolutePath();
}

QString programFolder() { return QCoreApplication::applicationDirPath(); }

QString dataFolder(const QString& name) {
  const QDir program(programFolder());
  if (program.exists(name)) return program.filePath(name) + QLatin1Char('/');
  // With the program in /usr/bin and name "help", cleanPath folds the ".." and this gives
  // /usr/share/twinsift/help/.
  return QDir::cleanPath(program.filePath(QStringLiteral("../share/twinsift/") + name)) + QLatin1Char('/');
}

void removeLeftoverWorkTables(const QString& folder) {
  const QDir dir(folder);
  for (const QString& base : {QStringLiteral("TWTEMP.db"), QStringLiteral("MATCHES.db")}) {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
      QFile::remove(dir.filePath(base + suffix));
    }
  }
  QFile::remove(dir.filePath(QStringLiteral("TWTEMP.records")));
}

}  // namespace twinsift::services
