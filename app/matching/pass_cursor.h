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
// Only a record with the group key of the record before it in the index can
// be a partner (a later record of an anchor's group), so only such a record
// has its engine values read as the cursor passes it; the first record of a
// group, a record alone in its group and a record with a blank key are not
// (most records of a list have no partner in a pass), and the walk reads
// no column but the reference and the engine's. inputOf reads the
// values of a record that has none, by its row, when it becomes an anchor.
//
// The work table must not change while a PassCursor walks it. Belongs to the
// thread of its table handle; must be destroyed before the handle.
#pragma once

#include <QString>

#include <deque>
#include <memory>

#include "matching/engine_input.h"
#include "tables/table.h"

namespace twinsift::matching {

struct PassRecord {
  qint64 rowId = 0;
  QString ref;       // UNIQUE_REF
  QString groupKey;  // the index key without its reference part, trimmed
  // Null for a record that cannot be a partner (see above): PassCursor::inputOf.
  std::shared_ptr<const EngineInput> input;
  bool blankKey() const { return groupKey.isEmpty(); }
};

class PassCursor {
 public:
  // Walks `table` in the order of the index `indexName`, reading the
  // reference from column `refColumn`. Throws TableError for an unknown index.
  PassCursor(tables::Table& table, const QString& indexName, EngineInputColumns columns, int refColumn);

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

  // The record's engine values: its own, or read from its row in the table.
  std::shared_ptr<const EngineInput> inputOf(const PassRecord& record);

 private:
  void readRow();
  void dropBehind();

  tables::Table& table_;
  tables::Cursor cursor_;
  EngineInputColumns columns_;
  int refColumn_;
  std::deque<PassRecord> window_;  // window_[0]: the remembered record, or the current one
  std::size_t pos_ = 0;            // the current record in window_; window_.size() at the end
  bool remembered_ = false;
  bool exhausted_ = true;          // the index walk has passed its last record
  QString lastKey_;                // the group key of the last record read
  bool haveLastKey_ = false;
};

}  // namespace twinsift::matching
