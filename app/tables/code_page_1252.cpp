/*
 * Converts between Windows-1252 bytes and UTF-16 text. Bytes outside 0x80-0x9F equal their code
 * point. Inside that range one 32-entry table serves both directions: it is read by index when
 * decoding and searched linearly when encoding.
 */
#include "tables/code_page_1252.h"

#include <array>

namespace twinsift::cp1252 {
namespace {

// Unicode for 0x80-0x9F; the unassigned bytes map to themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char16_t toUnicode(unsigned char byte) {
  // Byte 0x9F reads entry 31; the range test keeps the index within 0 to 31.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

bool fromUnicode(char16_t c, unsigned char* byte) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    *byte = static_cast<unsigned char>(c);
    return true;
  }
  // A reverse lookup over the 32 entries. An unassigned byte's C1 code, such as 0x81, is found
  // here too, which lets it survive a round trip.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) {
      *byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

QString decode(const char* bytes, qsizetype length) {
  QString out(length, Qt::Uninitialized);
  QChar* dst = out.data();
  for (qsizetype i = 0; i < length; ++i) dst[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
  return out;
}

QByteArray encode(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    unsigned char b = 0;
    // A well-formed pair counts as one character and gives one "?"; a lone surrogate fails
    // fromUnicode and also becomes "?".
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      ++i;  // one character, one "?"
      out.append('?');
    } else if (fromUnicode(c, &b)) {
      out.append(static_cast<char>(b));
    } else {
      out.append('?');
    }
  }
  return out;
}

}  // namespace twinsift::cp1252
