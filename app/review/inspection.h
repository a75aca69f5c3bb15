// The inspection of the matching pairs, without its window: the pairs in
// MatchScore order with the moves between them, the pair's two records
// (Ref1 on the left, Ref2 on the right), and every change the user makes to
// them: a record deleted ("I" in the work table's DELFLAG) or restored, the
// pair marked as a false match ("I" in the results table's DELFLAG) or
// restored, and field values corrected.
//
// The left record is read and written through the work table's WorkTable1,
// the right one through a second handle on the same file that the
// inspection opens and closes. Every change is saved (posted) at once, so
// the two handles never wait for each other, and a record that shows on the
// right of one pair and the left of another is always read as last saved.
//
// The pairs' order is read once when the inspection opens: the row id and
// score of each pair, ascending by MatchScore and, among equal scores, by
// row id. Nothing but the DELFLAG of a pair changes while it is open, so
// the order stays true; keeping it (12 bytes a pair) makes every move,
// backwards too, immediate.
//
// A reference that is missing from the work table gives an empty side:
// no values, not deleted, and nothing is written to it.
//
// Requires: the work table (WorkTable1) and the results table are open;
// both outlive the inspection. User-interface thread only. Table-layer
// errors (tables::TableError) are not caught here.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "tables/table.h"

namespace twinsift::import {
struct ImportSource;
class TWorkTable;
}
namespace twinsift::matching {
class TResults;
}

namespace twinsift::review {

enum class Side { Left, Right };
inline Side otherSide(Side s) { return s == Side::Left ? Side::Right : Side::Left; }

class Inspection {
 public:
  // Opens the right-hand handle and reads the pairs' order; goes to the pair
  // whose row id is `lastViewedRow` when there is one, else to the first.
  // The source columns shown are those `source` describes.
  Inspection(matching::TResults& results, import::TWorkTable& work, const import::ImportSource& source,
             const QString& nationality, qint64 lastViewedRow);
  ~Inspection();
  Inspection(const Inspection&) = delete;
  Inspection& operator=(const Inspection&) = delete;

  // ---- the pairs
  int pairCount() const { return static_cast<int>(order_.size()); }
  // 0-based place of the current pair in MatchScore order.
  int position() const { return position_; }
  bool atFirst() const { return position_ <= 0; }
  bool atLast() const { return position_ + 1 >= pairCount(); }
  void first();
  void previous();
  void next();
  // Forward while the pair's score equals the score of the pair the move
  // started from, stopping at the last pair.
  void nextScore();
  // The current pair's row id in the results table (its record number).
  qint64 pairRow() const;
  int score() const { return pair_.score; }
  QString reference(Side side) const { return side == Side::Left ? pair_.ref1 : pair_.ref2; }
  bool falseMatch() const { return pair_.falseMatch; }
  void setFalseMatch(bool falseMatch);

  // ---- the records
  // The stored names of the work table's imported fields, in import order,
  // and the labels shown for them (with nationality "US", SURNAME as
  // "LAST NAME" and FORENAMES as "FIRST NAMES").
  const QStringList& fieldNames() const { return fieldNames_; }
  const QStringList& labels() const { return labels_; }
  bool hasRecord(Side side) const { return record(side).row.has_value(); }
  bool recordDeleted(Side side) const { return record(side).deleted; }
  // DELFLAG "I" or blank; nothing for a missing record.
  void setRecordDeleted(Side side, bool deleted);
  // The values of the imported fields, in fieldNames() order (empty for a
  // missing record).
  const QStringList& values(Side side) const { return record(side).values; }
  // Writes `values` (in fieldNames() order) into the record and saves it;
  // only the fields whose value differs are written, each cut to its width.
  void writeValues(Side side, const QStringList& values);

 private:
  struct PairPlace {
    qint64 row;
    int score;
  };
  struct PairState {
    QString ref1, ref2;
    int score = 0;
    bool falseMatch = false;
  };
  struct SideState {
    std::optional<qint64> row;
    bool deleted = false;
    QStringList values;
  };

  tables::Table& table(Side side) const;
  SideState& record(Side side) { return sides_[side == Side::Left ? 0 : 1]; }
  const SideState& record(Side side) const { return sides_[side == Side::Left ? 0 : 1]; }
  void show(int position);
  void readRecord(Side side);

  matching::TResults& results_;
  import::TWorkTable& work_;
  std::unique_ptr<tables::Table> right_;
  std::vector<PairPlace> order_;
  int position_ = 0;
  PairState pair_;
  std::array<SideState, 2> sides_;
  QStringList fieldNames_, labels_;
  std::vector<int> fieldColumns_;  // per field, its column in the work table (-1: none)
  int delFlag_ = -1;
};

}  // namespace twinsift::review
