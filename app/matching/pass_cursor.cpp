#include "matching/pass_cursor.h"

namespace twinsift::matching {

PassCursor::PassCursor(tables::Table& table, const QString& indexName, int refColumn)
    : cursor_(table.cursor(indexName, {refColumn})), refColumn_(refColumn) {}

void PassCursor::readRow() {
  PassRecord r;
  r.rowId = cursor_.rowId();
  r.ref = cursor_.text(refColumn_);
  r.groupKey = cursor_.groupKey();
  window_.push_back(std::move(r));
}

void PassCursor::first() {
  window_.clear();
  pos_ = 0;
  remembered_ = false;
  cursor_.first();
  exhausted_ = cursor_.atEnd();
  if (!exhausted_) readRow();
}

void PassCursor::next() {
  if (pos_ + 1 < window_.size()) {
    ++pos_;
  } else {
    if (!exhausted_) {
      cursor_.next();
      exhausted_ = cursor_.atEnd();
      if (!exhausted_) readRow();
    }
    pos_ = window_.size() - (exhausted_ ? 0 : 1);
  }
  if (!remembered_) dropBehind();
}

void PassCursor::dropBehind() {
  while (pos_ > 0 && !window_.empty()) {
    window_.pop_front();
    --pos_;
  }
}

void PassCursor::remember() {
  dropBehind();
  remembered_ = true;
}

void PassCursor::forget() {
  remembered_ = false;
  dropBehind();
}

}  // namespace twinsift::matching
