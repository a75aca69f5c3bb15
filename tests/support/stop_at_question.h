// StopAtQuestion: a progress that passes everything on to another and
// clicks Stop on the status object when a step asks StopRequested for the
// n-th time, as a user pressing Stop at a chosen moment of a long step.
#pragma once

#include "services/progress.h"
#include "services/status.h"

namespace twinsift::testing {

class StopAtQuestion : public services::Progress {
 public:
  StopAtQuestion(services::TStatus& status, int question) : status_(status), question_(question) {}

  void BeginJob(const QString& file) override { status_.BeginJob(file); }
  void BeginMatching(const services::MatchingPlan& plan) override { status_.BeginMatching(plan); }
  void BeginStep(services::Step step, std::int64_t total, int decimals) override {
    status_.BeginStep(step, total, decimals);
  }
  void StepDone(std::int64_t done) override { status_.StepDone(done); }
  void RecordsDone(std::int64_t records) override { status_.RecordsDone(records); }
  void JobDone(int percent) override { status_.JobDone(percent); }
  void RecordCount(std::int64_t records, bool estimate) override { status_.RecordCount(records, estimate); }
  void Count(services::Counter c, std::int64_t value, std::int64_t of) override { status_.Count(c, value, of); }
  void MatchFound(int score) override { status_.MatchFound(score); }
  bool StopRequested() override {
    if (++asked_ == question_) status_.StopClick();
    return status_.StopRequested();
  }

  int asked() const { return asked_; }

 private:
  services::TStatus& status_;
  int question_;
  int asked_ = 0;
};

}  // namespace twinsift::testing
