// TFindMatches: the matching run. It finds the candidate duplicate pairs of
// the work table and stores them in the results table.
//
// A run makes KeyPassCount passes. Each pass orders the work table by the
// pass's index expression (all passes' keys are read in one scan before
// the first and sorted in memory, as an index on each would order them,
// ReadPassKeys); records
// with an equal, non-blank group key form a group; every record of a group
// (the anchor) is compared through the engine with each later record of its
// group, and a pair scoring at least MinimumScore is stored with the pass's
// key name, unless an earlier pass stored it (looked up through MatchRef).
// The anchor always has the lower reference of its pair. An anchor makes at
// most MaxGroupSize (500) comparisons: a group of up to 500 records is
// compared in full, a larger one only from its first record to the next 500
// and then given up, and counted as a skipped group; a group with a blank key
// is never compared and is counted as a skipped group too. The cap counts the
// partners an anchor reaches, pairs already stored included, and holds
// wherever the group stands: a group of 501 at the end of the table is cut
// like any other.
//
// Counters, per pass and over the run (the run's go on across the passes):
//   records processed  every record visited, once per pass, so a finished
//                      pass has processed exactly the record count;
//   blank keys         records whose group key is blank;
//   groups             runs of records with an equal key (blank included);
//   skipped groups     groups given up at the cap, and blank-key groups.
// They go to the status display at the end of each pass; the step's blank
// keys and the group displays are refreshed as their percentages change.
// The step bar counts the records processed and is set whenever the value
// it can show changes (a percentage with 0, 1 or 2 decimals for up to
// 10,000, up to 100,000 and more records) and at the end of the pass; the
// job bar moves from 25 to 100 in equal windows, one per pass (25-50, 50-75,
// 75-100 for three passes), with the records-so-far figure.
//
// Engine slots and saved records. The anchor goes into record slot 1, the
// partner into slot 2. The import saved each record as the run generates
// it (its engine values read from the row, EngineInput, and Generate) beside
// its row (TWorkTable::SavedRecords); PrepareSavedRecords, before the first
// pass, makes sure every row has one that the engine takes under the
// settings in force, generating only what is missing or was made under
// other settings. The run then only restores: in its default loading
// (EngineLoading::ReuseSlots) a record is restored into a slot only when
// the slot does not already hold it (the anchor on its first comparison, a
// partner still in slot 2 from the previous anchor's comparisons not
// again). EngineLoading::EveryComparison, the reference the tests hold the
// run to, uses no saved record: it generates the anchor from its row when
// it becomes the anchor and the partner for every comparison. Both give the
// same pairs and scores; nothing else may use the engine's slots during a
// run (the user interface's message processing between anchors included).
//
// Batches and worker threads. With ReuseSlots the run walks the table and
// answers HasPair on its own thread as above, and hands the comparisons out
// in batches of whole anchors (about kBatchComparisons comparisons) through
// OrderedBatches: with SetWorkerThreads(n > 0) (the default is
// EngineWorkers::DefaultCount(), one worker on a two-core machine) to n
// workers, each with a replica of the engine made at the start of the pass;
// with 0 on its own thread as each batch is handed over. It takes the
// batches back in the order it made them and stores their pairs in that
// order. A pass compares no pair twice and HasPair asks only about the
// pairs of earlier passes, all stored before the pass begins, so the
// results table, its order and every counter but the restores are the same
// with any number of workers. A stop or the end of a pass waits for the
// batches handed out and stores their pairs first; an error drops them.
//
// Stopping. Between anchors the run asks Progress::StopRequested (which
// lets the user interface process its messages, at most every 50 ms); a
// stop ends the current pass, later passes are not run, and the pairs
// stored so far are kept (the results table is finished as after a full
// run).
//
// Ends. After FindMatches WorkTable1 is open shared with no index in use
// (the run builds none in the file), and the results table is complete and open
// shared. Errors of the table layer (the exclusive-open question answered
// Cancel included) and of the engine are not caught: they reach the caller,
// and the results table is then left incomplete (refused to shared opening).
//
// The job controller creates one instance, connects it once and owns none
// of the five objects it is given. User-interface thread only.
#pragma once

#include <QString>

#include <memory>
#include <span>
#include <vector>

#include "services/job_context.h"
#include "matching/engine_input.h"
#include "matching/results.h"
#include "services/prompt.h"

namespace twinsift {
template <typename Batch>
class OrderedBatches;
class TLorvexControl;
class TParameters;
}  // namespace twinsift
namespace twinsift::services {
class Progress;
}
namespace twinsift::import {
class TWorkTable;
}

namespace twinsift::matching {

class PassCursor;
struct PassRecord;

struct MatchingCounters {
  qint64 processed = 0;
  qint64 blankKeys = 0;
  qint64 groups = 0;
  qint64 skippedGroups = 0;
  qint64 visited = 0;      // partners an anchor reached, stored pairs included
  qint64 comparisons = 0;  // pairs compared by the engine
  bool operator==(const MatchingCounters&) const = default;
};

class TFindMatches {
 public:
  enum class EngineLoading { ReuseSlots, EveryComparison };

  // `prompt` asks the exclusive-open question; it must outlive the run.
  explicit TFindMatches(services::Prompt& prompt);
  ~TFindMatches();

  void Connect(const JobContext& job);

  // Runs every pass; returns the number of rows in the results table
  // afterwards (never negative). Requires: Connect; a work table loaded; the
  // parameters set up.
  int FindMatches();

  // The steps of a run, public for the tests and the benchmark.
  // Reopens WorkTable1 exclusively (asking "Could not open Table1
  // exclusively - Try again?" while the table layer refuses) and then
  // shared, and reads every pass's keys and the references in one scan,
  // each pass's order sorted in memory (tables::KeyedRows).
  void ReadPassKeys();
  // One pass; false when it was stopped. Requires: the results table open
  // for the run (TResults::OpenForRun), the engine set up, ReadPassKeys.
  bool RunPass(const QString& keyName, int pass);

  // Gives every row of the work table a saved record good for the engine's
  // settings as they stand: those the import saved when the engine still
  // takes them, the others generated from their rows and saved now (a
  // table not loaded by the import, a row changed since, other settings).
  // FindMatches calls it before the first pass.
  void PrepareSavedRecords();

  void SetEngineLoading(EngineLoading loading) { loading_ = loading; }
  // Worker threads for the engine work; 0: all on the calling thread.
  void SetWorkerThreads(int count) { workerThreads_ = count; }
  static constexpr std::size_t kBatchComparisons = 256;

  // Statistics of the last run (or pass run alone).
  const MatchingCounters& RunCounters() const { return run_; }
  const std::vector<MatchingCounters>& PassCounters() const { return passes_; }
  // The wall-clock time of each pass of the last run.
  const std::vector<double>& PassSeconds() const { return passSeconds_; }
  // The time ReadPassKeys took in the last run.
  double KeysSeconds() const { return keysSeconds_; }
  qint64 Comparisons() const { return run_.comparisons; }
  // Records generated by the last run (by PrepareSavedRecords, or for every
  // comparison with EngineLoading::EveryComparison), and saved records
  // restored into a slot.
  qint64 GenerateCalls() const { return generateCalls_; }
  qint64 Restores() const { return restores_; }

 private:
  struct PassState;
  struct ComparisonBatch;
  struct SavingBatch;
  void openExclusiveWithRetry();
  std::span<const std::uint8_t> savedRecordOf(qint64 row) const;
  void nextAnchor(PassState& s, bool first = false);
  void compare(PassState& s);
  // EngineLoading::EveryComparison: the record generated from its row in `slot`.
  void generateInSlot(int slot, const PassRecord& record);
  void queueComparison(PassState& s);
  void submitBatch(bool whenFull);
  void takeBack(ComparisonBatch& batch);
  void storePair(const MatchPair& pair);
  void countMovedOnto(PassState& s);
  void refreshGroupDisplays(PassState& s);
  void progress(PassState& s, bool final = false);

  services::Prompt& prompt_;
  TResults* results_ = nullptr;
  services::Progress* progress_ = nullptr;
  TLorvexControl* engineHost_ = nullptr;
  TParameters* parameters_ = nullptr;
  import::TWorkTable* workTable_ = nullptr;

  EngineLoading loading_ = EngineLoading::ReuseSlots;
  int workerThreads_;
  std::unique_ptr<OrderedBatches<ComparisonBatch>> batches_;  // during a pass with saved records
  std::shared_ptr<ComparisonBatch> filling_;                  // the batch being made
  std::vector<double> passSeconds_;
  double keysSeconds_ = 0;
  std::unique_ptr<tables::KeyedRows> passKeys_;  // during a run

  MatchingCounters run_;
  std::vector<MatchingCounters> passes_;
  qint64 generateCalls_ = 0;
  qint64 restores_ = 0;
  EngineInputColumns inputColumns_;               // the work table's, for generating from a row
  int minimumScore_ = 0;
  qint64 recordCount_ = 0;
  PassCursor* passCursor_ = nullptr;  // the running pass's cursor
};

}  // namespace twinsift::matching
