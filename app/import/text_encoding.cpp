/*
 * ProbeText classifies the start of a file in a fixed order: empty, a UTF-16 mark, a scan for
 * control bytes, a UTF-8 mark, and then a walk that checks whether the bytes are valid UTF-8.
 * DecodeLine turns the bytes of one line into UTF-16, through the code-page table or the UTF-8
 * walker. ProbeText, IsValidUtf8 and DecodeLine all use Utf8Sequence. Its result is read as a
 * sequence length, with 0 meaning invalid and a negative value meaning cut off.
 */
#include "import/text_encoding.h"

#include <cstring>

#include "import/utf8_sequence.h"
#include "tables/code_page_1252.h"

namespace twinsift::import {
namespace {

bool startsWith(const QByteArray& head, const char* sig, qsizetype n) {
  return head.size() >= n && std::memcmp(head.constData(), sig, static_cast<std::size_t>(n)) == 0;
}

// Only the first bytes are compared. When nothing matches the result is empty and looksLike stays
// empty.
QString signature(const QByteArray& head) {
  if (startsWith(head, "PK\x03\x04", 4)) return QStringLiteral("It looks like an Excel workbook (.xlsx) or another zip archive.");
  if (startsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
    return QStringLiteral("It looks like an Excel workbook (.xls) or another Office document.");
  if (head.size() >= 19 && std::memcmp(head.constData() + 4, "Standard Jet DB", 15) == 0)
    return QStringLiteral("It looks like an Access database (.mdb).");
  if (startsWith(head, "%PDF", 4)) return QStringLiteral("It looks like a PDF document.");
  return QString();
}

}  // namespace

TextProbe ProbeText(const QByteArray& head) {
  TextProbe probe;
  if (head.isEmpty()) return probe;
  // Either byte order of the UTF-16 mark is enough. This test comes before the control scan
  // because UTF-16 text is full of NUL bytes.
  if (startsWith(head, "\xFF\xFE", 2) || startsWith(head, "\xFE\xFF", 2)) {
    probe.kind = TextProbe::Kind::Utf16;
    return probe;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
  const qsizetype n = head.size();
  qsizetype controls = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    // Tab, line ends, form feed and the old end-of-file mark are text.
    const bool control = c == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A);
    if (!control) continue;
    if (probe.binaryAt < 0) probe.binaryAt = i;
    // A single NUL makes the file binary at once. Other control bytes do so only when they exceed
    // one in twenty of the block: in 100 bytes the sixth does (6 * 20 = 120 > 100).
    if (c == 0 || ++controls * 20 > n) {
      probe.kind = TextProbe::Kind::Binary;
      probe.looksLike = signature(head);
      return probe;
    }
  }
  // binaryAt may have been set by a few tolerated control bytes; text reports none.
  probe.binaryAt = -1;
  probe.kind = TextProbe::Kind::Text;
  if (startsWith(head, "\xEF\xBB\xBF", 3)) {
    probe.encoding = TextEncoding::Utf8;
    probe.bomBytes = 3;
    return probe;
  }
  bool multiByte = false;
  for (qsizetype i = 0; i < n;) {
    char32_t code = 0;
    const int len = Utf8Sequence(p + i, static_cast<std::size_t>(n - i), &code);
    // A sequence cut off at the end of the block does not count against UTF-8, so the bytes seen
    // so far decide.
    if (len < 0) break;           // cut off by the end of the probed block
    if (len == 0) return probe;   // not UTF-8: Windows-1252
    multiByte = multiByte || len > 1;
    i += len;
  }
  // Valid bytes that are all single-byte give Ascii, which leaves the choice of encoding to the
  // line reader.
  probe.encoding = multiByte ? TextEncoding::Utf8 : TextEncoding::Ascii;
  return probe;
}

bool IsValidUtf8(const char* bytes, qsizetype length) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  for (qsizetype i = 0; i < length;) {
    char32_t code = 0;
    const int len = Utf8Sequence(p + i, static_cast<std::size_t>(length - i), &code);
    if (len <= 0) return false;
    i += len;
  }
  return true;
}

QString EncodingName(TextEncoding e) {
  switch (e) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Ascii: return QStringLiteral("ASCII");
    case TextEncoding::Windows1252: break;
  }
  return QStringLiteral("Windows-1252");
}

void DecodeLine(const char* bytes, qsizetype length, TextEncoding encoding, QString* out) {
  // At most one UTF-16 unit per byte either way (a 4-byte sequence makes 2).
  out->resize(length);
  QChar* dst = out->data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  qsizetype w = 0;
  // Ascii and Windows-1252 both go through the code-page table, which turns each byte into one
  // unit.
  if (encoding != TextEncoding::Utf8) {
    for (qsizetype i = 0; i < length; ++i) dst[w++] = QChar(cp1252::toUnicode(p[i]));
  } else {
    for (qsizetype i = 0; i < length;) {
      if (p[i] < 0x80) {
        dst[w++] = QChar(p[i++]);
        continue;
      }
      char32_t code = 0;
      const int len = Utf8Sequence(p + i, static_cast<std::size_t>(length - i), &code);
      // An invalid or cut-off sequence gives one U+FFFD and moves on by a single byte, so decoding
      // picks up again at the next byte.
      if (len <= 0) {
        dst[w++] = QChar(QChar::ReplacementCharacter);
        ++i;
      } else if (code >= 0x10000) {
        dst[w++] = QChar(QChar::highSurrogate(code));
        dst[w++] = QChar(QChar::lowSurrogate(code));
        i += len;
      } else {
        dst[w++] = QChar(static_cast<char16_t>(code));
        i += len;
      }
    }
  }
  // Drops the units that were reserved but not written.
  out->truncate(w);
}

}  // namespace twinsift::import
