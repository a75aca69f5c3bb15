/*
 * Holds the matched pairs' results table. CreateResultsTable makes it with four indexes.
 * OpenForRun empties it and drops the indexes. AppendPair writes each pair and also records it in
 * memory, so HasPair answers without searching the table. FinishRun rebuilds the indexes over all
 * pairs, marks the table complete and reopens it shared. A pair whose references both begin with
 * all digits, to the reference column's width, is kept as two numbers in a NumberPairSet; any
 * other pair is kept as its MatchRef key.
 */
#include "matching/results.h"

#include <QDir>

namespace twinsift::matching {

namespace {

// The table's indexes, in the order they are made.
struct IndexDefinition {
  const char* name;
  const char* expression;
};
// OpenForRun takes the MatchRef expression by position 3, so reordering this list changes the key
// HasPair uses.
constexpr IndexDefinition kIndexes[] = {
    {"MatchScore", "MatchScore"}, {"Ref1", "Ref1"}, {"Ref2", "Ref2"}, {"MatchRef", "Ref1 + Ref2"}};

}  // namespace

QString TResults::TablePath() const { return QDir(workFolder_).filePath(QLatin1String(kFileName)); }

void TResults::CreateResultsTable(int referenceWidth) {
  using tables::character;
  using tables::integer;
  // A new table starts with no remembered pairs, no counted deletions and no open handle.
  PotentialDeletions = 0;
  stored_.clear();
  storedNumeric_.clear();
  table_.reset();
  tables::Table::create(TablePath(), {character("Ref1", referenceWidth), character("Ref2", referenceWidth),
                                      integer("MatchScore"), integer("Run_Number"), character("Index_Name", kIndexNameWidth),
                                      character("Index_Val", kIndexValWidth), integer("NameScore"), integer("AddrScore"),
                                      integer("PostScore"), integer("CoyScore"), integer("PhoneScore"),
                                      integer("RestScore"), character("DELFLAG", 1), character("TDFLAG", 1)});
  // The indexes are added on a local handle that closes on return, so table_ stays reset until
  // OpenTable or OpenForRun.
  auto t = tables::Table::open(TablePath(), tables::Table::Mode::Exclusive);
  for (const IndexDefinition& i : kIndexes) t->addIndex(QLatin1String(i.name), QLatin1String(i.expression));
}

void TResults::OpenTable(tables::Table::Mode mode) {
  stored_.clear();
  storedNumeric_.clear();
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
  // Both reference columns are created with one width; Ref1's width is used by numericPart.
  referenceWidth_ = table_->columns()[static_cast<std::size_t>(col(ResultsColumn::Ref1))].width;
}

std::int64_t TResults::numericPart(const QString& ref) const {
  // The part is the reference cut to the column's width: when that is all
  // digits, equal parts are equal numbers.
  if (referenceWidth_ < 1 || referenceWidth_ > 18 || ref.size() < referenceWidth_) return -1;
  std::int64_t n = 0;
  for (qsizetype i = 0; i < referenceWidth_; ++i) {
    const char16_t c = ref.at(i).unicode();
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c - u'0');
  }
  return n;
}

QString TResults::pairKey(const QString& ref1, const QString& ref2) const {
  // The key as the MatchRef index builds it, so that the pairs found equal
  // are the pairs the index would find equal.
  return matchRef_.partKey(0, ref1) + matchRef_.partKey(1, ref2);
}

bool TResults::HasPair(const QString& ref1, const QString& ref2) const {
  const std::int64_t n1 = numericPart(ref1);
  // A pair takes the numeric path only when both references are numeric. AppendPair uses the same
  // rule, so a lookup always searches the set its pair was stored in.
  const std::int64_t n2 = n1 < 0 ? -1 : numericPart(ref2);
  if (n2 >= 0) return storedNumeric_.contains(n1, n2);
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
  // The row is appended before it is remembered, so HasPair reports only pairs that are in the
  // table.
  table_->append(row_);
  const std::int64_t n1 = numericPart(p.ref1);
  const std::int64_t n2 = n1 < 0 ? -1 : numericPart(p.ref2);
  if (n2 >= 0)
    storedNumeric_.insert(n1, n2);
  else
    stored_.insert(pairKey(p.ref1, p.ref2));
}

void TResults::FinishRun() {
  // Assigning an empty set releases its memory, which clear() alone may keep.
  stored_ = {};
  storedNumeric_.clear();
  for (const IndexDefinition& i : kIndexes) table_->addIndex(QLatin1String(i.name), QLatin1String(i.expression));
  table_->markComplete();
  // Reopening also clears both in-memory sets and makes a fresh row_.
  OpenTable(tables::Table::Mode::Shared);
}

void TResults::DeleteTable() {
  stored_.clear();
  storedNumeric_.clear();
  table_.reset();
  // The handle is released before the file is removed.
  tables::Table::remove(TablePath());
}

}  // namespace twinsift::matching
