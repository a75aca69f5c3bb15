// The per-user registration file: where in-process servers record their
// classes so that hosts can find them by ProgID or class identifier.
//
// It plays the part of the class entries of a system registry. Its text form
// is a list of sections, one per key path, each with "name=value" lines; the
// key's default value is named "@":
//
//   [CLSID\{…}\InprocServer32]
//   @=/usr/lib/liblorvexactivex.so
//   ThreadingModel=Apartment
//
// The file lives at $LORVEX_REGISTRATION_FILE when that is set, else in the
// user's configuration folder ($XDG_CONFIG_HOME or ~/.config on POSIX,
// %APPDATA% on Windows) as LorvexActiveX/registrations.ini. It is written to a
// temporary file and renamed into place, so a crash never leaves half a file.
// Not thread-safe; one registration at a time.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace com {

class RegistrationFile {
 public:
  // The file's path by the rules above.
  static std::string default_path();

  // Reads the file at `path`; a missing file reads as empty. Returns false
  // and leaves the object empty when the file exists but cannot be read.
  bool load(const std::string& path);
  // Writes atomically. Returns false with `error` set when it cannot.
  bool save(const std::string& path, std::string& error) const;

  void set(const std::string& key, const std::string& name, const std::string& value);
  std::optional<std::string> get(const std::string& key, const std::string& name) const;
  // Removes `key` and every key below it.
  void remove_tree(const std::string& key);
  bool empty() const { return keys_.empty(); }

 private:
  std::map<std::string, std::map<std::string, std::string>> keys_;
};

}  // namespace com
