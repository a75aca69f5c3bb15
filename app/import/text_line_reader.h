// TextLineReader: streams the lines of a text file, decoded to QString.
//
// A file's lines end one way throughout: LF, CR LF or CR alone. The first
// line end settles which (LineEnd()); a later line that ends another way
// (a bare CR in an LF file, a bare LF in a CR LF file, ...) stops the reader
// with MixedLineEnds, because reading on would either run lines together or
// cut one in two. The last line needs no line end. ScanLineEnds applies the
// same rule to a whole file without decoding it, so that a mixed file can be
// refused before anything is imported.
//
// A line longer than kMaxLineBytes is refused (TooLong) rather than buffered
// without bound. An Ascii encoding is settled at the first line holding a
// byte above 0x7F: UTF-8 when that line is valid UTF-8, else Windows-1252
// (Encoding() tells). The reader holds one buffer of kBufferBytes (a file
// smaller than that, a buffer of its size), never the whole file; the line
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

// How a line ends; None: no line end seen (yet).
enum class LineEnd { None, Lf, CrLf, Cr };

// "LF", "CR LF", "CR" (and "no line end").
QString LineEndName(LineEnd e);

// What a whole file's line ends are: the kind its first line end settles,
// and the first line that ends another way (0 when none does).
struct LineEndScan {
  LineEnd kind = LineEnd::None;
  qint64 mixedLine = 0;             // 1-based line number
  LineEnd mixedEnd = LineEnd::None;  // how that line ends
  bool readError = false;
};

// Reads `device` from its current position to its end.
LineEndScan ScanLineEnds(QIODevice* device);

// The sentence telling where a file's line ends differ.
QString MixedLineEndsReason(const LineEndScan& scan);

class TextLineReader {
 public:
  static constexpr qsizetype kMaxLineBytes = 256 * 1024;
  static constexpr qsizetype kBufferBytes = 1024 * 1024;

  enum class Status { Line, End, TooLong, ReadError, MixedLineEnds };

  // `skipBytes` at the start (a byte-order mark) are passed over.
  TextLineReader(QIODevice* device, TextEncoding encoding, int skipBytes = 0);

  // The next line into `line`. After TooLong, ReadError or MixedLineEnds the
  // reader is done.
  Status Next(QString* line);
  // Bytes of the file consumed so far, line ends and skipped bytes included.
  qint64 BytesRead() const { return consumed_; }
  // Number of the line last returned (1-based), or of the refused line.
  qint64 LineNumber() const { return lineNumber_; }
  TextEncoding Encoding() const { return encoding_; }
  // The file's line end, once the first was seen; after MixedLineEnds,
  // Mixed() tells where and how the refused line ends.
  LineEnd Ending() const { return ending_; }
  LineEndScan Mixed() const { return {ending_, lineNumber_, mixedEnd_, false}; }

 private:
  bool fill();
  void settle(const char* bytes, qsizetype length);

  QIODevice* device_;
  TextEncoding encoding_;
  LineEnd ending_ = LineEnd::None;
  LineEnd mixedEnd_ = LineEnd::None;
  std::vector<char> buffer_;
  qsizetype begin_ = 0;  // unread data is buffer_[begin_, end_)
  qsizetype end_ = 0;
  bool eof_ = false;
  qint64 consumed_ = 0;
  qint64 lineNumber_ = 0;
};

}  // namespace twinsift::import
