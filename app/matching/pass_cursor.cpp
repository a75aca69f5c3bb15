#include "matching/pass_cursor.h"

#include <algorithm>

namespace twinsift::matching {
namespace {

QString fromUtf8(std::string_view bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// The bytes of the first `units` UTF-16 code units of UTF-8 `bytes` (all of
// them when there are fewer); npos when the cut would fall inside a
// character that takes two units.
std::size_t prefixBytes(std::string_view bytes, int units) {
  std::size_t i = 0;
  int taken = 0;
  while (i < bytes.size() && taken < units) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const int needed = width == 4 ? 2 : 1;
    if (taken + needed > units) return std::string_view::npos;
    taken += needed;
    i += static_cast<std::size_t>(width);
  }
  return std::min(i, bytes.size());
}

}  // namespace

PassCursor::PassCursor(const tables::KeyedRows& rows, std::size_t expression)
    : rows_(rows),
      expression_(expression),
      groupWidth_(std::max(rows.expression(expression).width() - rows.expression(expression).parts().back().length, 0)) {}

void PassCursor::readRow() {
  const std::uint32_t row = rows_.at(expression_, next_++);
  PassRecord r;
  r.rowId = rows_.rowId(row);
  r.ref = fromUtf8(rows_.text(row));
  // Records of one group follow each other and share the bytes their group
  // key is made of: the key is made once for them all.
  const std::string_view key = rows_.key(expression_, row);
  const std::size_t cut = prefixBytes(key, groupWidth_);
  if (cut != std::string_view::npos && haveLastGroup_ && key.substr(0, cut) == lastGroupBytes_) {
    r.groupKey = lastGroupKey_;
  } else {
    r.groupKey = rows_.expression(expression_).groupKey(fromUtf8(key));
    haveLastGroup_ = cut != std::string_view::npos;
    if (haveLastGroup_) {
      lastGroupBytes_ = key.substr(0, cut);
      lastGroupKey_ = r.groupKey;
    }
  }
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
