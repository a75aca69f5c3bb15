#include "matching/find_matches.h"


#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "enginehost/engine_calls.h"
#include "enginehost/ordered_batches.h"
#include "enginehost/lorvex_control.h"
#include "enginehost/parameters.h"
#include "import/work_table.h"
#include "matching/pass_cursor.h"
#include "enginehost/saved_working_copy.h"
#include "services/progress.h"
#include "tables/row_blobs.h"

namespace twinsift::matching {

using lorvex::ILorvex2;
using services::Prompt;
using services::Counter;
using services::Step;

namespace {

std::int32_t score(ILorvex2& engine, com::HRESULT (COM_CALL ILorvex2::*get)(std::int32_t*), const char* name) {
  std::int32_t v = 0;
  check(engine, (engine.*get)(&v), name);
  return v;
}

int percentOf(qint64 part, qint64 whole) { return whole > 0 ? static_cast<int>(part * 100 / whole) : 0; }

int asInt(qint64 v) { return static_cast<int>(std::min<qint64>(v, std::numeric_limits<int>::max())); }

// A pair's scores as Compare left them in the engine: the total, and the
// parts only when the total reaches `minimum` (only a stored pair needs them).
struct PairScores {
  std::int32_t total = 0, name = 0, address = 0, postcode = 0, company = 0, telephone = 0, rest = 0;
};

PairScores readScores(ILorvex2& engine, int minimum) {
  PairScores out;
  out.total = score(engine, &ILorvex2::get_Score, "Score");
  if (out.total < minimum) return out;
  out.name = score(engine, &ILorvex2::get_NameScore, "NameScore");
  out.address = score(engine, &ILorvex2::get_AddressScore, "AddressScore");
  out.postcode = score(engine, &ILorvex2::get_PostcodeScore, "PostcodeScore");
  out.company = score(engine, &ILorvex2::get_CompanyScore, "CompanyScore");
  out.telephone = score(engine, &ILorvex2::get_TelephoneScore, "TelephoneScore");
  out.rest = score(engine, &ILorvex2::get_RestScore, "RestScore");
  return out;
}

MatchPair pairOf(const QString& ref1, const QString& ref2, const QString& keyName, const QString& groupKey,
                 const PairScores& s) {
  MatchPair p;
  p.ref1 = ref1;
  p.ref2 = ref2;
  p.matchScore = s.total;
  p.runNumber = 1;
  p.indexName = keyName;
  p.indexVal = groupKey;
  p.nameScore = s.name;
  p.addrScore = s.address;
  p.postScore = s.postcode;
  p.coyScore = s.company;
  p.phoneScore = s.telephone;
  p.restScore = s.rest;
  return p;
}

}  // namespace

// Comparisons handed to a worker: each an anchor with one partner, and what
// the worker found.
struct TFindMatches::ComparisonBatch {
  struct Comparison {
    std::span<const std::uint8_t> anchor, partner;  // their saved records
    qint64 anchorRow = 0, partnerRow = 0;
    QString ref1, ref2, keyName, groupKey;
  };
  std::vector<Comparison> items;
  std::vector<PairScores> scores;  // by item, filled by the worker
  int minimumScore = 0;
  qint64 restores = 0;

  // On the worker: every comparison, each record restored into its slot
  // unless the slot holds it already.
  void run(ILorvex2& engine) {
    SavedWorkingCopy copies(engine);
    scores.resize(items.size());
    qint64 holds[3] = {0, 0, 0};  // the row each slot holds; 0: unknown
    // An anchor's comparisons stand together. Each is independent of the
    // others and its scores go to its own place, so an anchor's partners may
    // be taken from either end: from the end whose partner slot 2 still
    // holds from the anchor before (one load fewer per anchor).
    for (std::size_t begin = 0; begin < items.size();) {
      std::size_t end = begin + 1;
      while (end < items.size() && items[end].anchorRow == items[begin].anchorRow) ++end;
      const bool backwards = end - begin > 1 && holds[2] == items[end - 1].partnerRow;
      for (std::size_t k = begin; k < end; ++k) compare(engine, copies, holds, backwards ? end - 1 - (k - begin) : k);
      begin = end;
    }
  }

 private:
  void load(ILorvex2& engine, SavedWorkingCopy& copies, qint64 holds[3], std::int16_t slot, qint64 row,
            std::span<const std::uint8_t> saved) {
    if (holds[slot] == row) return;
    check(engine, engine.put_CurrentRecord(slot), "CurrentRecord");
    holds[slot] = 0;
    copies.restore(saved);
    ++restores;
    holds[slot] = row;
  }

  void compare(ILorvex2& engine, SavedWorkingCopy& copies, qint64 holds[3], std::size_t i) {
    const Comparison& c = items[i];
    load(engine, copies, holds, 1, c.anchorRow, c.anchor);
    load(engine, copies, holds, 2, c.partnerRow, c.partner);
    check(engine, engine.Compare(), "Compare");
    scores[i] = readScores(engine, minimumScore);
  }
};

struct TFindMatches::PassState {
  QString keyName;
  int windowStart = 0, windowEnd = 0;
  int cap = 0;
  MatchingCounters c;
  PassCursor* cursor = nullptr;
  PassRecord anchor;
  bool anchorOpened = false;  // the anchor is the first record of its group
  bool haveCurrent = false;   // false past the last record
  QString currentKey;
  int comparisons = 0;        // the anchor's comparisons so far
  int lastBlankPercent = -1, lastRunGroupsPercent = -1, lastPassGroupsPercent = -1, lastProgress = -1;
  qint64 stepUnits = 100;  // steps the step bar can show: 100 times 10 to its resolution
  qint64 lastStepShown = -1;
};

TFindMatches::TFindMatches(Prompt& prompt) : prompt_(prompt), workerThreads_(EngineWorkers::DefaultCount()) {}
TFindMatches::~TFindMatches() = default;

void TFindMatches::Connect(const JobContext& job) {
  results_ = job.results;
  progress_ = job.progress;
  engineHost_ = job.engineHost;
  parameters_ = job.parameters;
  workTable_ = job.workTable;
}

int TFindMatches::FindMatches() {
  minimumScore_ = parameters_->MinimumScore();
  workTable_->OpenWorkTable1(tables::Table::Mode::Shared);
  tables::Table* work = workTable_->WorkTable1();
  const int refColumn = work->fieldIndex(QStringLiteral("UNIQUE_REF"));
  if (refColumn < 0) throw tables::TableError(QStringLiteral("Table %1 has no UNIQUE_REF column").arg(work->path()));
  const qint64 records = work->recordCount();
  recordCount_ = records;
  results_->CreateResultsTable(work->columns()[static_cast<std::size_t>(refColumn)].width);

  progress_->BeginMatching({records, minimumScore_, 120, parameters_->MaxGroupSize()});

  parameters_->ApplyMatchingLevel();

  workTable_->CloseWorkTable1();
  results_->OpenForRun();

  run_ = {};
  passes_.clear();
  generateCalls_ = 0;
  restores_ = 0;
  if (loading_ == EngineLoading::ReuseSlots) PrepareSavedRecords();
  const auto keysStart = std::chrono::steady_clock::now();
  ReadPassKeys();
  keysSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - keysStart).count();
  bool stopped = false;
  passSeconds_.clear();
  for (int pass = 1; pass <= parameters_->KeyPassCount() && !stopped; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    stopped = !RunPass(parameters_->PassKeyName(pass), pass);
    passSeconds_.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }

  passKeys_.reset();
  results_->FinishRun();
  return asInt(results_->TblMatches()->recordCount());
}

// Records to generate and save, handed to a worker in order.
struct TFindMatches::SavingBatch {
  std::vector<qint64> rows;
  std::vector<std::shared_ptr<const EngineInput>> inputs;
  std::vector<std::vector<std::uint8_t>> saved;  // by row, filled by the worker

  void run(ILorvex2& engine) {
    SavedWorkingCopy copies(engine);
    saved.resize(inputs.size());
    check(engine, engine.put_CurrentRecord(1), "CurrentRecord");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      inputs[i]->load(engine);
      check(engine, engine.Generate(), "Generate");
      copies.save(saved[i]);
    }
  }
};

void TFindMatches::PrepareSavedRecords() {
  tables::RowBlobs& store = workTable_->EnsureSavedRecords();
  store.map();
  workTable_->OpenWorkTable1(tables::Table::Mode::Shared);
  tables::Table& work = *workTable_->WorkTable1();
  inputColumns_ = EngineInputColumns::resolve(work.columns());
  ILorvex2& engine = engineHost_->Engine();
  SavedWorkingCopy copies(engine);

  // The saved records were all made under one set of settings, so one of
  // them answers for all: they are good as long as the engine takes it. (A
  // trial restore on this thread between batches only changes what a slot
  // holds, which no batch counts on.)
  std::optional<bool> current;
  auto good = [&](std::span<const std::uint8_t> saved) {
    if (!current) current = copies.tryRestore(saved);
    return *current;
  };
  tables::Cursor cursor = work.cursor(QString(), inputColumns_.tableColumns());
  cursor.first();
  if (!cursor.atEnd() && store.count() == work.recordCount()) {
    const std::span<const std::uint8_t> saved = store.find(cursor.rowId());
    if (!saved.empty() && good(saved)) return;  // every row has one, and they are current
  }

  // The rows without a good saved record: generated from the row, as the
  // import does, and saved now.
  OrderedBatches<SavingBatch> batches(
      *engineHost_, workerThreads_, [](SavingBatch& b, ILorvex2& e) { b.run(e); },
      [this, &store](SavingBatch& b) {
        for (std::size_t i = 0; i < b.rows.size(); ++i) store.put(b.rows[i], b.saved[i]);
        generateCalls_ += static_cast<qint64>(b.rows.size());
      });
  auto batch = std::make_shared<SavingBatch>();
  for (; !cursor.atEnd(); cursor.next()) {
    const std::span<const std::uint8_t> saved = store.find(cursor.rowId());
    if (!saved.empty() && good(saved)) continue;
    batch->rows.push_back(cursor.rowId());
    batch->inputs.push_back(EngineInput::read(cursor, inputColumns_));
    if (batch->rows.size() >= kBatchComparisons) {
      batches.submit(std::move(batch));
      batch = std::make_shared<SavingBatch>();
    }
  }
  if (!batch->rows.empty()) batches.submit(std::move(batch));
  batches.drain();
  store.map();
}

void TFindMatches::openExclusiveWithRetry() {
  workTable_->CloseWorkTable1();
  for (;;) {
    try {
      workTable_->OpenWorkTable1(tables::Table::Mode::Exclusive);
      return;
    } catch (const tables::TableError&) {
      if (prompt_.question(QStringLiteral("Could not open Table1 exclusively - Try again?"), QStringLiteral("Open Error"),
                           Prompt::Buttons::OkCancel, Prompt::Icon::Warning, Prompt::Answer::Ok) != Prompt::Answer::Ok)
        throw;
    }
  }
}

void TFindMatches::ReadPassKeys() {
  // Exclusively first: no other handle (the inspection window's, say) may
  // have the table open, and so change it, while the run walks it.
  openExclusiveWithRetry();
  workTable_->CloseWorkTable1();
  workTable_->OpenWorkTable1(tables::Table::Mode::Shared);
  tables::Table& work = *workTable_->WorkTable1();
  QStringList expressions;
  for (int pass = 1; pass <= parameters_->KeyPassCount(); ++pass) expressions << parameters_->PassIndexExpression(pass);
  passKeys_ = std::make_unique<tables::KeyedRows>(work.keyedRows(expressions, work.fieldIndex(QStringLiteral("UNIQUE_REF"))));
}

void TFindMatches::generateInSlot(int slot, const PassRecord& record) {
  ILorvex2& engine = engineHost_->Engine();
  check(engine, engine.put_CurrentRecord(static_cast<std::int16_t>(slot)), "CurrentRecord");
  tables::Table& work = *workTable_->WorkTable1();
  EngineInput::read(work.read(record.rowId), work.columns(), inputColumns_)->load(engine);
  check(engine, engine.Generate(), "Generate");
  ++generateCalls_;
}

std::span<const std::uint8_t> TFindMatches::savedRecordOf(qint64 row) const {
  const std::span<const std::uint8_t> saved = workTable_->SavedRecords()->find(row);
  // PrepareSavedRecords gave every row one.
  if (saved.empty()) throw tables::TableError(QStringLiteral("The saved record of row %1 is missing").arg(row));
  return saved;
}

void TFindMatches::compare(PassState& s) {
  const PassRecord& partner = s.cursor->current();
  ++s.c.visited;
  ++run_.visited;
  if (results_->HasPair(s.anchor.ref, partner.ref)) return;  // an earlier pass stored it
  if (batches_) {
    queueComparison(s);
    return;
  }
  // EveryComparison: nextAnchor has generated the anchor in slot 1.
  generateInSlot(2, partner);
  ILorvex2& engine = engineHost_->Engine();
  check(engine, engine.Compare(), "Compare");
  ++s.c.comparisons;
  ++run_.comparisons;
  const PairScores scores = readScores(engine, minimumScore_);
  if (scores.total >= minimumScore_) storePair(pairOf(s.anchor.ref, partner.ref, s.keyName, s.currentKey, scores));
}

void TFindMatches::storePair(const MatchPair& p) {
  results_->AppendPair(p);
  progress_->MatchFound(p.matchScore);
}

void TFindMatches::queueComparison(PassState& s) {
  ++s.c.comparisons;
  ++run_.comparisons;
  if (!filling_) {
    filling_ = std::make_shared<ComparisonBatch>();
    filling_->minimumScore = minimumScore_;
    filling_->items.reserve(kBatchComparisons + 16);
  }
  const PassRecord& partner = s.cursor->current();
  filling_->items.push_back({savedRecordOf(s.anchor.rowId), savedRecordOf(partner.rowId), s.anchor.rowId, partner.rowId,
                             s.anchor.ref, partner.ref, s.keyName, s.currentKey});
}

// Hands the batch being made over (between anchors only, so that an
// anchor's comparisons stay together) when it is full, or whatever it holds
// when `whenFull` is false.
void TFindMatches::submitBatch(bool whenFull) {
  if (filling_ && !filling_->items.empty() && (!whenFull || filling_->items.size() >= kBatchComparisons))
    batches_->submit(std::move(filling_));
  if (!whenFull) filling_.reset();
}

// Stores a batch's pairs, in the order compared.
void TFindMatches::takeBack(ComparisonBatch& batch) {
  restores_ += batch.restores;
  for (std::size_t i = 0; i < batch.items.size(); ++i) {
    const ComparisonBatch::Comparison& c = batch.items[i];
    const PairScores& scores = batch.scores[i];
    if (scores.total >= batch.minimumScore) storePair(pairOf(c.ref1, c.ref2, c.keyName, c.groupKey, scores));
  }
}

// The record at the cursor becomes the anchor; the cursor moves to the next
// record and remembers it (the next anchor starts there).
void TFindMatches::nextAnchor(PassState& s, bool first) {
  const QString oldKey = s.anchor.groupKey;
  s.anchor = s.cursor->current();
  if (loading_ == EngineLoading::EveryComparison) generateInSlot(1, s.anchor);
  s.cursor->next();
  s.haveCurrent = !s.cursor->atEnd();
  if (s.haveCurrent) {
    s.cursor->remember();
    s.currentKey = s.cursor->current().groupKey;
  } else {
    s.cursor->forget();
  }
  s.anchorOpened = first || s.anchor.groupKey != oldKey;
  if (s.anchorOpened) {
    ++s.c.groups;
    ++run_.groups;
    if (s.haveCurrent) countMovedOnto(s);
  }
}

// The record just moved onto, visited for the first time in this pass.
void TFindMatches::countMovedOnto(PassState& s) {
  ++s.c.processed;
  ++run_.processed;
  if (s.currentKey.isEmpty()) {
    ++s.c.blankKeys;
    ++run_.blankKeys;
  }
  const int p = percentOf(s.c.blankKeys, s.c.processed);
  if (p != s.lastBlankPercent) {
    s.lastBlankPercent = p;
    progress_->Count(Counter::PassBlankKeys, s.c.blankKeys, s.c.processed);
  }
}

void TFindMatches::refreshGroupDisplays(PassState& s) {
  if (run_.groups > 1) {
    const int p = percentOf(run_.skippedGroups, run_.groups - 1);
    if (p != s.lastRunGroupsPercent) {
      s.lastRunGroupsPercent = p;
      progress_->Count(Counter::RunGroupsGivenUp, run_.skippedGroups, run_.groups - 1);
    }
  }
  if (s.c.groups > 1) {
    const int p = percentOf(s.c.skippedGroups, s.c.groups - 1);
    if (p != s.lastPassGroupsPercent) {
      s.lastPassGroupsPercent = p;
      progress_->Count(Counter::PassGroupsGivenUp, s.c.skippedGroups, s.c.groups - 1);
    }
  }
}

void TFindMatches::progress(PassState& s, bool final) {
  const int u = recordCount_ > 0 ? percentOf(s.c.processed, recordCount_) : 100;
  if (recordCount_ > 0) {
    // The step bar shows a percentage with `stepResolution` decimals: it is
    // set when what it shows changes, not for every anchor.
    const qint64 shown = s.c.processed * s.stepUnits / recordCount_;
    if (shown != s.lastStepShown || final) {
      s.lastStepShown = shown;
      progress_->StepDone(s.c.processed);
    }
  }
  if (u != s.lastProgress) {
    s.lastProgress = u;
    progress_->JobDone(s.windowStart + u * (s.windowEnd - s.windowStart) / 100);
    progress_->RecordsDone(s.c.processed);
  }
}

bool TFindMatches::RunPass(const QString& keyName, int pass) {
  // The step (its clock, its bar) is the whole pass, its index included.
  const int resolution = recordCount_ <= 10'000 ? 0 : recordCount_ <= 100'000 ? 1 : 2;
  progress_->BeginStep(Step::Matching, recordCount_, resolution);
  minimumScore_ = parameters_->MinimumScore();
  PassState s;
  s.keyName = keyName;
  s.cap = parameters_->MaxGroupSize();
  // Nothing is known of what the slots hold: the engine may have been used
  // and its settings changed since the last pass.

  tables::Table* work = workTable_->WorkTable1();
  inputColumns_ = EngineInputColumns::resolve(work->columns());
  PassCursor cursor(*passKeys_, static_cast<std::size_t>(pass - 1));
  s.cursor = &cursor;
  passCursor_ = &cursor;
  // The workers, when the pass has them, live as long as the pass; an error
  // leaves with the batches handed out dropped.
  if (loading_ == EngineLoading::ReuseSlots)
    batches_ = std::make_unique<OrderedBatches<ComparisonBatch>>(
        *engineHost_, workerThreads_, [](ComparisonBatch& b, ILorvex2& engine) { b.run(engine); },
        [this](ComparisonBatch& b) { takeBack(b); });
  struct Forget {
    TFindMatches& run;
    ~Forget() {
      run.passCursor_ = nullptr;
      run.filling_.reset();
      run.batches_.reset();
    }
  } forget{*this};

  // The first record is the first anchor and opens the first group.
  cursor.first();
  if (!cursor.atEnd()) {
    s.c.processed = 1;
    ++run_.processed;
    if (cursor.current().blankKey()) {
      ++s.c.blankKeys;
      ++run_.blankKeys;
    }
    nextAnchor(s, /*first=*/true);
  }

  // The pass's window of the job bar.
  const int passes = std::max(1, parameters_->KeyPassCount());
  const int span = static_cast<int>(std::lround(75.0 / passes));
  s.windowStart = 25 + (pass - 1) * span;
  s.windowEnd = s.windowStart + span;
  s.stepUnits = resolution == 0 ? 100 : resolution == 1 ? 1000 : 10000;

  while (!cursor.atEnd() && !progress_->StopRequested()) {
    const bool anchorBlank = s.anchor.blankKey();
    // Compare the anchor with each later record of its group, up to the cap.
    while (!anchorBlank && s.haveCurrent && s.currentKey == s.anchor.groupKey && s.comparisons < s.cap) {
      compare(s);
      ++s.comparisons;
      cursor.next();
      s.haveCurrent = !cursor.atEnd();
      if (!s.haveCurrent) break;
      s.currentKey = cursor.current().groupKey;
      if (s.anchorOpened) countMovedOnto(s);
    }
    if (s.comparisons < s.cap && !anchorBlank) {
      // The group has ended: the next anchor is the record after this one.
      s.comparisons = 0;
      cursor.backToRemembered();
      nextAnchor(s);
    } else {
      // The cap is reached, or the key is blank: give up the rest of the group.
      cursor.forget();
      while (s.haveCurrent && s.currentKey == s.anchor.groupKey) {
        cursor.next();
        s.haveCurrent = !cursor.atEnd();
        if (!s.haveCurrent) break;
        s.currentKey = cursor.current().groupKey;
        if (s.anchorOpened) countMovedOnto(s);
      }
      s.comparisons = 0;
      if (s.haveCurrent) nextAnchor(s);
      ++s.c.skippedGroups;
      ++run_.skippedGroups;
      refreshGroupDisplays(s);
    }
    if (!s.haveCurrent || s.currentKey != s.anchor.groupKey) s.comparisons = 0;
    // Batches are cut where groups begin: a group's anchors then run on one
    // engine, whose slot 2 may still hold the partner the next one needs.
    if (batches_ && s.anchorOpened) submitBatch(/*whenFull=*/true);
    progress(s);
  }
  if (batches_) {
    // The last comparisons handed out, and every pair stored, before the pass ends.
    submitBatch(/*whenFull=*/false);
    batches_->drain();
  }

  progress(s, /*final=*/true);
  progress_->Count(Counter::RunBlankKeys, run_.blankKeys, run_.processed);
  progress_->Count(Counter::PassBlankKeys, s.c.blankKeys, s.c.processed);
  progress_->Count(Counter::RunGroupsGivenUp, run_.skippedGroups, run_.groups);
  progress_->Count(Counter::PassGroupsGivenUp, s.c.skippedGroups, s.c.groups);
  passes_.push_back(s.c);
  return !progress_->StopRequested();
}

}  // namespace twinsift::matching
