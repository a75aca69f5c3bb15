// RowBlobs: one byte string for each row of a table, kept in a file of its
// own beside the table (the work table keeps there each record's engine
// record, saved by the import, for the matching run to restore).
//
// The file is written only by appending: each put adds an entry (the
// string's length in four bytes, then its bytes) and the row's place moves
// to it; an in-memory index (eight bytes a row) knows where each row's
// latest string stands. Writes go through a buffer of their own; a failed
// write throws TableError with the file and the system's reason.
//
// Reading is through a memory map of the file: map() maps what has been
// written so far, and find() answers from that map only, so that any
// number of threads may call find() at once while nobody puts, forgets or
// maps. A string put after the last map() is not found until the next.
//
// The store is the process's own: created empty with its table (replacing
// any file of that name) and its file removed when it is destroyed. Rows
// are the table's row ids, from 1; a row never put, or forgotten, has no
// string.
#pragma once

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace twinsift::tables {

class RowBlobs {
 public:
  // An empty store in `path`, replacing any file there. Throws TableError.
  explicit RowBlobs(const QString& path);
  // Removes the file.
  ~RowBlobs();
  RowBlobs(const RowBlobs&) = delete;
  RowBlobs& operator=(const RowBlobs&) = delete;

  const QString& path() const { return path_; }

  // `bytes` becomes row `row`'s string (row >= 1). Throws TableError.
  void put(std::int64_t row, std::span<const std::uint8_t> bytes);
  // Row `row` has no string any more.
  void forget(std::int64_t row);
  // Rows that have a string.
  std::int64_t count() const { return count_; }
  bool has(std::int64_t row) const { return place(row) != 0; }

  // Writes out the buffer and maps the file as it stands. Throws TableError.
  void map();
  // Row `row`'s string as of the last map(); empty when it has none (or it
  // was put since). Valid until the next put, forget or map.
  std::span<const std::uint8_t> find(std::int64_t row) const;

 private:
  std::uint64_t place(std::int64_t row) const {
    return row >= 1 && static_cast<std::uint64_t>(row) < places_.size() ? places_[static_cast<std::size_t>(row)] : 0;
  }
  void writeOut();
  [[noreturn]] void fail(const char* what) const;

  QString path_;
  QFile file_;
  std::vector<std::uint64_t> places_;  // by row: 1 + the entry's offset in the file; 0: none
  std::vector<std::uint8_t> buffer_;   // written after the file's `written_` bytes
  std::uint64_t written_ = 0;
  std::int64_t count_ = 0;
  const std::uint8_t* mapped_ = nullptr;
  std::uint64_t mappedSize_ = 0;
};

}  // namespace twinsift::tables
