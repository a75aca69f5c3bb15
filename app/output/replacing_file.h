// ReplacingFile: an output written to a temporary file in the target's own
// folder and renamed over the target only when it is complete, so that a
// failure (a full disk, an error half-way, a crash, a kill) never leaves a
// truncated or half-replaced output behind: the target is either the old
// file or the whole new one.
//
// The temporary name is hidden (".NAME.XXXXXXXX" plus the suffix given;
// shapelib, for one, insists on ".dbf"), unique, and removed by the
// destructor unless Commit succeeded; a process killed outright leaves it
// beside the target under that hidden name, never under the target's. A
// target that is a symbolic link is written through: the file it points to
// is replaced and the link stays. Commit forces the file's bytes to the disk
// before the rename, so a crash of the machine cannot put an empty file in
// place either. One thread; not copyable.
//
// ReplacingWriter is the common case: bytes streamed to a ReplacingFile
// through a buffer, every write and the final flush checked.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

namespace twinsift::output {

// A failure of writing an output: what went wrong, with the file named and
// the system's reason.
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
  const QString& reason() const { return reason_; }

 private:
  QString reason_;
};

class ReplacingFile {
 public:
  // `tempSuffix` such as ".tmp" or ".dbf". Nothing is created yet.
  ReplacingFile(const QString& target, const QString& tempSuffix);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The file that will be replaced (a link's target resolved).
  const QString& target() const { return target_; }
  const QString& tempPath() const { return temp_; }
  // Forces the temporary file to the disk and renames it over the target
  // (an existing target is replaced in one step). Requires: whoever wrote
  // the temporary file has closed it. Throws OutputError naming the target.
  void Commit();

 private:
  QString target_;
  QString temp_;
  bool committed_ = false;
};

class ReplacingWriter {
 public:
  // Creates the temporary file; throws OutputError when it cannot.
  explicit ReplacingWriter(const QString& target);
  ~ReplacingWriter();  // without Commit: the target stays as it was
  ReplacingWriter(const ReplacingWriter&) = delete;
  ReplacingWriter& operator=(const ReplacingWriter&) = delete;

  const QString& target() const { return file_.target(); }
  void Write(const QByteArray& bytes) { Write(bytes.constData(), bytes.size()); }
  void Write(const char* bytes, qsizetype length);
  // Writes what is buffered, closes the file and puts it in place. Throws
  // OutputError naming the target and the system's reason.
  void Commit();

 private:
  void flush();
  [[noreturn]] void failed();

  ReplacingFile file_;
  QFile out_;
  QByteArray buffer_;
};

}  // namespace twinsift::output
