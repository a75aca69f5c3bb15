#include "import/text_line_reader.h"

#include <cstring>

namespace twinsift::import {

TextLineReader::TextLineReader(QIODevice* device, TextEncoding encoding, int skipBytes)
    : device_(device), encoding_(encoding), buffer_(static_cast<std::size_t>(kBufferBytes)) {
  if (skipBytes > 0) {
    const qint64 skipped = device_->read(buffer_.data(), skipBytes);
    if (skipped > 0) consumed_ = skipped;
  }
}

bool TextLineReader::fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, static_cast<std::size_t>(end_ - begin_));
    end_ -= begin_;
    begin_ = 0;
  }
  const qint64 got = device_->read(buffer_.data() + end_, kBufferBytes - end_);
  if (got < 0) return false;
  if (got == 0) eof_ = true;
  end_ += got;
  return true;
}

void TextLineReader::settle(const char* bytes, qsizetype length) {
  for (qsizetype i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
      encoding_ = IsValidUtf8(bytes, length) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
      return;
    }
  }
}

TextLineReader::Status TextLineReader::Next(QString* line) {
  qsizetype scanned = 0;  // bytes after begin_ already known to hold no LF
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const qsizetype avail = end_ - begin_;
    const void* lf = avail > scanned ? std::memchr(start + scanned, '\n', static_cast<std::size_t>(avail - scanned)) : nullptr;
    if (lf || (eof_ && avail > 0)) {
      const qsizetype length = lf ? static_cast<const char*>(lf) - start : avail;
      const qsizetype text = (length > 0 && start[length - 1] == '\r') ? length - 1 : length;
      if (text > kMaxLineBytes) {
        ++lineNumber_;
        return Status::TooLong;
      }
      if (encoding_ == TextEncoding::Ascii) settle(start, text);
      DecodeLine(start, text, encoding_, line);
      const qsizetype used = lf ? length + 1 : length;
      begin_ += used;
      consumed_ += used;
      ++lineNumber_;
      return Status::Line;
    }
    if (eof_) return Status::End;
    if (avail > kMaxLineBytes + 1) {
      ++lineNumber_;
      return Status::TooLong;
    }
    scanned = avail;
    if (!fill()) return Status::ReadError;
  }
}

}  // namespace twinsift::import
