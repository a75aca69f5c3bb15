// The application's persistent settings: named values under the key
// Quelbo/Twinsift, in a per-user store and a machine-wide store (on Windows
// the two registry hives, elsewhere Qt's native per-user and system files).
//
// Reads of one store report whether the value was found. The combined reads
// look per user first and fall back to machine-wide; a value found only
// machine-wide is copied to the per-user store, so from then on the user's
// copy wins. `GetLMRegistryString` (used for the nationality) looks
// machine-wide first. Writes go to the per-user store only. Defaults for
// missing values belong to the callers.
//
// Owns both QSettings objects. User-interface thread only.
#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace twinsift::services {

class SettingsStore {
 public:
  // The production stores: native format, organisation "Quelbo", application "Twinsift".
  SettingsStore();
  // Any two stores, e.g. two INI files in a temporary folder for tests.
  SettingsStore(std::unique_ptr<QSettings> user, std::unique_ptr<QSettings> machine);

  bool GetRegistryHKCUString(const QString& name, QString* value) const;
  bool GetRegistryHKLMString(const QString& name, QString* value) const;
  bool GetRegistryHKCUNumber(const QString& name, int* value) const;
  bool GetRegistryHKLMNumber(const QString& name, int* value) const;

  bool GetRegistryString(const QString& name, QString* value);
  bool GetRegistryNumber(const QString& name, int* value);
  // The number 1 reads as true, any other number as false.
  bool GetRegistryBoolean(const QString& name, bool* value);
  bool GetLMRegistryString(const QString& name, QString* value) const;

  // True when the per-user store held no setting when it was opened: the
  // program's first start for this user.
  bool StartedEmpty() const { return startedEmpty_; }

  // Return false when the per-user store cannot be written.
  bool SetRegistryString(const QString& name, const QString& value);
  bool SetRegistryNumber(const QString& name, int value);
  bool SetRegistryBoolean(const QString& name, bool value);

 private:
  static bool readString(QSettings& s, const QString& name, QString* value);
  static bool readNumber(QSettings& s, const QString& name, int* value);
  bool write(const QString& name, const QVariant& value);

  std::unique_ptr<QSettings> user_;
  std::unique_ptr<QSettings> machine_;
  bool startedEmpty_ = false;
};

}  // namespace twinsift::services
