// OrderedBatches: the one way a step hands engine work out in batches and
// applies the results in the order the batches were made, whether the work
// runs on worker threads or not.
//
// A step makes a batch (its items and the room for their results), submits
// it, and goes on making the next. `run` does a batch's engine work, given an
// engine: with workers, on whichever worker is free (or on the calling
// thread when it would otherwise wait, see EngineWorkers); without, at once
// on the host's engine. `take` applies a batch's results on the calling
// thread, strictly in the order of submission, so the step's results are
// those of one thread doing everything in order. Enough batches are kept out
// to keep every worker busy; submit takes back the oldest while there are
// more. An exception from `run` is thrown by the submit or drain that takes
// its batch back.
//
// `run` must not assume what its engine's slots hold: the previous batch on
// that engine may have been any batch. Created, used and destroyed on one
// thread; holds (does not own) the host, which must outlive it. Destroying it
// drops the batches not taken back (their results are lost, as after an
// error).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "enginehost/engine_workers.h"
#include "enginehost/lorvex_control.h"

namespace twinsift {

template <typename Batch>
class OrderedBatches {
 public:
  using Run = std::function<void(Batch& batch, lorvex::ILorvex2& engine)>;
  using Take = std::function<void(Batch& batch)>;

  // `workers` threads, each with a replica of the host's engine as it stands
  // now; 0: every batch runs on the calling thread. Throws EngineHostError
  // when the engine cannot be replicated.
  OrderedBatches(TLorvexControl& host, int workers, Run run, Take take)
      : host_(host), run_(std::move(run)), take_(std::move(take)) {
    if (workers > 0) workers_ = std::make_unique<EngineWorkers>(host, workers);
  }
  ~OrderedBatches() {
    workers_.reset();  // waits for the batches running; drops the others
  }
  OrderedBatches(const OrderedBatches&) = delete;
  OrderedBatches& operator=(const OrderedBatches&) = delete;

  bool threaded() const { return workers_ != nullptr; }

  void submit(std::shared_ptr<Batch> batch) {
    if (!workers_) {
      run_(*batch, host_.Engine());
      take_(*batch);
      return;
    }
    out_.push_back(batch);
    workers_->submit([this, b = std::move(batch)](lorvex::ILorvex2& engine) { run_(*b, engine); });
    while (workers_->saturated()) takeOldest();
  }

  // Takes back every batch handed out.
  void drain() {
    while (!out_.empty()) takeOldest();
  }

 private:
  void takeOldest() {
    std::shared_ptr<Batch> oldest = std::move(out_.front());
    out_.pop_front();
    workers_->takeOldest();
    take_(*oldest);
  }

  TLorvexControl& host_;
  Run run_;
  Take take_;
  std::unique_ptr<EngineWorkers> workers_;
  std::deque<std::shared_ptr<Batch>> out_;  // submitted, not taken back; the oldest first
};

}  // namespace twinsift
