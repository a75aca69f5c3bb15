#include "matching/results.h"

#include <QTemporaryDir>

#include <cstdint>
#include <set>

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
  EXPECT_TRUE(t->indexNames().isEmpty());  // built at the end of the run
  results.FinishRun();
  QStringList indexes = results.TblMatches()->indexNames();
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

TEST(Results, HasPairAnswersAsTheMatchRefIndexForEveryFormOfAReference) {
  // The run's pairs must be taken as equal where the index takes them as equal: the
  // references padded and cut to their width (MatchRef has no UPPER, so the
  // letter case counts).
  QTemporaryDir dir;
  TResults results(dir.path());
  results.CreateResultsTable(6);
  results.OpenForRun();
  MatchPair p = pair(1, 2, 90);
  p.ref1 = QStringLiteral("ab12");
  p.ref2 = QStringLiteral("XY9");
  results.AppendPair(p);
  // References of digits (kept as numbers), and one of each kind.
  p.ref1 = QStringLiteral("000123");
  p.ref2 = QStringLiteral("004567");
  results.AppendPair(p);
  p.ref1 = QStringLiteral("ab12");
  p.ref2 = QStringLiteral("000001");
  results.AppendPair(p);
  const struct {
    const char* ref1;
    const char* ref2;
    bool stored;
  } cases[] = {
      {"000123", "004567", true},
      {"000123  ", "004567extra", true},  // cut to the width: the same digits
      {"00123", "004567", false},         // five digits and a pad are another key
      {"000123", "4567", false},
      {"004567", "000123", false},        // the pairs are ordered
      {"ab12", "000001", true},
      {"ab12  ", "000001 ", true},
      {"000001", "ab12", false},
      {"ab12", "XY9", true},
      {"AB12", "xy9", false},        // another case is another key
      {"ab12  ", "XY9   ", true},    // trailing blanks are padding
      {"ab12", "XY9   extra", true}, // beyond the width of 6: cut
      {"ab1", "XY9", false},
      {"XY9", "ab12", false},        // the other order
      {" ab12", "XY9", false},       // a leading blank is part of the key
  };
  for (const auto& c : cases)
    EXPECT_EQ(results.HasPair(QLatin1String(c.ref1), QLatin1String(c.ref2)), c.stored) << c.ref1 << " + " << c.ref2;
  // The index the run leaves finds the same.
  results.FinishRun();
  for (const auto& c : cases)
    EXPECT_EQ(results.TblMatches()->find(QStringLiteral("MatchRef"), {QLatin1String(c.ref1), QLatin1String(c.ref2)}).has_value(),
              c.stored)
        << c.ref1 << " + " << c.ref2;
}

TEST(Results, HasPairAgreesWithTheTableOverManyPairs) {
  QTemporaryDir dir;
  TResults results(dir.path());
  results.CreateResultsTable(10);
  results.OpenForRun();
  // Every pair (a, a + d) with a % 7 == d % 5 is stored; every pair is asked.
  auto stored = [](int a, int d) { return a % 7 == d % 5; };
  for (int a = 1; a <= 400; ++a)
    for (int d = 1; d <= 6; ++d)
      if (stored(a, d)) results.AppendPair(pair(a, a + d, 100));
  int asked = 0, found = 0;
  for (int a = 1; a <= 400; ++a)
    for (int d = 1; d <= 6; ++d) {
      ++asked;
      const bool has = results.HasPair(ref(a), ref(a + d));
      EXPECT_EQ(has, stored(a, d)) << a << ", " << a + d;
      found += has;
    }
  EXPECT_EQ(found, results.TblMatches()->recordCount());
  EXPECT_LT(found, asked);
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

namespace twinsift::matching {
namespace {

TEST(NumberPairSet, AnswersAsAnOrderedSetThroughGrowthAndClearing) {
  NumberPairSet set;
  std::set<std::pair<std::int64_t, std::int64_t>> expected;
  EXPECT_FALSE(set.contains(0, 0));
  // Neighbouring references, pairs in both orders, repeats, large numbers.
  std::uint64_t state = 7;
  auto next = [&state] { return state = state * 6364136223846793005ULL + 1442695040888963407ULL; };
  for (int i = 0; i < 20'000; ++i) {
    const auto a = static_cast<std::int64_t>(next() >> 44);
    const auto b = i % 3 == 0 ? a + 1 : static_cast<std::int64_t>(next() >> 30);
    set.insert(a, b);
    expected.insert({a, b});
    if (i % 5 == 0) set.insert(a, b);  // again: no second copy
  }
  set.insert(9'999'999'999, 0);
  expected.insert({9'999'999'999, 0});
  EXPECT_EQ(set.size(), expected.size());
  for (const auto& [a, b] : expected) {
    EXPECT_TRUE(set.contains(a, b));
    EXPECT_EQ(set.contains(b, a), expected.contains({b, a}));
    EXPECT_EQ(set.contains(a, b + 1), expected.contains({a, b + 1}));
  }
  set.clear();
  EXPECT_EQ(set.size(), 0u);
  EXPECT_FALSE(set.contains(9'999'999'999, 0));
  set.insert(1, 2);
  EXPECT_TRUE(set.contains(1, 2));
  EXPECT_FALSE(set.contains(2, 1));
}

}  // namespace
}  // namespace twinsift::matching
