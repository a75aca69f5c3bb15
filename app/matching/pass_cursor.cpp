#include "matching/pass_cursor.h"

namespace twinsift::matching {
namespace {

QString fromUtf8(std::string_view bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

}  // namespace

PassCursor::PassCursor(const tables::KeyedRows& rows, std::size_t expression) : rows_(rows), expression_(expression) {}

void PassCursor::readRow() {
  const std::uint32_t row = rows_.at(expression_, next_++);
  PassRecord r;
  r.rowId = rows_.rowId(row);
  r.ref = fromUtf8(rows_.text(row));
  r.groupKey = rows_.expression(expression_).groupKey(fromUtf8(rows_.key(expression_, row)));
  window_.push_back(std::move(r));
  exhausted_ = next_ >= rows_.rowCount();
}

void PassCursor::first() {
  window_.clear();
  pos_ = 0;
  remembered_ = false;
  next_ = 0;
  exhausted_ = rows_.rowCount() == 0;
  if (!exhausted_) readRow();
}

void PassCursor::next() {
  if (pos_ + 1 < window_.size()) {
    ++pos_;
  } else {
    const bool more = !exhausted_;
    if (more) readRow();
    pos_ = more ? window_.size() - 1 : window_.size();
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
