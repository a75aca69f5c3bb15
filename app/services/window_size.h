// A window's size kept between runs in the program's settings, under a key
// of its own. Nothing is read or kept where the application names no
// organisation (the tests), so that no test writes the user's settings.
#pragma once

class QWidget;

namespace twinsift::services {

// Resizes `window` to the size kept under `key`, when one is kept.
void RestoreWindowSize(QWidget& window, const char* key);
// Keeps `window`'s size under `key`.
void SaveWindowSize(const QWidget& window, const char* key);

}  // namespace twinsift::services
