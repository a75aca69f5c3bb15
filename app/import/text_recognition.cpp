// Recognition of a text source: delimited or fixed width, by a vote of its
// first lines.
#include <QFile>
#include <QFileInfo>


#include "import/delimited_splitter.h"
#include "import/line_analysis.h"
#include "import/recognition_report.h"
#include "import/text_line_reader.h"
#include "tables/column.h"

namespace twinsift::import {
namespace {

const char* const kTooFewRecords = "Twinsift cannot open this file because it does not contain enough records.";
const char* const kNotRecognised =
    "Twinsift cannot open this file because it does not recognise its format.\r\nPlease convert the file to a recognised "
    "format (eg Access, Excel, FoxPro, CSV ASCII etc) and try again.";
const char* const kCannotOpen = "Twinsift cannot open this file.";
const char* const kMixedLineEnds = "Twinsift cannot open this file because its lines end in different ways.";

// The most lines of one kind, the first seen on ties.
template <typename Key>
Key winner(const std::vector<std::pair<Key, int>>& votes) {
  Key best{};
  // Starting below any count lets the first entry win over an empty best, and the strict > keeps
  // the earliest key on a tie, so {(a,2),(b,3),(c,3)} gives b. With no votes the result is Key{}.
  int most = -1;
  for (const auto& [key, n] : votes)
    if (n > most) best = key, most = n;
  return best;
}

// Tallies one line for `key` by a linear search; a new key is appended with a count of 1, so the
// vector keeps first-seen order, which winner's tie rule relies on.
template <typename Key>
void vote(std::vector<std::pair<Key, int>>* votes, const Key& key) {
  for (auto& [k, n] : *votes)
    if (k == key) {
      ++n;
      return;
    }
  votes->emplace_back(key, 1);
}

// Why no layout was recognised. Lines that share a delimiter too few times
// are a list of too few columns (numbers alone, say), not prose: say so.
QString UnknownLayoutReason(const QStringList& lines) {
  // Tries each candidate delimiter in turn and reports the first one whose usual count per line is
  // held by more than half the lines. For example, with 10 lines of which 7 hold two commas, most
  // is 2 and shared is 7, and 14 > 10, so the reason names 3 fields separated by ",".
  for (char16_t c : kDelimiterCandidates) {
    std::vector<std::pair<int, int>> counts;  // delimiters in a line, lines
    for (const QString& l : lines) vote(&counts, static_cast<int>(l.count(QChar(c))));
    // This is the per-line count found on the most lines. A count of 0 means most lines lack this
    // delimiter, and the test below then fails.
    const int most = winner(counts);
    int shared = 0;
    for (const auto& [k, n] : counts)
      if (k == most) shared = n;
    if (most >= 1 && shared * 2 > static_cast<int>(lines.size())) {
      const QString shown = c == u'\t' ? QStringLiteral("tabs") : QStringLiteral("\"%1\"").arg(QChar(c));
      return QStringLiteral("Its lines hold only %1 fields, separated by %2; a delimited file needs at least five fields a "
                            "line (four delimiters), among them a name, an address and a postcode or zip.")
          .arg(most + 1)
          .arg(shown);
    }
  }
  return QStringLiteral("No line holds a delimiter (such as a comma) four times or more, or fields set apart by two or "
                        "more spaces.");
}

}  // namespace

Recognition RecogniseText(const QString& path, ImportSource& description, const RecognitionContext& ctx) {
  const QString error = QLatin1String(kErrorOpeningFile);
  const QFileInfo info(path);
  // The checks return the first cause they meet, in this order: folder, cannot open, empty, binary
  // or UTF-16, too short, no early line end, then mixed line ends.
  if (info.isDir()) return Refuse(ctx, -1, QLatin1String(kCannotOpen), error, FileDetail(path, QStringLiteral("It is a folder, not a file.")));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return Refuse(ctx, -1, QLatin1String(kCannotOpen), error, FileDetail(path, file.errorString() + QLatin1Char('.')));
  const qint64 size = file.size();
  if (size == 0) return Refuse(ctx, -1, QLatin1String(kTooFewRecords), error, FileDetail(path, QStringLiteral("The file is empty.")));

  // One read of the first kProbeBytes serves both the content probe and the early line-end check
  // below.
  const QByteArray head = file.read(kProbeBytes);
  const TextProbe probe = ProbeText(head);
  if (probe.kind == TextProbe::Kind::Binary) {
    QString reason = QStringLiteral("It holds binary data, not text (byte %1 is a control character).").arg(probe.binaryAt + 1);
    if (!probe.looksLike.isEmpty()) reason += QLatin1Char(' ') + probe.looksLike;
    return Refuse(ctx, -1, QLatin1String(kNotRecognised), error, FileDetail(path, reason));
  }
  if (probe.kind == TextProbe::Kind::Utf16)
    return Refuse(ctx, -1, QLatin1String(kNotRecognised), error,
                  FileDetail(path, QStringLiteral("It is UTF-16 text; save it as UTF-8 or Windows-1252 (ANSI) text.")));
  // Size is tested only after the probe, so a small binary or UTF-16 file is given that reason
  // rather than this one.
  if (size < kMinTextBytes)
    return Refuse(ctx, -1, QLatin1String(kTooFewRecords), error,
                  FileDetail(path, QStringLiteral("It holds %1 bytes; a text file needs at least %2.").arg(size).arg(kMinTextBytes)));
  // Lines may end in LF, CR LF or CR alone, the same way throughout; a line
  // end must come early.
  const QByteArray start = head.mid(probe.bomBytes, 5001);
  // The window starts after the byte-order mark and is also bounded by the length of head. With no
  // CR or LF in it, the file is refused as having no usable lines.
  if (!start.contains('\n') && !start.contains('\r'))
    return Refuse(ctx, -1, QLatin1String(kNotRecognised), error,
                  FileDetail(path, QStringLiteral("No line ends within its first 5001 characters.")));
  // ScanLineEnds reads from the current position, so this seek passes over the byte-order mark.
  // The whole file is scanned, not just the sample lines read below, so a mix far past them still
  // refuses the file.
  file.seek(probe.bomBytes);
  const LineEndScan ends = ScanLineEnds(&file);
  if (ends.readError)
    return Refuse(ctx, -1, QLatin1String(kCannotOpen), error, FileDetail(path, file.errorString() + QLatin1Char('.')));
  if (ends.mixedLine > 0) return Refuse(ctx, -1, QLatin1String(kMixedLineEnds), error, FileDetail(path, MixedLineEndsReason(ends)));

  Recognition rec;
  rec.encoding = probe.encoding;
  // The seek goes back to 0 rather than to the mark, because the reader passes over bomBytes
  // itself and counts them in BytesRead.
  file.seek(0);
  TextLineReader reader(&file, probe.encoding, probe.bomBytes);
  // At least one and at most kMaxSampleLines lines are read, whatever the context asks for.
  // Reaching End first leaves fewer lines, which is checked below.
  const int wanted = std::clamp(ctx.previewRecords, 1, kMaxSampleLines);
  QString line;
  while (rec.sampleLines.size() < wanted) {
    const TextLineReader::Status s = reader.Next(&line);
    if (s == TextLineReader::Status::End) break;
    if (s == TextLineReader::Status::TooLong)
      return Refuse(ctx, -1, QLatin1String(kNotRecognised), error,
                    FileDetail(path, QStringLiteral("Line %1 is longer than the %2 bytes a line may hold.")
                                         .arg(reader.LineNumber())
                                         .arg(TextLineReader::kMaxLineBytes)));
    if (s == TextLineReader::Status::ReadError)
      return Refuse(ctx, -1, QLatin1String(kCannotOpen), error, FileDetail(path, file.errorString() + QLatin1Char('.')));
    if (s == TextLineReader::Status::MixedLineEnds)
      return Refuse(ctx, -1, QLatin1String(kMixedLineEnds), error, FileDetail(path, MixedLineEndsReason(reader.Mixed())));
    rec.sampleLines << line;
  }
  // The reader may settle an Ascii probe as UTF-8 or Windows-1252 while it reads, so the reader's
  // encoding replaces the probe's.
  rec.encoding = reader.Encoding();
  const int n = static_cast<int>(rec.sampleLines.size());
  if (n < kMinSampleLines)
    return RefuseNumbered(ctx, -1, 3, FileDetail(path, QStringLiteral("It has %1 lines; at least %2 are needed.").arg(n).arg(kMinSampleLines)));

  // This tells whether every sample line has the same length in UTF-16 units; the result is passed
  // to AnalyseLine for each line.
  bool allEqual = true;
  for (const QString& l : rec.sampleLines) allEqual = allEqual && l.size() == rec.sampleLines.front().size();

  LayoutDescription& layout = description.layout;
  std::vector<std::pair<QString, int>> formats;
  std::vector<std::pair<char16_t, int>> delimiters;
  int quotedLines = 0;
  int maxFields = 0;
  QChar quote = QLatin1Char(' ');
  // The layout arrays number lines and fields from 1, while the analysis gives 0-based starts and
  // widths, hence the k - 1.
  for (int i = 1; i <= n; ++i) {
    const LineAnalysis a = AnalyseLine(rec.sampleLines[i - 1], allEqual);
    vote(&formats, a.formatName);
    vote(&delimiters, a.delimiter.unicode());
    auto& starts = layout.SampleStarts[static_cast<std::size_t>(i)];
    auto& widths = layout.SampleWidths[static_cast<std::size_t>(i)];
    for (int k = 1; k <= a.fieldCount; ++k) {
      starts[static_cast<std::size_t>(k)] = a.starts[static_cast<std::size_t>(k - 1)];
      widths[static_cast<std::size_t>(k)] = a.widths[static_cast<std::size_t>(k - 1)];
    }
    // Widths from lines of other formats are merged field by field as maxima. A fixed-width line
    // replaces the widths outright, but only when it has more fields than any earlier line. For
    // example, delimited widths {3,8} followed by a fixed-width line of {5,5,5} give {5,5,5}.
    if (a.formatName != QLatin1String(kFormatFixedWidth)) {
      for (int k = 1; k <= a.fieldCount; ++k)
        layout.FieldWidths[static_cast<std::size_t>(k)] =
            std::max(layout.FieldWidths[static_cast<std::size_t>(k)], a.widths[static_cast<std::size_t>(k - 1)]);
    } else if (a.fieldCount > maxFields) {
      for (int k = 1; k <= a.fieldCount; ++k) layout.FieldWidths[static_cast<std::size_t>(k)] = a.widths[static_cast<std::size_t>(k - 1)];
    }
    maxFields = std::max(maxFields, a.fieldCount);
    // A space means the analysis found no quote. The character kept is the one from the last
    // quoted line.
    if (a.quoteChar != QLatin1Char(' ')) {
      ++quotedLines;
      quote = a.quoteChar;
    }
  }
  layout.FieldCount = maxFields;
  layout.QuoteChar = quote;

  // This is the plurality format, with ties going to the format seen first. If Unknown wins, the
  // file is refused even when other layouts were seen.
  const QString format = winner(formats);
  if (format == QLatin1String(kFormatUnknown))
    return RefuseNumbered(ctx, -2, 4, FileDetail(path, UnknownLayoutReason(rec.sampleLines)));
  int formatLines = 0;
  for (const auto& [f, count] : formats)
    if (f == format) formatLines = count;
  // This is an integer percentage. With 10 lines, 1 line in the winning format gives 10 and
  // refuses the file, while 2 lines give 20 and pass.
  if (formatLines * 100 / n < 20)
    return RefuseNumbered(ctx, -2, 5, FileDetail(path, QStringLiteral("Only %1 of its first %2 lines share one layout.").arg(formatLines).arg(n)));
  layout.FormatName = format;
  // Quoted text needs at least 80 in 100 lines quoted, with the percentage truncated: 8 of 10
  // gives 80 and counts, but 8 of 11 gives 72 and does not.
  layout.QuotedText = quotedLines * 100 / n >= 80;
  // The delimiter is voted over every sample line, whatever format each line was given.
  layout.Delimiter = QChar(winner(delimiters));

  // A quote that is not closed on its line would swallow the rest of the line.
  if (format == QLatin1String(kFormatDelimited)) {
    // SplitDelimited is run only for its result; the field and the per-field callback are
    // discarded. Because the samples start at the file's first line, i is also the line's number
    // in the file.
    QString field;
    for (int i = 1; i <= n; ++i)
      if (!SplitDelimited(rec.sampleLines[i - 1], layout.Delimiter, &field, [](int, const QString&) {}))
        return Refuse(ctx, -1, QStringLiteral("Twinsift cannot open this file because a line has a quote that is not closed."),
                      error, FileDetail(path, QStringLiteral("Line %1 opens a quote and ends inside it.").arg(i)));
  }
  // Any width beyond kMaxColumnWidth is cut to it, and widthsCapped counts how many fields were
  // cut.
  for (int k = 1; k <= layout.FieldCount; ++k) {
    int& w = layout.FieldWidths[static_cast<std::size_t>(k)];
    if (w > tables::kMaxColumnWidth) {
      w = tables::kMaxColumnWidth;
      ++rec.widthsCapped;
    }
  }
  return rec;
}

}  // namespace twinsift::import
