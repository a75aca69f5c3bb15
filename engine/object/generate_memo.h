// GenerateMemo: the working copies Generate made for the last input copies,
// so that a record put into a slot again is not generated again.
//
// Generate depends on nothing but the slot's input copy, the generation
// settings and the reference tables loaded by Initialise. A host that
// compares many pairs loads the same records into the slots again and again
// (a matching run puts each record of a group into slot 2 once per earlier
// record of the group), and the interface has no way to hand a generated
// record back. (The object keeps only the records it makes in slot 2, where
// a host puts the partner it compares against; see lorvex2.h.) The memo
// keeps, for the last kCapacity records kept, the input copy, the settings
// it was generated under and the result; a
// Generate whose input copy and settings are byte for byte those of a kept
// record copies the kept result instead of generating. Byte equality implies
// equal values, so a kept result is exactly what Generate would make; two
// equal values with different bytes (padding, bytes after a text's end) are
// merely generated again. The owner clears the memo when the reference
// tables change (Initialise).
//
// Records are kept in the order they were made and the oldest is replaced
// first; a hash index over them finds a record in a few probes. The storage
// (about 4 MiB) is allocated once, at construction; find and keep allocate
// nothing. Not thread-safe: it belongs to its engine object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "keys/generate_pipeline.h"
#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex {

class GenerateMemo {
 public:
  // Enough for every record of the largest group a matching run compares (501).
  static constexpr std::size_t kCapacity = 512;

  GenerateMemo();

  // The key of an input copy under settings, for find and keep.
  static std::uint64_t hash_of(const InputCopy& input, const GenerationSettings& settings);
  // The kept result for this input copy and these settings (`hash` their
  // hash_of), or null. The pointer is valid until the next keep or clear.
  const WorkingCopy* find(std::uint64_t hash, const InputCopy& input, const GenerationSettings& settings) const;
  // Keeps a result made from `input` under `settings`, replacing the oldest.
  void keep(std::uint64_t hash, const InputCopy& input, const GenerationSettings& settings, const WorkingCopy& working);
  void clear();
  // Nothing kept since construction or the last clear (find finds nothing).
  bool empty() const { return empty_; }

 private:
  struct Entry {
    std::uint64_t hash = 0;
    bool used = false;
    InputCopy input;
    GenerationSettings settings;
    WorkingCopy working;
  };
  static constexpr std::size_t kIndexSize = 4 * kCapacity;  // a power of two
  void index(std::size_t entry);
  void rebuild_index();

  std::unique_ptr<Entry[]> entries_;
  // Entry number + 1 by hash, linear probing; 0 is empty. A slot may point to
  // an entry replaced since: find checks the entry itself.
  std::vector<std::uint32_t> index_;
  std::size_t next_ = 0;  // the entry replaced by the next keep
  bool empty_ = true;
};

}  // namespace lorvex
