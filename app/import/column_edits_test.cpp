/*
 * Tests the column edits on a fixed-width layout: splitting, combining with either neighbour,
 * setting a role and setting a width. Each test builds a layout with Columns, applies an edit, and
 * compares the EditResult and the column list that Shown reads back. The layout's arrays are
 * indexed from 1, so slot 0 is never filled. The refusal test records the list before any edit, so
 * a refused edit that changed anything would fail the final comparison.
 */
#include "import/column_edits.h"

#include <gtest/gtest.h>

namespace twinsift::import {
namespace {

// Builds a layout with one column per pair, numbered from 1. Each column gets a role name, a width
// and one vote.
LayoutDescription Columns(std::vector<std::pair<const char*, int>> columns) {
  LayoutDescription l;
  l.FormatName = QStringLiteral("Fixed Width");
  l.FieldCount = static_cast<int>(columns.size());
  for (std::size_t k = 0; k < columns.size(); ++k) {
    l.RoleNames[k + 1] = QLatin1String(columns[k].first);
    l.FieldWidths[k + 1] = columns[k].second;
    // Each column's vote count is its own number, so a test can tell which column has come to rest
    // in a slot after an edit.
    l.RoleVotes[k + 1][1] = static_cast<int>(k) + 1;  // marks the column
  }
  return l;
}

// Only the columns up to FieldCount are listed, so a slot left behind past the end by a combine
// does not show.
std::vector<std::pair<QString, int>> Shown(const LayoutDescription& l) {
  std::vector<std::pair<QString, int>> out;
  for (int k = 1; k <= l.FieldCount; ++k) out.emplace_back(l.RoleNames[static_cast<std::size_t>(k)], l.FieldWidths[static_cast<std::size_t>(k)]);
  return out;
}

using Expected = std::vector<std::pair<QString, int>>;

TEST(ColumnEdits, SplittingThirtyAtTwelveGivesTwelveAndEighteenWithTheSameRole) {
  LayoutDescription l = Columns({{"ADDRESSEE", 30}, {"POSTCODE", 8}});
  EXPECT_EQ(SplitColumn(l, 1, 12), EditResult::Done);
  EXPECT_EQ(Shown(l), (Expected{{"ADDRESSEE", 12}, {"ADDRESSEE", 18}, {"POSTCODE", 8}}));
  // The former second column carried 2 votes and now sits at slot 3.
  EXPECT_EQ(l.RoleVotes[3][1], 2);  // the later column moved right with its votes
}

TEST(ColumnEdits, CombiningKeepsTheClickedColumnsRole) {
  LayoutDescription right = Columns({{"PREFIX", 4}, {"FORENAMES", 10}, {"SURNAME", 12}, {"POSTCODE", 8}});
  EXPECT_EQ(CombineWithRight(right, 2), EditResult::Done);
  EXPECT_EQ(Shown(right), (Expected{{"PREFIX", 4}, {"FORENAMES", 22}, {"POSTCODE", 8}}));
  // POSTCODE's mark of 4 has moved down to slot 3. The emptied fourth slot is then checked to be
  // blank with width 0.
  EXPECT_EQ(right.RoleVotes[3][1], 4);
  EXPECT_TRUE(right.RoleNames[4].isEmpty());
  EXPECT_EQ(right.FieldWidths[4], 0);

  LayoutDescription left = Columns({{"PREFIX", 4}, {"FORENAMES", 10}, {"SURNAME", 12}, {"POSTCODE", 8}});
  EXPECT_EQ(CombineWithLeft(left, 3), EditResult::Done);
  EXPECT_EQ(Shown(left), (Expected{{"PREFIX", 4}, {"SURNAME", 22}, {"POSTCODE", 8}}));
}

TEST(ColumnEdits, RefusalsLeaveTheLayoutAlone) {
  LayoutDescription l = Columns({{"OTHER", 1}, {"ADDRESS", 6}});
  const Expected before = Shown(l);
  // A column of width 1 cannot be split at all. For the six-wide column, offsets 6 and 0 would
  // each leave one side with no width.
  EXPECT_EQ(SplitColumn(l, 1, 1), EditResult::TooNarrow);
  EXPECT_EQ(SplitColumn(l, 2, 6), EditResult::BadWidth);
  EXPECT_EQ(SplitColumn(l, 2, 0), EditResult::BadWidth);
  EXPECT_EQ(SplitColumn(l, 3, 2), EditResult::NoSuchColumn);
  EXPECT_EQ(CombineWithLeft(l, 1), EditResult::NoNeighbour);
  EXPECT_EQ(CombineWithRight(l, 2), EditResult::NoNeighbour);
  EXPECT_EQ(SetColumnRole(l, 0, QStringLiteral("ZIP")), EditResult::NoSuchColumn);
  EXPECT_EQ(SetColumnRole(l, 1, QString()), EditResult::Done);  // an empty role changes nothing
  EXPECT_EQ(Shown(l), before);

  LayoutDescription full = Columns({{"OTHER", 10}});
  // Raising FieldCount to the limit leaves no room for the extra column a split would add.
  full.FieldCount = kMaxFields;
  EXPECT_EQ(SplitColumn(full, 1, 5), EditResult::TooManyColumns);
}

TEST(ColumnEdits, RolesAreUpperCasedAndWidthsKeptFrom1To254) {
  LayoutDescription l = Columns({{"OTHER", 10}});
  EXPECT_EQ(SetColumnRole(l, 1, QStringLiteral("Last Name")), EditResult::Done);
  EXPECT_EQ(l.RoleNames[1], QStringLiteral("LAST NAME"));
  // Widths are clamped into 1 to 254. Column 2 does not exist in this one-column layout, so the
  // call returns 0.
  EXPECT_EQ(SetColumnWidth(l, 1, 300), 254);
  EXPECT_EQ(SetColumnWidth(l, 1, 0), 1);
  EXPECT_EQ(SetColumnWidth(l, 1, 40), 40);
  EXPECT_EQ(SetColumnWidth(l, 2, 40), 0);
}

}  // namespace
}  // namespace twinsift::import
