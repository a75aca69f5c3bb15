// Progress: what a long step of a job tells the people waiting for it, and
// how it hears that they want it to stop.
//
// The workers (import, matching, deletion, output) report through this
// interface only: the step and its share done, the records handled, the
// counters of the step's panel, and the question whether to stop. They make
// no window-system calls of their own. TStatus implements it as the status
// display's model, which the main window draws with its bars and the batch
// mode's progress view writes to standard error; a test may give its own.
//
// A worker may call the reporting members as often as it likes: each only
// records a figure. StopRequested is the one place where the display is
// given time to catch up (at most every 50 ms), so a step asks it once per
// record or per batch.
#pragma once

#include <QString>

#include <cstdint>

namespace twinsift::services {

// The long steps, each with its own bar colour and panel of counters.
// Trial: the trial after a matching run, which marks what a deletion at the
// minimum score would remove and deletes nothing.
enum class Step { Import, Matching, Trial, Deletion, Export };

// What the steps count, each out of a whole given with it.
enum class Counter {
  // The import's, out of the records read so far.
  Forenames,
  Surname,
  Male,
  Female,
  SexUnknown,
  Address1,
  AddressTruncation,
  Postcode,
  Company,
  Telephone,
  // The matching run's: records with a blank key out of the records passed,
  // and groups given up at the size limit out of the groups met; for the
  // pass and for the whole run.
  PassBlankKeys,
  RunBlankKeys,
  PassGroupsGivenUp,
  RunGroupsGivenUp,
  // The output's, out of the records read so far.
  RecordsOutput,
  RecordsSkipped,
  BlankNames,
  BlankPostcodes,
  BlankAddress1,
  Truncation,
};

// The figures of a matching run that frame its panel.
struct MatchingPlan {
  std::int64_t records = 0;  // in the work table
  int lowestScore = 0;       // the score bands run from here ...
  int highestScore = 120;    // ... to here
  int groupLimit = 0;        // a group larger than this is given up
};

class Progress {
 public:
  virtual ~Progress() = default;

  // A new source file is read: the job's clock and figures start again.
  virtual void BeginJob(const QString& sourceFile) = 0;
  // A matching run begins (before its first pass): its counters start at 0.
  virtual void BeginMatching(const MatchingPlan& plan) = 0;
  // A step, or a pass of the matching run, begins: its clock starts, a stop
  // asked before is forgotten, and its bar measures `total` units (bytes,
  // records or hundredths) shown as a percentage with `decimals` decimals.
  virtual void BeginStep(Step step, std::int64_t total, int decimals) = 0;

  // `done` units of the step's total.
  virtual void StepDone(std::int64_t done) = 0;
  // Records handled by the step so far.
  virtual void RecordsDone(std::int64_t records) = 0;
  // The whole job's share done, 0 to 100; anything else is ignored.
  virtual void JobDone(int percent) = 0;
  // The records of the job: an estimate while the import reads (negative
  // when not known yet), the number once known.
  virtual void RecordCount(std::int64_t records, bool estimate) = 0;
  virtual void Count(Counter counter, std::int64_t value, std::int64_t of) = 0;
  // A pair found by the matching run, with its score.
  virtual void MatchFound(int score) = 0;

  // Lets the display catch up, and says whether the user asked to stop.
  virtual bool StopRequested() = 0;
};

}  // namespace twinsift::services
