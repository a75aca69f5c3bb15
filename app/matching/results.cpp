#include "matching/results.h"

#include <QDir>

namespace twinsift::matching {

namespace {

constexpr std::uint64_t kFilterBits = std::uint64_t{1} << 24;  // 2 MiB

// FNV-1a over the characters, then a final mix.
std::uint64_t hashKey(const QString& key, std::uint64_t seed) {
  std::uint64_t h = 1469598103934665603ULL ^ seed;
  for (const QChar c : key) {
    h ^= c.unicode();
    h *= 1099511628211ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

QString TResults::TablePath() const { return QDir(workFolder_).filePath(QLatin1String(kFileName)); }

void TResults::CreateResultsTable(int referenceWidth) {
  using tables::character;
  using tables::integer;
  PotentialDeletions = 0;
  pairFilter_.clear();
  matchRef_ = nullptr;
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
  pairFilter_.clear();
  matchRef_ = nullptr;
  table_.reset();
  table_ = tables::Table::open(TablePath(), mode);
  row_ = table_->newRecord();
}

void TResults::OpenForRun() {
  OpenTable(tables::Table::Mode::Exclusive);
  table_->empty();
  pairFilter_.assign(kFilterBits / 64, 0);
}

QString TResults::pairKey(const QString& ref1, const QString& ref2) {
  // The key as the MatchRef index builds it, so that the pairs the index
  // finds equal are the pairs the filter takes as equal.
  if (!matchRef_) matchRef_ = &table_->indexExpression(QStringLiteral("MatchRef"));
  return matchRef_->partKey(0, ref1) + matchRef_->partKey(1, ref2);
}

void TResults::pairBits(const QString& key, std::uint64_t bits[3]) const {
  const std::uint64_t h1 = hashKey(key, 0), h2 = hashKey(key, 0x9e3779b97f4a7c15ULL) | 1;
  for (std::uint64_t i = 0; i < 3; ++i) bits[i] = (h1 + i * h2) & (kFilterBits - 1);
}

bool TResults::HasPair(const QString& ref1, const QString& ref2) {
  const QString key = pairKey(ref1, ref2);
  if (!pairFilter_.empty()) {
    std::uint64_t bits[3];
    pairBits(key, bits);
    for (const std::uint64_t b : bits)
      if (!(pairFilter_[b / 64] >> (b % 64) & 1)) return false;
  }
  return table_->findKey(QStringLiteral("MatchRef"), key).has_value();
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
  if (!pairFilter_.empty()) {
    std::uint64_t bits[3];
    pairBits(pairKey(p.ref1, p.ref2), bits);
    for (const std::uint64_t b : bits) pairFilter_[b / 64] |= std::uint64_t{1} << (b % 64);
  }
}

void TResults::FinishRun() {
  pairFilter_.clear();
  pairFilter_.shrink_to_fit();
  table_->markComplete();
  OpenTable(tables::Table::Mode::Shared);
}

void TResults::DeleteTable() {
  pairFilter_.clear();
  matchRef_ = nullptr;
  table_.reset();
  tables::Table::remove(TablePath());
}

}  // namespace twinsift::matching
