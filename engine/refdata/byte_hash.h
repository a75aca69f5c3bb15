// hash_bytes64: a fast 64-bit hash of a block of bytes, for telling contents
// apart: the identity of the reference files an object loaded, the check
// of a saved working copy, and the Generate memo's index (which compares
// the bytes themselves on a match). It tells accidental differences apart (another
// file, a damaged or cut-off string), not differences made on purpose.
//
// Thirty-two bytes at a time in four independent lanes (the processor runs
// them side by side), then eight at a time, then the last few packed into
// one word, then mixed. No allocation; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lorvex {

namespace byte_hash_detail {

inline std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
  h = (h ^ w) * 0x9e3779b97f4a7c15ULL;
  return (h << 29) | (h >> 35);
}

}  // namespace byte_hash_detail

inline std::uint64_t hash_bytes64(const void* data, std::size_t size, std::uint64_t seed) {
  using byte_hash_detail::mix;
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t lane[4] = {seed, seed + 1, seed + 2, seed + 3};
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int k = 0; k < 4; ++k) {
      std::uint64_t w;
      std::memcpy(&w, p + i + 8 * k, 8);
      lane[k] = mix(lane[k], w);
    }
  std::uint64_t h = mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]);
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = mix(h, w);
  }
  if (i < size) {
    std::uint64_t w = 0;
    std::memcpy(&w, p + i, size - i);
    h = mix(h, w);
  }
  h ^= size;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// The 64-bit hash folded to 32 bits.
inline std::uint32_t fold32(std::uint64_t h) { return static_cast<std::uint32_t>(h ^ (h >> 32)); }

}  // namespace lorvex
