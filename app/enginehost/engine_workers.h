// EngineWorkers: threads that each own a replica of the host's engine, for
// the engine work of a step that cuts into independent batches (generating
// the records of an import, comparing the groups of a matching pass).
//
// A batch is a callable given its worker's engine. Batches start in the
// order they are submitted, on whichever worker is free, and are taken back
// (takeOldest) in that same order, so a caller that applies each batch's
// results as it takes it back applies them exactly in the order one thread
// would have made them. Each replica is made, when the workers are, from the
// host's engine as it stands (ILorvexReplica: the same reference folder,
// settings, weights and matrices), so a record generated or a pair compared
// on any worker gives what the host's engine gives. A batch must not assume
// what its engine's slots hold: the previous batch on that engine may have
// been any batch.
//
// Rather than wait for a batch still running, takeOldest runs the newest
// batch no worker has started on the caller's thread, with the host's own
// engine, and so on until the oldest is done: the calling thread does engine
// work exactly when it would otherwise wait. The host's engine must not be
// used otherwise while the workers exist, and what its slots hold afterwards
// is whatever such a batch left there.
//
// An exception thrown by a batch (an EngineError, say) is kept and thrown
// again by the takeOldest that takes the batch back. Destruction waits for
// the batches already running and drops the ones not started.
//
// Created, used and destroyed on one thread (the user-interface thread);
// only the batches run on the workers. Holds (does not own) the host, which
// must outlive it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "lorvexactivex.h"

namespace twinsift {

class TLorvexControl;

class EngineWorkers {
 public:
  using Batch = std::function<void(lorvex::ILorvex2& engine)>;

  // `count` workers (at least one), each with its replica. Throws
  // EngineHostError when the engine cannot be replicated.
  EngineWorkers(TLorvexControl& host, int count);
  ~EngineWorkers();
  EngineWorkers(const EngineWorkers&) = delete;
  EngineWorkers& operator=(const EngineWorkers&) = delete;

  // The workers a step uses on this machine: one fewer than its hardware
  // threads (the calling thread keeps the tables busy), at most 8; 0 on a
  // machine with one hardware thread, where the step does its engine work
  // itself. The environment variable TWINSIFT_WORKER_THREADS (0 to 8)
  // overrides it, for measuring.
  static int DefaultCount();

  int count() const { return static_cast<int>(threads_.size()); }
  void submit(Batch batch);
  // Batches submitted and not yet taken back.
  std::size_t inFlight() const { return results_.size(); }
  // Enough batches are out to keep every worker busy: the caller should
  // take one back before it submits another.
  bool saturated() const { return inFlight() > kBatchesPerWorker * threads_.size(); }
  static constexpr std::size_t kBatchesPerWorker = 4;
  // Waits for the oldest batch not yet taken back and takes it back; throws
  // what the batch threw. Requires: inFlight() > 0.
  void takeOldest();

 private:
  using Task = std::packaged_task<void(lorvex::ILorvex2&)>;
  void run(std::size_t worker);

  lorvex::ILorvex2& callerEngine_;  // the host's
  std::vector<com::ComPtr<lorvex::ILorvex2>> engines_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Task> queue_;  // guarded by mutex_; the oldest first
  bool stopping_ = false;                                           // guarded by mutex_
  std::deque<std::future<void>> results_;                           // the caller's thread only
};

}  // namespace twinsift
