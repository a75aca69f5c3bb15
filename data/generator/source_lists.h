// Reading the source word lists of data/sources: UTF-8 text, LF line ends,
// `.tsv` files tab-separated with a header line, `.txt` files one entry a
// line. Columns are found by their header name, so a list may gain columns.
//
// A missing file, a missing column or a short row is an error naming the
// file (and line); the generator never builds from a partial list.
// Plain values; any thread.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace refdata {

class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Table {
 public:
  // Requires: `path` names a readable TSV file with a header line.
  static Table read_tsv(const std::filesystem::path& path);

  std::size_t rows() const { return rows_.size(); }
  // Requires: `column` is a header of the file; row < rows().
  const std::string& at(std::size_t row, const std::string& column) const;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::map<std::string, std::size_t> columns_;
  std::vector<std::vector<std::string>> rows_;
};

// The non-empty lines of a one-entry-a-line list, trimmed.
std::vector<std::string> read_lines(const std::filesystem::path& path);

}  // namespace refdata
