#include "output/text_output.h"

#include <QFile>

#include <algorithm>

#include "output/replacing_file.h"
#include "tables/code_page_1252.h"
#include "tables/column.h"
#include "import/text_line_reader.h"

namespace twinsift::output {
namespace {

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// A text file on a temporary name, renamed into place at Finish.
class TextSink : public RecordSink {
 public:
  TextSink(const QString& target, const OutputLayout& layout) : layout_(layout), out_(target) {
    if (layout_.byteOrderMark && layout_.encoding == import::TextEncoding::Utf8) out_.Write("\xEF\xBB\xBF", 3);
  }

  void Finish() override { out_.Commit(); }

 protected:
  void writeRawLine(const QByteArray& bytes) {
    out_.Write(bytes);
    out_.Write("\r\n", 2);
  }
  void writeLine(const QString& line) {
    writeRawLine(layout_.encoding == import::TextEncoding::Utf8 ? line.toUtf8() : cp1252::encode(line));
  }

  OutputLayout layout_;

 private:
  ReplacingWriter out_;
};

class DelimitedSink : public TextSink {
 public:
  DelimitedSink(const QString& target, const OutputLayout& layout) : TextSink(target, layout) {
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

  void Write(const QStringList& values, bool deleted) override {
    line_.clear();
    for (qsizetype i = 0; i < values.size(); ++i) {
      if (i > 0) line_ += layout_.delimiter;
      line_ += DelimitedField(values[i], layout_.delimiter, layout_.quoteChar, layout_.quotedText);
    }
    if (layout_.withMarker) {
      line_ += layout_.delimiter;
      const QString marker = deleted ? QStringLiteral("D") : QString();
      line_ += layout_.quotedText ? DelimitedField(marker, layout_.delimiter, layout_.quoteChar, true) : marker;
    }
    writeLine(line_);
  }

 private:
  QString line_;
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
    if (layout_.withMarker && deleted) line_ += QLatin1Char('D');
    writeLine(line_);
  }

 private:
  QString line_;
};

}  // namespace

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

SourceTextFacts ReadSourceTextFacts(const QString& sourcePath) {
  SourceTextFacts facts;
  QFile in(sourcePath);
  if (!in.open(QIODevice::ReadOnly)) return facts;
  const import::TextProbe probe = import::ProbeText(in.read(import::kProbeBytes));
  facts.found = true;
  facts.byteOrderMark = probe.bomBytes > 0;
  facts.encoding = probe.encoding;
  in.seek(probe.bomBytes);
  // The first line as it stands, whatever its line end.
  QByteArray first = in.read(import::TextLineReader::kMaxLineBytes);
  const qsizetype lf = first.indexOf('\n'), cr = first.indexOf('\r');
  const qsizetype cut = lf < 0 ? cr : cr < 0 ? lf : std::min(lf, cr);
  if (cut >= 0) first.truncate(cut);
  facts.firstLine = first;
  if (facts.encoding == import::TextEncoding::Ascii) {
    // The readers settled the encoding at the first line with another byte.
    in.seek(probe.bomBytes);
    import::TextLineReader reader(&in, import::TextEncoding::Ascii, 0);
    QString line;
    while (reader.Encoding() == import::TextEncoding::Ascii && reader.Next(&line) == import::TextLineReader::Status::Line) {
    }
    facts.encoding = reader.Encoding() == import::TextEncoding::Utf8 ? import::TextEncoding::Utf8 : import::TextEncoding::Windows1252;
  }
  return facts;
}

}  // namespace twinsift::output
