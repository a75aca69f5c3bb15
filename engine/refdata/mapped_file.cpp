/*
 * Maps a whole file read-only into memory, with one branch for Windows and one for POSIX. open()
 * first closes whatever the object held, so a failed open leaves it closed. A zero-length file
 * counts as open but has no view and no bytes. close() releases the view and any handles; the
 * destructor and move assignment both go through it. file_opens_for_reading only checks that a
 * path opens as a regular file and maps nothing.
 */
#include "refdata/mapped_file.h"

#include <cstdint>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lorvex {

MappedFile::~MappedFile() { close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // Releases this object's own view and handles before taking the other's, so none of them
    // leaks. The other is left closed, so its destructor releases nothing a second time.
    close();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    open_ = std::exchange(other.open_, false);
#ifdef _WIN32
    file_handle_ = std::exchange(other.file_handle_, nullptr);
    mapping_handle_ = std::exchange(other.mapping_handle_, nullptr);
#endif
  }
  return *this;
}

#ifdef _WIN32

bool MappedFile::open(const std::string& path) {
  close();
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > static_cast<unsigned long long>(SIZE_MAX)) {
    CloseHandle(file);
    return false;
  }
  file_handle_ = file;
  open_ = true;
  // An empty file has no mapping because CreateFileMapping rejects a zero-length file. The object
  // is open with a null view and reads as empty bytes.
  if (size.QuadPart == 0) return true;
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) {
    // The file handle is already stored at this point, so close() releases it and the failure
    // leaves the object fully closed.
    close();
    return false;
  }
  mapping_handle_ = mapping;
  // Length 0 maps the view through to the end of the file.
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!view) {
    close();
    return false;
  }
  data_ = static_cast<const char*>(view);
  size_ = static_cast<std::size_t>(size.QuadPart);
  return true;
}

void MappedFile::close() noexcept {
  if (data_) UnmapViewOfFile(data_);
  if (mapping_handle_) CloseHandle(static_cast<HANDLE>(mapping_handle_));
  if (file_handle_) CloseHandle(static_cast<HANDLE>(file_handle_));
  data_ = nullptr;
  size_ = 0;
  mapping_handle_ = nullptr;
  file_handle_ = nullptr;
  open_ = false;
}

bool file_opens_for_reading(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // A disk-type handle can still belong to a directory, so the attributes are checked as well.
  const bool regular = GetFileType(file) == FILE_TYPE_DISK &&
                       !(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(file);
  return regular;
}

#else

bool MappedFile::open(const std::string& path) {
  close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    ::close(fd);
    return false;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  // mmap rejects a zero length, so an empty file stays open with a null view and a size of 0.
  if (size > 0) {
    // Lookups land anywhere in the file: fault every page in now rather
    // than one page at a time during lookups.
    int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
    flags |= MAP_POPULATE;
#endif
    void* view = ::mmap(nullptr, size, PROT_READ, flags, fd, 0);
    if (view == MAP_FAILED) {
      ::close(fd);
      return false;
    }
    data_ = static_cast<const char*>(view);
    size_ = size;
  }
  // The mapping keeps the file's pages; the descriptor is not needed.
  ::close(fd);
  open_ = true;
  return true;
}

void MappedFile::close() noexcept {
  // munmap is given the same length that was mapped, which size_ still holds at this point.
  if (data_) ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  open_ = false;
}

bool file_opens_for_reading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

#endif

}  // namespace lorvex
