#include "enginehost/engine_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "com/server_loader.h"
#include "enginehost/engine_readback_test_util.h"
#include "enginehost/lorvex_control.h"

namespace twinsift {
namespace {

using lorvex::ILorvex2;

std::int32_t minimumScore(ILorvex2& e) {
  std::int32_t v = 0;
  EXPECT_EQ(e.get_minimum_score(&v), com::S_OK);
  return v;
}

class EngineWorkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.InitialiseEngine(QString::fromStdString(testing::empty_refdata_folder()));
    ASSERT_EQ(host_.Engine().put_minimum_score(57), com::S_OK);
  }
  TLorvexControl host_{std::string(TWINSIFT_BIN_DIR) + "/" + com::shared_library_file_name(lorvex::kLibraryBaseName)};
};

// Batches are taken back in the order submitted, each run once, on a replica
// with the host's settings or on the host's own engine; a batch's exception
// comes out of the takeOldest that takes it back, and the rest go on.
TEST_F(EngineWorkersTest, BatchesComeBackInOrderWithTheirEnginesSettingsAndErrors) {
  constexpr int kBatches = 60;
  struct Outcome {
    std::atomic<int> runs{0};
    std::int32_t minimum = 0;
    bool onHost = false;
  } outcomes[kBatches];
  std::atomic<int> finished{0};
  int takenBack = 0;
  {
    EngineWorkers workers(host_, 2);
    ASSERT_EQ(workers.count(), 2);
    ILorvex2* hostEngine = &host_.Engine();
    auto takeBack = [&] {
      // Taking back the k-th batch means that batch has run.
      const int k = takenBack++;
      if (k == 17) {
        EXPECT_THROW(workers.takeOldest(), std::runtime_error);
      } else {
        workers.takeOldest();
        EXPECT_EQ(outcomes[k].runs.load(), 1) << k;
      }
    };
    for (int i = 0; i < kBatches; ++i) {
      workers.submit([&, i, hostEngine](ILorvex2& e) {
        // Uneven batches, so that the caller finds some not yet started.
        std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 3000));
        outcomes[i].minimum = minimumScore(e);
        outcomes[i].onHost = &e == hostEngine;
        ++outcomes[i].runs;
        ++finished;
        if (i == 17) throw std::runtime_error("batch 17 fails");
      });
      if (workers.inFlight() > 4) takeBack();
    }
    while (workers.inFlight() > 0) takeBack();
  }
  EXPECT_EQ(takenBack, kBatches);
  EXPECT_EQ(finished.load(), kBatches);
  int onHost = 0;
  for (int i = 0; i < kBatches; ++i) {
    EXPECT_EQ(outcomes[i].runs.load(), 1) << i;
    EXPECT_EQ(outcomes[i].minimum, 57) << i;
    onHost += outcomes[i].onHost;
  }
  EXPECT_LT(onHost, kBatches) << "the workers ran none";
}

// Destroyed with batches still queued: the ones not started are dropped, the
// running one finishes first.
TEST_F(EngineWorkersTest, DestructionWaitsForRunningBatchesAndDropsTheRest) {
  std::atomic<int> ran{0};
  {
    EngineWorkers workers(host_, 1);
    for (int i = 0; i < 20; ++i)
      workers.submit([&](ILorvex2&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++ran;
      });
  }
  EXPECT_LT(ran.load(), 20);
  const int after = ran.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ran.load(), after) << "a batch ran after destruction";
}

}  // namespace
}  // namespace twinsift
