/*
 * Loads the UTF-8 source lists. raw_lines reads a file as lines. Table::read_tsv maps each trimmed
 * header name to its column index and keeps every data row padded to the header width. at looks a
 * cell up by row and header name, and read_lines keeps a plain list's trimmed non-empty lines.
 * Failures throw SourceError naming the file.
 */
#include "source_lists.h"

#include <fstream>

#include "text_forms.h"

namespace refdata {
namespace {

std::vector<std::string> raw_lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError("cannot read source list " + path.string());
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // Drops one carriage return per line, so CRLF files read as LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

Table Table::read_tsv(const std::filesystem::path& path) {
  Table t;
  t.name_ = path.filename().string();
  const auto lines = raw_lines(path);
  if (lines.empty()) throw SourceError(t.name_ + ": no header line");
  const auto header = split(lines[0], '\t');
  // Header names are trimmed, and a repeated name keeps the index of its last column.
  for (std::size_t i = 0; i < header.size(); ++i) t.columns_[trim(header[i])] = i;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    // Blank lines are skipped, but n + 1 still counts them, so errors cite the file's own line
    // number.
    if (trim(lines[n]).empty()) continue;
    auto fields = split(lines[n], '\t');
    if (fields.size() > header.size())
      throw SourceError(t.name_ + " line " + std::to_string(n + 1) + ": more fields than header columns");
    fields.resize(header.size());  // trailing empty fields may be left out
    t.rows_.push_back(std::move(fields));
  }
  return t;
}

const std::string& Table::at(std::size_t row, const std::string& column) const {
  const auto it = columns_.find(column);
  if (it == columns_.end()) throw SourceError(name_ + ": no column '" + column + "'");
  return rows_.at(row)[it->second];
}

std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::vector<std::string> out;
  for (const auto& line : raw_lines(path))
    if (auto t = trim(line); !t.empty()) out.push_back(std::move(t));
  return out;
}

}  // namespace refdata
