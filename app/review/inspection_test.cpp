#include "review/inspection.h"

#include <gtest/gtest.h>

#include "review/agreement_colour.h"
#include "review/review_test_tables.h"
#include "tables/row_blobs.h"

namespace twinsift::review {
namespace {

using testing::ReviewTables;
using testing::ref;

TEST(Agreement, OneSidedWordTest) {
  struct Case {
    const char* value;
    const char* other;
    Agreement expected;
  };
  const Case cases[] = {
      {"SMITH", "SMITH", Agreement::Equal},
      {"smith", "SMITH", Agreement::Equal},                // case is not a difference
      {"JOHN   SMITH", "john smith", Agreement::Equal},     // nor are runs of spaces
      {"", "SMITH", Agreement::Equal},                     // an empty side says nothing
      {"SMITH", "", Agreement::Equal},
      {" ", "SMITH", Agreement::Equal},
      {"SMITH", "JOHN SMITH", Agreement::Partial},         // every word occurs in the other
      {"JOHN SMITH", "SMITH", Agreement::Different},       // JOHN does not
      {"J SMITH", "JOHN SMITH", Agreement::Partial},       // a word may occur inside another
      {"12 HIGH ST", "HIGH STREET 12", Agreement::Partial},
      {"SMYTH", "SMITH", Agreement::Different},
  };
  for (const Case& c : cases)
    EXPECT_EQ(agreementOf(QLatin1String(c.value), QLatin1String(c.other)), c.expected) << c.value << " / " << c.other;
  EXPECT_EQ(agreementColour(Agreement::Equal), QColor(255, 255, 255));
  EXPECT_EQ(agreementColour(Agreement::Partial), QColor(255, 255, 170));
  EXPECT_EQ(agreementColour(Agreement::Different), QColor(255, 170, 170));
}

class InspectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.records(6);
    // Appended out of score order; equal scores keep their row order.
    t_.pair(3, 4, 100);
    t_.pair(1, 2, 85);
    t_.pair(5, 6, 100);
    t_.pair(2, 5, 110);
    t_.finish();
  }
  ReviewTables t_;
};

TEST_F(InspectionTest, PairsInScoreOrderAndTheMoves) {
  Inspection in(*t_.results, *t_.work, t_.source, QStringLiteral("UK"), 0);
  ASSERT_EQ(in.pairCount(), 4);
  std::vector<std::pair<QString, int>> seen;
  for (in.first();; in.next()) {
    seen.emplace_back(in.reference(Side::Left) + QLatin1Char('-') + in.reference(Side::Right), in.score());
    if (in.atLast()) break;
  }
  const std::vector<std::pair<QString, int>> expected = {{ref(1) + "-" + ref(2), 85},
                                                         {ref(3) + "-" + ref(4), 100},
                                                         {ref(5) + "-" + ref(6), 100},
                                                         {ref(2) + "-" + ref(5), 110}};
  EXPECT_EQ(seen, expected);
  in.next();  // no further than the last
  EXPECT_EQ(in.position(), 3);
  in.previous();
  EXPECT_EQ(in.reference(Side::Left), ref(5));

  // Next score: past every pair of the starting score; it stops at the last.
  in.first();
  in.nextScore();
  EXPECT_EQ(in.score(), 100);
  EXPECT_EQ(in.position(), 1);
  in.nextScore();
  EXPECT_EQ(in.score(), 110);
  EXPECT_TRUE(in.atLast());
  in.nextScore();
  EXPECT_TRUE(in.atLast());
  in.first();
  EXPECT_TRUE(in.atFirst());
  in.previous();
  EXPECT_EQ(in.position(), 0);
}

TEST_F(InspectionTest, StartsAtTheLastViewedPair) {
  qint64 row = 0;
  {
    Inspection in(*t_.results, *t_.work, t_.source, QStringLiteral("UK"), 0);
    in.next();
    in.next();
    row = in.pairRow();
  }
  Inspection again(*t_.results, *t_.work, t_.source, QStringLiteral("UK"), row);
  EXPECT_EQ(again.position(), 2);
  EXPECT_EQ(again.reference(Side::Left), ref(5));
  Inspection unknown(*t_.results, *t_.work, t_.source, QStringLiteral("UK"), 999);
  EXPECT_EQ(unknown.position(), 0);
}

TEST_F(InspectionTest, FlagsAndValuesAreWrittenThroughEitherHandle) {
  Inspection in(*t_.results, *t_.work, t_.source, QStringLiteral("UK"), 0);  // pair 1-2
  EXPECT_EQ(in.fieldNames(), (QStringList{QStringLiteral("SURNAME"), QStringLiteral("ADDRESS1")}));
  EXPECT_EQ(in.labels(), in.fieldNames());
  EXPECT_EQ(in.values(Side::Right), (QStringList{QStringLiteral("Name 2"), QStringLiteral("2 High St")}));

  in.setRecordDeleted(Side::Right, true);
  in.setFalseMatch(true);
  EXPECT_EQ(t_.delflag(2), QStringLiteral("I"));
  EXPECT_EQ(t_.pairFlag(1, 2), QStringLiteral("I"));
  // Record 2 is on the left of pair 2-5, read through the other handle.
  in.nextScore();
  in.nextScore();
  EXPECT_EQ(in.reference(Side::Left), ref(2));
  EXPECT_TRUE(in.recordDeleted(Side::Left));
  in.setRecordDeleted(Side::Left, false);
  EXPECT_EQ(t_.delflag(2), QString());

  // A value longer than its column is shown (30) is kept whole: it goes
  // back out as typed.
  // A record changed loses its saved engine record; the others keep theirs.
  tables::RowBlobs& saved = t_.work->EnsureSavedRecords();
  for (qint64 row = 1; row <= 5; ++row) saved.put(row, std::vector<std::uint8_t>{1, 2, 3});
  const QString longName = QString(40, QLatin1Char('X'));
  in.writeValues(Side::Right, {longName, QStringLiteral("5 Low Rd")});
  EXPECT_FALSE(saved.has(5));
  EXPECT_EQ(saved.count(), 4);
  EXPECT_EQ(t_.workValue(5, QStringLiteral("SURNAME")), longName);
  EXPECT_EQ(t_.workValue(5, QStringLiteral("ADDRESS1")), QStringLiteral("5 Low Rd"));
  EXPECT_EQ(in.values(Side::Right)[0], longName);
}

TEST(InspectionUS, LabelsAndAMissingRecord) {
  ReviewTables t({QStringLiteral("FIRST NAMES"), QStringLiteral("LAST NAME"), QStringLiteral("ZIP")}, QStringLiteral("US"));
  t.record({QStringLiteral("John"), QStringLiteral("Smith"), QStringLiteral("10001")});
  t.pair(1, 7, 90);  // record 7 is not in the work table
  t.finish();
  Inspection in(*t.results, *t.work, t.source, QStringLiteral("US"), 0);
  EXPECT_EQ(in.fieldNames(), (QStringList{QStringLiteral("FORENAMES"), QStringLiteral("SURNAME"), QStringLiteral("ZIP")}));
  EXPECT_EQ(in.labels(), (QStringList{QStringLiteral("FIRST NAMES"), QStringLiteral("LAST NAME"), QStringLiteral("ZIP")}));
  EXPECT_TRUE(in.hasRecord(Side::Left));
  EXPECT_FALSE(in.hasRecord(Side::Right));
  EXPECT_TRUE(in.values(Side::Right).isEmpty());
  in.setRecordDeleted(Side::Right, true);  // acts on no record
  in.writeValues(Side::Right, {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
  EXPECT_FALSE(in.recordDeleted(Side::Right));
  EXPECT_EQ(t.flagged(), std::vector<int>{});
  EXPECT_EQ(t.work->WorkTable1()->recordCount(), 1);
}

}  // namespace
}  // namespace twinsift::review
