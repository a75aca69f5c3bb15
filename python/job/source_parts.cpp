/*
 * Cuts an import source into ranges of about perPart records so that several workers can import
 * them side by side. CutSource clamps perPart to at least 1 and picks a cutter by format, treating
 * an unknown format name as delimited. Delimited and fixed-width files go to cutText. It reads the
 * file line by line and notes each part's byte offset and line numbers, and it throws SourceError
 * where the import would refuse the file. Every other format goes to cutTable. It runs the
 * format's reader into a NumberSink to learn the first and last record numbers, then splits that
 * span.
 */
#include "job/source_parts.h"

#include <QFile>

#include <algorithm>

#include "import/import_source.h"
#include "import/source_error.h"
#include "import/source_format.h"
#include "import/text_line_reader.h"

namespace twinsift::dask {
namespace {

using import::SourceError;
using import::TextLineReader;

[[noreturn]] void refuse(const QString& text, const QString& detail) {
  throw SourceError(text, QLatin1String(import::kErrorReadingFile), detail);
}

SourceParts cutText(const import::JobPlan& plan, int perPart) {
  const QString& path = plan.sourceFile;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    refuse(QStringLiteral("Twinsift cannot read this file."), import::FileDetail(path, file.errorString() + QLatin1Char('.')));
  // The probe read moves the file position, so the file is rewound before the reader starts at
  // byte 0 with the probe's encoding and BOM size.
  const import::TextProbe probe = import::ProbeText(file.read(import::kProbeBytes));
  file.seek(0);
  TextLineReader reader(&file, probe.encoding, probe.bomBytes);
  SourceParts out;
  QString line;
  qint64 start = 0;  // where the next line begins
  for (int count = 0;; ++count) {
    const TextLineReader::Status s = reader.Next(&line);
    if (s == TextLineReader::Status::End) break;
    if (s == TextLineReader::Status::TooLong)
      refuse(QStringLiteral("Twinsift cannot read this file because a line is too long."),
             import::FileDetail(path, QStringLiteral("Line %1 is longer than the %2 bytes a line may hold.")
                                          .arg(count + 1)
                                          .arg(TextLineReader::kMaxLineBytes)));
    if (s == TextLineReader::Status::ReadError)
      refuse(QStringLiteral("Twinsift cannot read this file."), import::FileDetail(path, file.errorString() + QLatin1Char('.')));
    if (s == TextLineReader::Status::MixedLineEnds)
      refuse(QStringLiteral("Twinsift cannot read this file because its lines end in different ways."),
             import::FileDetail(path, import::MixedLineEndsReason(reader.Mixed())));
    if (count % perPart == 0) {
      import::SourceRange r;
      r.offset = start;
      r.first = count + 1;
      out.parts.push_back(r);
    }
    out.parts.back().last = count + 1;
    out.lastNumber = count + 1;
    // BytesRead after this line is where the next line begins, so it becomes the offset of a part
    // if that line opens one.
    start = reader.BytesRead();
  }
  // The encoding is taken only after the last line, so every part is read in the encoding settled
  // over the whole file.
  for (import::SourceRange& r : out.parts) r.encoding = reader.Encoding();
  return out;
}

// Counts a table's records as the import numbers them.
class NumberSink : public import::RecordSink {
 public:
  void Take(const import::SourceRecord& record) override {
    // first_ stays 0 until a record arrives, and cutTable reads 0 as an empty table.
    if (first_ == 0) first_ = record.number;
    last_ = record.number;
  }
  int first() const { return first_; }
  int last() const { return last_; }

 private:
  int first_ = 0;
  int last_ = 0;
};

SourceParts cutTable(const import::JobPlan& plan, int perPart) {
  import::ImportSource source = plan.Source();
  import::FileSourceReaders readers(nullptr, nullptr);
  NumberSink numbers;
  const import::SourceFormatRow& format = import::RowOf(import::SourceFormatNamed(plan.formatName).value_or(import::SourceFormat::Delimited));
  (readers.*format.read)(source, numbers);
  SourceParts out;
  out.lastNumber = numbers.last();
  // An empty table yields no parts and lastNumber 0.
  if (numbers.first() == 0) return out;
  for (int first = numbers.first(); first <= numbers.last(); first += perPart) {
    import::SourceRange r;
    r.first = first;
    // The last part is cut short at the final record. For example, records 2–11 with perPart 4
    // give 2–5, 6–9 and 10–11. Table ranges carry no offset or encoding.
    r.last = std::min(numbers.last(), first + perPart - 1);
    out.parts.push_back(r);
  }
  return out;
}

}  // namespace

SourceParts CutSource(const import::JobPlan& plan, int perPart) {
  // A zero or negative perPart becomes 1, so the modulo in cutText and the step in cutTable always
  // work with a positive number.
  perPart = std::max(perPart, 1);
  const auto format = import::SourceFormatNamed(plan.formatName).value_or(import::SourceFormat::Delimited);
  if (format == import::SourceFormat::Delimited || format == import::SourceFormat::FixedWidth) return cutText(plan, perPart);
  return cutTable(plan, perPart);
}

}  // namespace twinsift::dask
