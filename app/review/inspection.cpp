/*
 * Backs the inspection of matched pairs. The constructor reads every pair's row id and score once,
 * in MatchScore order. show() loads the current pair's references, score and false-match flag,
 * then finds each side's record by UNIQUE_REF. Left records are read through WorkTable1 and right
 * ones through right_, a second Shared handle on the same file. Each setter writes a flag or the
 * changed fields and posts at once, then updates the in-memory state to match.
 */
#include "review/inspection.h"

#include "import/import_source.h"
#include "import/work_table.h"
#include "matching/results.h"
#include "tables/row_blobs.h"

namespace twinsift::review {
namespace {

// Written into a DELFLAG to mark a pair or record by hand; an empty string clears the mark.
const QString kHandMark = QStringLiteral("I");

// Relabels only for nationality "US"; every other field or nationality shows its stored name.
QString shownLabel(const QString& field, const QString& nationality) {
  if (nationality == QLatin1String("US")) {
    if (field == QLatin1String("SURNAME")) return QStringLiteral("LAST NAME");
    if (field == QLatin1String("FORENAMES")) return QStringLiteral("FIRST NAMES");
  }
  return field;
}

}  // namespace

Inspection::Inspection(matching::TResults& results, import::TWorkTable& work, const import::ImportSource& source,
                       const QString& nationality, qint64 lastViewedRow)
    : results_(results), work_(work) {
  tables::Table& left = *work_.WorkTable1();
  right_ = tables::Table::open(left.path(), tables::Table::Mode::Shared);
  delFlag_ = left.fieldIndex(QStringLiteral("DELFLAG"));
  // Layout field names are 1-based, from 1 through FieldCount; each gets its work-table column, or
  // -1 when the table lacks it.
  for (int i = 1; i <= source.layout.FieldCount; ++i) {
    const QString name = source.layout.TableFieldNames[static_cast<std::size_t>(i)];
    fieldNames_ << name;
    labels_ << shownLabel(name, nationality);
    fieldColumns_.push_back(left.fieldIndex(name));
  }

  tables::Table& pairs = *results_.TblMatches();
  const int scoreColumn = matching::col(matching::ResultsColumn::MatchScore);
  order_.reserve(static_cast<std::size_t>(pairs.recordCount()));
  int start = 0;
  for (tables::Cursor c = pairs.cursor(QStringLiteral("MatchScore")); !c.atEnd(); c.next()) {
    // pairCount() is read before push_back, so start takes the index this entry is about to get; a
    // row id never found leaves start at the first pair, 0.
    if (c.rowId() == lastViewedRow) start = pairCount();
    order_.push_back({c.rowId(), static_cast<int>(c.integer(scoreColumn))});
  }
  show(start);
}

Inspection::~Inspection() {
  try {
    if (right_) right_->post();
    if (tables::Table* pairs = results_.TblMatches()) pairs->post();
    if (tables::Table* left = work_.WorkTable1()) left->post();
  } catch (const tables::TableError&) {
    // Every change was posted when it was made; nothing is left to lose.
  }
}

tables::Table& Inspection::table(Side side) const { return side == Side::Left ? *work_.WorkTable1() : *right_; }

qint64 Inspection::pairRow() const { return order_.empty() ? 0 : order_[static_cast<std::size_t>(position_)].row; }

void Inspection::first() { show(0); }
void Inspection::previous() { show(position_ - 1); }
void Inspection::next() { show(position_ + 1); }

void Inspection::nextScore() {
  if (order_.empty()) return;
  // With scores 85, 100, 100, 110 and position 1, p moves to 2 (still 100), then to 3 (110
  // differs) and stops, so show(3) runs; p never passes pairCount()-1.
  const int from = order_[static_cast<std::size_t>(position_)].score;
  int p = position_;
  while (p + 1 < pairCount() && order_[static_cast<std::size_t>(p)].score == from) ++p;
  show(p);
}

void Inspection::show(int position) {
  // Both states are reset first, so with no pairs the inspection shows an empty pair with no
  // records.
  pair_ = PairState{};
  sides_ = {};
  if (order_.empty()) return;
  // Clamping keeps previous() at the first pair and next() at the last pair where they are.
  position_ = std::clamp(position, 0, pairCount() - 1);
  using matching::ResultsColumn;
  const tables::Record r = results_.TblMatches()->read(pairRow());
  pair_.ref1 = r.text(matching::col(ResultsColumn::Ref1));
  pair_.ref2 = r.text(matching::col(ResultsColumn::Ref2));
  pair_.score = static_cast<int>(r.integer(matching::col(ResultsColumn::MatchScore)));
  pair_.falseMatch = !r.text(matching::col(ResultsColumn::DELFLAG)).trimmed().isEmpty();
  readRecord(Side::Left);
  readRecord(Side::Right);
}

void Inspection::readRecord(Side side) {
  SideState& s = record(side);
  s = SideState{};
  tables::Table& t = table(side);
  s.row = t.find(QStringLiteral("UNIQUE_REF"), {reference(side)});
  if (!s.row) return;
  const tables::Record r = t.read(*s.row);
  // Without a DELFLAG column no record counts as deleted.
  s.deleted = delFlag_ >= 0 && !r.text(delFlag_).trimmed().isEmpty();
  // Fields missing from the table yield empty strings, keeping values aligned with fieldNames().
  for (int column : fieldColumns_) s.values << (column >= 0 ? r.text(column) : QString());
}

void Inspection::setFalseMatch(bool falseMatch) {
  if (order_.empty()) return;
  tables::Table& pairs = *results_.TblMatches();
  pairs.setText(pairRow(), matching::col(matching::ResultsColumn::DELFLAG), falseMatch ? kHandMark : QString());
  pairs.post();
  pair_.falseMatch = falseMatch;
}

void Inspection::setRecordDeleted(Side side, bool deleted) {
  SideState& s = record(side);
  if (!s.row || delFlag_ < 0) return;
  tables::Table& t = table(side);
  t.setText(*s.row, delFlag_, deleted ? kHandMark : QString());
  t.post();
  s.deleted = deleted;
}

void Inspection::writeValues(Side side, const QStringList& values) {
  SideState& s = record(side);
  if (!s.row) return;
  tables::Table& t = table(side);
  bool changed = false;
  for (qsizetype i = 0; i < values.size() && i < static_cast<qsizetype>(fieldColumns_.size()); ++i) {
    const int column = fieldColumns_[static_cast<std::size_t>(i)];
    // Compared with the values last read, so unchanged fields are not rewritten; entries beyond
    // the shorter of values and fieldColumns_ are ignored.
    if (column < 0 || values[i] == s.values.value(i)) continue;
    t.setText(*s.row, column, values[i]);
    changed = true;
  }
  if (!changed) return;
  t.post();
  // Its saved engine record no longer says what the row says: the next
  // matching run generates it again from the row and saves it anew.
  if (tables::RowBlobs* saved = work_.SavedRecords()) saved->forget(*s.row);
  // Read back as stored: cut to width, without trailing spaces.
  readRecord(side);
}

}  // namespace twinsift::review
