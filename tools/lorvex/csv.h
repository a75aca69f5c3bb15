// Comma-separated values as the lorvex command line reads and writes them:
// RFC 4180 fields, quoted with '"' when they hold a comma, a quote or a line
// break, quotes doubled inside quotes. Written text is UTF-8, lines end in LF.
//
// Reading takes what the application's text import takes and refuses what
// it refuses, so that a file gives the engine the same text from both:
//
// - Records. Every line is a record, a blank one too: the reader hands a
//   blank line over as one empty field, exactly as it hands over a line
//   `""`. That is how a one-column file writes an empty value; and once the
//   header has named the columns a short record is padded with empty values,
//   so in a wider file a blank line is a record of empty values. Skipping
//   blank lines instead would make the output rows of the commands stop
//   lining up with their input rows. A record with more fields than the
//   header is refused.
// - Line ends. LF, CR LF or CR alone (an old Mac file), one kind throughout:
//   the first line end settles it and a line that ends another way is
//   refused, because reading on would run two rows together or cut one in
//   two. A line break inside quotes belongs to the value, whatever its kind.
// - Encoding. A UTF-8 byte-order mark (skipped), or a first block of
//   kProbeBytes that is valid UTF-8 and holds a multi-byte sequence, makes
//   the input UTF-8; a first block holding bytes that are not UTF-8 makes it
//   Windows-1252; a first block of plain ASCII leaves the choice to the
//   first record holding another byte. Fields come out as UTF-8 either way.
//   Bytes that are not UTF-8 in an input found to be UTF-8 are refused where
//   the application would read U+FFFD: the engine would silently get other
//   text than the file holds.
// - Not text. UTF-16 (a byte-order mark, or NUL bytes between the
//   characters) and binary data (more than one control byte in twenty in the
//   first block) are refused before any record is read. A NUL byte anywhere
//   is refused: the engine keeps a value as a C string and would cut it
//   there. Other control bytes are text, as in the application.
// - Size. A record longer than kMaxRecordBytes is refused rather than held
//   without bound (a quote left open would otherwise swallow the file); so is
//   a quote still open at the end of the input.
//
// Refusals throw CsvError naming the line (1-based; a record's first line),
// the column where it helps (1-based, with its name once the header is read)
// and, for bytes that are not text, the byte (1-based offset in the input).
// The message may quote the input's bytes as they are: pass it through
// printable() before it reaches a terminal. One thread.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex_cli {

class CsvError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CsvReader {
 public:
  static constexpr std::size_t kProbeBytes = 64 * 1024;
  static constexpr std::size_t kMaxRecordBytes = 256 * 1024;

  explicit CsvReader(std::istream& in) : in_(in) {}

  // Reads the first record as the names of the columns; later records are
  // padded or refused against it. Throws CsvError when the input is empty or
  // its first line blank.
  void read_header(std::vector<std::string>& names);
  // Reads the next record into `fields`. Returns false at the end of input.
  bool next(std::vector<std::string>& fields);
  // The line on which the last record read began (1-based).
  long line() const { return record_line_; }

 private:
  enum class Encoding { Ascii, Utf8, Windows1252 };  // Ascii: not settled yet
  enum class LineEnd { None, Lf, CrLf, Cr };

  void probe();
  bool fill();
  int get();
  int peek();
  long long offset() const { return base_ + static_cast<long long>(pos_); }
  void end_line(LineEnd end);
  void decode(std::vector<std::string>& fields);
  [[noreturn]] void fail(long line, std::size_t column, const std::string& what) const;

  std::istream& in_;
  std::string buffer_;
  std::size_t pos_ = 0;  // next byte of buffer_
  long long base_ = 0;   // offset in the input of buffer_[0]
  bool probed_ = false;
  Encoding encoding_ = Encoding::Ascii;
  LineEnd line_end_ = LineEnd::None;
  long line_end_line_ = 0;  // the line whose end settled line_end_
  long line_ = 1;
  long record_line_ = 0;
  std::vector<std::string> names_;  // the header, once read
};

// `text` with everything a terminal would act on written as an escape:
// control characters (\n, \r, \t, \x1B, and C1 controls as \u0085) and bytes
// that are not UTF-8 (\xE9). Messages quote the input through it, so a
// binary or mis-encoded file cannot print raw bytes.
std::string printable(std::string_view text);

void write_csv_record(std::ostream& out, const std::vector<std::string>& fields);

}  // namespace lorvex_cli
