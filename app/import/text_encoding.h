// What a text source is made of: its character encoding, or why it is not
// text at all. The probe looks at the first block of the file (kProbeBytes):
//
// - a UTF-8 byte-order mark, or bytes that are valid UTF-8 and hold at least
//   one multi-byte sequence, make the file UTF-8 (converted while reading);
// - any other text is Windows-1252, which every byte sequence decodes as;
// - a UTF-16 byte-order mark is refused (UTF-16 is reported as such);
// - a NUL byte, or more than one control byte in twenty, makes it binary; a
//   few well-known signatures name what the file looks like (an Excel
//   workbook, an Access database, a zip archive, a PDF document).
//
// Recognition and the readers probe the same block, so they agree. A file
// that turns out to hold invalid UTF-8 after the probed block decodes those
// bytes as U+FFFD. Stateless; any thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace twinsift::import {

enum class TextEncoding { Windows1252, Utf8 };

struct TextProbe {
  enum class Kind { Text, Empty, Binary, Utf16 };
  Kind kind = Kind::Empty;
  TextEncoding encoding = TextEncoding::Windows1252;
  int bomBytes = 0;         // bytes of a UTF-8 byte-order mark to skip
  qint64 binaryAt = -1;     // offset of the first NUL or control byte (Binary)
  QString looksLike;        // e.g. "an Excel workbook (.xlsx) or another zip archive"; may be empty
};

inline constexpr qsizetype kProbeBytes = 64 * 1024;

// `head` is the start of the file, at most kProbeBytes of it.
TextProbe ProbeText(const QByteArray& head);

// The name shown to the user: "UTF-8" or "Windows-1252".
QString EncodingName(TextEncoding e);

// Decodes one line into `out`, reusing its storage.
void DecodeLine(const char* bytes, qsizetype length, TextEncoding encoding, QString* out);

}  // namespace twinsift::import
