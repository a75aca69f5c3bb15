#include "import/text_encoding.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include "import/text_line_reader.h"

namespace twinsift::import {
namespace {

TEST(ProbeText, EncodingOrWhyItIsNotText) {
  using K = TextProbe::Kind;
  struct Case {
    QByteArray head;
    K kind;
    TextEncoding encoding;
    bool namesWhat;  // says what the binary file looks like
  };
  const Case cases[] = {
      {"", K::Empty, TextEncoding::Windows1252, false},
      {"Smith,John\r\n", K::Text, TextEncoding::Ascii, false},
      {"Zo\xC3\xAB Caf\xC3\xA9\n", K::Text, TextEncoding::Utf8, false},
      {"\xEF\xBB\xBFplain\n", K::Text, TextEncoding::Utf8, false},         // the mark alone says UTF-8
      {"caf\xC3", K::Text, TextEncoding::Ascii, false},                     // undecided: the line reader settles it
      {"Zo\xEB Caf\xE9\n", K::Text, TextEncoding::Windows1252, false},     // not valid UTF-8
      {"\xC3\xA9t\xC3", K::Text, TextEncoding::Utf8, false},                // cut at the block's end
      {"\xFF\xFEx\0y\0", K::Utf16, TextEncoding::Windows1252, false},
      {QByteArray("a,b\0c", 5), K::Binary, TextEncoding::Windows1252, false},
      {QByteArray("PK\x03\x04\x14\0\0\0", 8), K::Binary, TextEncoding::Windows1252, true},
      {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0", 9), K::Binary, TextEncoding::Windows1252, true},
      {QByteArray("\0\x01\0\0Standard Jet DB", 19), K::Binary, TextEncoding::Windows1252, true},
      {"\x01\x02\x03\x04x", K::Binary, TextEncoding::Windows1252, false},  // control bytes, no NUL
  };
  for (const Case& c : cases) {
    const TextProbe p = ProbeText(c.head);
    EXPECT_EQ(p.kind, c.kind) << c.head.toHex().toStdString();
    EXPECT_EQ(p.encoding, c.encoding) << c.head.toHex().toStdString();
    EXPECT_EQ(!p.looksLike.isEmpty(), c.namesWhat) << c.head.toHex().toStdString();
  }
  EXPECT_EQ(ProbeText("\xEF\xBB\xBFx").bomBytes, 3);
}

TEST(DecodeLine, Windows1252AndUtf8) {
  QString out;
  DecodeLine("\x80\xE9", 2, TextEncoding::Windows1252, &out);
  EXPECT_EQ(out, QString::fromUtf8("€é"));
  DecodeLine("\xE2\x82\xAC\xF0\x9F\x98\x80", 7, TextEncoding::Utf8, &out);
  EXPECT_EQ(out, QString::fromUtf8("€😀"));
  DecodeLine("a\xFF" "b", 3, TextEncoding::Utf8, &out);  // an invalid byte becomes U+FFFD
  EXPECT_EQ(out, QStringLiteral("a\uFFFDb"));
}

std::vector<QString> readAll(const QByteArray& bytes, TextLineReader::Status* last, qint64* consumed) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  TextLineReader reader(&buffer, TextEncoding::Windows1252);
  std::vector<QString> out;
  QString line;
  while ((*last = reader.Next(&line)) == TextLineReader::Status::Line) out.push_back(line);
  *consumed = reader.BytesRead();
  return out;
}

TEST(TextLineReader, CrLfAndLfLineEndsReadAlike) {
  TextLineReader::Status last{};
  qint64 consumed = 0;
  const std::vector<QString> expected = {"a", "", "b\rc", "d"};
  EXPECT_EQ(readAll("a\r\n\r\nb\rc\r\nd\r\n", &last, &consumed), expected);  // a lone CR stays
  EXPECT_EQ(consumed, 13);
  EXPECT_EQ(readAll("a\n\nb\rc\nd", &last, &consumed), expected);  // no end on the last line
  EXPECT_EQ(last, TextLineReader::Status::End);
}

TEST(TextLineReader, AnAsciiStartSettlesAtTheFirstOtherByte) {
  QByteArray ascii;
  while (ascii.size() < kProbeBytes + 10) ascii += "Smith,John,1 High Street\r\n";
  const std::pair<QByteArray, TextEncoding> cases[] = {
      {"Zo\xC3\xAB\r\nCaf\xE9\r\n", TextEncoding::Utf8},  // invalid later on: U+FFFD
      {"Zo\xEB\r\nCaf\xC3\xA9\r\n", TextEncoding::Windows1252},
  };
  for (const auto& [tail, encoding] : cases) {
    const QByteArray data = ascii + tail;
    EXPECT_EQ(ProbeText(data.left(kProbeBytes)).encoding, TextEncoding::Ascii);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    TextLineReader reader(&buffer, TextEncoding::Ascii);
    QString line, last1, last2;
    while (reader.Next(&line) == TextLineReader::Status::Line) {
      last1 = last2;
      last2 = line;
    }
    EXPECT_EQ(reader.Encoding(), encoding);
    EXPECT_EQ(last1, QString::fromUtf8("Zoë"));
    EXPECT_EQ(last2, encoding == TextEncoding::Utf8 ? QStringLiteral("Caf\uFFFD") : QString::fromUtf8("CafÃ©"));
  }
}

TEST(TextLineReader, LinesAcrossTheBufferAndTheLongestLine) {
  // A line that straddles the buffer's end still reads whole.
  const QByteArray longLine(TextLineReader::kMaxLineBytes, 'x');
  QByteArray data;
  while (data.size() < TextLineReader::kBufferBytes) data += "short line\r\n";
  data += longLine + "\r\nlast";
  TextLineReader::Status last{};
  qint64 consumed = 0;
  const std::vector<QString> got = readAll(data, &last, &consumed);
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[got.size() - 2], QString::fromLatin1(longLine));
  EXPECT_EQ(got.back(), QStringLiteral("last"));
  EXPECT_EQ(consumed, data.size());

  // One byte more is refused, with or without a line end.
  readAll("ok\n" + longLine + "y\nz", &last, &consumed);
  EXPECT_EQ(last, TextLineReader::Status::TooLong);
  readAll(QByteArray(TextLineReader::kBufferBytes + 10, 'y'), &last, &consumed);
  EXPECT_EQ(last, TextLineReader::Status::TooLong);
}

}  // namespace
}  // namespace twinsift::import
