/*
 * Keeps per-user class registrations as a map from key path to name/value pairs, read from and
 * written to an INI-style text file. load replaces the whole map with the file's sections. set,
 * get and remove_tree work only on the map in memory, and nothing reaches the disk until save
 * writes a temporary file and renames it over the target.
 */
#include "com/registration_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace com {

std::string RegistrationFile::default_path() {
  // A non-empty override variable wins over every folder rule.
  if (const char* p = std::getenv("LORVEX_REGISTRATION_FILE"); p && *p) return p;
  std::filesystem::path base;
#if defined(_WIN32)
  if (const char* a = std::getenv("APPDATA"); a && *a) base = a;
#else
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) base = x;
  else if (const char* h = std::getenv("HOME"); h && *h) base = std::filesystem::path(h) / ".config";
#endif
  // With no configuration folder known, the system temporary folder is used.
  if (base.empty()) base = std::filesystem::temp_directory_path();
  return (base / "LorvexActiveX" / "registrations.ini").string();
}

bool RegistrationFile::load(const std::string& path) {
  // The map is cleared first, so a failed read leaves it empty rather than mixed with older keys.
  keys_.clear();
  std::error_code ec;
  // A path whose existence cannot be checked is treated like a missing file and reads as empty.
  if (!std::filesystem::exists(path, ec)) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line, key;
  while (std::getline(in, line)) {
    // Dropping a trailing CR lets files with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      key = line.substr(1, line.size() - 2);
      // The section is created even with no values, so an empty key survives a load and save.
      keys_[key];
      continue;
    }
    auto eq = line.find('=');
    // Value lines before any section, and lines without '=', are skipped. The name ends at the
    // first '=', so a value may itself contain '='.
    if (eq == std::string::npos || key.empty()) continue;
    keys_[key][line.substr(0, eq)] = line.substr(eq + 1);
  }
  // Reaching the end of the file is the normal way out of the loop; only a stream error counts as
  // failure.
  return !in.bad();
}

bool RegistrationFile::save(const std::string& path, std::string& error) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  // A failure to create folders is not reported here. Opening the temporary file then fails and
  // reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const fs::path temp = target.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
    out << "; In-process servers registered for this user.\n";
    for (const auto& [key, values] : keys_) {
      out << '[' << key << "]\n";
      for (const auto& [name, value] : values) out << name << '=' << value << '\n';
    }
    // Flushing before the check makes buffered write errors show up while the temporary file is
    // still open.
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    error = "cannot replace " + target.string() + ": " + ec.message();
    // The temporary file is removed so a failed rename leaves no stray file beside the target.
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

void RegistrationFile::set(const std::string& key, const std::string& name, const std::string& value) {
  keys_[key][name] = value;
}

std::optional<std::string> RegistrationFile::get(const std::string& key, const std::string& name) const {
  auto k = keys_.find(key);
  if (k == keys_.end()) return std::nullopt;
  auto v = k->second.find(name);
  if (v == k->second.end()) return std::nullopt;
  return v->second;
}

void RegistrationFile::remove_tree(const std::string& key) {
  // The trailing backslash keeps "CLSID\{X}" from matching a sibling such as "CLSID\{XY}".
  const std::string below = key + "\\";
  for (auto it = keys_.begin(); it != keys_.end();) {
    // erase returns the next element, so the loop stays valid while removing.
    if (it->first == key || it->first.compare(0, below.size(), below) == 0) it = keys_.erase(it);
    else ++it;
  }
}

}  // namespace com
