// ReferenceData: the engine object's reference tables and the file part of
// Initialise.
//
// The object has eight table slots. load() fills five of them, one per
// reference file (slot order: NAMES.DAT, NAMES2.DAT, SURNAMES.DAT,
// MAILSORT.DAT, TOWNS.DAT); the other three are never filled, and a lookup
// in them finds nothing.
//
// load(data path):
//   - the path is single-byte text (the object converts it from UTF-16 and
//     keeps at most kMaxDataPathLength characters; load() cuts it there too);
//     trailing blanks are removed, and a path left empty is refused;
//   - a path that does not end in a separator gets the platform's ("/" here,
//     "\" on Windows); either "\" or "/" already at the end counts as one,
//     and outside Windows a final "\" is turned into "/" so that a folder
//     written the Windows way still opens;
//   - the files are checked and indexed in the order NAMES.DAT, SURNAMES.DAT,
//     NAMES2.DAT, MAILSORT.DAT, TOWNS.DAT: each must open for reading as a
//     regular file, else load() stops with that file's message, leaving the
//     files before it loaded;
//   - every load starts from empty tables, so loading again builds new ones,
//     and a failed load never leaves tables of an earlier folder behind;
//   - tables_loaded() is true after a load that indexed all five files;
//   - identity() is then a hash of the five files' contents (each hashed once
//     as it is indexed), the same for the same files in any folder, and 0
//     while no load has succeeded. A saved working copy carries it, so that
//     a record generated with one set of files is never compared as if made
//     with another.
// The outcome is a plain code with its message; the object turns it into an
// HRESULT and LastError.
//
// Ownership: the object owns one ReferenceData; the tables own their indexes
// and mappings. Threading: that of the object (one thread at a time).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "refdata/keyed_file_table.h"

namespace lorvex {

enum class TableSlot : std::size_t {
  kNames = 0,
  kNames2 = 1,
  kSurnames = 2,
  kMailsort = 3,
  kTowns = 4,
  // Slots 5 to 7 exist and stay empty.
};

inline constexpr std::size_t kTableSlotCount = 8;
inline constexpr std::size_t kMaxDataPathLength = 254;

enum class LoadStatus {
  kLoaded,       // S_OK
  kNoPath,       // E_INVALIDARG
  kFileMissing,  // E_FAIL
};

struct LoadOutcome {
  LoadStatus status;
  std::string_view message;  // for LastError; empty when loaded; static text
};

class ReferenceData {
 public:
  ReferenceData() = default;
  ReferenceData(const ReferenceData&) = delete;
  ReferenceData& operator=(const ReferenceData&) = delete;

  LoadOutcome load(std::string_view data_path);

  bool tables_loaded() const noexcept { return tables_loaded_; }
  std::uint64_t identity() const noexcept { return identity_; }

  KeyedFileTable& table(TableSlot slot) noexcept { return tables_[static_cast<std::size_t>(slot)]; }
  const KeyedFileTable& table(TableSlot slot) const noexcept { return tables_[static_cast<std::size_t>(slot)]; }
  // Requires: slot < kTableSlotCount.
  KeyedFileTable& table(std::size_t slot) noexcept { return tables_[slot]; }

  KeyedFileTable& names() noexcept { return table(TableSlot::kNames); }
  KeyedFileTable& names2() noexcept { return table(TableSlot::kNames2); }
  KeyedFileTable& surnames() noexcept { return table(TableSlot::kSurnames); }
  KeyedFileTable& mailsort() noexcept { return table(TableSlot::kMailsort); }
  KeyedFileTable& towns() noexcept { return table(TableSlot::kTowns); }

 private:
  std::array<KeyedFileTable, kTableSlotCount> tables_;
  bool tables_loaded_ = false;
  std::uint64_t identity_ = 0;
};

}  // namespace lorvex
