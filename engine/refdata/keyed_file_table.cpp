#include "refdata/keyed_file_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "refdata/byte_hash.h"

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

// The sorted entries of one index while it is built.
struct SortedEntries {
  std::vector<KeyCode> codes;
  std::vector<std::uint64_t> offsets;
  std::vector<std::uint32_t> run_lengths;
};

// Visits the sorted positions of the entries equal to `code` in the tree's
// search order (node, greater subtree, smaller subtree). A subtree is
// entered only where an equal code can lie: the greater one when the code is
// greater or equal, the smaller one when it is smaller or equal.
template <typename Visit>
void for_each_equal_sorted(const std::vector<KeyCode>& codes, KeyCode code, Visit&& visit) {
  struct Range {
    std::ptrdiff_t lo, hi;
  };
  std::vector<Range> stack{{0, static_cast<std::ptrdiff_t>(codes.size()) - 1}};
  while (!stack.empty()) {
    const Range r = stack.back();
    stack.pop_back();
    if (r.lo > r.hi) continue;
    const std::ptrdiff_t mid = r.lo + (r.hi - r.lo) / 2;  // lower middle
    const KeyCode here = codes[static_cast<std::size_t>(mid)];
    if (code == here) {
      visit(mid);
      stack.push_back({r.lo, mid - 1});  // smaller, after the greater one
      stack.push_back({mid + 1, r.hi});
    } else if (code > here) {
      stack.push_back({mid + 1, r.hi});
    } else {
      stack.push_back({r.lo, mid - 1});
    }
  }
}

// After the (code, offset) sort a run's offsets ascend with the position;
// the occurrence search does not meet the positions in that order, so the
// n-th smallest offset goes to the n-th position it meets.
void deal_runs_in_file_order(SortedEntries& e) {
  std::vector<std::ptrdiff_t> met;
  std::vector<std::uint64_t> in_file_order;
  const std::size_t count = e.codes.size();
  for (std::size_t a = 0; a < count; a += e.run_lengths[a]) {
    const std::uint32_t run = e.run_lengths[a];
    if (run < 2) continue;
    met.clear();
    for_each_equal_sorted(e.codes, e.codes[a], [&](std::ptrdiff_t p) { met.push_back(p); });
    in_file_order.assign(e.offsets.begin() + static_cast<std::ptrdiff_t>(a),
                         e.offsets.begin() + static_cast<std::ptrdiff_t>(a + run));
    for (std::size_t k = 0; k < met.size(); ++k) e.offsets[static_cast<std::size_t>(met[k])] = in_file_order[k];
  }
}

// The number of breadth-first slots the tree of `n` sorted entries needs.
std::size_t tree_slots(std::size_t n, std::size_t slot = 0) {
  if (n == 0) return 0;
  const std::size_t smaller = (n - 1) / 2, greater = n - 1 - smaller;
  return std::max({slot + 1, tree_slots(greater, 2 * slot + 1), tree_slots(smaller, 2 * slot + 2)});
}

}  // namespace

void KeyedFileTable::build(std::string path, std::size_t record_length, std::span<const KeyColumns> keys) {
  path_ = std::move(path);
  record_length_ = record_length;
  content_hash_ = 0;
  stream_.close();
  indexes_.clear();
  recent_finds_.assign(kRecentFinds, RecentFind{});
  record_.assign(record_length_ + 1, '\0');
  clear_record();
  shared_key_count_ = 0;

  const std::size_t index_count = std::min(keys.size(), kMaxIndexes);
  indexes_.resize(index_count);
  for (std::size_t i = 0; i < index_count; ++i) indexes_[i].columns = keys[i];

  MappedFile file;
  if (!file.open(path_)) return;
  const std::string_view bytes = file.bytes();
  content_hash_ = hash_bytes64(bytes.data(), bytes.size(), record_length_);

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
    SortedEntries sorted;
    sorted.codes.resize(count);
    sorted.offsets.resize(count);
    sorted.run_lengths.resize(count);
    for (std::size_t n = 0; n < count; ++n) {
      sorted.codes[n] = es[n].code;
      sorted.offsets[n] = es[n].offset;
    }
    for (std::size_t a = 0; a < count;) {
      std::size_t b = a + 1;
      while (b < count && sorted.codes[b] == sorted.codes[a]) ++b;
      std::fill(sorted.run_lengths.begin() + static_cast<std::ptrdiff_t>(a),
                sorted.run_lengths.begin() + static_cast<std::ptrdiff_t>(b), static_cast<std::uint32_t>(b - a));
      a = b;
    }
    deal_runs_in_file_order(sorted);
    es = {};

    // Lay the tree out breadth-first: a range's lower middle at its slot,
    // the entries above it under slot 2k+1, those below under 2k+2.
    Index& ix = indexes_[i];
    ix.entries = count;
    const std::size_t slots = tree_slots(count);
    ix.codes.assign(slots, kNoNode);
    ix.places.assign(slots, Place{0, 0});
    struct Pending {
      std::size_t lo, n, slot;
    };
    std::vector<Pending> todo{{0, count, 0}};
    while (!todo.empty()) {
      const Pending p = todo.back();
      todo.pop_back();
      if (p.n == 0) continue;
      const std::size_t smaller = (p.n - 1) / 2;
      const std::size_t mid = p.lo + smaller;
      ix.codes[p.slot] = sorted.codes[mid];
      ix.places[p.slot] = {sorted.offsets[mid], sorted.run_lengths[mid]};
      todo.push_back({mid + 1, p.n - 1 - smaller, 2 * p.slot + 1});
      todo.push_back({p.lo, smaller, 2 * p.slot + 2});
    }
  }
}

std::ptrdiff_t KeyedFileTable::find(const Index& ix, KeyCode code, std::uint32_t occurrence) noexcept {
  const KeyCode* codes = ix.codes.data();
  const std::size_t slots = ix.codes.size();
  if (occurrence <= 1) {
    // The first equal node met is both the plain hit and occurrence 1.
    std::size_t k = 0;
    while (k < slots) {
      const KeyCode here = codes[k];
      if (here == kNoNode) break;
      if (code == here) return static_cast<std::ptrdiff_t>(k);
#if defined(__GNUC__)
      // The four grandchildren sit side by side: fetch them while comparing.
      if (4 * k + 3 < slots) __builtin_prefetch(codes + 4 * k + 3);
#endif
      k = 2 * k + 2 - static_cast<std::size_t>(code > here);
    }
    return -1;
  }
  // Node, greater subtree, smaller subtree; the stack holds at most one
  // pending slot per tree level.
  std::array<std::size_t, 128> stack;
  std::size_t top = 0;
  std::uint32_t seen = 0;
  if (slots > 0) stack[top++] = 0;
  while (top > 0) {
    const std::size_t k = stack[--top];
    if (k >= slots || codes[k] == kNoNode) continue;
    const KeyCode here = codes[k];
    if (code == here) {
      // The run length says at the first hit whether the n-th exists at all.
      if (seen == 0 && ix.places[k].run_length < occurrence) return -1;
      if (++seen == occurrence) return static_cast<std::ptrdiff_t>(k);
      stack[top++] = 2 * k + 2;
      stack[top++] = 2 * k + 1;
    } else {
      stack[top++] = 2 * k + (code > here ? 1 : 2);
    }
  }
  return -1;
}

std::ptrdiff_t KeyedFileTable::find_plain(std::size_t index, KeyCode code) noexcept {
  // Fibonacci hashing: the top bits of the product depend on every bit of the code.
  const std::uint64_t h = (code + index) * 0x9e3779b97f4a7c15ULL;
  RecentFind& kept = recent_finds_[static_cast<std::size_t>(h >> (64 - kRecentFindBits))];
  if (kept.code == code && kept.index == index) return kept.slot;
  const std::ptrdiff_t p = find(indexes_[index], code, 0);
  if (p <= INT32_MAX) kept = {code, static_cast<std::int32_t>(p), static_cast<std::uint32_t>(index)};
  return p;
}

bool KeyedFileTable::lookup(std::string_view key, std::size_t index, std::uint32_t occurrence) {
  clear_record();
  shared_key_count_ = 0;
  if (index >= indexes_.size()) return false;
  const Index& ix = indexes_[index];
  const KeyCode code = key_code(key);
  const std::ptrdiff_t p = occurrence <= 1 ? find_plain(index, code) : find(ix, code, occurrence);
  if (p < 0) return false;
  const Place& place = ix.places[static_cast<std::size_t>(p)];
  read_record(place.offset);
  shared_key_count_ = place.run_length;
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
