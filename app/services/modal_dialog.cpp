#include "services/modal_dialog.h"

#include <QGuiApplication>
#include <QScreen>

namespace twinsift::services {

int execModal(QDialog& dialog) { return dialog.exec(); }

void centreOnScreen(QDialog& dialog) {
  QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  dialog.adjustSize();
  QRect frame = dialog.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  dialog.move(frame.topLeft());
}

}  // namespace twinsift::services
