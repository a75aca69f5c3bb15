// PassCursor: the matching run's walk over the work table in the order of a
// pass index, forward only, with one remembered position to come back to.
//
// A pass visits each anchor's group from the record after the anchor, then
// comes back to that record for the next anchor. Rather than searching the
// index again for every anchor, the cursor keeps the records from the
// remembered one up to the furthest one read in a window, and steps through
// the index itself only beyond it; each record is read from the table once
// per pass. The window holds at most the records between the remembered
// position and the current one: a caller that will not come back calls
// forget(), and a pass remembers at most one group's first records (the
// group cap bounds it).
//
// The walk reads no column but the reference (and the index's key): the
// engine's record of a row is its saved one, found by the row id.
//
// The work table must not change while a PassCursor walks it. Belongs to the
// thread of its table handle; must be destroyed before the handle.
#pragma once

#include <QString>

#include <deque>
#include <memory>

#include "tables/table.h"

namespace twinsift::matching {

struct PassRecord {
  qint64 rowId = 0;
  QString ref;       // UNIQUE_REF
  QString groupKey;  // the index key without its reference part, trimmed
  bool blankKey() const { return groupKey.isEmpty(); }
};

class PassCursor {
 public:
  // Walks `table` in the order of the index `indexName`, reading the
  // reference from column `refColumn`. Throws TableError for an unknown index.
  PassCursor(tables::Table& table, const QString& indexName, int refColumn);

  // To the first record; atEnd() when the table is empty. Forgets the
  // remembered position.
  void first();
  // Requires: !atEnd().
  void next();
  bool atEnd() const { return pos_ >= window_.size(); }
  // Requires: !atEnd().
  const PassRecord& current() const { return window_[pos_]; }

  // Remembers the current record. Requires: !atEnd().
  void remember();
  void forget();
  // Back to the remembered record. Requires: a remembered position.
  void backToRemembered() { pos_ = 0; }

  // Records held in the window now.
  std::size_t held() const { return window_.size(); }


 private:
  void readRow();
  void dropBehind();

  tables::Cursor cursor_;
  int refColumn_;
  std::deque<PassRecord> window_;  // window_[0]: the remembered record, or the current one
  std::size_t pos_ = 0;            // the current record in window_; window_.size() at the end
  bool remembered_ = false;
  bool exhausted_ = true;          // the index walk has passed its last record
};

}  // namespace twinsift::matching
