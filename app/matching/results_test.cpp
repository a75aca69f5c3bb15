#include "matching/results.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace twinsift::matching {
namespace {

QString ref(int n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }

MatchPair pair(int a, int b, int score, const QString& key = QStringLiteral("AB1 SMITH")) {
  MatchPair p;
  p.ref1 = ref(a);
  p.ref2 = ref(b);
  p.matchScore = score;
  p.indexName = QStringLiteral("post_out+name1");
  p.indexVal = key;
  p.nameScore = 60;
  return p;
}

TEST(Results, CreatedWithItsColumnsAndIndexes) {
  QTemporaryDir dir;
  TResults results(dir.path());
  results.PotentialDeletions = 12;
  results.CreateResultsTable(10);
  EXPECT_EQ(results.PotentialDeletions, 0);
  results.OpenForRun();
  tables::Table* t = results.TblMatches();
  QStringList names;
  for (const tables::Column& c : t->columns()) names << c.name;
  EXPECT_EQ(names, (QStringList{"Ref1", "Ref2", "MatchScore", "Run_Number", "Index_Name", "Index_Val", "NameScore",
                                "AddrScore", "PostScore", "CoyScore", "PhoneScore", "RestScore", "DELFLAG", "TDFLAG"}));
  EXPECT_EQ(t->columns()[0].width, 10);
  EXPECT_EQ(t->columns()[2].type, tables::ColumnType::Integer);
  QStringList indexes = t->indexNames();
  indexes.sort(Qt::CaseInsensitive);
  EXPECT_EQ(indexes, (QStringList{"MatchRef", "MatchScore", "Ref1", "Ref2"}));
}

TEST(Results, PairsAreFoundThroughMatchRefAndReadInScoreOrder) {
  QTemporaryDir dir;
  TResults results(dir.path());
  results.CreateResultsTable(10);
  results.OpenForRun();
  results.AppendPair(pair(1, 2, 110));
  // A pass-3 key from a wide postcode column keeps its first 20 characters.
  results.AppendPair(pair(2, 7, 85, QStringLiteral("AB1 2CD EXTRA TEXT BEYOND")));
  results.AppendPair(pair(1, 7, 95));
  EXPECT_TRUE(results.HasPair(ref(2), ref(7)));
  EXPECT_FALSE(results.HasPair(ref(7), ref(2)));
  EXPECT_FALSE(results.HasPair(ref(1), ref(3)));
  results.FinishRun();

  std::vector<std::pair<qint64, QString>> rows;
  tables::Table* t = results.TblMatches();
  ASSERT_EQ(t->mode(), tables::Table::Mode::Shared);
  for (auto c = t->cursor(QStringLiteral("MatchScore")); !c.atEnd(); c.next())
    rows.emplace_back(c.integer(col(ResultsColumn::MatchScore)), c.text(col(ResultsColumn::Index_Val)));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], std::make_pair(qint64{85}, QStringLiteral("AB1 2CD EXTRA TEXT B")));
  EXPECT_EQ(rows[1].first, 95);
  EXPECT_EQ(rows[2].first, 110);
}

TEST(Results, ANewRunStartsFromAnEmptyTable) {
  QTemporaryDir dir;
  TResults results(dir.path());
  results.CreateResultsTable(10);
  results.OpenForRun();
  results.AppendPair(pair(1, 2, 110));
  results.FinishRun();
  const auto row = results.TblMatches()->find(QStringLiteral("MatchRef"), {ref(1), ref(2)});
  ASSERT_TRUE(row);
  results.TblMatches()->setText(*row, col(ResultsColumn::DELFLAG), QStringLiteral("I"));  // a false match

  results.CreateResultsTable(10);
  results.OpenForRun();
  EXPECT_EQ(results.TblMatches()->recordCount(), 0);
  EXPECT_FALSE(results.HasPair(ref(1), ref(2)));
}

}  // namespace
}  // namespace twinsift::matching
