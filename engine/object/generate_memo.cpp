#include "object/generate_memo.h"

#include <cstring>

#include "refdata/byte_hash.h"

namespace lorvex {

GenerateMemo::GenerateMemo() : entries_(new Entry[kCapacity]), index_(kIndexSize, 0) {}

std::uint64_t GenerateMemo::hash_of(const InputCopy& input, const GenerationSettings& settings) {
  return hash_bytes64(&input, sizeof input, hash_bytes64(&settings, sizeof settings, 0x243f6a8885a308d3ULL));
}

const WorkingCopy* GenerateMemo::find(std::uint64_t h, const InputCopy& input, const GenerationSettings& settings) const {
  for (std::size_t slot = h & (kIndexSize - 1);; slot = (slot + 1) & (kIndexSize - 1)) {
    const std::uint32_t n = index_[slot];
    if (n == 0) return nullptr;
    const Entry& e = entries_[n - 1];
    if (e.used && e.hash == h && std::memcmp(&e.input, &input, sizeof input) == 0 &&
        std::memcmp(&e.settings, &settings, sizeof settings) == 0)
      return &e.working;
  }
}

void GenerateMemo::index(std::size_t entry) {
  std::size_t slot = entries_[entry].hash & (kIndexSize - 1);
  while (index_[slot] != 0) slot = (slot + 1) & (kIndexSize - 1);
  index_[slot] = static_cast<std::uint32_t>(entry + 1);
}

// Every kCapacity keeps the index is made again from the entries, so that it
// holds at most the kept entries and the slots of one round of replacements:
// never more than half full.
void GenerateMemo::rebuild_index() {
  std::fill(index_.begin(), index_.end(), 0);
  for (std::size_t i = 0; i < kCapacity; ++i)
    if (entries_[i].used) index(i);
}

void GenerateMemo::keep(std::uint64_t hash, const InputCopy& input, const GenerationSettings& settings,
                        const WorkingCopy& working) {
  if (next_ == kCapacity) {
    next_ = 0;
    rebuild_index();
  }
  Entry& e = entries_[next_];
  // Copied as blocks, padding included, so that the byte comparison sees
  // exactly what was given.
  std::memcpy(&e.input, &input, sizeof input);
  std::memcpy(&e.settings, &settings, sizeof settings);
  std::memcpy(&e.working, &working, sizeof working);
  e.hash = hash;
  e.used = true;
  empty_ = false;
  index(next_);
  ++next_;
}

void GenerateMemo::clear() {
  empty_ = true;
  for (std::size_t i = 0; i < kCapacity; ++i) entries_[i].used = false;
  std::fill(index_.begin(), index_.end(), 0);
  next_ = 0;
}

}  // namespace lorvex
