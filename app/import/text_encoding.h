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
// When the probed block is plain ASCII the choice waits (Ascii): the line
// reader makes it at the first line holding another byte, UTF-8 when that
// line is valid UTF-8, else Windows-1252. The lines before it are ASCII and
// read the same either way. Recognition and the readers probe the same bytes,
// so they agree. Invalid UTF-8 met after the choice decodes as U+FFFD.
// Stateless; any thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace twinsift::import {

// Ascii: nothing but ASCII seen so far; the choice is still to be made.
enum class TextEncoding { Windows1252, Utf8, Ascii };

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

// True when the bytes are valid UTF-8 (ASCII is).
bool IsValidUtf8(const char* bytes, qsizetype length);

// The name shown to the user: "UTF-8", "Windows-1252" or "ASCII".
QString EncodingName(TextEncoding e);

// Decodes one line into `out`, reusing its storage. Ascii decodes as
// Windows-1252.
void DecodeLine(const char* bytes, qsizetype length, TextEncoding encoding, QString* out);

}  // namespace twinsift::import
