// F1 in the application's dialogs opens the help file, as "Help Topics..."
// in the main window does. A modal dialog keeps the main window's shortcuts
// from firing, so each dialog carries its own F1.
//
// What opening the help means is one process-wide opener: by default the
// help folder's index.html with the desktop's browser; the main window may
// set its own (one that reports a missing help file), tests one that
// records. User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>

namespace twinsift::services {

// An empty function restores the default opener.
void SetHelpOpener(std::function<void()> open);
void OpenHelp();
// Gives `dialog` an F1 shortcut, active while the dialog is the active
// window, that calls OpenHelp.
void AddHelpKey(QDialog& dialog);

}  // namespace twinsift::services
