// Test helpers: a temporary folder that removes itself, and fixed-width
// reference lines built from (column, text) pieces.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace lorvex::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "refdata-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(std::string_view name) const { return (path_ / name).string(); }

  // Writes `content` to `name`; replaces an existing file by renaming a new
  // one over it, as an updater would, so that a mapping of the old file
  // stays valid.
  std::string write(std::string_view name, std::string_view content) const {
    const std::string target = file(name);
    const std::string scratch = target + ".new";
    {
      std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
      out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    std::filesystem::rename(scratch, target);
    return target;
  }

 private:
  std::filesystem::path path_;
};

// A record line of `record_length` characters counting "\r\n": blanks with
// each text placed at its column.
inline std::string record_line(std::size_t record_length,
                               std::initializer_list<std::pair<std::size_t, std::string_view>> pieces) {
  std::string line(record_length - 2, ' ');
  for (const auto& [column, text] : pieces) line.replace(column, text.size(), text);
  return line + "\r\n";
}

}  // namespace lorvex::testing
