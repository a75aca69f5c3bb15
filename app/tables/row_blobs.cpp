/*
 * Keeps an append-only file of length-prefixed byte strings with an index from row to entry. put
 * stages entries in a buffer and writeOut appends the buffer at offset written_. map flushes and
 * maps the file, and find reads only through that map. Re-putting a row leaves its older entry in
 * the file, unreachable.
 */
#include "tables/row_blobs.h"

#include <cstring>

#include "tables/table_error.h"

namespace twinsift::tables {
namespace {

// A single string larger than this still goes into the buffer after it is emptied; the buffer then
// grows past its reserve.
constexpr std::size_t kBufferBytes = 1 << 20;
constexpr std::size_t kLengthBytes = 4;

}  // namespace

RowBlobs::RowBlobs(const QString& path) : path_(path), file_(path) {
  if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate)) fail("cannot be created");
  buffer_.reserve(kBufferBytes);
}

RowBlobs::~RowBlobs() {
  // The map is released before the file is closed and removed.
  if (mapped_) file_.unmap(const_cast<std::uint8_t*>(mapped_));
  file_.close();
  file_.remove();
}

void RowBlobs::fail(const char* what) const {
  throw TableError(QStringLiteral("The saved records file %1 %2: %3").arg(path_, QLatin1String(what), file_.errorString()));
}

void RowBlobs::put(std::int64_t row, std::span<const std::uint8_t> bytes) {
  // Rows below 1 are ignored without an error.
  if (row < 1) return;
  if (bytes.size() > UINT32_MAX) throw TableError(QStringLiteral("The saved records file %1: a string too long").arg(path_));
  if (buffer_.size() + kLengthBytes + bytes.size() > kBufferBytes) writeOut();
  // The entry's place in the file is the bytes already written plus those still buffered: with 100
  // written and 20 buffered, it starts at 120 and the index stores 121.
  const std::uint64_t offset = written_ + buffer_.size();
  const auto length = static_cast<std::uint32_t>(bytes.size());
  std::uint8_t prefix[kLengthBytes];
  // The length is copied in the machine's own byte order, the same way find() reads it back.
  std::memcpy(prefix, &length, kLengthBytes);
  buffer_.insert(buffer_.end(), prefix, prefix + kLengthBytes);
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  const auto index = static_cast<std::size_t>(row);
  // Growth at least doubles, so rising row ids do not resize the index for each put.
  if (index >= places_.size()) places_.resize(std::max(index + 1, places_.size() * 2), 0);
  // Only a row that had no string adds to the count; putting again keeps it.
  if (places_[index] == 0) ++count_;
  // Stored one higher so that 0 can mean "none", since offset 0 is a real entry.
  places_[index] = offset + 1;
}

void RowBlobs::forget(std::int64_t row) {
  // The entry's bytes stay in the file; only the index forgets them.
  if (!has(row)) return;
  places_[static_cast<std::size_t>(row)] = 0;
  --count_;
}

void RowBlobs::writeOut() {
  if (buffer_.empty()) return;
  // Seeks to the end of what was written, so the buffer is appended there whatever position the
  // file was left at.
  if (!file_.seek(static_cast<qint64>(written_))) fail("cannot be written");
  const char* p = reinterpret_cast<const char*>(buffer_.data());
  qint64 left = static_cast<qint64>(buffer_.size());
  while (left > 0) {
    const qint64 n = file_.write(p, left);
    if (n <= 0) fail("cannot be written");
    p += n;
    left -= n;
  }
  if (!file_.flush()) fail("cannot be written");
  // Advanced only after every byte is written and flushed; a failure throws with the buffer and
  // written_ unchanged.
  written_ += buffer_.size();
  buffer_.clear();
}

void RowBlobs::map() {
  writeOut();
  if (mapped_) {
    file_.unmap(const_cast<std::uint8_t*>(mapped_));
    mapped_ = nullptr;
    mappedSize_ = 0;
  }
  // With nothing written there is no map: mapped_ stays null and mappedSize_ 0, so find() returns
  // empty for every row.
  if (written_ == 0) return;
  mapped_ = file_.map(0, static_cast<qint64>(written_));
  if (!mapped_) fail("cannot be read");
  mappedSize_ = written_;
}

std::span<const std::uint8_t> RowBlobs::find(std::int64_t row) const {
  const std::uint64_t p = place(row);
  // Entries put after the last map() lie beyond mappedSize_ and return empty.
  if (p == 0 || p - 1 + kLengthBytes > mappedSize_) return {};
  const std::uint64_t offset = p - 1;
  std::uint32_t length = 0;
  std::memcpy(&length, mapped_ + offset, kLengthBytes);
  // The stored length is checked against the map too, so a string never reaches past the mapped
  // bytes.
  if (offset + kLengthBytes + length > mappedSize_) return {};
  return {mapped_ + offset + kLengthBytes, length};
}

}  // namespace twinsift::tables
