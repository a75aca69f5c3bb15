// TextLineReader: streams the lines of a text file, decoded to QString.
//
// A line ends at LF; a CR directly before the LF is dropped, so files with
// CR LF and with LF line ends read alike (a lone CR is an ordinary
// character). The last line needs no line end. A line longer than
// kMaxLineBytes is refused (TooLong) rather than buffered without bound.
// An Ascii encoding is settled at the first line holding a byte above 0x7F:
// UTF-8 when that line is valid UTF-8, else Windows-1252 (Encoding() tells).
// The reader holds one buffer of kBufferBytes, never the whole file; the line
// handed out reuses its storage from call to call.
//
// Owns nothing but its buffer; the device stays the caller's and must be open
// for reading. One thread.
#pragma once

#include <QIODevice>
#include <QString>

#include <vector>

#include "import/text_encoding.h"

namespace twinsift::import {

class TextLineReader {
 public:
  static constexpr qsizetype kMaxLineBytes = 256 * 1024;
  static constexpr qsizetype kBufferBytes = 1024 * 1024;

  enum class Status { Line, End, TooLong, ReadError };

  // `skipBytes` at the start (a byte-order mark) are passed over.
  TextLineReader(QIODevice* device, TextEncoding encoding, int skipBytes = 0);

  // The next line into `line`. After TooLong or ReadError the reader is done.
  Status Next(QString* line);
  // Bytes of the file consumed so far, line ends and skipped bytes included.
  qint64 BytesRead() const { return consumed_; }
  // Number of the line last returned (1-based), or of the refused line.
  qint64 LineNumber() const { return lineNumber_; }
  TextEncoding Encoding() const { return encoding_; }

 private:
  bool fill();
  void settle(const char* bytes, qsizetype length);

  QIODevice* device_;
  TextEncoding encoding_;
  std::vector<char> buffer_;
  qsizetype begin_ = 0;  // unread data is buffer_[begin_, end_)
  qsizetype end_ = 0;
  bool eof_ = false;
  qint64 consumed_ = 0;
  qint64 lineNumber_ = 0;
};

}  // namespace twinsift::import
