// EngineRecordLoader: the import of a source into the work table. It drives
// the source's reader (source_record.h), makes each record's row, has the
// engine generate it, and appends the row with its saved engine record.
//
// Load empties the work table (TWorkTable::BeginLoading) and reads the
// ImportSource's file through the reader of its format (a layout of no known
// format is read as delimited text). Of each SourceRecord the reader yields
// (Take), the values go to the row's source columns, in order, and to the
// engine by their column's role (the ImportSource's RoleColumns): ADDRESSEE
// to Addressee (a value not blank once trimmed marks the addressee as
// supplied); PREFIX, FORENAMES, INITIALS and SURNAME are kept as name parts;
// ADDRESS1..9 to Address1..9; POSTCODE, ZIP, COMPANY, TELEPHONE and FAX to
// their engine fields; other columns to nothing. Only a value that is not
// empty is handed over, as read (not trimmed); a present count rises for a
// value whose first character is not a space. When no addressee was
// supplied it is assembled from the name parts (engine_record.h,
// SkippingEmptyParts).
//
// The record then goes to the engine with its batch (OrderedBatches):
// WipeInputFields, the puts, Generate, the generated columns and UNIQUE_REF
// (the record number in 10 digits) written into its row; then the complete
// row generated once more as the matching run reads it (EngineInput over the
// values the table will store) and that record saved. When its batch is
// taken back, in source order, the statistics are counted (the
// ImportSource's counters), the row appended with its saved record beside it
// (TWorkTable::SavedRecords), and the progress display updated: the step
// bar whenever the share read it can show (a tenth of a percent) changes and
// at the end of the file, the rest when the whole percentage changes; after
// the load the step bar is set to the last record's position when it is not
// shown yet (a reader whose positions never reach the file's size, such as
// a dBase or Access one).
//
// Worker threads. With SetWorkerThreads(n > 0) (the default is
// EngineWorkers::DefaultCount(), one worker on a two-core machine) the
// batches of kBatchRecords go to n workers, each with a replica of the
// engine made when the load starts, and come back in the order they were
// made, so the table is exactly the one thread's; with none, each record is
// a batch of its own, done on this thread as it is taken.
//
// Only an orderly end (a user's stop included) marks the table usable
// (TWorkTable::FinishLoading). An exception from the reader
// (import::SourceError for bad input, already shown to the user) or the
// engine (EngineError, reaching the caller when its batch comes back)
// leaves the work table closed and incomplete, and propagates. Holds (does
// not own) the work table, the engine host and the progress (which may be
// null). User-interface thread only.
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "import/source_record.h"
#include "import/work_table.h"
#include "lorvex_properties.h"
#include "matching/engine_input.h"

namespace lorvex {
class ILorvex2;
}
namespace twinsift {
template <typename Batch>
class OrderedBatches;
class SavedWorkingCopy;
class TLorvexControl;
}
namespace twinsift::services {
class Progress;
}

namespace twinsift::import {

struct ImportCounters;
struct ImportSource;

class EngineRecordLoader : private RecordSink {
 public:
  static constexpr std::size_t kBatchRecords = 256;
  // Files above this size show the step bar with one decimal.
  static constexpr qint64 kFineResolutionBytes = 20'000'000;

  EngineRecordLoader(TWorkTable& work, TLorvexControl& engineHost, services::Progress* progress);
  ~EngineRecordLoader() override;

  // Worker threads for the next Load; 0: the engine work on this thread.
  void SetWorkerThreads(int count) { workerThreads_ = count; }

  // Loads `source` into the work table, which CreateTable made for it;
  // `uk` picks the postcode (else the zip) count for the display. Sets the
  // source's FileSize and counts afresh (its counters). Returns the lines or rows read, 0 when
  // the file has no bytes or cannot be found.
  int Load(ImportSource& source, SourceReaders& readers, bool uk);

 private:
  struct PendingRecord;
  struct RecordBatch;
  // The generated columns the work table has, by Generated.
  using GeneratedWanted = std::array<bool, static_cast<std::size_t>(Generated::Count)>;
  // What Generate made of one record, read back from the engine.
  struct GeneratedValues {
    std::array<QString, static_cast<std::size_t>(Generated::Count)> column;
    QString surname;
  };
  enum class Action { None, Addressee, NamePart, Put };
  // The name parts a record keeps, in the order the Addressee joins them.
  enum NamePart { kPrefix, kForenames, kInitials, kSurname, kNameParts };
  struct ColumnRole {
    Action action = Action::None;
    int namePart = kPrefix;                                  // for Action::NamePart
    lorvex::RecordText field = lorvex::RecordText::Addressee;  // for Action::Put
    qint32 ImportCounters::*present = nullptr;            // the count a present value raises
  };

  void Take(const SourceRecord& record) override;
  // Before the reader starts: the roles, the workers.
  void start(bool uk);
  // The workers and the records held released.
  void release();
  void showProgress(int record, qint64 bytesRead);
  static void readGenerated(lorvex::ILorvex2& engine, const GeneratedWanted& wanted, GeneratedValues& out);
  // The generated columns and UNIQUE_REF into `row` (any thread).
  static void completeRow(const TWorkTable& work, const GeneratedValues& values, int record, tables::Record& row);
  // The complete row's engine record as the matching run will generate it
  // from the row once stored, generated and saved into `out` (any thread,
  // with its own engine).
  static void saveForMatching(lorvex::ILorvex2& e, SavedWorkingCopy& copies, const tables::Columns& tableColumns,
                              const matching::EngineInputColumns& inputColumns, const tables::Record& row,
                              std::vector<std::uint8_t>& out);
  // The statistics of a record generated.
  void count(const GeneratedValues& values);
  void submitBatch();
  void generate(RecordBatch& batch, lorvex::ILorvex2& e) const;
  void takeBack(RecordBatch& batch);

  TWorkTable& work_;
  TLorvexControl& host_;
  services::Progress* progress_;
  ImportSource* source_ = nullptr;  // during a Load
  std::vector<ColumnRole> roles_;   // by 0-based source column
  bool uk_ = true;
  int lastPercent_ = 0;
  int lastEstimate_ = 0;  // the record count of the last estimate
  qint64 lastStepShown_ = -1;  // the step bar's last shown tenth of a percent
  qint64 lastBytes_ = -1;      // the last position given, and the last one set
  qint64 lastBytesSet_ = -1;

  GeneratedWanted wanted_{};
  tables::Columns tableColumns_;                // of the table being loaded
  matching::EngineInputColumns inputColumns_;   // the matching run's mapping over them

  int workerThreads_;
  std::unique_ptr<OrderedBatches<RecordBatch>> batches_;  // during a Load
  std::size_t batchRecords_ = kBatchRecords;
  std::shared_ptr<RecordBatch> filling_;                  // the batch being made
  std::vector<std::unique_ptr<PendingRecord>> spare_;  // taken back, kept for the next records
};

}  // namespace twinsift::import
