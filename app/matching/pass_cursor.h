// PassCursor: the matching run's walk over the work table in the order of a
// pass's key, forward only, with one remembered position to come back to.
//
// The walk goes through the rows of a KeyedRows (tables/keyed_rows.h: every
// row's pass keys and reference, read in one scan and sorted in memory) in
// the order of one of its expressions, exactly the order an index on the
// expression would give. A pass visits each anchor's group from the record
// after the anchor, then comes back to that record for the next anchor; the
// cursor keeps the records from the remembered one up to the furthest one
// reached in a window, so that each record's reference and group key are
// made once per pass. The window holds at most the records between the
// remembered position and the current one: a caller that will not come back
// calls forget(), and a pass remembers at most one group's first records
// (the group cap bounds it).
//
// The engine's record of a row is its saved one, found by the row id.
// Plain value over a KeyedRows that must outlive it; one thread.
#pragma once

#include <QString>

#include <deque>
#include <string_view>

#include "tables/keyed_rows.h"

namespace twinsift::matching {

struct PassRecord {
  qint64 rowId = 0;
  QString ref;       // UNIQUE_REF
  QString groupKey;  // the key without its reference part, trimmed
  bool blankKey() const { return groupKey.isEmpty(); }
};

class PassCursor {
 public:
  // Walks `rows` in the order of its expression `expression`; the rows'
  // text is the reference.
  PassCursor(const tables::KeyedRows& rows, std::size_t expression);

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

  const tables::KeyedRows& rows_;
  std::size_t expression_;
  int groupWidth_;                  // the characters of a key before its last part
  bool haveLastGroup_ = false;      // the last group key made, and the bytes it was made of
  std::string_view lastGroupBytes_;
  QString lastGroupKey_;
  std::size_t next_ = 0;           // the place in the order of the next record to read
  std::deque<PassRecord> window_;  // window_[0]: the remembered record, or the current one
  std::size_t pos_ = 0;            // the current record in window_; window_.size() at the end
  bool remembered_ = false;
  bool exhausted_ = true;          // the walk has passed its last record
};

}  // namespace twinsift::matching
