// The import's text reader over arbitrary bytes: the probe of the encoding,
// the line-end decision (ScanLineEnds over the whole file and the line
// reader, which must agree on where a file's line ends differ), the line
// analysis of the recognition and the field splitting of the delimited and
// fixed-width readers.
//
// Build with clang and -DTWINSIFT_BUILD_FUZZ=ON; run as
//   build-fuzz/bin/text_reader_fuzz CORPUS_DIR app/import/fuzz/corpus
// The first input byte chooses the delimiter and the fixed widths; the rest
// is the file.
#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "import/delimited_splitter.h"
#include "import/line_analysis.h"
#include "import/text_encoding.h"
#include "import/text_line_reader.h"

namespace {

using namespace twinsift::import;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

  const TextProbe probe = ProbeText(file.left(kProbeBytes));
  if (probe.kind == TextProbe::Kind::Binary || probe.kind == TextProbe::Kind::Utf16) return 0;

  QBuffer device;
  device.setData(file);
  device.open(QIODevice::ReadOnly);
  device.seek(probe.bomBytes);
  const LineEndScan scan = ScanLineEnds(&device);
  check(!scan.readError);

  device.seek(0);
  TextLineReader reader(&device, probe.encoding, probe.bomBytes);
  const QChar delimiter = QChar(char16_t(kDelimiterCandidates[choice % std::size(kDelimiterCandidates)]));
  const int width = 1 + (choice >> 4);
  QString line, field;
  TextLineReader::Status s;
  while ((s = reader.Next(&line)) == TextLineReader::Status::Line) {
    const LineAnalysis a = AnalyseLine(line, (choice & 8) != 0);
    check(a.starts.size() == a.widths.size());
    // Fields lie within the line (positions 1-based; a line of no known
    // format is one field from 0 over the whole line).
    for (std::size_t k = 0; k < a.starts.size(); ++k)
      check(a.starts[k] >= 0 && a.widths[k] >= 0 && a.starts[k] + a.widths[k] <= line.size() + 1);
    qsizetype total = 0;
    SplitDelimited(line, delimiter, &field, [&](int k, const QString& value) {
      check(k >= 1);
      total += value.size();
    });
    check(total <= line.size());
    for (qsizetype at = 0; at < line.size(); at += width) (void)line.mid(at, width);
  }
  // The reader stops where the scan found the first mixed line end, unless
  // an over-long line stopped it first; a file read to its end was all
  // consumed and had no mixed line end.
  if (s == TextLineReader::Status::MixedLineEnds) {
    check(scan.mixedLine == reader.LineNumber());
    check(scan.kind == reader.Mixed().kind && scan.mixedEnd == reader.Mixed().mixedEnd);
  } else if (s == TextLineReader::Status::End) {
    check(scan.mixedLine == 0);
    check(reader.BytesRead() == file.size());
  } else {
    check(s == TextLineReader::Status::TooLong);
    check(scan.mixedLine == 0 || scan.mixedLine >= reader.LineNumber());
  }
  return 0;
}
