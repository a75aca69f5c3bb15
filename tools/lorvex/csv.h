// Comma-separated values as the lorvex command line reads and writes them:
// RFC 4180 fields, quoted with '"' when they hold a comma, a quote or a line
// break, quotes doubled inside quotes; lines end in LF or CR LF. Text is
// UTF-8; a leading byte-order mark is skipped.
//
// Every line is a record, a blank one too: the reader hands a blank line
// over as one empty field, exactly as it hands over a line `""`. That is how
// a one-column file writes an empty value, and the commands pad a short
// record with empty values, so in a wider file a blank line is a record of
// empty values. Skipping blank lines instead would make the output rows of
// the commands stop lining up with their input rows.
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
