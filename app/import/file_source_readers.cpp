/*
 * Reads an import source in four ways (delimited or fixed-width text, dBase, Access or Excel) and
 * hands each record to the sink as a numbered list of column values. Every reader runs the same
 * way: begin resets the per-load state, newRecord and store build the record, and yield or
 * yieldRow passes it on and asks about a stop. end reports lines with too many values, and fail
 * shows and throws bad input. Values past the layout's FieldCount are dropped, and the line is
 * counted once for the warning.
 */
#include "import/file_source_readers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include "import/database_source.h"
#include "import/delimited_splitter.h"
#include "import/import_source.h"
#include "import/source_format.h"
#include "import/source_error.h"
#include "import/text_line_reader.h"
#include "services/prompt.h"
#include "services/progress.h"
#include "tables/column.h"
#include "tables/dbf_file.h"

namespace twinsift::import {
void FileSourceReaders::begin(const ImportSource& source) {
  extraLines_ = 0;
  firstExtraLine_ = 0;
  extraInLine_ = false;
  // A layout count outside 0..kMaxFields is clamped, so store never keeps more than kMaxFields
  // values.
  fieldCount_ = std::clamp(source.layout.FieldCount, 0, kMaxFields);
  record_.fields.reserve(static_cast<std::size_t>(fieldCount_));
}

void FileSourceReaders::newRecord(int number) {
  record_.number = number;
  record_.fields.clear();
}

void FileSourceReaders::store(const QString& value) {
  // Once the record has fieldCount_ values, later ones are dropped and only flag the line;
  // readText turns the flag into the line count.
  if (static_cast<int>(record_.fields.size()) >= fieldCount_) {
    extraInLine_ = true;
    return;
  }
  record_.fields.push_back(value);
}

bool FileSourceReaders::yield(RecordSink& sink, qint64 bytesRead) {
  record_.bytesRead = bytesRead;
  sink.Take(record_);
  // With no progress object there is no stop, so the reader runs to the end of the source.
  return progress_ && progress_->StopRequested();
}

template <typename Values>
bool FileSourceReaders::yieldRow(RecordSink& sink, int number, const Values& values, qint64& bytes) {
  // Rows before the range are passed over without touching `bytes`; the first row past it ends the
  // loop as a stop does.
  if (number < range_.first) return false;
  if (number > range_.last) return true;
  newRecord(number);
  for (const QString& value : values) {
    // The position is counted in characters, not bytes: values "Ann" and "Bath" add 7.
    bytes += value.size();
    store(value);
  }
  return yield(sink, bytes);
}

int FileSourceReaders::end(const ImportSource& source, int count) {
  if (extraLines_ > 0 && prompt_)
    prompt_->message(QStringLiteral("%1 %2 more than the file's columns (the first is line %3). What lies past the last "
                                    "column is not imported and is not written back out.\n\n%4")
                         .arg(extraLines_)
                         .arg(extraLines_ == 1 ? QStringLiteral("line holds") : QStringLiteral("lines hold"))
                         .arg(firstExtraLine_)
                         .arg(FileDetail(source.SourceFile)),
                     QStringLiteral("Import"), services::Prompt::Icon::Warning);
  return count;
}

// The prompt shows the report before the throw, so callers only need to unwind.
void FileSourceReaders::fail(const QString& text, const QString& detail) {
  const SourceError e(text, QLatin1String(kErrorReadingFile), detail);
  if (prompt_) prompt_->message(e.Report(), e.caption(), services::Prompt::Icon::Warning);
  throw e;
}

template <typename PerLine>
int FileSourceReaders::readText(const ImportSource& source, RecordSink& sink, PerLine&& perLine) {
  begin(source);
  const QString& path = source.SourceFile;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("Twinsift cannot read this file."), FileDetail(path, file.errorString() + QLatin1Char('.')));
  const TextProbe probe = ProbeText(file.read(kProbeBytes));
  // A part read from a later offset skips the probe's byte-order mark and starts counting at first
  // - 1, so its lines keep the numbers a whole read gives them.
  const bool fromStart = range_.offset <= 0;
  file.seek(fromStart ? 0 : range_.offset);
  // An encoding given in the range wins over the probe, which only saw the part's first bytes.
  TextLineReader reader(&file, range_.encoding.value_or(probe.encoding), fromStart ? probe.bomBytes : 0);
  const bool header = source.layout.HeaderFlag;
  QString line;
  int count = fromStart ? 0 : range_.first - 1;
  for (;;) {
    // The last line of the range ends the loop before another line is read.
    if (count >= range_.last) break;
    const TextLineReader::Status s = reader.Next(&line);
    if (s == TextLineReader::Status::End) break;
    if (s == TextLineReader::Status::TooLong)
      fail(QStringLiteral("Twinsift cannot read this file because a line is too long."),
           FileDetail(path, QStringLiteral("Line %1 is longer than the %2 bytes a line may hold.")
                                .arg(count + 1)
                                .arg(TextLineReader::kMaxLineBytes)));
    if (s == TextLineReader::Status::ReadError)
      fail(QStringLiteral("Twinsift cannot read this file."), FileDetail(path, file.errorString() + QLatin1Char('.')));
    if (s == TextLineReader::Status::MixedLineEnds)
      fail(QStringLiteral("Twinsift cannot read this file because its lines end in different ways."),
           FileDetail(path, MixedLineEndsReason(reader.Mixed())));
    ++count;
    // A header line takes its number but gives no row.
    if (count == 1 && header) continue;
    newRecord(count);
    if (!perLine(line))
      fail(QStringLiteral("Twinsift cannot read this file because a line has a quote that is not closed."),
           FileDetail(path, QStringLiteral("Line %1 opens a quote and ends inside it.").arg(count)));
    if (extraInLine_) {
      // Only the first line holding extra values keeps its number; later ones only raise the
      // count.
      if (extraLines_++ == 0) firstExtraLine_ = count;
      extraInLine_ = false;
    }
    if (yield(sink, reader.BytesRead())) break;
  }
  return end(source, count);
}

int FileSourceReaders::ReadDelimited(const ImportSource& source, RecordSink& sink) {
  // One field buffer is reused across every line of the file.
  QString field;
  const QChar delimiter = source.layout.Delimiter;
  return readText(source, sink, [&](const QString& line) {
    // A false return from the splitter is reported by readText as a quote left open.
    return SplitDelimited(line, delimiter, &field, [&](int, const QString& value) { store(value); });
  });
}

int FileSourceReaders::ReadFixedWidth(const ImportSource& source, RecordSink& sink) {
  return readText(source, sink, [&](const QString& line) {
    qsizetype position = 0;
    // FieldWidths is indexed from 1. mid gives a shorter or empty value when the line ends early:
    // with widths 3 and 5, "ABCD" gives "ABC" and "D".
    for (int k = 1; k <= fieldCount_; ++k) {
      const int width = source.layout.FieldWidths[static_cast<std::size_t>(k)];
      store(line.mid(position, width));
      position += width;
    }
    // What lies past the layout's last column (beyond trailing spaces) has
    // no column; it is reported as extra values of a delimited line are.
    for (qsizetype i = position; i < line.size(); ++i)
      if (line[i] != QLatin1Char(' ')) {
        extraInLine_ = true;
        break;
      }
    return true;
  });
}

int FileSourceReaders::ReadDBase(const ImportSource& source, RecordSink& sink) {
  begin(source);
  const QString& path = source.SourceFile;
  // Only the dBase file's own errors are this reader's; the sink's reach the caller.
  auto failed = [&](const tables::TableError& e) { fail(QStringLiteral("Twinsift cannot read this dBase table."), FileDetail(path, e.message())); };
  std::unique_ptr<tables::DbfReader> dbf;
  try {
    dbf = std::make_unique<tables::DbfReader>(path);
  } catch (const tables::TableError& e) {
    // failed always throws, so dbf is set past this point.
    failed(e);
  }
  int count = 0;
  qint64 bytes = 0;
  QStringList values;
  const int records = dbf->recordCount();
  for (int r = 0; r < records; ++r) {
    try {
      // Deleted records are skipped without taking a number, so record numbers count only live
      // records.
      if (dbf->isDeleted(r)) continue;
      values = dbf->record(r);
    } catch (const tables::TableError& e) {
      failed(e);
    }
    // yieldRow sits outside the try, so the sink's own exceptions reach the caller unchanged.
    if (yieldRow(sink, ++count, values, bytes)) break;
  }
  return end(source, count);
}

int FileSourceReaders::ReadDatabase(const ImportSource& source, RecordSink& sink) {
  begin(source);
  const QString& path = source.SourceFile;
  DatabaseSource::Kind kind = DatabaseSource::Kind::Access;
  // An Excel source whose kind the file cannot tell is read as Xls; any other format is read as
  // Access.
  if (SourceFormatNamed(source.layout.FormatName) == SourceFormat::Excel && !DatabaseKindOf(path, &kind)) kind = DatabaseSource::Kind::Xls;
  std::unique_ptr<DatabaseSource> database;
  int count = 0;
  try {
    database = OpenDatabaseSource(path, kind);
    database->OpenTable(source.SourceTable);
    // The numbering starts after the header rows, so an Excel sheet's first data row is record 2,
    // as in the sheet.
    count = database->HeaderRows();
  } catch (const SourceError& e) {
    fail(e.text(), e.detail());
  }
  qint64 bytes = 0;
  std::vector<QString> values;
  for (;;) {
    try {
      if (!database->NextRow(&values)) break;
    } catch (const SourceError& e) {
      // The failing row's number is count + 1, the row that NextRow could not give.
      fail(e.text(), e.detail() + QStringLiteral("\nAt row %1.").arg(count + 1));
    }
    if (yieldRow(sink, ++count, values, bytes)) break;
  }
  return end(source, count);
}

}  // namespace twinsift::import
