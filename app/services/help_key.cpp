/*
 * Holds one process-wide help opener in a function-local static and reaches it through an F1
 * shortcut per dialog. OpenHelp calls the opener when one is set, else the help folder's
 * index.html.
 */
#include "services/help_key.h"

#include <QDesktopServices>
#include <QShortcut>
#include <QUrl>

#include "services/app_paths.h"

namespace twinsift::services {

namespace {

std::function<void()>& opener() {
  static std::function<void()> open;
  return open;
}

void openHelpFolder() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(dataFolder(QStringLiteral("help")) + QStringLiteral("index.html")));
}

}  // namespace

void SetHelpOpener(std::function<void()> open) { opener() = std::move(open); }

void OpenHelp() {
  if (opener())
    opener()();
  else
    openHelpFolder();
}

void AddHelpKey(QDialog& dialog) {
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
  f1->setObjectName(QStringLiteral("HelpKey"));
  // The shortcut is parented to the dialog, so it goes when the dialog is deleted.
  QObject::connect(f1, &QShortcut::activated, &dialog, [] { OpenHelp(); });
}

}  // namespace twinsift::services
