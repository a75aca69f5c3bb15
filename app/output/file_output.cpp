/*
 * Writes the work table's records to an output file in the source's own format, and works out the
 * names, filters and extensions the save dialog offers. A caller reaches WriteRecords, either by
 * the dialog (outputRecords) or directly, after Connect has supplied the job's tables, source and
 * progress. WriteRecords validates the target, builds an OutputLayout from the source, widens the
 * field widths for dBase, then creates the sink and streams the selected records through a
 * SinkFeeder. The feeder hands batches to a second thread when engine workers exist, so reading
 * the table and formatting lines overlap. Counts gathered in stats_ feed the progress display and
 * the completion message.
 */
#include "output/file_output.h"

#include <QFileInfo>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "enginehost/engine_workers.h"
#include "import/source_format.h"
#include "import/import_source.h"
#include "import/work_table.h"
#include "matching/results.h"
#include "output/output_target.h"
#include "output/record_sink.h"
#include "output/replacing_file.h"
#include "output/table_output.h"
#include "output/text_output.h"
#include "services/prompt.h"
#include "services/progress.h"

namespace twinsift::output {
namespace {

using import::SourceFormat;

// The writing side of each source format: its sink, the save dialog's
// default extension and the filter it offers when the format fixes one
// (otherwise the source's extension chooses: OutputFilter). A layout of no
// known format is written as delimited text.
struct OutputFormatRow {
  SourceFormat format;
  // Factory that opens the target for writing; WriteRecords catches the OutputError it throws as a
  // locked file.
  std::unique_ptr<RecordSink> (*sink)(const QString& target, const OutputLayout& layout);
  const char* defaultExtension;
  const char* filter;  // null: by the source's extension
  bool dBase;          // a dBase table: fields widened to the longest value
};

// Looked up by outputRow; an Access source has no writer of its own, so its row writes a dBase
// table.
const OutputFormatRow kOutputFormats[] = {
    {SourceFormat::Delimited, CreateDelimitedSink, "txt", nullptr, false},
    {SourceFormat::FixedWidth, CreateFixedWidthSink, "txt", nullptr, false},
    {SourceFormat::FoxPro, CreateDbfSink, "dbf", nullptr, true},
    {SourceFormat::Access, CreateDbfSink, "dbf", "FoxPro /DBase Files|*.dbf", true},  // no Access writer here
    {SourceFormat::Excel, CreateXlsxSink, "xlsx", "Excel Files|*.xlsx", false},
};

// A name SourceFormatNamed does not recognise is treated as delimited text.
SourceFormat formatOf(const QString& formatName) {
  return import::SourceFormatNamed(formatName).value_or(SourceFormat::Delimited);
}

// A format with no row here falls back to the first row, the delimited writer.
const OutputFormatRow& outputRow(const QString& formatName) {
  const SourceFormat f = formatOf(formatName);
  for (const OutputFormatRow& r : kOutputFormats)
    if (r.format == f) return r;
  return kOutputFormats[0];
}

// Example: "/d/cust.csv" has suffix "csv", so 11 - 3 - 1 = 7 characters are kept, giving
// "/d/cust".
QString withoutExtension(const QFileInfo& info) {
  const QString suffix = info.suffix();
  const QString path = info.filePath();
  return suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
}

// Any record type other than deleted or all records gets "_unique".
QString recordTypeSuffix(const QString& recordType) {
  if (recordType == kDeletedRecords) return QStringLiteral("_deleted");
  if (recordType == kAllRecords) return QStringLiteral("_allrecords");
  return QStringLiteral("_unique");
}

// Widens each dBase output field that a value written is longer than, up to
// the widest field dBase allows; the source's widths stay where they hold
// every value, so a dBase source goes out with its own layout. Returns why
// the records cannot go out whole (a value longer than any dBase field), or
// an empty string.
QString fitDbfWidths(tables::Table& table, int fieldCount, int delflag, bool all, bool wantDeleted, std::vector<int>* widths) {
  // -1 when the table has no UNIQUE_REF, in which case the message reports the record as 0.
  const int ref = table.fieldIndex(QStringLiteral("UNIQUE_REF"));
  std::vector<int> read;
  for (int k = 0; k < fieldCount; ++k) read.push_back(k);
  if (delflag >= 0) read.push_back(delflag);
  if (ref >= 0) read.push_back(ref);
  tables::Cursor cursor = table.cursor(QString(), read);
  for (; !cursor.atEnd(); cursor.next()) {
    // Selects the same records as writeAll: all of them, or those whose DELFLAG blankness matches
    // wantDeleted.
    const bool deleted = delflag >= 0 && !cursor.text(delflag).trimmed().isEmpty();
    if (!all && deleted != wantDeleted) continue;
    for (int k = 0; k < fieldCount; ++k) {
      const int length = static_cast<int>(cursor.text(k).size());
      int& width = (*widths)[static_cast<std::size_t>(k)];
      // Widths only grow: a width of 10 and a value of 14 characters make the width 14, and a
      // later value of 12 leaves it at 14.
      if (length <= width) continue;
      // Checked only once a value already exceeds the current width; the partly widened widths are
      // of no further use, since the caller stops.
      if (length > tables::kMaxColumnWidth)
        return QStringLiteral("Record %1 holds a value of %2 characters in column %3; a dBase field holds at most %4, so the "
                              "records cannot be written whole in this format.")
            .arg(ref >= 0 ? cursor.text(ref).toLongLong() : 0)
            .arg(length)
            .arg(k + 1)
            .arg(tables::kMaxColumnWidth);
      width = length;
    }
  }
  return QString();
}

// Whether a stored value is blank as QString::trimmed sees it (nothing but
// white space); plain ASCII is decided on its bytes.
bool isBlank(std::string_view utf8) {
  // An empty value counts as blank; ASCII white space is space plus tab through carriage return
  // (bytes 9 to 13).
  for (const char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    // At the first non-ASCII byte the whole value is decoded so that Unicode white space is judged
    // as Qt judges it.
    if (b >= 0x80) return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).trimmed().isEmpty();
    if (b != ' ' && (b < '\t' || b > '\r')) return false;
  }
  return true;
}

// The length of a stored value as a QString counts it (UTF-16 code units).
qsizetype textLength(std::string_view utf8) {
  // Example: "é" is two UTF-8 bytes but one UTF-16 unit, so non-ASCII text is decoded to count it.
  for (const char ch : utf8)
    if (static_cast<unsigned char>(ch) >= 0x80) return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).size();
  return static_cast<qsizetype>(utf8.size());
}

// Takes the records to the sink on a thread of its own, in batches, so that
// reading the table and making the lines each have a core. The sink is used
// by that thread alone until Finish, which waits for it and finishes the
// sink; what the sink throws comes back from a later Write or from Finish.
// Without the thread (`onThread` false) each record goes to the sink at once.
class SinkFeeder {
 public:
  // The thread is started in the body, after every member that run() uses has been constructed.
  SinkFeeder(RecordSink& sink, bool onThread) : sink_(sink) {
    if (onThread) thread_ = std::thread([this] { run(); });
  }
  ~SinkFeeder() {
    // After Finish has joined the thread, or without a thread, there is nothing to stop.
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      full_.clear();  // left unwritten: the sink is dropped unfinished
      ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  SinkFeeder(const SinkFeeder&) = delete;
  SinkFeeder& operator=(const SinkFeeder&) = delete;

  // The values are copied before Write returns.
  void Write(const std::vector<std::string_view>& values, bool deleted) {
    // Without a thread a sink failure throws straight out of this call.
    if (!thread_.joinable()) {
      sink_.WriteUtf8(values, deleted);
      return;
    }
    // Example: values "ab", "" and "c" append "abc" and the ends 2, 2, 3; an empty value is an end
    // equal to the previous one.
    for (const std::string_view v : values) {
      current_.bytes.append(v);
      current_.ends.push_back(current_.bytes.size());
    }
    current_.fields = values.size();
    current_.deleted.push_back(deleted);
    // Each full batch of 1024 records is queued; hand() may block until the writer thread makes
    // room.
    if (current_.deleted.size() >= kBatchRecords) hand();
  }

  void Finish() {
    if (thread_.joinable()) {
      // The last, partly filled batch is queued before the thread is told to end.
      if (!current_.deleted.empty()) hand();
      {
        const std::lock_guard lock(mutex_);
        ending_ = true;
      }
      changed_.notify_all();
      thread_.join();
      // A failure on the thread is rethrown before sink_.Finish, so a failed sink is never
      // finished.
      if (failed_) std::rethrow_exception(failed_);
    }
    sink_.Finish();
  }

 private:
  // With at most 8 batches queued, one being filled and one being written, memory stays bounded
  // however large the table.
  static constexpr std::size_t kBatchRecords = 1024;
  static constexpr std::size_t kBatchesAhead = 8;

  // Records with their values laid end to end.
  struct Batch {
    std::string bytes;
    std::vector<std::size_t> ends;  // where each value ends
    std::vector<bool> deleted;      // one a record
    std::size_t fields = 0;         // values a record
    void clear() {
      bytes.clear();
      ends.clear();
      deleted.clear();
    }
  };

  void hand() {
    std::unique_lock lock(mutex_);
    // failed_ also ends the wait, since after a failure the writer thread has quit and would never
    // free a slot.
    changed_.wait(lock, [this] { return full_.size() < kBatchesAhead || failed_; });
    if (failed_) std::rethrow_exception(failed_);
    // The filled batch is moved to the queue and a written one reused, so its buffers' capacity is
    // not allocated again.
    full_.push_back(std::move(current_));
    if (spare_.empty()) {
      current_ = Batch{};
    } else {
      current_ = std::move(spare_.back());
      spare_.pop_back();
    }
    lock.unlock();
    // Notified after unlocking, so the woken writer thread can take the lock at once.
    changed_.notify_all();
  }

  void run() {
    std::vector<std::string_view> values;
    for (;;) {
      Batch batch;
      {
        std::unique_lock lock(mutex_);
        // The thread ends only once ending_ is set and the queue is empty, so every batch queued
        // before Finish is written first.
        changed_.wait(lock, [this] { return !full_.empty() || ending_; });
        if (full_.empty()) return;
        batch = std::move(full_.front());
        full_.pop_front();
      }
      // Wakes a producer waiting in hand() for the slot just freed.
      changed_.notify_all();
      try {
        values.resize(batch.fields);
        // value indexes ends across the whole batch, while start carries on from the previous
        // value's end; with ends 2, 2, 3 the views are bytes 0-2, 2-2 and 2-3.
        std::size_t value = 0, start = 0;
        for (std::size_t r = 0; r < batch.deleted.size(); ++r) {
          for (std::size_t k = 0; k < batch.fields; ++k, ++value) {
            values[k] = std::string_view(batch.bytes).substr(start, batch.ends[value] - start);
            start = batch.ends[value];
          }
          sink_.WriteUtf8(values, batch.deleted[r]);
        }
      } catch (...) {
        {
          const std::lock_guard lock(mutex_);
          failed_ = std::current_exception();
          // Queued batches are dropped after a failure; hand() and Finish see failed_ and rethrow
          // it.
          full_.clear();
        }
        changed_.notify_all();
        return;
      }
      // clear() keeps the buffers' capacity for the next time hand() takes this batch from spare_.
      batch.clear();
      const std::lock_guard lock(mutex_);
      spare_.push_back(std::move(batch));
    }
  }

  RecordSink& sink_;
  Batch current_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> full_;    // handed, not yet written
  std::vector<Batch> spare_;  // written, for reuse
  bool ending_ = false;
  std::exception_ptr failed_;
  std::thread thread_;
};

}  // namespace

// Also names the dBase table written in place of an Access database.
QString OutputTableName(const QString& recordType) {
  if (recordType == kDeletedRecords) return QStringLiteral("DeletedRecords");
  if (recordType == kAllRecords) return QStringLiteral("AllRecords");
  return QStringLiteral("UniqueRecords");
}

// Example: source "/d/cust.csv" with unique records suggests "/d/cust_unique.csv"; an Excel source
// always gets ".xlsx", and an Access source gets "UniqueRecords.dbf" beside the source.
QString SuggestedOutputName(const QString& formatName, const QString& sourceFile, const QString& recordType) {
  const QFileInfo info(sourceFile);
  const SourceFormat format = formatOf(formatName);
  if (format == SourceFormat::Access)
    return info.absolutePath() + QLatin1Char('/') + OutputTableName(recordType) + QStringLiteral(".dbf");
  const QString suffix = recordTypeSuffix(recordType);
  if (format == SourceFormat::Excel) return withoutExtension(info) + suffix + QStringLiteral(".xlsx");
  return info.suffix().isEmpty() ? sourceFile + suffix : withoutExtension(info) + suffix + QLatin1Char('.') + info.suffix();
}

// Returns an empty filter when the format fixes none and the source's extension is none of the
// four listed.
QString OutputFilter(const QString& formatName, const QString& sourceFile) {
  if (const char* filter = outputRow(formatName).filter) return QLatin1String(filter);
  const QString ext = QFileInfo(sourceFile).suffix().toLower();
  if (ext == QLatin1String("txt")) return QStringLiteral("Text Files|*.txt");
  if (ext == QLatin1String("csv")) return QStringLiteral("Excel Files|*.csv");
  if (ext == QLatin1String("dat")) return QStringLiteral("Fixed Width Files|*.dat;*.sdf");
  if (ext == QLatin1String("dbf")) return QStringLiteral("FoxPro /DBase Files|*.dbf");
  return QString();
}

QString OutputDefaultExtension(const QString& formatName) {
  return QLatin1String(outputRow(formatName).defaultExtension);
}

// Example: for an Access source, "/out/db.mdb" becomes "/out/UniqueRecords.dbf"; for Excel,
// "/out/x.xls" becomes "/out/x.xlsx". The extension test ignores letter case.
QString OutputTargetFile(const QString& formatName, const QString& outputFileName, const QString& recordType) {
  const QFileInfo info(outputFileName);
  const QString ext = info.suffix().toLower();
  const SourceFormat format = formatOf(formatName);
  if (format == SourceFormat::Access && ext == QLatin1String("mdb"))
    return info.path() + QLatin1Char('/') + OutputTableName(recordType) + QStringLiteral(".dbf");
  if (format == SourceFormat::Excel && ext == QLatin1String("xls")) return outputFileName + QLatin1Char('x');
  return outputFileName;
}

TFileOutput::TFileOutput(services::Prompt& prompt, SaveFileChooser chooser) : prompt_(prompt), chooser_(std::move(chooser)) {}

// Must come before any write, since WriteRecords dereferences the source and work-table pointers
// kept here.
void TFileOutput::Connect(const JobContext& job) {
  results_ = job.results;
  progress_ = job.progress;
  engineHost_ = job.engineHost;
  parameters_ = job.parameters;
  work_ = job.workTable;
  source_ = job.source;
}

// RecordType is set before the dialog; a cancelled dialog returns an empty name and nothing is
// written.
void TFileOutput::outputRecords(const QString& recordType) {
  const QString format = source_->layout.FormatName;
  dlg_Browse.title = QStringLiteral("Output %1").arg(recordType);
  dlg_Browse.defaultExtension = OutputDefaultExtension(format);
  dlg_Browse.overwritePrompt = true;  // every output here is a file of its own
  RecordType = recordType;
  dlg_Browse.initialFolder = QFileInfo(source_->SourceFile).absolutePath();
  dlg_Browse.fileName = SuggestedOutputName(format, source_->SourceFile, recordType);
  dlg_Browse.filter = OutputFilter(format, source_->SourceFile);
  const QString chosen = chooser_(dlg_Browse);
  if (chosen.isEmpty()) return;
  OutputFileName = chosen;
  WriteRecords();
}

// The entry point without a dialog; it returns whether the file was written.
bool TFileOutput::WriteRecords(const QString& recordType, const QString& outputFileName) {
  RecordType = recordType;
  OutputFileName = outputFileName;
  return WriteRecords();
}

// The detail goes below the text, after a blank line.
void TFileOutput::error(const QString& text, const QString& detail) {
  prompt_.message(text + QStringLiteral("\n\n") + detail, QStringLiteral("Error"), services::Prompt::Icon::Error);
}

// Each counter is reported against the records read so far, not against the table's total.
void TFileOutput::showProgress(int percent) {
  if (!progress_) return;
  using services::Counter;
  progress_->StepDone(percent);
  progress_->RecordsDone(stats_.read);
  const std::pair<Counter, qint64> counts[] = {
      {Counter::RecordsSkipped, stats_.skipped},       {Counter::RecordsOutput, stats_.written},
      {Counter::BlankNames, stats_.blankNames},         {Counter::BlankPostcodes, stats_.blankPostcodes},
      {Counter::BlankAddress1, stats_.blankAddress1},   {Counter::Truncation, stats_.truncation}};
  for (const auto& [counter, value] : counts) progress_->Count(counter, value, stats_.read);
}

// The checks run in order: the source file, Twinsift's own tables, then whether the path can be
// written; the first one that fails is reported and true is returned.
bool TFileOutput::refuseTarget(const QString& target) {
  if (SameFile(target, source_->SourceFile)) {
    error(QStringLiteral("The output file cannot be the source file itself. Please choose another name."),
          QStringLiteral("File: ") + target);
    return true;
  }
  // results_ is null when no results object was connected, so only the work table is compared.
  if (SameFile(target, work_->TablePath()) || (results_ && SameFile(target, results_->TablePath()))) {
    error(QStringLiteral("The output file cannot be one of Twinsift's own work tables. Please choose another name."),
          QStringLiteral("File: ") + target);
    return true;
  }
  if (const QString problem = OutputPathProblem(target); !problem.isEmpty()) {
    error(QStringLiteral("Cannot create output file - it may be locked by another application"),
          QStringLiteral("File: %1\n%2").arg(target, problem));
    return true;
  }
  return false;
}

// FieldWidths and TableFieldNames are read from index 1, SourceFieldNames from index 0; a missing
// or empty source name falls back to the table's name.
OutputLayout SourceOutputLayout(const import::ImportSource& source, const QString& recordType, bool* headerLost) {
  const import::LayoutDescription& layout = source.layout;
  OutputLayout out;
  out.delimiter = layout.Delimiter;
  out.quoteChar = layout.QuoteChar;
  out.quotedText = layout.QuotedText;
  out.withMarker = recordType == kAllRecords;
  for (int k = 1; k <= layout.FieldCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    out.widths.push_back(layout.FieldWidths[i]);
    const bool named = k - 1 < static_cast<int>(layout.SourceFieldNames.size()) && !layout.SourceFieldNames[i - 1].isEmpty();
    out.fieldNames.push_back(named ? layout.SourceFieldNames[i - 1] : layout.TableFieldNames[i]);
  }
  *headerLost = false;
  // Encoding, byte order mark and header line are taken again from the source file for text
  // formats only.
  if (!import::IsTableFormat(layout.FormatName)) {
    const SourceTextFacts facts = ReadSourceTextFacts(source.SourceFile);
    out.encoding = facts.encoding;
    out.byteOrderMark = facts.byteOrderMark;
    // When the source had a header but its first line cannot be read again, the output has no
    // header line and headerLost tells the caller.
    if (layout.HeaderFlag || layout.HeaderLines > 0) {
      out.hasHeaderLine = facts.found;
      out.headerLine = facts.firstLine;
      *headerLost = !facts.found;
    }
  }
  return out;
}

bool WritesDbase(const QString& formatName) { return outputRow(formatName).dBase; }

std::unique_ptr<RecordSink> CreateOutputSink(const QString& formatName, const QString& target, const OutputLayout& layout) {
  return outputRow(formatName).sink(target, layout);
}

// Every record is read; the all-records type writes each one with its marker, otherwise only those
// whose deleted state matches are written and the rest are counted as skipped.
void TFileOutput::writeAll(tables::Table& table, RecordSink& sink, const RecordColumns& c) {
  const bool withMarker = RecordType == kAllRecords;
  const bool wantDeleted = RecordType == kDeletedRecords;
  const int fieldCount = static_cast<int>(c.widths.size());
  const qint64 count = table.recordCount();
  if (progress_) progress_->BeginStep(services::Step::Export, 100, 0);
  int shownPercent = -1;
  // The values go to the sink as the table's UTF-8 bytes, valid until the
  // cursor moves.
  std::vector<std::string_view> values(static_cast<std::size_t>(fieldCount));
  // The source's columns and the few the statistics look at; not the
  // generated ones.
  std::vector<int> read;
  // Only the source's fields, which come first in the table, and the marker and statistics columns
  // that exist are read.
  for (int k = 0; k < fieldCount; ++k) read.push_back(k);
  for (const int k : {c.delflag, c.name, c.postcode, c.address1})
    if (k >= 0) read.push_back(k);
  tables::Cursor cursor = table.cursor(QString(), read);
  // The writer thread is used only when engine workers are configured.
  SinkFeeder feeder(sink, EngineWorkers::DefaultCount() > 0);
  for (; !cursor.atEnd(); cursor.next()) {
    // A stop leaves the loop; the records written so far still go out and the sink is finished
    // below.
    if (progress_ && progress_->StopRequested()) break;
    ++stats_.read;
    const bool deleted = c.delflag >= 0 && !isBlank(cursor.utf8(c.delflag));
    if (withMarker || deleted == wantDeleted) {
      bool full = false;
      for (int k = 0; k < fieldCount; ++k) {
        const std::string_view v = cursor.utf8(k);
        values[static_cast<std::size_t>(k)] = v;
        // A record counts once toward truncation if any non-empty value fills its column's full
        // width, whatever the number of such values.
        if (!v.empty() && textLength(v) >= c.widths[static_cast<std::size_t>(k)]) full = true;
      }
      feeder.Write(values, deleted);
      ++stats_.written;
      if (c.name >= 0 && isBlank(cursor.utf8(c.name))) ++stats_.blankNames;
      if (c.postcode >= 0 && isBlank(cursor.utf8(c.postcode))) ++stats_.blankPostcodes;
      if (c.address1 >= 0 && isBlank(cursor.utf8(c.address1))) ++stats_.blankAddress1;
      if (full) ++stats_.truncation;
    } else {
      ++stats_.skipped;
    }
    // Example: 250 records give 0 percent for the first two records and 1 percent at record three;
    // progress is reported only when the whole percent changes. An empty table counts as 100.
    const int percent = count > 0 ? static_cast<int>(stats_.read * 100 / count) : 100;
    if (percent != shownPercent) {
      shownPercent = percent;
      showProgress(percent);
    }
  }
  // Reports once more after the loop, as 0 when no record was read, so the final counts are shown.
  showProgress(shownPercent < 0 ? 0 : shownPercent);
  // Sink failures still pending on the writer thread surface here as an OutputError.
  feeder.Finish();
}

QString TFileOutput::completionText(const QString& target, bool headerLost) const {
  QString text = QStringLiteral("%1 records have been output!").arg(stats_.written);
  if (formatOf(source_->layout.FormatName) == SourceFormat::Access)
    text += QStringLiteral("\n\nAccess databases cannot be written here, so the records are in the dBase table \"%1\" "
                           "(which Access can import):\n%2")
                .arg(OutputTableName(RecordType), target);
  else
    text += QStringLiteral("\n\nThe records are in the file:\n%1").arg(target);
  if (headerLost)
    text += QStringLiteral("\n\nThe source's header line could not be read again (%1 cannot be opened), so the output starts "
                           "with the first record.")
                .arg(source_->SourceFile);
  return text;
}

bool TFileOutput::WriteRecords() {
  // Counts and the written file are reset, so a failed call leaves writtenFile_ empty.
  stats_ = ExportStatistics{};
  writtenFile_.clear();
  const QString format = source_->layout.FormatName;
  // A closed work table that is there is opened (shared) for reading.
  if (!work_->WorkTable1() && tables::Table::exists(work_->TablePath())) work_->OpenWorkTable1(tables::Table::Mode::Shared);
  tables::Table* table = work_->WorkTable1();
  if (!table) {
    error(QStringLiteral("There are no records to output: no file has been imported."), QStringLiteral("File: ") + OutputFileName);
    return false;
  }
  if (OutputFileName.trimmed().isEmpty()) {
    error(QStringLiteral("Please specify a valid filename!"), QStringLiteral("No output file was named."));
    return false;
  }
  const QString target = OutputTargetFile(format, OutputFileName, RecordType);
  if (refuseTarget(target)) return false;

  bool headerLost = false;
  OutputLayout out = SourceOutputLayout(*source_, RecordType, &headerLost);
  // The record count plus one row for the header must fit on the sheet, so the message gives one
  // less than kMaxSheetRows as the limit.
  if (formatOf(format) == SourceFormat::Excel && table->recordCount() + 1 > kMaxSheetRows) {
    error(QStringLiteral("The records do not fit on one Excel sheet (at most %1 rows); please output them as another format.").arg(kMaxSheetRows - 1),
          QStringLiteral("File: ") + target);
    return false;
  }

  // Where the values and markers are in the work table.
  RecordColumns columns;
  columns.delflag = table->fieldIndex(QStringLiteral("DELFLAG"));
  columns.name = table->fieldIndex(QStringLiteral("NAME"));
  // ZIP is used in place of POSTCODE; fieldIndex gives the column that the writer skips when it is
  // negative.
  columns.postcode = table->hasField(QStringLiteral("POSTCODE")) ? table->fieldIndex(QStringLiteral("POSTCODE"))
                                                                 : table->fieldIndex(QStringLiteral("ZIP"));
  columns.address1 = table->fieldIndex(QStringLiteral("ADDRESS1"));
  // The first FieldCount columns of the work table are the source's fields, in the source's order.
  for (int k = 0; k < source_->layout.FieldCount; ++k) columns.widths.push_back(table->columns()[static_cast<std::size_t>(k)].width);

  const OutputFormatRow& row = outputRow(format);
  // Widths are fitted before the sink is created, so a value too long for dBase stops the output
  // before any file is opened.
  if (row.dBase) {
    if (const QString problem = fitDbfWidths(*table, source_->layout.FieldCount, columns.delflag, RecordType == kAllRecords,
                                             RecordType == kDeletedRecords, &out.widths);
        !problem.isEmpty()) {
      error(QStringLiteral("The output could not be written; no file was changed."), QStringLiteral("File: %1\n%2").arg(target, problem));
      return false;
    }
  }

  std::unique_ptr<RecordSink> sink;
  try {
    sink = row.sink(target, out);
  } catch (const OutputError& e) {
    error(QStringLiteral("Cannot create output file - it may be locked by another application"), e.reason());
    return false;
  }
  try {
    writeAll(*table, *sink, columns);
  } catch (const OutputError& e) {
    // The feeder's thread has already been joined during unwinding, so the sink is no longer in
    // use when it is dropped unfinished here.
    sink.reset();
    error(QStringLiteral("The output could not be written; no file was changed."), e.reason());
    return false;
  }
  // Set only after every record has gone out and the sink has finished.
  writtenFile_ = target;
  prompt_.message(completionText(target, headerLost), QStringLiteral("Output Complete"), services::Prompt::Icon::Information);
  return true;
}

}  // namespace twinsift::output
