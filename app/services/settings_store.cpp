/*
 * Reads and writes named settings in two QSettings stores, one per user and one machine-wide, and
 * records at construction whether the user's store held anything. Every read syncs its store
 * first, so values written through another QSettings object are seen. The combined Get methods try
 * the user store, then the machine store, and copy a machine-only value into the user store. Every
 * write goes through write to the user store.
 */
#include "services/settings_store.h"

namespace twinsift::services {

SettingsStore::SettingsStore()
    : user_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quelbo"),
                                        QStringLiteral("Twinsift"))),
      machine_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quelbo"),
                                           QStringLiteral("Twinsift"))) {
  // The machine-wide store must not pick up the user's values through Qt's fallbacks.
  machine_->setFallbacksEnabled(false);
  // With fallbacks off, the per-user store lists only its own keys, so the emptiness check on the
  // next line counts no machine-wide values.
  user_->setFallbacksEnabled(false);
  startedEmpty_ = user_->allKeys().isEmpty();
}

// startedEmpty_ is declared after user_, so this initializer runs once user_ holds its moved-in
// store. Injected stores keep whatever fallback setting they came with.
SettingsStore::SettingsStore(std::unique_ptr<QSettings> user, std::unique_ptr<QSettings> machine)
    : user_(std::move(user)), machine_(std::move(machine)), startedEmpty_(user_->allKeys().isEmpty()) {}

bool SettingsStore::readString(QSettings& s, const QString& name, QString* value) {
  s.sync();  // another process (or the other store) may have changed the file
  const QVariant v = s.value(name);
  if (!v.isValid()) return false;
  *value = v.toString();
  return true;
}

bool SettingsStore::readNumber(QSettings& s, const QString& name, int* value) {
  s.sync();
  const QVariant v = s.value(name);
  if (!v.isValid()) return false;
  bool ok = false;
  // A stored "80" converts to 80, while "eighty" fails and leaves *value as it was.
  const int n = v.toInt(&ok);
  if (!ok) return false;  // a value that is not a number is not a number setting
  *value = n;
  return true;
}

bool SettingsStore::GetRegistryHKCUString(const QString& name, QString* value) const { return readString(*user_, name, value); }
bool SettingsStore::GetRegistryHKLMString(const QString& name, QString* value) const { return readString(*machine_, name, value); }
bool SettingsStore::GetRegistryHKCUNumber(const QString& name, int* value) const { return readNumber(*user_, name, value); }
bool SettingsStore::GetRegistryHKLMNumber(const QString& name, int* value) const { return readNumber(*machine_, name, value); }

// A value found only machine-wide is written to the user store before returning. Later reads then
// find the user's copy first, even if the machine value changes.
bool SettingsStore::GetRegistryString(const QString& name, QString* value) {
  if (GetRegistryHKCUString(name, value)) return true;
  if (!GetRegistryHKLMString(name, value)) return false;
  SetRegistryString(name, *value);
  return true;
}

bool SettingsStore::GetRegistryNumber(const QString& name, int* value) {
  if (GetRegistryHKCUNumber(name, value)) return true;
  if (!GetRegistryHKLMNumber(name, value)) return false;
  SetRegistryNumber(name, *value);
  return true;
}

bool SettingsStore::GetRegistryBoolean(const QString& name, bool* value) {
  int n = 0;
  if (!GetRegistryNumber(name, &n)) return false;
  *value = n == 1;
  return true;
}

bool SettingsStore::GetLMRegistryString(const QString& name, QString* value) const {
  return GetRegistryHKLMString(name, value) || GetRegistryHKCUString(name, value);
}

// Syncing at once and reporting the status makes a file that cannot be written show in the return
// value.
bool SettingsStore::write(const QString& name, const QVariant& value) {
  if (!user_->isWritable()) return false;
  user_->setValue(name, value);
  user_->sync();
  return user_->status() == QSettings::NoError;
}

bool SettingsStore::SetRegistryString(const QString& name, const QString& value) { return write(name, value); }
bool SettingsStore::SetRegistryNumber(const QString& name, int value) { return write(name, value); }
bool SettingsStore::SetRegistryBoolean(const QString& name, bool value) { return write(name, value ? 1 : 0); }

}  // namespace twinsift::services
