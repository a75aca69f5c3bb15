// Looking past the first record of a shared key: the name tables hold
// several readings of one word (a forename that is also a surname, a title
// that is also a business word), the most likely first. A caller that allows
// only some readings takes the first record, and when it does not fit and
// the key is shared, tries the following records in file order, at most up
// to the twelfth.
//
// Operates on a caller's table; same threading as KeyedFileTable. Nothing is
// allocated.
#pragma once

#include <cstdint>
#include <string_view>

#include "refdata/keyed_file_table.h"

namespace lorvex {

inline constexpr std::uint32_t kMaxSharedKeyTries = 12;

enum class SharedKeyLookup {
  kNotFound,     // no record has the key: the buffer is empty
  kAccepted,     // the buffer holds the first record that fits
  kNoneAccepted  // records exist, none of the first twelve fits: the buffer
                 // holds the first record again
};

// `accept(record)` says whether a record (KeyedFileTable::record()) fits.
template <typename Accept>
SharedKeyLookup lookup_first_accepted(KeyedFileTable& table, std::string_view key, std::size_t index, Accept&& accept) {
  if (!table.lookup(key, index, 0)) return SharedKeyLookup::kNotFound;
  if (accept(table.record())) return SharedKeyLookup::kAccepted;
  const std::uint32_t count = table.shared_key_count();
  if (count > 1) {
    const std::uint32_t last = count < kMaxSharedKeyTries ? count : kMaxSharedKeyTries;
    for (std::uint32_t n = 2; n <= last; ++n)
      if (table.lookup(key, index, n) && accept(table.record())) return SharedKeyLookup::kAccepted;
    table.lookup(key, index, 1);
  }
  return table.found() ? SharedKeyLookup::kNoneAccepted : SharedKeyLookup::kNotFound;
}

// The name-word rule over NAMES.DAT or NAMES2.DAT (class letter in column
// 0): `allowed_classes` lists the class letters that fit; empty allows all.
SharedKeyLookup lookup_word_of_class(KeyedFileTable& table, std::string_view word, std::string_view allowed_classes);

}  // namespace lorvex
