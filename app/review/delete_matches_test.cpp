#include "review/delete_matches.h"

#include <gtest/gtest.h>

#include <tuple>

#include "enginehost/parameters.h"
#include "review/review_test_tables.h"
#include "support/qt_test_application.h"
#include "services/scripted_prompt.h"

namespace twinsift::review {
namespace {

using testing::ReviewTables;

// The prompt of a deletion: what the score prompt was asked with, and the
// answer it gives; every other message as scripted.
class ScorePrompt : public services::ScriptedPrompt {
 public:
  std::optional<int> score;  // nothing: Cancel
  int asked = 0;
  QString caption, label;
  int shownValue = 0, lowest = 0, highest = 0, step = 0;

  std::optional<int> number(const QString& c, const QString& l, int value, int minimum, int maximum, int s) override {
    ++asked;
    caption = c;
    label = l;
    shownValue = value;
    lowest = minimum;
    highest = maximum;
    step = s;
    return score;
  }
};

class DeleteMatchesTest : public ::testing::Test {
 protected:
  DeleteMatchesTest() : parameters_(prompt_), deleter_(prompt_) {
    parameters_.SetMinimumScore(80);
    deleter_.Connect({t_.results.get(), t_.status.get(), nullptr, &parameters_, t_.work.get(), t_.status.get()});
  }
  // Records 1..n and the pairs (ref1, ref2, score); both tables shared.
  void build(int n, std::initializer_list<std::tuple<int, int, int>> pairs) {
    t_.records(n);
    for (const auto& [a, b, s] : pairs) t_.pair(a, b, s);
    t_.finish();
  }
  int deleteAt(int score) {
    answer_.score = score;
    return deleter_.GlobalDelete();
  }

  ReviewTables t_;
  ScorePrompt prompt_;
  ScorePrompt& answer_ = prompt_;
  TParameters parameters_;
  TDeleteMatches deleter_;
};

TEST_F(DeleteMatchesTest, EachPairMarksItsSecondRecordOnceAndAMarkedRecordDecidesNothing) {
  struct Case {
    const char* why;
    std::vector<std::tuple<int, int, int>> pairs;
    int score;
    std::vector<int> deleted;
  };
  const Case cases[] = {
      {"A-B 100 and B-C 90: B goes, C stays", {{1, 2, 100}, {2, 3, 90}}, 80, {2}},
      {"A-C marks C as well", {{1, 2, 100}, {1, 3, 85}, {2, 3, 90}}, 80, {2, 3}},
      {"pairs go in reference order, not score order", {{2, 3, 100}, {1, 2, 90}}, 80, {2}},
      {"a pair below the score is left", {{1, 2, 100}, {3, 4, 79}}, 80, {2}},
      {"a pair at the score counts", {{3, 4, 80}}, 80, {4}},
      {"a reference missing from the work table skips the pair", {{1, 9, 100}, {2, 3, 100}}, 80, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ReviewTables t;
    t.records(5);
    for (const auto& [a, b, s] : c.pairs) t.pair(a, b, s);
    t.finish();
    ScorePrompt prompt;
    ScorePrompt& answer = prompt;
    answer.score = c.score;
    TParameters parameters(prompt);
    TDeleteMatches deleter(prompt);
    deleter.Connect({t.results.get(), t.status.get(), nullptr, &parameters, t.work.get(), t.status.get()});
    EXPECT_EQ(deleter.GlobalDelete(), static_cast<int>(c.deleted.size()));
    EXPECT_EQ(t.flagged(), c.deleted);
    for (int r : c.deleted) EXPECT_EQ(t.delflag(r), QStringLiteral("A"));
    EXPECT_TRUE(t.flagged(QStringLiteral("TDFLAG")).empty());
  }
}

TEST_F(DeleteMatchesTest, AReferenceHeldTwiceIsItsFirstRecordAsTheIndexFindsIt) {
  // Records 2 and 3 both hold reference 2 (3 no longer exists): the pair
  // 1-2 decides by the first of them, deleted beforehand or not.
  struct Case {
    const char* why;
    QString firstFlag;  // DELFLAG of record 2 before the deletion
    int count;
    QString second, third;  // DELFLAG of rows 2 and 3 after it
  };
  const Case cases[] = {
      {"the first is marked", QString(), 1, QStringLiteral("A"), QString()},
      {"the first, deleted by hand, decides nothing", QStringLiteral("I"), 0, QStringLiteral("I"), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ReviewTables t;
    t.records(4);
    t.pair(1, 2, 100);
    t.pair(3, 4, 100);
    t.finish();
    if (!c.firstFlag.isEmpty()) t.setWorkValue(2, QStringLiteral("DELFLAG"), c.firstFlag);
    t.setWorkValue(3, QStringLiteral("UNIQUE_REF"), testing::ref(2));
    ScorePrompt prompt;
    prompt.score = 80;
    TParameters parameters(prompt);
    TDeleteMatches deleter(prompt);
    deleter.Connect({t.results.get(), t.status.get(), nullptr, &parameters, t.work.get(), t.status.get()});
    EXPECT_EQ(deleter.GlobalDelete(), c.count);
    tables::Table* work = t.work->WorkTable1();
    const int delFlag = work->fieldIndex(QStringLiteral("DELFLAG"));
    EXPECT_EQ(work->read(2).text(delFlag), c.second);
    EXPECT_EQ(work->read(3).text(delFlag), c.third);
    EXPECT_EQ(work->read(4).text(delFlag), QString());  // its pair's first reference is gone
  }
}

TEST_F(DeleteMatchesTest, TheScorePromptStartsAtTheMinimumScore) {
  build(4, {{1, 2, 100}, {3, 4, 90}});
  parameters_.SetMinimumScore(85);
  EXPECT_EQ(deleteAt(95), 1);
  EXPECT_EQ(answer_.asked, 1);
  EXPECT_EQ(answer_.caption, QStringLiteral("Delete Matches"));
  EXPECT_EQ(answer_.label, QStringLiteral("Delete records for matching scores >="));
  EXPECT_EQ(answer_.shownValue, 85);
  EXPECT_EQ(answer_.lowest, 1);
  EXPECT_EQ(answer_.highest, 9999);
  EXPECT_EQ(answer_.step, 5);
  EXPECT_EQ(t_.flagged(), std::vector<int>{2});
  EXPECT_TRUE(prompt_.shown().empty());
  // The step on the status display.
  EXPECT_EQ(t_.status->display().stepType, QStringLiteral("Deleting"));
  EXPECT_EQ(t_.status->display().stepBar.maxValue, 100);
  EXPECT_EQ(t_.status->display().stepBar.value, 100);
  EXPECT_EQ(t_.status->display().stepBar.resolution, 0);
  EXPECT_EQ(t_.status->display().recordsSoFar, QStringLiteral("1"));
}

TEST_F(DeleteMatchesTest, TableConditionsAreReportedAndNothingIsAsked) {
  struct Case {
    const char* why;
    std::function<void(ReviewTables&)> prepare;
    int result;
    const char* message;
  };
  const Case cases[] = {
      {"work table closed", [](ReviewTables& t) { t.work->CloseWorkTable1(); }, -2, "Client table is not active."},
      {"results table closed", [](ReviewTables& t) { t.results->CloseTable(); }, -1, "Matches table is not active."},
      {"no pairs", [](ReviewTables&) {}, -2, "There are no matches to delete."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ReviewTables t;
    t.records(2);
    t.finish();
    c.prepare(t);
    ScorePrompt prompt;
    ScorePrompt& answer = prompt;
    answer.score = 80;
    TParameters parameters(prompt);
    TDeleteMatches deleter(prompt);
    deleter.Connect({t.results.get(), t.status.get(), nullptr, &parameters, t.work.get(), t.status.get()});
    EXPECT_EQ(deleter.GlobalDelete(), c.result);
    EXPECT_EQ(answer.asked, 0);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].text, QLatin1String(c.message));
    EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Delete Matches"));
    EXPECT_EQ(deleter.Trial(), 0);  // the trial says nothing and finds nothing
  }
}

TEST_F(DeleteMatchesTest, CancellingThePromptDoesNothingAndForgetsTheTrial) {
  build(3, {{1, 2, 100}});
  EXPECT_EQ(deleter_.Trial(), 1);
  EXPECT_EQ(deleter_.LastTrialScore(), 80);
  answer_.score.reset();
  EXPECT_EQ(deleter_.GlobalDelete(), TDeleteMatches::kCancelled);
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_EQ(deleter_.LastTrialScore(), 0);
  EXPECT_TRUE(t_.flagged().empty());
}

TEST_F(DeleteMatchesTest, TheTrialCountIsTheDeletionCountAndTheDeletionCopiesIt) {
  build(6, {{1, 2, 100}, {2, 3, 90}, {4, 5, 85}, {5, 6, 60}});
  EXPECT_EQ(deleter_.Trial(), 2);
  EXPECT_EQ(deleter_.LastTrialScore(), 80);
  EXPECT_EQ(deleter_.TrialCount(), 2);
  EXPECT_EQ(t_.flagged(QStringLiteral("TDFLAG")), (std::vector<int>{2, 5}));
  EXPECT_TRUE(t_.flagged().empty());  // the trial deletes nothing

  // A change the pairs would show and the copy does not: the copy is what
  // the deletion uses at the trial's score.
  t_.setPairFlag(1, 2, QStringLiteral("I"));
  EXPECT_EQ(deleteAt(80), 2);
  EXPECT_EQ(t_.flagged(), (std::vector<int>{2, 5}));
  EXPECT_EQ(t_.delflag(2), QStringLiteral("A"));
  EXPECT_EQ(deleter_.LastTrialScore(), 0);

  // Twice at the same score: nothing more to delete.
  EXPECT_EQ(deleteAt(80), 0);
  EXPECT_EQ(t_.flagged(), (std::vector<int>{2, 5}));
}

TEST_F(DeleteMatchesTest, AnotherScoreThanTheTrialsWalksThePairs) {
  build(4, {{1, 2, 100}, {3, 4, 85}});
  EXPECT_EQ(deleter_.Trial(), 2);
  EXPECT_EQ(deleteAt(90), 1);
  EXPECT_EQ(t_.flagged(), std::vector<int>{2});
  EXPECT_EQ(deleter_.LastTrialScore(), 0);
  EXPECT_EQ(deleteAt(9999), 0);  // above every pair
  EXPECT_EQ(t_.flagged(), std::vector<int>{2});
}

TEST_F(DeleteMatchesTest, AfterAnInspectionThePairsAreWalkedAndItsMarksHonoured) {
  build(7, {{1, 2, 100}, {3, 4, 100}, {5, 6, 100}, {6, 7, 95}});
  EXPECT_EQ(deleter_.Trial(), 3);
  // The inspection: 1 deleted by hand (so 2 is kept), 3-4 a false match,
  // 6 deleted by hand (so 7 is kept too); then the trial is forgotten.
  t_.setWorkValue(1, QStringLiteral("DELFLAG"), QStringLiteral("I"));
  t_.setPairFlag(3, 4, QStringLiteral("I"));
  t_.setWorkValue(6, QStringLiteral("DELFLAG"), QStringLiteral("I"));
  deleter_.ForgetTrial();
  EXPECT_EQ(deleter_.LastTrialScore(), 0);
  EXPECT_EQ(deleter_.TrialCount(), 0);

  EXPECT_EQ(deleteAt(80), 0);
  EXPECT_EQ(t_.flagged(), (std::vector<int>{1, 6}));
  EXPECT_EQ(t_.delflag(1), QStringLiteral("I"));
  EXPECT_EQ(t_.delflag(2), QString());

  // Restoring the pair as a match makes it count again.
  t_.setPairFlag(3, 4, QString());
  EXPECT_EQ(deleteAt(80), 1);
  EXPECT_EQ(t_.delflag(4), QStringLiteral("A"));
}

TEST_F(DeleteMatchesTest, ATrialAfterEarlierDeletionsCountsWhatADeletionWouldAndItsCopyKeepsThem) {
  // A first run's deletions (3 by hand, 4 globally) and a stale trial mark
  // on 6; then a new matching run on the same work table.
  build(8, {{1, 2, 100}, {2, 3, 100}, {3, 5, 100}, {4, 7, 100}, {6, 8, 100}});
  t_.setWorkValue(3, QStringLiteral("DELFLAG"), QStringLiteral("I"));
  t_.setWorkValue(4, QStringLiteral("DELFLAG"), QStringLiteral("A"));
  t_.setWorkValue(6, QStringLiteral("TDFLAG"), QStringLiteral("A"));
  deleter_.ForgetTrial();

  // 1-2 marks 2; 2-3, 3-5 and 4-7 hold a deleted record; 6-8 marks 8.
  EXPECT_EQ(deleter_.Trial(), 2);
  EXPECT_EQ(t_.flagged(QStringLiteral("TDFLAG")), (std::vector<int>{2, 8}));
  EXPECT_EQ(deleteAt(80), 2);
  EXPECT_EQ(t_.flagged(), (std::vector<int>{2, 3, 4, 8}));
  EXPECT_EQ(t_.delflag(3), QStringLiteral("I"));  // kept as the user left it
  EXPECT_EQ(t_.delflag(4), QStringLiteral("A"));
}

TEST_F(DeleteMatchesTest, AStopEndsTheWalkAndKeepsWhatWasMarked) {
  build(6, {{1, 2, 100}, {3, 4, 100}, {5, 6, 100}});
  // Stop as soon as the first record is counted.
  QObject::connect(t_.status.get(), &services::TStatus::changed, t_.status.get(), [this] {
    if (t_.status->display().recordsSoFar == QStringLiteral("1")) t_.status->StopClick();
  });
  EXPECT_EQ(deleteAt(80), 1);
  EXPECT_EQ(t_.flagged(), std::vector<int>{2});
  EXPECT_EQ(deleter_.LastTrialScore(), 0);
}

TEST_F(DeleteMatchesTest, AStoppedCopyLeavesTheLaterRecordsAsTheyWere) {
  build(6, {{1, 2, 100}, {3, 4, 100}, {5, 6, 100}});
  EXPECT_EQ(deleter_.Trial(), 3);
  QObject::connect(t_.status.get(), &services::TStatus::changed, t_.status.get(), [this] {
    if (t_.status->display().recordsSoFar == QStringLiteral("1")) t_.status->StopClick();
  });
  EXPECT_EQ(deleteAt(80), 1);
  EXPECT_EQ(t_.flagged(), std::vector<int>{2});
  EXPECT_EQ(deleter_.LastTrialScore(), 0);
}

}  // namespace
}  // namespace twinsift::review
