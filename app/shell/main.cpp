// twinsift [FILE]: the desktop program. (The batch mode, --batch, follows
// with the job controller.)
#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QTextStream>

#include <cstdio>

#include "shell/app_paths.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quelbo"));
  QApplication::setApplicationName(QStringLiteral("Twinsift"));
  QApplication::setApplicationDisplayName(QStringLiteral("Twinsift Version 1.06"));

  const QStringList args = QApplication::arguments().mid(1);
  if (args.contains(QStringLiteral("--batch"))) {
    std::fputs("twinsift: the batch mode is not available in this build yet\n", stderr);
    return 3;
  }

  const QString work = twinsift::shell::workFolder();
  if (work.isEmpty()) {
    std::fputs("twinsift: cannot create the work folder\n", stderr);
    return 3;
  }
  // Tables left in the work folder by a session that crashed are removed,
  // but only when no other copy holds the folder.
  QLockFile lock(QDir(work).filePath(QStringLiteral("twinsift.lock")));
  if (lock.tryLock(0)) twinsift::shell::removeLeftoverWorkTables(work);

  twinsift::shell::TTWProcess window;
  window.show();
  return QApplication::exec();
}
