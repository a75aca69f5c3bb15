/*
 * Keeps a window's size in the default QSettings under a caller's key, and does nothing while the
 * application names no organisation.
 */
#include "services/window_size.h"

#include <QCoreApplication>
#include <QSettings>
#include <QWidget>

namespace twinsift::services {

void RestoreWindowSize(QWidget& window, const char* key) {
  if (QCoreApplication::organizationName().isEmpty()) return;
  // An absent or unconvertible value yields an invalid QSize, which leaves the window's size as it
  // is.
  const QSize size = QSettings().value(QLatin1String(key)).toSize();
  if (size.isValid()) window.resize(size);
}

void SaveWindowSize(const QWidget& window, const char* key) {
  if (QCoreApplication::organizationName().isEmpty()) return;
  QSettings().setValue(QLatin1String(key), window.size());
}

}  // namespace twinsift::services
