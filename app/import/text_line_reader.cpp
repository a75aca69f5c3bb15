/*
 * ScanLineEnds walks a whole device, classifies each line end and stops at the first one that
 * differs from the first line's. TextLineReader reads lines through a buffer that fill() compacts
 * and refills. It applies the same classification, decodes each line, and settles an Ascii
 * encoding at the first line holding a byte of 0x80 or above. Both treat a CR at the end of what
 * has been read as undecided until the next byte is seen, so a CR LF split across two reads counts
 * as one line end. begin_ and end_ mark the unread bytes of the buffer. consumed_ counts the bytes
 * taken, including a skipped mark.
 */
#include "import/text_line_reader.h"

#include <algorithm>
#include <cstring>

namespace twinsift::import {
namespace {

// The first CR or LF in [p, p + n), or nullptr.
const char* nextBreak(const char* p, qsizetype n) {
  for (const char* end = p + n; p < end; ++p)
    if (*p == '\n' || *p == '\r') return p;
  return nullptr;
}

// The buffer a read of `device` from where it stands needs: all of a file
// smaller than `most` (and one byte to see its end), else `most`.
std::size_t bufferFor(const QIODevice* device, qsizetype most) {
  // A sequential device has no size to go by.
  if (device->isSequential()) return static_cast<std::size_t>(most);
  const qint64 left = std::max<qint64>(0, device->size() - device->pos());
  return static_cast<std::size_t>(std::min<qint64>(most, left + 1));
}

}  // namespace

QString LineEndName(LineEnd e) {
  switch (e) {
    case LineEnd::Lf: return QStringLiteral("LF");
    case LineEnd::CrLf: return QStringLiteral("CR LF");
    case LineEnd::Cr: return QStringLiteral("CR");
    case LineEnd::None: break;
  }
  return QStringLiteral("no line end");
}

QString MixedLineEndsReason(const LineEndScan& scan) {
  return QStringLiteral("Its lines end in different ways: line 1 ends with %1, but line %2 ends with %3. Save it with one kind of "
                        "line end throughout (all LF, all CR LF or all CR) and open it again.")
      .arg(LineEndName(scan.kind))
      .arg(scan.mixedLine)
      .arg(LineEndName(scan.mixedEnd));
}

LineEndScan ScanLineEnds(QIODevice* device) {
  LineEndScan scan;
  std::vector<char> buffer(bufferFor(device, TextLineReader::kBufferBytes));
  qint64 line = 1;
  bool pendingCr = false;  // the last chunk ended with a CR whose partner is unknown
  // The first line end sets the kind. The first different one records its line. The return is
  // false from then on, which makes the callers stop at the first mismatch.
  const auto seen = [&](LineEnd e) {
    if (scan.kind == LineEnd::None) scan.kind = e;
    else if (e != scan.kind && scan.mixedLine == 0) scan.mixedLine = line, scan.mixedEnd = e;
    ++line;
    return scan.mixedLine == 0;
  };
  for (;;) {
    const qint64 got = device->read(buffer.data(), static_cast<qint64>(buffer.size()));
    if (got < 0) {
      scan.readError = true;
      return scan;
    }
    if (got == 0) break;
    const char* p = buffer.data();
    const char* const end = p + got;
    // The CR left at the end of the previous chunk is decided by the first byte of this one.
    if (pendingCr) {
      pendingCr = false;
      const bool lf = *p == '\n';
      if (!seen(lf ? LineEnd::CrLf : LineEnd::Cr)) return scan;
      if (lf) ++p;
    }
    while (p < end) {
      const char* b = nextBreak(p, end - p);
      if (!b) break;
      if (*b == '\n') {
        if (!seen(LineEnd::Lf)) return scan;
        p = b + 1;
      } else if (b + 1 == end) {
        pendingCr = true;
        p = end;
      } else {
        const bool lf = b[1] == '\n';
        if (!seen(lf ? LineEnd::CrLf : LineEnd::Cr)) return scan;
        p = b + (lf ? 2 : 1);
      }
    }
  }
  // A CR that ends the file has no partner, so it counts as a bare CR.
  if (pendingCr) seen(LineEnd::Cr);
  return scan;
}

TextLineReader::TextLineReader(QIODevice* device, TextEncoding encoding, int skipBytes)
    : device_(device), encoding_(encoding), buffer_(bufferFor(device, kBufferBytes)) {
  if (skipBytes > 0) {
    // The skipped bytes count in consumed_, so BytesRead stays equal to the offset in the file.
    // end_ stays 0, so the skipped bytes are overwritten.
    const qint64 skipped = device_->read(buffer_.data(), skipBytes);
    if (skipped > 0) consumed_ = skipped;
  }
}

bool TextLineReader::fill() {
  // Moves the unread bytes to the front so the read can fill the rest.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, static_cast<std::size_t>(end_ - begin_));
    end_ -= begin_;
    begin_ = 0;
  }
  // A file that grew since the reader was made outgrows a buffer of its
  // former size.
  if (end_ == static_cast<qsizetype>(buffer_.size()) && end_ < kBufferBytes) buffer_.resize(static_cast<std::size_t>(kBufferBytes));
  const qint64 got = device_->read(buffer_.data() + end_, static_cast<qint64>(buffer_.size()) - end_);
  if (got < 0) return false;
  // A read of zero bytes marks the end. The bytes already buffered are still returned as a last
  // line.
  if (got == 0) eof_ = true;
  end_ += got;
  return true;
}

void TextLineReader::settle(const char* bytes, qsizetype length) {
  for (qsizetype i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
      // The whole line decides at its first byte of 0x80 or above. A line of ASCII only leaves the
      // encoding as Ascii.
      encoding_ = IsValidUtf8(bytes, length) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
      return;
    }
  }
}

TextLineReader::Status TextLineReader::Next(QString* line) {
  qsizetype scanned = 0;  // bytes after begin_ already known to hold no line break
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const qsizetype avail = end_ - begin_;
    const char* brk = avail > scanned ? nextBreak(start + scanned, avail - scanned) : nullptr;
    // A CR at the end of what is buffered may be the first half of CR LF.
    const bool undecided = brk && *brk == '\r' && brk + 1 == start + avail && !eof_;
    // A line is taken when a decided break is found, or at the end of the file when bytes are
    // left, which is a last line without an end.
    if ((brk && !undecided) || (eof_ && avail > 0)) {
      const qsizetype length = brk ? brk - start : avail;
      LineEnd ends = LineEnd::None;
      qsizetype breakBytes = 0;
      if (brk) {
        // A CR counts as CR LF only when its LF is already buffered. The undecided rule means a CR
        // at the buffer's end is taken as bare only at the end of the file.
        const bool crlf = *brk == '\r' && brk + 1 < start + avail && brk[1] == '\n';
        ends = *brk == '\n' ? LineEnd::Lf : crlf ? LineEnd::CrLf : LineEnd::Cr;
        breakBytes = crlf ? 2 : 1;
      }
      // The line number goes up before the checks, so a refusal refers to the offending line.
      ++lineNumber_;
      if (length > kMaxLineBytes) return Status::TooLong;
      // The first line end sets ending_. A last line without an end never counts as mixed.
      if (ends != LineEnd::None) {
        if (ending_ == LineEnd::None) ending_ = ends;
        else if (ends != ending_) {
          mixedEnd_ = ends;
          return Status::MixedLineEnds;
        }
      }
      // The encoding is settled before decoding, so the deciding line already decodes in the
      // encoding chosen.
      if (encoding_ == TextEncoding::Ascii) settle(start, length);
      DecodeLine(start, length, encoding_, line);
      const qsizetype used = length + breakBytes;
      begin_ += used;
      consumed_ += used;
      return Status::Line;
    }
    if (eof_) return Status::End;
    // With no break in more than kMaxLineBytes + 2 bytes, the line cannot fit even with a two-byte
    // end, so it is refused without reading further.
    if (avail > kMaxLineBytes + 2) {
      ++lineNumber_;
      return Status::TooLong;
    }
    // An undecided trailing CR is scanned again after the refill. For example, with 10 bytes and a
    // CR last, scanned is 9, and the next search starts at the CR.
    scanned = undecided ? avail - 1 : avail;
    if (!fill()) return Status::ReadError;
  }
}

}  // namespace twinsift::import
