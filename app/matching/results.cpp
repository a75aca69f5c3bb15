#include "matching/results.h"

#include <QDir>

namespace twinsift::matching {

namespace {

// The table's indexes, in the order they are made.
struct IndexDefinition {
  const char* name;
  const char* expression;
};
constexpr IndexDefinition kIndexes[] = {
    {"MatchScore", "MatchScore"}, {"Ref1", "Ref1"}, {"Ref2", "Ref2"}, {"MatchRef", "Ref1 + Ref2"}};

}  // namespace

QString TResults::TablePath() const { return QDir(workFolder_).filePath(QLatin1String(kFileName)); }

void TResults::CreateResultsTable(int referenceWidth) {
  using tables::character;
  using tables::integer;
  PotentialDeletions = 0;
  stored_.clear();
  table_.reset();
  tables::Table::create(TablePath(), {character("Ref1", referenceWidth), character("Ref2", referenceWidth),
                                      integer("MatchScore"), integer("Run_Number"), character("Index_Name", 50),
                                      character("Index_Val", 20), integer("NameScore"), integer("AddrScore"),
                                      integer("PostScore"), integer("CoyScore"), integer("PhoneScore"),
                                      integer("RestScore"), character("DELFLAG", 1), character("TDFLAG", 1)});
  auto t = tables::Table::open(TablePath(), tables::Table::Mode::Exclusive);
  for (const IndexDefinition& i : kIndexes) t->addIndex(QLatin1String(i.name), QLatin1String(i.expression));
}

void TResults::OpenTable(tables::Table::Mode mode) {
  stored_.clear();
  table_.reset();
  table_ = tables::Table::open(TablePath(), mode);
  row_ = table_->newRecord();
}

void TResults::OpenForRun() {
  OpenTable(tables::Table::Mode::Exclusive);
  table_->empty();
  // The pairs go in without their indexes, which FinishRun builds at once
  // over all of them.
  for (const IndexDefinition& i : kIndexes) table_->dropIndex(QLatin1String(i.name));
  matchRef_ = tables::KeyExpression::parse(QLatin1String(kIndexes[3].expression), table_->columns());
}

QString TResults::pairKey(const QString& ref1, const QString& ref2) const {
  // The key as the MatchRef index builds it, so that the pairs found equal
  // are the pairs the index would find equal.
  return matchRef_.partKey(0, ref1) + matchRef_.partKey(1, ref2);
}

bool TResults::HasPair(const QString& ref1, const QString& ref2) const {
  return stored_.find(pairKey(ref1, ref2)) != stored_.end();
}

void TResults::AppendPair(const MatchPair& p) {
  row_.clear();
  row_.setText(col(ResultsColumn::Ref1), p.ref1);
  row_.setText(col(ResultsColumn::Ref2), p.ref2);
  row_.setInt(col(ResultsColumn::MatchScore), p.matchScore);
  row_.setInt(col(ResultsColumn::Run_Number), p.runNumber);
  row_.setText(col(ResultsColumn::Index_Name), p.indexName);
  row_.setText(col(ResultsColumn::Index_Val), p.indexVal);
  row_.setInt(col(ResultsColumn::NameScore), p.nameScore);
  row_.setInt(col(ResultsColumn::AddrScore), p.addrScore);
  row_.setInt(col(ResultsColumn::PostScore), p.postScore);
  row_.setInt(col(ResultsColumn::CoyScore), p.coyScore);
  row_.setInt(col(ResultsColumn::PhoneScore), p.phoneScore);
  row_.setInt(col(ResultsColumn::RestScore), p.restScore);
  table_->append(row_);
  stored_.insert(pairKey(p.ref1, p.ref2));
}

void TResults::FinishRun() {
  stored_ = {};
  for (const IndexDefinition& i : kIndexes) table_->addIndex(QLatin1String(i.name), QLatin1String(i.expression));
  table_->markComplete();
  OpenTable(tables::Table::Mode::Shared);
}

void TResults::DeleteTable() {
  stored_.clear();
  table_.reset();
  tables::Table::remove(TablePath());
}

}  // namespace twinsift::matching
