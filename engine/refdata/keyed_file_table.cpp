#include "refdata/keyed_file_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace lorvex {
namespace {

struct Line {
  std::string_view text;  // without the line end, at most kMaxLineLength
  std::size_t next;       // where the following line starts
};

Line line_at(std::string_view bytes, std::size_t pos) noexcept {
  const char* start = bytes.data() + pos;
  const std::size_t rest = bytes.size() - pos;
  const void* lf = std::memchr(start, '\n', rest);
  std::size_t length = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : rest;
  const std::size_t next = pos + length + (lf ? 1 : 0);
  if (length > 0 && start[length - 1] == '\r') --length;
  if (length > KeyedFileTable::kMaxLineLength) length = KeyedFileTable::kMaxLineLength;
  return {{start, length}, next};
}

std::string_view key_text(std::string_view line, KeyColumns k) noexcept {
  if (k.first >= line.size()) return {};
  return line.substr(k.first, static_cast<std::size_t>(k.last - k.first) + 1);
}

// Visits the positions of the entries equal to `code` in the tree's search
// order (node, greater subtree, smaller subtree) until `visit` returns false.
// A subtree is entered only where an equal code can lie: the greater one
// when the code is greater or equal, the smaller one when it is smaller or
// equal. The explicit stack holds at most one pending range per tree level.
template <typename Visit>
void for_each_equal(const std::vector<KeyCode>& codes, KeyCode code, Visit&& visit) noexcept {
  struct Range {
    std::ptrdiff_t lo, hi;
  };
  std::array<Range, 160> stack;
  std::size_t top = 0;
  if (codes.empty()) return;
  stack[top++] = {0, static_cast<std::ptrdiff_t>(codes.size()) - 1};
  while (top > 0) {
    const Range r = stack[--top];
    if (r.lo > r.hi) continue;
    const std::ptrdiff_t mid = r.lo + (r.hi - r.lo) / 2;
    const KeyCode here = codes[static_cast<std::size_t>(mid)];
    if (code == here) {
      if (!visit(mid)) return;
      stack[top++] = {r.lo, mid - 1};  // smaller, after the greater one
      stack[top++] = {mid + 1, r.hi};
    } else if (code > here) {
      stack[top++] = {mid + 1, r.hi};
    } else {
      stack[top++] = {r.lo, mid - 1};
    }
  }
}

}  // namespace

void KeyedFileTable::build(std::string path, std::size_t record_length, std::span<const KeyColumns> keys) {
  path_ = std::move(path);
  record_length_ = record_length;
  stream_.close();
  indexes_.clear();
  record_.assign(record_length_ + 1, '\0');
  clear_record();
  shared_key_count_ = 0;

  const std::size_t index_count = std::min(keys.size(), kMaxIndexes);
  indexes_.resize(index_count);
  for (std::size_t i = 0; i < index_count; ++i) indexes_[i].columns = keys[i];

  MappedFile file;
  if (!file.open(path_)) return;
  const std::string_view bytes = file.bytes();

  // First read: how many lines, so the entry arrays are sized once.
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Line line = line_at(bytes, pos);
    if (line.text.empty()) break;
    ++count;
    pos = line.next;
  }

  // Second read: each line's offset and codes.
  struct Entry {
    KeyCode code;
    std::uint64_t offset;
  };
  std::vector<std::vector<Entry>> entries(index_count);
  for (auto& e : entries) e.reserve(count);
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const Line line = line_at(bytes, pos);
    for (std::size_t i = 0; i < index_count; ++i)
      entries[i].push_back({key_code(key_text(line.text, indexes_[i].columns)), pos});
    pos = line.next;
  }

  for (std::size_t i = 0; i < index_count; ++i) {
    auto& es = entries[i];
    std::sort(es.begin(), es.end(), [](const Entry& a, const Entry& b) {
      return a.code != b.code ? a.code < b.code : a.offset < b.offset;
    });
    Index& ix = indexes_[i];
    ix.codes.resize(count);
    ix.offsets.resize(count);
    ix.run_lengths.resize(count);
    for (std::size_t n = 0; n < count; ++n) {
      ix.codes[n] = es[n].code;
      ix.offsets[n] = es[n].offset;
    }
    for (std::size_t a = 0; a < count;) {
      std::size_t b = a + 1;
      while (b < count && ix.codes[b] == ix.codes[a]) ++b;
      std::fill(ix.run_lengths.begin() + static_cast<std::ptrdiff_t>(a),
                ix.run_lengths.begin() + static_cast<std::ptrdiff_t>(b), static_cast<std::uint32_t>(b - a));
      a = b;
    }
    deal_runs_in_file_order(ix);
  }
}

// After the (code, offset) sort a run's offsets ascend with the position;
// the occurrence search does not meet the positions in that order, so the
// n-th smallest offset goes to the n-th position it meets.
void KeyedFileTable::deal_runs_in_file_order(Index& ix) {
  std::vector<std::ptrdiff_t> met;
  std::vector<std::uint64_t> in_file_order;
  const std::size_t count = ix.codes.size();
  for (std::size_t a = 0; a < count; a += ix.run_lengths[a]) {
    const std::uint32_t run = ix.run_lengths[a];
    if (run < 2) continue;
    met.clear();
    for_each_equal(ix.codes, ix.codes[a], [&](std::ptrdiff_t p) {
      met.push_back(p);
      return true;
    });
    in_file_order.assign(ix.offsets.begin() + static_cast<std::ptrdiff_t>(a),
                         ix.offsets.begin() + static_cast<std::ptrdiff_t>(a + run));
    for (std::size_t k = 0; k < met.size(); ++k) ix.offsets[static_cast<std::size_t>(met[k])] = in_file_order[k];
  }
}

std::ptrdiff_t KeyedFileTable::find(const Index& ix, KeyCode code, std::uint32_t occurrence) noexcept {
  const auto& codes = ix.codes;
  if (occurrence <= 1) {
    // The first equal node met is both the plain hit and occurrence 1.
    std::ptrdiff_t lo = 0, hi = static_cast<std::ptrdiff_t>(codes.size()) - 1;
    while (lo <= hi) {
      const std::ptrdiff_t mid = lo + (hi - lo) / 2;
      const KeyCode here = codes[static_cast<std::size_t>(mid)];
      if (code == here) return mid;
      if (code > here)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
    return -1;
  }
  std::ptrdiff_t result = -1;
  std::uint32_t seen = 0;
  for_each_equal(codes, code, [&](std::ptrdiff_t p) {
    // The run length says at the first hit whether the n-th exists at all.
    if (seen == 0 && ix.run_lengths[static_cast<std::size_t>(p)] < occurrence) return false;
    if (++seen == occurrence) {
      result = p;
      return false;
    }
    return true;
  });
  return result;
}

bool KeyedFileTable::lookup(std::string_view key, std::size_t index, std::uint32_t occurrence) {
  clear_record();
  shared_key_count_ = 0;
  if (index >= indexes_.size()) return false;
  const Index& ix = indexes_[index];
  const std::ptrdiff_t p = find(ix, key_code(key), occurrence);
  if (p < 0) return false;
  read_record(ix.offsets[static_cast<std::size_t>(p)]);
  shared_key_count_ = ix.run_lengths[static_cast<std::size_t>(p)];
  return found();
}

void KeyedFileTable::read_record(std::uint64_t offset) noexcept {
  const std::size_t room = std::min(record_length_, kMaxLineLength);
  auto read_once = [&] {
    const std::string_view bytes = stream_.bytes();
    if (offset >= bytes.size()) return;
    const std::string_view text = line_at(bytes, static_cast<std::size_t>(offset)).text;
    const std::size_t n = std::min(text.size(), room);
    if (n) std::memcpy(record_.data(), text.data(), n);
    record_[n] = '\0';
    record_size_ = n;
  };
  if (!stream_.is_open()) stream_.open(path_);
  read_once();
  if (found()) return;
  // An empty read means the file is not what was indexed: map it afresh.
  stream_.close();
  stream_.open(path_);
  read_once();
}

void KeyedFileTable::clear_record() noexcept {
  record_size_ = 0;
  record_[0] = '\0';
}

}  // namespace lorvex
