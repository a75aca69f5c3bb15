/*
 * Checks that both sink kinds write the same file byte for byte, whether they are fed QStrings
 * through Write or UTF-8 views through WriteUtf8. Every layout runs in UTF-8 with the mark and in
 * Windows-1252, so both the byte path and its fallback are exercised.
 */
#include "output/text_output.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace twinsift::output {
namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  // A missing file reads as a marker string, so a failure shows as a mismatch rather than as two
  // equal empty files.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The work table hands a text sink its values as UTF-8 bytes; a sink must
// write exactly what it writes for the same values as QStrings, whether it
// makes the line from the bytes (plain ASCII) or converts them.
TEST(TextSinks, ValuesAsBytesAreWrittenAsTheSameValuesAsText) {
  // The last two records hold non-ASCII text, including a surrogate pair, and so take the fallback
  // path. The others cover quoting triggers, both quote marks, other delimiters and values longer
  // than any width.
  const std::vector<QStringList> records = {
      {QStringLiteral("Smith"), QStringLiteral("1 High St"), QStringLiteral("BA1 1AA")},
      {QStringLiteral("Smith, John"), QString(), QStringLiteral("x")},
      {QStringLiteral("  indented"), QStringLiteral("'Tis"), QStringLiteral("\"Quoted\"")},
      {QStringLiteral("The \"Old\" Mill"), QStringLiteral("it's \"both\""), QStringLiteral("a|b;c\td")},
      {QStringLiteral("longer than any width"), QStringLiteral("abc"), QString()},
      {QStringLiteral("caf\u00e9, Zo\u00eb"), QStringLiteral("na\u00efve"), QStringLiteral("\u20ac5")},
      {QStringLiteral("a") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("b"), QStringLiteral("\u0141\u00f3d\u017a"),
       QStringLiteral("plain")},
  };
  struct Case {
    const char* why;
    bool fixedWidth;
    char delimiter, quote;
    bool quotedText, withMarker;
  };
  // A quote of ' ' means no quote character was seen, so both sinks must fall back to '"'.
  const Case cases[] = {
      {"comma, no quote seen", false, ',', ' ', false, false},
      {"bar, the source's quote", false, '|', '\'', false, true},
      {"tab, every value quoted", false, '\t', '"', true, true},
      {"semicolon, double quote", false, ';', '"', false, false},
      {"fixed width", true, ' ', ' ', false, false},
      {"fixed width with the marker", true, ' ', ' ', false, true},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    for (const import::TextEncoding encoding : {import::TextEncoding::Utf8, import::TextEncoding::Windows1252}) {
      SCOPED_TRACE(std::string(c.why) + (encoding == import::TextEncoding::Utf8 ? ", UTF-8" : ", Windows-1252"));
      OutputLayout layout;
      layout.delimiter = QLatin1Char(c.delimiter);
      layout.quoteChar = QLatin1Char(c.quote);
      layout.quotedText = c.quotedText;
      layout.withMarker = c.withMarker;
      // Width 6 cuts or pads the first value, width 0 always empties the second, and width 3 cuts
      // BA1 1AA to BA1 and pads x to "x  ".
      layout.widths = {6, 0, 3};
      layout.encoding = encoding;
      layout.byteOrderMark = encoding == import::TextEncoding::Utf8;
      const QString asText = dir.filePath(QStringLiteral("text.out")), asBytes = dir.filePath(QStringLiteral("bytes.out"));
      auto create = c.fixedWidth ? CreateFixedWidthSink : CreateDelimitedSink;
      // Two sinks on separate files get the same records and flags, so the only difference between
      // them is the entry point.
      std::unique_ptr<RecordSink> textSink = create(asText, layout), byteSink = create(asBytes, layout);
      bool deleted = false;
      for (const QStringList& values : records) {
        textSink->Write(values, deleted);
        std::vector<QByteArray> utf8;
        std::vector<std::string_view> views;
        for (const QString& v : values) utf8.push_back(v.toUtf8());
        // The views are taken only after utf8 is fully built, and both vectors outlive the
        // WriteUtf8 call.
        for (const QByteArray& b : utf8) views.emplace_back(b.constData(), static_cast<std::size_t>(b.size()));
        byteSink->WriteUtf8(views, deleted);
        // Alternating the flag puts both kept and deleted lines into the files that carry the
        // marker.
        deleted = !deleted;
      }
      textSink->Finish();
      byteSink->Finish();
      const QByteArray expected = readAll(asText);
      // One CR LF per record stops an empty or truncated expected file from passing the comparison
      // below.
      EXPECT_EQ(expected.count("\r\n"), static_cast<qsizetype>(records.size()));
      EXPECT_EQ(readAll(asBytes), expected);
    }
  }
}

}  // namespace
}  // namespace twinsift::output
