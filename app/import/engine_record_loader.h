// EngineRecordLoader: the loading of one record through the engine, as the
// source readers drive it (see record_loader.h).
//
// BeginRecord starts a record: its name parts cleared, its puts empty.
// PassField keeps the stored value of a source column for the engine by the
// column's role (the work table's RoleColumns): ADDRESSEE to Addressee (a
// value not blank once trimmed marks the addressee as supplied); PREFIX,
// FORENAMES, INITIALS and SURNAME are kept as name parts while no addressee
// is supplied; ADDRESS1..9 to Address1..9; POSTCODE, ZIP, COMPANY,
// TELEPHONE and FAX to their engine fields; other columns to nothing. Only a
// value that is not empty is handed over, as read (not trimmed); a present
// count rises for a value whose first character is not a space.
// FinishRecord assembles the Addressee from the name parts (prefix,
// forenames, initials, surname, each trimmed, joined by single spaces) when
// none was supplied. The work table then hands the record's row over
// (TWorkTable's RowHolder: the loader holds it), and the record goes to the
// engine with its batch (OrderedBatches): WipeInputFields, the puts,
// Generate, the generated columns and UNIQUE_REF (the record number in 10
// digits) written into its row; then the complete row generated once more
// as the matching run reads it (EngineInput over the values the table will
// store) and that record saved. When its batch is taken back, in source
// order, the statistics are counted, the row appended with its saved
// record beside it (TWorkTable::SavedRecords), and the progress display
// updated: the step bar whenever the share read it can show (a tenth of a
// percent) changes and at the end of the file, the rest when the whole
// percentage changes. Finish sets the step bar to the last record's
// position when it is not shown yet (a reader whose positions never reach
// the file's size, such as a dBase or Access one).
//
// Worker threads. With SetWorkerThreads(n > 0) (the default is
// EngineWorkers::DefaultCount(), one worker on a two-core machine) the
// batches of kBatchRecords go to n workers, each with a replica of the
// engine made at Start, and come back in the order they were made, so the
// table is exactly the one thread's; with none, each record is a batch of
// its own, done on this thread as its row is posted. The work table takes
// back the rows still held when the reader ends (FlushRows). An engine
// refusal on a worker reaches the caller when its batch comes back.
//
// Start must be called before each load (it takes the role columns of the
// table just created). Holds (does not own) the work table, the engine host
// and the progress (which may be null). Engine refusals reach the
// caller as EngineError. User-interface thread only.
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "import/record_loader.h"
#include "import/work_table.h"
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

class EngineRecordLoader : public RecordLoader, private TWorkTable::RowHolder {
 public:
  static constexpr std::size_t kBatchRecords = 256;

  EngineRecordLoader(TWorkTable& work, TLorvexControl& engineHost, services::Progress* progress);
  ~EngineRecordLoader() override;

  // Worker threads for the next Start; 0: the engine work on this thread.
  void SetWorkerThreads(int count) { workerThreads_ = count; }

  // Before each load: the column roles from the work table, the progress
  // state cleared; `uk` picks the postcode (else the zip) bar.
  void Start(bool uk);

  void BeginRecord() override;
  void PassField(int column) override;
  void FinishRecord(int record, qint64 bytesRead) override;
  // After the load: the step bar shows the last record's position; the
  // workers are released.
  void Finish();
  // After a load that failed: the workers and the rows held are released.
  // Start and Finish or Release come in pairs: the work table refers to the
  // loader in between.
  void Release();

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
  enum class Action { None, Addressee, Prefix, Forenames, Initials, Surname, Address, Postcode, Zip, Company, Telephone, Fax };
  struct ColumnRole {
    Action action = Action::None;
    int addressLine = 0;  // 1..9 for Action::Address
  };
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
  // Appends the row, and its saved record when there is one, beside it.
  void appendRow(const tables::Record& row, const std::vector<std::uint8_t>* saved);
  void HoldRow(tables::Record& row) override;
  void FlushRows() override;
  void submitBatch();
  void generate(RecordBatch& batch, lorvex::ILorvex2& e) const;
  void takeBack(RecordBatch& batch);

  TWorkTable& work_;
  TLorvexControl& host_;
  services::Progress* progress_;
  std::vector<ColumnRole> roles_;  // by 1-based column
  bool uk_ = true;
  int lastPercent_ = 0;
  int lastEstimate_ = 0;  // the record count of the last estimate
  qint64 lastStepShown_ = -1;  // the step bar's last shown tenth of a percent
  qint64 lastBytes_ = -1;      // the last position given, and the last one set
  qint64 lastBytesSet_ = -1;

  GeneratedWanted wanted_{};
  bool wantedKnown_ = false;
  tables::Columns tableColumns_;                // of the table being loaded
  matching::EngineInputColumns inputColumns_;   // the matching run's mapping over them

  int workerThreads_;
  std::unique_ptr<OrderedBatches<RecordBatch>> batches_;  // from Start to Finish
  std::size_t batchRecords_ = kBatchRecords;
  std::shared_ptr<RecordBatch> filling_;                  // the batch being made
  std::unique_ptr<PendingRecord> pending_;         // the record being read
  std::vector<std::unique_ptr<PendingRecord>> spare_;  // taken back, kept for the next records
};

}  // namespace twinsift::import
