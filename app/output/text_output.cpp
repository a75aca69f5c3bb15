/*
 * Writes records as delimited or fixed-width text lines through a ReplacingWriter that Finish
 * commits, and reads what an output must know of a text source. TextSink holds the layout, writes
 * the optional UTF-8 byte-order mark and ends each line with CR LF. DelimitedSink and
 * FixedWidthSink build a line either from QStrings (Write) or, when everything is plain ASCII,
 * straight from UTF-8 bytes (WriteUtf8), and otherwise hand over to RecordSink::WriteUtf8.
 * DelimitedField and appendField apply one quoting rule, to text and to bytes, so the two paths
 * must change together.
 */
#include "output/text_output.h"

#include <QFile>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "output/replacing_file.h"
#include "tables/code_page_1252.h"
#include "tables/column.h"
#include "import/text_line_reader.h"

namespace twinsift::output {
namespace {

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

bool isAscii(std::string_view bytes) {
  for (const char ch : bytes)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}
// An empty list counts as ASCII, so WriteUtf8 then builds the line from bytes.
bool allAscii(const std::vector<std::string_view>& values) {
  for (const std::string_view v : values)
    if (!isAscii(v)) return false;
  return true;
}

// A text file on a temporary name, renamed into place at Finish.
class TextSink : public RecordSink {
 public:
  TextSink(const QString& target, const OutputLayout& layout) : layout_(layout), out_(target) {
    // The mark is written only for UTF-8, even when byteOrderMark is set for Windows-1252. The
    // base constructor runs before the subclass writes its header, so the mark always comes first
    // in the file.
    if (layout_.byteOrderMark && layout_.encoding == import::TextEncoding::Utf8) out_.Write("\xEF\xBB\xBF", 3);
  }

  void Finish() override { out_.Commit(); }

 protected:
  // The bytes go out unchanged, so callers must already have encoded them; the header line arrives
  // here exactly as the source held it.
  void writeRawLine(const QByteArray& bytes) {
    out_.Write(bytes);
    out_.Write("\r\n", 2);
  }
  // A line of plain ASCII is the same bytes in either encoding.
  void writeAsciiLine(const std::string& line) {
    out_.Write(line.data(), static_cast<qsizetype>(line.size()));
    out_.Write("\r\n", 2);
  }
  void writeLine(const QString& line) {
    // The same QString gives different bytes in each encoding: é is one byte in Windows-1252 and
    // two in UTF-8.
    writeRawLine(layout_.encoding == import::TextEncoding::Utf8 ? line.toUtf8() : cp1252::encode(line));
  }

  OutputLayout layout_;

 private:
  ReplacingWriter out_;
};

class DelimitedSink : public TextSink {
 public:
  DelimitedSink(const QString& target, const OutputLayout& layout) : TextSink(target, layout) {
    // The header stays as the source's raw bytes; only the appended delimiter and DELFLAG name are
    // encoded, and the name is quoted by the same rule as any value.
    if (layout_.hasHeaderLine) {
      QByteArray header = layout_.headerLine;
      if (layout_.withMarker) {
        const QString name = DelimitedField(QStringLiteral("DELFLAG"), layout_.delimiter, layout_.quoteChar, layout_.quotedText);
        const QString tail = layout_.delimiter + name;
        header += layout_.encoding == import::TextEncoding::Utf8 ? tail.toUtf8() : cp1252::encode(tail);
      }
      writeRawLine(header);
    }
  }

  // Values are joined by the delimiter with none after the last. With ';' and quote '"', the
  // values Smith and Smith, John give Smith;"Smith, John", because the comma forces quoting.
  void Write(const QStringList& values, bool deleted) override {
    line_.clear();
    for (qsizetype i = 0; i < values.size(); ++i) {
      if (i > 0) line_ += layout_.delimiter;
      line_ += DelimitedField(values[i], layout_.delimiter, layout_.quoteChar, layout_.quotedText);
    }
    if (layout_.withMarker) {
      line_ += layout_.delimiter;
      // With withMarker the field is always there, empty for a kept record; with quotedText even
      // the empty marker is written as two quote characters.
      const QString marker = deleted ? QStringLiteral("D") : QString();
      line_ += layout_.quotedText ? DelimitedField(marker, layout_.delimiter, layout_.quoteChar, true) : marker;
    }
    writeLine(line_);
  }

  // Write's line, made from the bytes when the values, the delimiter and the
  // quote character are all plain ASCII (DelimitedField's rules on bytes).
  void WriteUtf8(const std::vector<std::string_view>& values, bool deleted) override {
    // asciiLayout_ protects the char casts of delimiter_ and quote_, which would keep only the low
    // byte of a wider character. A non-ASCII value byte also takes the QString path, because
    // appendField matches DelimitedField only on single-byte characters.
    if (!asciiLayout_ || !allAscii(values)) {
      RecordSink::WriteUtf8(values, deleted);
      return;
    }
    bytes_.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) bytes_ += delimiter_;
      appendField(values[i], layout_.quotedText);
    }
    if (layout_.withMarker) {
      bytes_ += delimiter_;
      appendField(deleted ? std::string_view("D") : std::string_view(), layout_.quotedText);
    }
    writeAsciiLine(bytes_);
  }

 private:
  // Mirrors DelimitedField on bytes. A value holding both quote marks, such as it's "both", keeps
  // quote_ unchanged.
  void appendField(std::string_view value, bool quotedText) {
    const bool needed = quotedText || value.find(',') != std::string_view::npos ||
                        value.find(delimiter_) != std::string_view::npos ||
                        (!value.empty() && (value.front() == ' ' || value.front() == '"' || value.front() == '\''));
    if (!needed) {
      bytes_ += value;
      return;
    }
    char quote = quote_;
    if (value.find(quote) != std::string_view::npos) {
      const char other = quote == '"' ? '\'' : '"';
      if (value.find(other) == std::string_view::npos) quote = other;
    }
    bytes_ += quote;
    bytes_ += value;
    bytes_ += quote;
  }

  QString line_;
  // These initialisers read layout_, which the TextSink base constructor has already set.
  const bool asciiLayout_ = layout_.delimiter.unicode() < 0x80 && layout_.quoteChar.unicode() < 0x80;
  const char delimiter_ = static_cast<char>(layout_.delimiter.unicode());
  // A quoteChar that is neither quote mark (a space, for instance) falls back to '"', as in
  // DelimitedField.
  const char quote_ = isQuote(layout_.quoteChar) ? static_cast<char>(layout_.quoteChar.unicode()) : '"';
  std::string bytes_;
};

class FixedWidthSink : public TextSink {
 public:
  FixedWidthSink(const QString& target, const OutputLayout& layout) : TextSink(target, layout) {
    if (layout_.hasHeaderLine) writeRawLine(layout_.headerLine);
  }

  void Write(const QStringList& values, bool deleted) override {
    line_.clear();
    for (qsizetype i = 0; i < values.size(); ++i)
      line_ += tables::padToWidth(values[i], layout_.widths[static_cast<std::size_t>(i)]);
    // The fixed-width marker has no column of its own: the line of a kept record is simply one
    // character shorter.
    if (layout_.withMarker && deleted) line_ += QLatin1Char('D');
    writeLine(line_);
  }

  // Write's line, made from the bytes when the values are plain ASCII (one
  // byte a character, so padToWidth's cut and padding count bytes).
  void WriteUtf8(const std::vector<std::string_view>& values, bool deleted) override {
    if (!allAscii(values)) {
      RecordSink::WriteUtf8(values, deleted);
      return;
    }
    bytes_.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string_view v = values[i];
      const int width = layout_.widths[i];
      // Cuts and pads by bytes, which equals characters here because every value is ASCII. At
      // width 6, Smith becomes "Smith " and "longer than any width" becomes "longer". Width 0
      // gives an empty field, and a negative width keeps the whole value.
      if (static_cast<qsizetype>(v.size()) >= width) {
        bytes_ += width < 0 ? v : v.substr(0, static_cast<std::size_t>(width));
      } else {
        bytes_ += v;
        bytes_.append(static_cast<std::size_t>(width) - v.size(), ' ');
      }
    }
    if (layout_.withMarker && deleted) bytes_ += 'D';
    writeAsciiLine(bytes_);
  }

 private:
  QString line_;
  std::string bytes_;
};

// Whether the rest of the file holds a byte above 0x7F.
bool holdsByteAbove7F(QFile& in) {
  // Reads 1 MiB blocks and ORs every byte of a block together, so the high bit is tested once per
  // block.
  std::vector<char> block(1 << 20);
  for (;;) {
    const qint64 got = in.read(block.data(), static_cast<qint64>(block.size()));
    if (got == 0) return false;
    if (got < 0) return true;  // the line reader meets the error as before
    unsigned char bits = 0;  // a loop without an exit, which the compiler vectorises
    for (qint64 i = 0; i < got; ++i) bits |= static_cast<unsigned char>(block[static_cast<std::size_t>(i)]);
    if (bits >= 0x80) return true;
  }
}

}  // namespace

// With ',' and '"', The "Old" Mill needs no quotes and comes back unchanged. A value starting with
// '"' holds '"' but no apostrophe, so it is wrapped in apostrophes.
QString DelimitedField(const QString& value, QChar delimiter, QChar quoteChar, bool quotedText) {
  const bool needed = quotedText || value.contains(QLatin1Char(',')) || value.contains(delimiter) ||
                      (!value.isEmpty() && (value.front() == QLatin1Char(' ') || isQuote(value.front())));
  if (!needed) return value;
  QChar quote = isQuote(quoteChar) ? quoteChar : QLatin1Char('"');
  if (value.contains(quote)) {
    const QChar other = quote == QLatin1Char('"') ? QLatin1Char('\'') : QLatin1Char('"');
    if (!value.contains(other)) quote = other;
  }
  return quote + value + quote;
}

std::unique_ptr<RecordSink> CreateDelimitedSink(const QString& target, const OutputLayout& layout) {
  return std::make_unique<DelimitedSink>(target, layout);
}

std::unique_ptr<RecordSink> CreateFixedWidthSink(const QString& target, const OutputLayout& layout) {
  return std::make_unique<FixedWidthSink>(target, layout);
}

// A source that cannot be opened gives default facts with found false. Once the file is open,
// found is true even if later reads come up short.
SourceTextFacts ReadSourceTextFacts(const QString& sourcePath) {
  SourceTextFacts facts;
  QFile in(sourcePath);
  if (!in.open(QIODevice::ReadOnly)) return facts;
  const import::TextProbe probe = import::ProbeText(in.read(import::kProbeBytes));
  facts.found = true;
  facts.byteOrderMark = probe.bomBytes > 0;
  facts.encoding = probe.encoding;
  // Seeking past the mark keeps its bytes out of firstLine and out of the later ASCII scans.
  in.seek(probe.bomBytes);
  // The first line as it stands, whatever its line end.
  QByteArray first = in.read(import::TextLineReader::kMaxLineBytes);
  const qsizetype lf = first.indexOf('\n'), cr = first.indexOf('\r');
  // The earlier of CR and LF ends the line, so CR LF, LF and a lone CR all work; "a,b\r\n" gives
  // cut 3. With neither in the bytes read, all of them are kept.
  const qsizetype cut = lf < 0 ? cr : cr < 0 ? lf : std::min(lf, cr);
  if (cut >= 0) first.truncate(cut);
  facts.firstLine = first;
  if (facts.encoding == import::TextEncoding::Ascii) {
    // The readers settled the encoding at the first line with another byte;
    // a file of nothing but ASCII never settles it, and is told by its bytes.
    in.seek(probe.bomBytes);
    // A file with no byte above 0x7F is reported as Windows-1252; its ASCII bytes are the same in
    // either encoding.
    if (!holdsByteAbove7F(in)) {
      facts.encoding = import::TextEncoding::Windows1252;
      return facts;
    }
    in.seek(probe.bomBytes);
    import::TextLineReader reader(&in, import::TextEncoding::Ascii, 0);
    QString line;
    // Reads only while the reader still reports ASCII, and stops at the line that settles the
    // encoding, at the end or on an error. Anything but UTF-8 then counts as Windows-1252.
    while (reader.Encoding() == import::TextEncoding::Ascii && reader.Next(&line) == import::TextLineReader::Status::Line) {
    }
    facts.encoding = reader.Encoding() == import::TextEncoding::Utf8 ? import::TextEncoding::Utf8 : import::TextEncoding::Windows1252;
  }
  return facts;
}

}  // namespace twinsift::output
