// Windows-1252, the code page of dBase and FoxPro files that Twinsift reads
// and writes. The application holds text as QString; bytes in this code page
// exist only at the edge of a .dbf file.
//
// 0x00-0x7F and 0xA0-0xFF are the Unicode code points of the same value;
// 0x80-0x9F are 27 typographic characters. The five unassigned bytes (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) read as the C1 control of the same value, as the
// platform's own conversion does, so that any file's bytes survive a read and
// a write unchanged. A character with no Windows-1252 form is written as "?".
// Stateless; any thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace twinsift::cp1252 {

// The character of one byte.
char16_t toUnicode(unsigned char byte);
// The byte of one UTF-16 code unit, or nothing (returns false) when it has none.
bool fromUnicode(char16_t c, unsigned char* byte);

QString decode(const char* bytes, qsizetype length);
inline QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
// Each character without a Windows-1252 form (a surrogate pair counts as one)
// becomes "?".
QByteArray encode(const QString& text);

}  // namespace twinsift::cp1252
