#include "services/modal_dialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace twinsift::services {

int execModal(QDialog& dialog) { return dialog.exec(); }

namespace {

void moveToCentre(QDialog& dialog) {
  QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = dialog.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  dialog.move(frame.topLeft());
}

// Centres its dialog again when it is shown: only then are its final size
// (its layout polished) and its frame known.
class CentreWhenShown : public QObject {
 public:
  explicit CentreWhenShown(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::Show) {
      moveToCentre(dialog_);
      dialog_.removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  QDialog& dialog_;
};

}  // namespace

void centreOnScreen(QDialog& dialog) {
  dialog.adjustSize();
  moveToCentre(dialog);
  dialog.installEventFilter(new CentreWhenShown(dialog));
}

}  // namespace twinsift::services
