// MappedFile: a whole file mapped read-only into memory, the engine's one
// wall between its reference-file reading and the platform.
//
// The keyed-file tables read records through the mapping, so a lookup costs
// no system call once the file is mapped. The mapping shows the file as it
// was when it was opened; the reference files are only ever read, and a file
// that must be refreshed is closed and opened again. A file cut shorter by
// someone else while it is mapped is outside this contract (on POSIX,
// touching a page past the new end raises SIGBUS).
//
// Ownership: the object owns the descriptor/handles and the view; moving
// transfers them, destruction closes them. An empty file opens with an empty
// view and no mapping (zero-length mappings are refused by the platform).
// Threading: one thread at a time; bytes() of an open file may be read from
// several threads while nobody opens or closes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lorvex {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps `path` (closing any file mapped before). False when the file is
  // not a readable regular file or cannot be mapped; the object is then
  // closed.
  bool open(const std::string& path);
  void close() noexcept;

  bool is_open() const noexcept { return open_; }
  // The file's bytes; empty when closed or when the file is empty.
  std::string_view bytes() const noexcept { return {data_, size_}; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool open_ = false;
#ifdef _WIN32
  void* file_handle_ = nullptr;
  void* mapping_handle_ = nullptr;
#endif
};

// True when `path` names a regular file that opens for reading; the file is
// opened and closed again at once.
bool file_opens_for_reading(const std::string& path);

}  // namespace lorvex
