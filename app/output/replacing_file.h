// ReplacingFile: an output written to a temporary file in the target's own
// folder and renamed over the target only when it is complete, so that a
// failure (a full disk, an error half-way, a crash) never leaves a truncated
// or half-replaced output behind: the target is either the old file or the
// whole new one.
//
// The temporary name is hidden, unique, and ends with the suffix given
// (shapelib, for one, insists on ".dbf"). The destructor removes the
// temporary file unless Commit succeeded. One thread; not copyable.
#pragma once

#include <QString>

#include <stdexcept>

namespace twinsift::output {

// A failure of writing an output: what went wrong, with the file named.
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

  const QString& target() const { return target_; }
  const QString& tempPath() const { return temp_; }
  // Renames the temporary file over the target (an existing target is
  // replaced in one step). Throws OutputError naming the target.
  void Commit();

 private:
  QString target_;
  QString temp_;
  bool committed_ = false;
};

}  // namespace twinsift::output
