// twinsift [FILE]: the desktop program; FILE is imported at start-up.
// twinsift --batch INPUT [options]: one whole job without a window (see
// batch_options.h for the options and batch_job.h for the exit statuses).
#include <QDir>
#include <QLockFile>
#include <QTextStream>

#include <cstdio>

#include "services/app_paths.h"
#include "shell/application_workers.h"
#include "shell/batch_job.h"
#include "shell/batch_options.h"
#include "shell/error_report.h"
#include "shell/main_window.h"

namespace {

bool wantsBatch(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "--batch") return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool batch = wantsBatch(argc, argv);
  // The batch mode shows no window: the workers' dialogs exist but are never
  // shown, so any display, or none, will do.
  if (batch && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  twinsift::shell::TwinsiftApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quelbo"));
  QApplication::setApplicationName(QStringLiteral("Twinsift"));

  const QStringList args = QApplication::arguments().mid(1);
  if (batch) {
    QTextStream err(stderr);
    const twinsift::shell::BatchParse parsed = twinsift::shell::parseBatchOptions(args);
    if (!parsed.options) {
      err << "twinsift: " << parsed.error << "\n" << twinsift::shell::batchUsage();
      return 2;
    }
    return twinsift::shell::runBatch(*parsed.options, err);
  }

  const QString work = twinsift::services::workFolder();
  if (work.isEmpty()) {
    std::fputs("twinsift: cannot create the work folder\n", stderr);
    return 3;
  }
  // Tables left in the work folder by a session that crashed are removed,
  // but only when no other copy holds the folder.
  {
    QLockFile probe(QDir(work).filePath(QStringLiteral("twinsift.lock")));
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
      twinsift::services::removeLeftoverWorkTables(work);
      probe.unlock();
    }
  }

  twinsift::shell::MainWindowSetup setup;
  setup.workers = twinsift::shell::makeApplicationWorkers;
  setup.arguments = args;
  twinsift::shell::TTWProcess window(std::move(setup));
  window.show();
  return QApplication::exec();
}
