// TDeleteMatches: resolves the matching pairs in bulk. For every pair at or
// above a score it marks the pair's second record (Ref2) as deleted, so that
// of each group of duplicates one record survives. Nothing is removed from a
// table: "deleted" is the work table's DELFLAG, which the output and the
// inspection read.
//
// Two modes of one pass over the pairs:
//  - Trial(): right after a matching run, at the minimum score, marks
//    TDFLAG "A" and counts what a deletion at that score would remove;
//  - GlobalDelete(): asks the user for a score (the number prompt "Delete
//    Matches") and marks DELFLAG "A". When the score is the one of a trial
//    still valid, the trial's marks are copied instead of walking the pairs.
//
// The pass walks the pairs in Ref1, Ref2 order (the results table's MatchRef
// index). A pair is skipped when its score is below the score, when it is
// marked (a false match), when either record is missing from the work table
// or already marked; otherwise its Ref2 record is marked and counted. So a
// marked record never decides another pair: of A-B and B-C only B goes.
//
// The trial answers exactly what the deletion would do at the moment it
// runs, so that copying it is the same as walking the pairs:
//  - it first clears the TDFLAG marks of any earlier trial;
//  - it takes a record or pair as marked when its TDFLAG or its DELFLAG is
//    set (records deleted earlier, by hand or globally, stay deleted and
//    decide no pair in either mode);
//  - the copy sets DELFLAG "A" on the records the trial marked and leaves
//    every other record's DELFLAG as it is (a deletion made before the last
//    matching run is kept, never undone by the copy).
//
// LastTrialScore is the score of the last trial still valid (0: none): set
// by a trial that marked a record, cleared by every global deletion
// (completed, cancelled or stopped) and by ForgetTrial, which the job
// controller calls before every matching run and after every inspection.
//
// A stop request (TStatus) is polled after every pair or record: the walk
// ends there, the marks saved so far stay and the count covers them. Pending
// window events are processed every 50 ms. User-interface thread only.
// Table-layer errors (tables::TableError) are not caught here.
#pragma once

#include <QString>

#include "services/job_context.h"
#include "services/prompt.h"

namespace twinsift {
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
class TResults;
}
namespace twinsift::tables {
class Table;
}

namespace twinsift::review {

class TDeleteMatches {
 public:
  // GlobalDelete's results besides a count.
  static constexpr int kMatchesNotActive = -1;
  static constexpr int kClientNotActiveOrNoMatches = -2;
  static constexpr int kCancelled = -3;

  static constexpr const char* kCaption = "Delete Matches";
  static constexpr const char* kScorePrompt = "Delete records for matching scores >=";
  static constexpr int kLowestScore = 1;
  static constexpr int kHighestScore = 9999;
  static constexpr int kScoreStep = 5;

  // Messages and the deletion's score prompt go through `prompt`, which
  // must outlive the object.
  explicit TDeleteMatches(services::Prompt& prompt);

  // The job context; none is owned. LastTrialScore := 0, TrialCount := 0.
  void Connect(const JobContext& job);

  // The trial at the parameters' MinimumScore; returns the number of records
  // it marked (0 when the work or results table is not open). A positive
  // count makes MinimumScore the LastTrialScore and the count TrialCount.
  int Trial();
  // The user's global deletion: the count of records marked, or
  // kClientNotActiveOrNoMatches / kMatchesNotActive (after a message with
  // the caption "Delete Matches"), or kCancelled when the score prompt was
  // cancelled (no message).
  int GlobalDelete();
  // LastTrialScore := 0, TrialCount := 0.
  void ForgetTrial();

  int LastTrialScore() const { return lastTrialScore_; }
  int TrialCount() const { return trialCount_; }

 private:
  enum class Mode { Trial, Deletion };

  int pass(Mode mode);
  int walkPairs(Mode mode, int score);
  int copyTrial();
  void clearTrialMarks();
  void beginStep(Mode mode);
  // Shows the progress when the percentage changed; processes pending
  // events now and then; true when the user asked to stop.
  bool progress(qint64 done, qint64 total, int count);

  services::Prompt& prompt_;
  matching::TResults* results_ = nullptr;
  services::Progress* progress_ = nullptr;
  TLorvexControl* engineHost_ = nullptr;
  TParameters* parameters_ = nullptr;
  import::TWorkTable* workTable_ = nullptr;

  int lastTrialScore_ = 0;
  int trialCount_ = 0;
  int lastPercent_ = -1;
};

}  // namespace twinsift::review
