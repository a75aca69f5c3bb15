// Comma-separated values as the lorvex command line reads and writes them:
// RFC 4180 fields, quoted with '"' when they hold a comma, a quote or a line
// break, quotes doubled inside quotes; lines end in LF or CR LF. Text is
// UTF-8; a leading byte-order mark is skipped.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace lorvex_cli {

class CsvReader {
 public:
  explicit CsvReader(std::istream& in) : in_(in) {}

  // Reads the next record into `fields`. Returns false at the end of input.
  // Throws std::runtime_error naming the line on a quote left open.
  bool next(std::vector<std::string>& fields);
  // The line on which the last record read began (1-based).
  long line() const { return record_line_; }

 private:
  std::istream& in_;
  long line_ = 1;
  long record_line_ = 0;
  bool started_ = false;
};

void write_csv_record(std::ostream& out, const std::vector<std::string>& fields);

}  // namespace lorvex_cli
