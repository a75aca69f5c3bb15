#include "matching/results.h"

#include <QDir>

namespace twinsift::matching {

QString TResults::TablePath() const { return QDir(workFolder_).filePath(QLatin1String(kFileName)); }

void TResults::CreateResultsTable(int referenceWidth) {
  using tables::character;
  using tables::integer;
  PotentialDeletions = 0;
  table_.reset();
  tables::Table::create(TablePath(), {character("Ref1", referenceWidth), character("Ref2", referenceWidth),
                                      integer("MatchScore"), integer("Run_Number"), character("Index_Name", 50),
                                      character("Index_Val", 20), integer("NameScore"), integer("AddrScore"),
                                      integer("PostScore"), integer("CoyScore"), integer("PhoneScore"),
                                      integer("RestScore"), character("DELFLAG", 1), character("TDFLAG", 1)});
  auto t = tables::Table::open(TablePath(), tables::Table::Mode::Exclusive);
  t->addIndex(QStringLiteral("MatchScore"), QStringLiteral("MatchScore"));
  t->addIndex(QStringLiteral("Ref1"), QStringLiteral("Ref1"));
  t->addIndex(QStringLiteral("Ref2"), QStringLiteral("Ref2"));
  t->addIndex(QStringLiteral("MatchRef"), QStringLiteral("Ref1 + Ref2"));
}

void TResults::OpenTable(tables::Table::Mode mode) {
  table_.reset();
  table_ = tables::Table::open(TablePath(), mode);
  row_ = table_->newRecord();
}

void TResults::OpenForRun() {
  OpenTable(tables::Table::Mode::Exclusive);
  table_->empty();
}

bool TResults::HasPair(const QString& ref1, const QString& ref2) {
  return table_->find(QStringLiteral("MatchRef"), {ref1, ref2}).has_value();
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
}

void TResults::FinishRun() {
  table_->markComplete();
  OpenTable(tables::Table::Mode::Shared);
}

void TResults::DeleteTable() {
  table_.reset();
  tables::Table::remove(TablePath());
}

}  // namespace twinsift::matching
