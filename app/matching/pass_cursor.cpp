#include "matching/pass_cursor.h"

namespace twinsift::matching {

namespace {

// What the walk reads of a row: the reference and the engine's values.
std::vector<int> walkColumns(const EngineInputColumns& columns, int refColumn) {
  std::vector<int> read = columns.tableColumns();
  read.push_back(refColumn);
  return read;
}

}  // namespace

PassCursor::PassCursor(tables::Table& table, const QString& indexName, EngineInputColumns columns, int refColumn)
    : table_(table),
      cursor_(table.cursor(indexName, walkColumns(columns, refColumn))),
      columns_(std::move(columns)),
      refColumn_(refColumn) {}

void PassCursor::readRow() {
  PassRecord r;
  r.rowId = cursor_.rowId();
  r.ref = cursor_.text(refColumn_);
  r.groupKey = cursor_.groupKey();
  if (!r.groupKey.isEmpty() && haveLastKey_ && r.groupKey == lastKey_) r.input = EngineInput::read(cursor_, columns_);
  lastKey_ = r.groupKey;
  haveLastKey_ = true;
  window_.push_back(std::move(r));
}

std::shared_ptr<const EngineInput> PassCursor::inputOf(const PassRecord& record) {
  if (record.input) return record.input;
  return EngineInput::read(table_.read(record.rowId), table_.columns(), columns_);
}

void PassCursor::first() {
  window_.clear();
  haveLastKey_ = false;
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
