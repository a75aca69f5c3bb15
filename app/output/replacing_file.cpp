#include "output/replacing_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include "output/output_target.h"

namespace twinsift::output {
namespace {

constexpr qsizetype kWriterBuffer = 1 << 20;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Forces a closed file's bytes to the disk; 0 or the errno of the failure.
int syncFile(const QString& path) {
#ifdef Q_OS_WIN
  const int fd = _wopen(reinterpret_cast<const wchar_t*>(path.utf16()), _O_RDWR | _O_BINARY);
  if (fd < 0) return errno;
  const int rc = _commit(fd) == 0 ? 0 : errno;
  _close(fd);
  return rc;
#else
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int rc = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return rc;
#endif
}

}  // namespace

ReplacingFile::ReplacingFile(const QString& target, const QString& tempSuffix) {
  QFileInfo info(target);
  // Write through a link: the file it names is replaced, the link stays.
  const bool link = info.isSymLink();
  for (int hops = 0; info.isSymLink() && hops < 40; ++hops) info = QFileInfo(info.symLinkTarget());
  target_ = link ? info.absoluteFilePath() : target;
  const QString stem = QStringLiteral(".%1.%2").arg(info.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  temp_ = info.absolutePath() + QLatin1Char('/') + stem + tempSuffix;
}

ReplacingFile::~ReplacingFile() {
  if (!committed_) QFile::remove(temp_);
}

void ReplacingFile::Commit() {
  if (const int error = syncFile(temp_))
    throw OutputError(QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(target_), systemReason(error)));
  std::error_code ec;
  std::filesystem::rename(NativePath(temp_), NativePath(target_), ec);
  if (ec)
    throw OutputError(QStringLiteral("The finished output could not be put in place of %1: %2")
                          .arg(QDir::toNativeSeparators(target_), QString::fromLocal8Bit(ec.message().c_str())));
  committed_ = true;
}

ReplacingWriter::ReplacingWriter(const QString& target) : file_(target, QStringLiteral(".tmp")), out_(file_.tempPath()) {
  // Unbuffered: the writer keeps its own buffer, and a failed write then
  // reports the system's reason rather than a buffered device's.
  if (!out_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    throw OutputError(QStringLiteral("%1 cannot be created: %2").arg(QDir::toNativeSeparators(target), out_.errorString()));
  buffer_.reserve(kWriterBuffer);
}

ReplacingWriter::~ReplacingWriter() = default;

void ReplacingWriter::Write(const char* bytes, qsizetype length) {
  buffer_.append(bytes, length);
  if (buffer_.size() >= kWriterBuffer) flush();
}

void ReplacingWriter::flush() {
  if (buffer_.isEmpty()) return;
  // A write may take only part of the bytes (a disk filling up); the next
  // one then fails with the system's reason.
  for (qsizetype done = 0; done < buffer_.size();) {
    const qint64 n = out_.write(buffer_.constData() + done, buffer_.size() - done);
    if (n <= 0) failed();
    done += n;
  }
  buffer_.clear();
}

void ReplacingWriter::failed() {
  throw OutputError(QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(file_.target()), out_.errorString()));
}

void ReplacingWriter::Commit() {
  flush();
  if (!out_.flush() || out_.error() != QFileDevice::NoError) failed();
  out_.close();
  if (out_.error() != QFileDevice::NoError) failed();
  file_.Commit();
}

}  // namespace twinsift::output
