// KeyedFileTable: the index over one fixed-width reference file and the
// reader of its records by key.
//
// build() reads the file's lines twice (first counting, then noting each
// line's byte offset and the key code of each key column range), sorts the
// entries by code and gives each the length of the run of equal codes it
// belongs to. Only the codes, offsets and run lengths stay in memory; the
// records stay on disk and are read through a read-only mapping of the file
// (MappedFile), opened by the first lookup and kept open.
//
// The search tree. Each index is the balanced tree of its sorted entries:
// the node of a range is its middle entry (the lower middle for an even
// count), the entries above it form the greater subtree and those below it
// the smaller subtree. It is stored breadth-first (see Index). A plain lookup (occurrence 0) descends to the
// first node with the key's code; an equal code stops it, a greater code
// goes to the greater subtree, a smaller one to the smaller. A lookup of
// occurrence n >= 1 counts the equal nodes met in the order: node, greater
// subtree, smaller subtree, and stops at the n-th; occurrence 1 is the node a
// plain lookup finds.
//
// Records sharing a key come in file order. Entries are sorted by (code,
// offset), and then within every run of equal codes the offsets are dealt
// out again to the run's positions in the order the occurrence search meets
// them. So occurrence 1 (and a plain lookup) is the first such line of the
// file, occurrence 2 the second, and so on: the data files put the most
// likely reading of a word first.
//
// Lines. A line ends at a line feed (a carriage return before it belongs to
// the line end); a line is at most kMaxLineLength characters, and the rest of
// a longer line up to its line feed is skipped rather than taken as a line of
// its own. Indexing stops at the first empty line or at the end of the file.
// A key column range beyond the end of a short line reads as blanks.
//
// The record buffer holds the last record read (at most the record length in
// characters, without the line end), and is empty when the last lookup found
// nothing. When the line read at a node's offset is empty (the file changed
// since it was indexed), the mapping is closed, the file mapped again and the
// line read once more; a second empty read leaves the buffer empty, which
// callers take as "not found". A file that cannot be read at build gives a
// table with no entries, in which nothing is found.
//
// Recent finds. Generate looks the same few hundred words up again and again
// (common names, street words, towns), and a descent of the tree is a chain
// of some seventeen dependent loads. So the table keeps, in a small
// direct-mapped array filled as lookups come, the tree slot a plain lookup
// (occurrence 0 or 1) of a code in an index found, or that it found none; a
// later plain lookup of the same code in the same index takes the slot from
// there and reads its line as before. The slot depends on nothing but the
// index, so the answer is the same; build() forgets them.
//
// Ownership and threads: the table owns its index and its mapping. Lookups
// change the record buffer and may map the file, so a table belongs to one
// thread at a time (the engine object's apartment). Nothing is allocated per
// lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "refdata/key_code.h"
#include "refdata/mapped_file.h"

namespace lorvex {

// A key's columns within a line, counted from 0, both ends included.
struct KeyColumns {
  std::uint16_t first;
  std::uint16_t last;
};

class KeyedFileTable {
 public:
  static constexpr std::size_t kMaxIndexes = 3;
  static constexpr std::size_t kMaxLineLength = 749;

  KeyedFileTable() = default;
  KeyedFileTable(KeyedFileTable&&) noexcept = default;
  KeyedFileTable& operator=(KeyedFileTable&&) noexcept = default;
  KeyedFileTable(const KeyedFileTable&) = delete;
  KeyedFileTable& operator=(const KeyedFileTable&) = delete;

  // Indexes the file at `path`, replacing whatever the table held before.
  // `record_length` counts the line end, as the file layouts state it.
  // Requires: 1 to kMaxIndexes key ranges, each with first <= last.
  void build(std::string path, std::size_t record_length, std::span<const KeyColumns> keys);

  // Finds a record whose key at `index` (0-based) has the code of `key`:
  // occurrence 0 any one of them (the first in file order), occurrence
  // n >= 1 the n-th in file order. Fills the record buffer or empties it,
  // and sets shared_key_count() to the number of records sharing the code
  // whenever the index holds the entry asked for (also when its line could
  // not be read), else to 0. An index the table does not have finds
  // nothing. Returns found().
  bool lookup(std::string_view key, std::size_t index = 0, std::uint32_t occurrence = 0);

  bool found() const noexcept { return record_size_ != 0; }
  // The record buffer: the line read by the last lookup, without its line
  // end; empty when nothing was found.
  std::string_view record() const noexcept { return {record_.data(), record_size_}; }
  // A NUL-terminated copy of record(), for callers that want a C string.
  const char* record_c_str() const noexcept { return record_.data(); }
  std::uint32_t shared_key_count() const noexcept { return shared_key_count_; }

  const std::string& path() const noexcept { return path_; }
  // A hash of the whole file as build() read it (hash_bytes64, seeded with
  // the record length); 0 when the file could not be read.
  std::uint64_t content_hash() const noexcept { return content_hash_; }
  std::size_t record_length() const noexcept { return record_length_; }
  std::size_t index_count() const noexcept { return indexes_.size(); }
  // Lines indexed (every index holds one entry per line).
  std::size_t entry_count() const noexcept { return indexes_.empty() ? 0 : indexes_.front().entries; }
  bool stream_open() const noexcept { return stream_.is_open(); }

 private:
  // One index: the tree of the sorted entries stored in breadth-first order
  // (node k has its greater child at 2k+1 and its smaller at 2k+2), so that
  // the top of the tree shares a few cache lines and a descent can fetch its
  // grandchildren ahead. The tree is that of the sorted array described
  // above; slots of missing children hold kNoNode.
  struct Place {
    std::uint64_t offset;  // where the entry's line starts
    std::uint32_t run_length;
  };
  struct Index {
    KeyColumns columns{};
    std::vector<KeyCode> codes;  // per tree slot; kNoNode where no node is
    std::vector<Place> places;   // per tree slot, beside the code a hit needs
    std::size_t entries = 0;
  };
  static constexpr KeyCode kNoNode = ~KeyCode{0};  // above every key code

  // A plain lookup's answer kept: the tree slot (or -1) of `code` in index `index`.
  struct RecentFind {
    KeyCode code = kNoNode;  // kNoNode: an empty entry (no key has that code)
    std::int32_t slot = -1;
    std::uint32_t index = 0;
  };
  static constexpr unsigned kRecentFindBits = 11;
  static constexpr std::size_t kRecentFinds = std::size_t{1} << kRecentFindBits;

  // The tree slot of the n-th equal entry in search order, or -1.
  static std::ptrdiff_t find(const Index& ix, KeyCode code, std::uint32_t occurrence) noexcept;
  // find() for occurrence 0 or 1 through the recent finds.
  std::ptrdiff_t find_plain(std::size_t index, KeyCode code) noexcept;
  void read_record(std::uint64_t offset) noexcept;
  void clear_record() noexcept;

  std::string path_;
  std::size_t record_length_ = 0;
  std::uint64_t content_hash_ = 0;
  std::vector<Index> indexes_;
  std::vector<RecentFind> recent_finds_;  // kRecentFinds entries once built
  MappedFile stream_;
  std::vector<char> record_ = std::vector<char>(1, '\0');  // record length + 1
  std::size_t record_size_ = 0;
  std::uint32_t shared_key_count_ = 0;
};

}  // namespace lorvex
