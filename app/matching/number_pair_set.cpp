/*
 * Stores pairs in a linear-probing slot table, where a first value of -1 marks an empty slot,
 * beside a bit array with eight bits per slot. insert first checks contains, then grows the table
 * before it would pass half full. place writes both the slot and its hash bit. contains turns away
 * most absent pairs by the bit alone and probes the slots only when the bit is set. grow rehashes
 * every stored pair into fresh arrays.
 */
#include "matching/number_pair_set.h"

namespace twinsift::matching {

std::uint64_t NumberPairSet::hash(std::int64_t first, std::int64_t second) {
  // A multiply-xorshift mix of both numbers: neighbouring references spread
  // over the whole table.
  std::uint64_t h = static_cast<std::uint64_t>(first) * 0x9E3779B97F4A7C15ULL;
  h ^= static_cast<std::uint64_t>(second) + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 29;
  return h;
}

void NumberPairSet::place(const Slot& s, std::uint64_t h) {
  std::uint64_t i = h & slotMask_;
  while (slots_[i].first >= 0) i = (i + 1) & slotMask_;
  slots_[i] = s;
  seen_[(h & seenMask_) >> 6] |= std::uint64_t{1} << (h & 63);
}

void NumberPairSet::grow() {
  // The first insert gets 1024 slots: slotMask_ 1023, seenMask_ 8191, and 128 words of bits.
  const std::size_t capacity = slots_.empty() ? 1024 : slots_.size() * 2;
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(capacity, Slot{});
  slotMask_ = capacity - 1;
  seenMask_ = capacity * 8 - 1;
  seen_.assign(capacity * 8 / 64, 0);
  for (const Slot& s : old)
    if (s.first >= 0) place(s, hash(s.first, s.second));
}

void NumberPairSet::insert(std::int64_t first, std::int64_t second) {
  if (contains(first, second)) return;
  // The 513th pair in 1024 slots gives 1026 > 1024 and doubles the table to 2048 first.
  if ((size_ + 1) * 2 > slots_.size()) grow();
  place({first, second}, hash(first, second));
  ++size_;
}

bool NumberPairSet::contains(std::int64_t first, std::int64_t second) const {
  // This also keeps an empty or cleared set from reading its empty seen_ vector.
  if (size_ == 0) return false;
  const std::uint64_t h = hash(first, second);
  if (!(seen_[(h & seenMask_) >> 6] & (std::uint64_t{1} << (h & 63)))) return false;
  for (std::uint64_t i = h & slotMask_; slots_[i].first >= 0; i = (i + 1) & slotMask_)
    if (slots_[i].first == first && slots_[i].second == second) return true;
  return false;
}

void NumberPairSet::clear() {
  slots_ = {};
  seen_ = {};
  slotMask_ = seenMask_ = 0;
  size_ = 0;
}

}  // namespace twinsift::matching
