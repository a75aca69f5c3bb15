/*
 * Tests ProbeText, DecodeLine, TextLineReader and ScanLineEnds on in-memory bytes, fed through a
 * QBuffer. The reader tests check that the reader and the whole-file scan agree on line ends,
 * including a CR LF split across the reader's buffer. They also check when an Ascii start settles
 * its encoding and where the line-length limit lies.
 */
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
  // Heads that hold a NUL are built with an explicit length, because a plain literal would stop at
  // its first NUL.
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
  // Only the mark's bytes are skipped; the kind and encoding are checked in the table above.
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

// Reads every line as Windows-1252 and reports the status that ended the loop and the bytes the
// reader used.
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

// All three kinds of line end must give the same lines. BytesRead must equal the whole input even
// when the last line has no end. ScanLineEnds must find the same kind of end after the buffer is
// rewound.
TEST(TextLineReader, EachKindOfLineEndReadsAlike) {
  const std::vector<QString> expected = {"a", "", "b c", "d"};
  const struct {
    QByteArray bytes;
    LineEnd ending;
  } cases[] = {
      {"a\r\n\r\nb c\r\nd\r\n", LineEnd::CrLf},
      {"a\n\nb c\nd", LineEnd::Lf},  // no end on the last line
      {"a\r\rb c\rd\r", LineEnd::Cr},
  };
  for (const auto& c : cases) {
    TextLineReader::Status last{};
    qint64 consumed = 0;
    QBuffer buffer;
    buffer.setData(c.bytes);
    buffer.open(QIODevice::ReadOnly);
    TextLineReader reader(&buffer, TextEncoding::Windows1252);
    std::vector<QString> out;
    QString line;
    while ((last = reader.Next(&line)) == TextLineReader::Status::Line) out.push_back(line);
    consumed = reader.BytesRead();
    EXPECT_EQ(out, expected) << c.bytes.toStdString();
    EXPECT_EQ(last, TextLineReader::Status::End);
    EXPECT_EQ(consumed, c.bytes.size());
    EXPECT_EQ(reader.Ending(), c.ending);
    buffer.seek(0);
    const LineEndScan scan = ScanLineEnds(&buffer);
    EXPECT_EQ(scan.kind, c.ending);
    EXPECT_EQ(scan.mixedLine, 0);
  }
}

// Lines that end another way than the first are refused where they are, by
// the reader and by the scan of the whole file alike; a CR LF split across
// the reader's buffer is one line end.
TEST(TextLineReader, MixedLineEndsAreRefusedWhereTheyAre) {
  // CR LF lines whose last CR ends the first buffer, its LF beginning the
  // next; then a line ending in LF alone.
  QByteArray split;
  while (split.size() < TextLineReader::kBufferBytes - 20) split += "Smith,1 High St\r\n";
  // The x padding brings the length to kBufferBytes - 1. The next CR is then the last byte of the
  // reader's first buffer, and its LF is the first byte of the next read.
  split += QByteArray(TextLineReader::kBufferBytes - 1 - split.size(), 'x') + "\r\nb\r\nc\n";
  // Each CR LF ends one line, so the line "c", which ends in LF alone, is the line after all of
  // them.
  const qint64 splitLine = split.count("\r\n") + 1;
  const struct {
    QByteArray bytes;
    qint64 line;
    LineEnd first, found;
  } cases[] = {
      {"a\nb\nc\rd\ne\n", 3, LineEnd::Lf, LineEnd::Cr},       // a bare CR runs two lines together
      {"a\nb\r\nc\n", 2, LineEnd::Lf, LineEnd::CrLf},
      {"a\r\nb\nc\r\n", 2, LineEnd::CrLf, LineEnd::Lf},
      {"a\r\nb\rc\r\n", 2, LineEnd::CrLf, LineEnd::Cr},
      {"a\rb\r\nc\r", 2, LineEnd::Cr, LineEnd::CrLf},
      {"a\rb\rc\n", 3, LineEnd::Cr, LineEnd::Lf},
      {"a\nb\r", 2, LineEnd::Lf, LineEnd::Cr},                    // the last line's end counts too
      {split, splitLine, LineEnd::CrLf, LineEnd::Lf},
  };
  for (const auto& c : cases) {
    const std::string name = c.bytes.left(20).toStdString();
    QBuffer buffer;
    buffer.setData(c.bytes);
    buffer.open(QIODevice::ReadOnly);
    TextLineReader reader(&buffer, TextEncoding::Windows1252);
    QString line;
    TextLineReader::Status s;
    while ((s = reader.Next(&line)) == TextLineReader::Status::Line) {
    }
    EXPECT_EQ(s, TextLineReader::Status::MixedLineEnds) << name;
    EXPECT_EQ(reader.Mixed().mixedLine, c.line) << name;
    EXPECT_EQ(reader.Mixed().kind, c.first) << name;
    EXPECT_EQ(reader.Mixed().mixedEnd, c.found) << name;
    buffer.seek(0);
    const LineEndScan scan = ScanLineEnds(&buffer);
    EXPECT_EQ(scan.mixedLine, c.line) << name;
    EXPECT_EQ(scan.kind, c.first) << name;
    EXPECT_EQ(scan.mixedEnd, c.found) << name;
  }
  // A scan built by hand checks the wording and that both line ends are named in it.
  EXPECT_EQ(MixedLineEndsReason({LineEnd::Lf, 57, LineEnd::Cr, false}),
            QStringLiteral("Its lines end in different ways: line 1 ends with LF, but line 57 ends with CR. Save it with one "
                           "kind of line end throughout (all LF, all CR LF or all CR) and open it again."));
}

// The ASCII prefix is longer than kProbeBytes, so the probe sees only ASCII. The tail then decides
// the encoding at its first line, "Zo..." in both cases.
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
    // last1 and last2 keep the last two lines read.
    while (reader.Next(&line) == TextLineReader::Status::Line) {
      last1 = last2;
      last2 = line;
    }
    EXPECT_EQ(reader.Encoding(), encoding);
    EXPECT_EQ(last1, QString::fromUtf8("Zoë"));
    EXPECT_EQ(last2, encoding == TextEncoding::Utf8 ? QStringLiteral("Caf\uFFFD") : QString::fromUtf8("CafÃ©"));
  }
}

// The long line starts past the end of the first buffer, so it must be joined across refills. At
// exactly kMaxLineBytes it is still accepted.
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
