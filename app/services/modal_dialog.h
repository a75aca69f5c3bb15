// How the application shows a dialog modally. The desktop program runs the
// dialog's own event loop (execModal); tests and scripted runs pass a runner
// that acts on the dialog as a user would (ticks a box, clicks a button) and
// returns the result that leaves it, so that every dialog's logic runs
// without a window being shown.
//
// A runner is called on the user-interface thread with a dialog whose
// activation step has already run.
#pragma once

#include <QDialog>

#include <functional>

namespace twinsift::services {

using ModalRunner = std::function<int(QDialog&)>;

// QDialog::exec: the result the dialog closed with.
int execModal(QDialog& dialog);

// Centres `dialog` on the screen it belongs to (or the primary screen).
void centreOnScreen(QDialog& dialog);

}  // namespace twinsift::services
