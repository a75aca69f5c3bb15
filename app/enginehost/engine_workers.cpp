/*
 * Runs submitted batches on worker threads, each holding its own engine replica, fed from a
 * mutex-guarded queue that the workers take from the front. The caller's thread keeps the futures
 * in submission order. While the oldest batch is unfinished, the caller runs unstarted batches
 * from the back of the queue on the host's engine.
 */
#include "enginehost/engine_workers.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "enginehost/lorvex_control.h"

namespace twinsift {

int EngineWorkers::DefaultCount() {
  if (const char* forced = std::getenv("TWINSIFT_WORKER_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(forced, &end, 10);
    // Only a whole decimal string from 0 to 8 counts; 12abc or 9 fall back to the hardware count.
    if (end != forced && *end == '\0' && n >= 0 && n <= 8) return static_cast<int>(n);
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  // hardware_concurrency gives 0 when the count is unknown, which also means no workers. Twelve
  // threads give min(11, 8) = 8.
  return hardware <= 1 ? 0 : static_cast<int>(std::min(hardware - 1, 8u));
}

EngineWorkers::EngineWorkers(TLorvexControl& host, int count) : callerEngine_(host.Engine()) {
  const int n = std::max(count, 1);
  // Every replica exists before the first thread starts, so no worker reads engines_ while it
  // grows.
  for (int i = 0; i < n; ++i) engines_.push_back(host.CreateReplica());
  threads_.reserve(engines_.size());
  for (std::size_t i = 0; i < engines_.size(); ++i) threads_.emplace_back([this, i] { run(i); });
}

EngineWorkers::~EngineWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void EngineWorkers::submit(Batch batch) {
  Task task(std::move(batch));
  results_.push_back(task.get_future());
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void EngineWorkers::takeOldest() {
  std::future<void>& oldest = results_.front();
  // A zero wait only polls, so the caller keeps working while the oldest batch runs. Taking from
  // the back leaves the front of the queue to the workers in order.
  while (oldest.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    Task newest;
    {
      std::lock_guard lock(mutex_);
      // The last batch waiting is left to the workers: taken here, it
      // could leave them idle while this thread works.
      if (queue_.size() < 2) break;
      newest = std::move(queue_.back());
      queue_.pop_back();
    }
    newest(callerEngine_);  // an exception goes to that batch's future
  }
  // The future is moved out and popped before get, so a batch's exception leaves results_ already
  // past that batch.
  std::future<void> taken = std::move(oldest);
  results_.pop_front();
  taken.get();
}

void EngineWorkers::run(std::size_t worker) {
  lorvex::ILorvex2& engine = *engines_[worker];
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task(engine);  // an exception goes to the batch's future
  }
}

}  // namespace twinsift
