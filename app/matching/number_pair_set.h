// NumberPairSet: a set of ordered pairs of non-negative numbers, for the
// matching run's question "was this pair stored already?", asked for every
// pair a pass reaches (millions in a large run), most often of pairs that
// were not.
//
// An open-addressing table (linear probing, at most half full, grown by
// doubling) holds the pairs, 16 bytes each; beside it a bit per hash value,
// eight times as many bits as the table has slots, answers most questions
// about absent pairs without touching the table (its bits for a few hundred
// thousand pairs fit in a processor cache). Plain value; one thread.
#pragma once

#include <cstdint>
#include <vector>

namespace twinsift::matching {

class NumberPairSet {
 public:
  // Requires: first >= 0, second >= 0.
  void insert(std::int64_t first, std::int64_t second);
  bool contains(std::int64_t first, std::int64_t second) const;
  void clear();
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::int64_t first = -1;  // -1: empty
    std::int64_t second = 0;
  };
  static std::uint64_t hash(std::int64_t first, std::int64_t second);
  void grow();
  void place(const Slot& s, std::uint64_t h);

  std::vector<Slot> slots_;
  std::vector<std::uint64_t> seen_;  // bit (h & seenMask_) set: some pair of hash h may be here
  std::uint64_t slotMask_ = 0;
  std::uint64_t seenMask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace twinsift::matching
