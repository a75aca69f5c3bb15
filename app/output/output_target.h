// The rules every file the program writes obeys before a byte of it is
// written: what counts as the same file, and whether a path can take an
// output at all.
//
// Outputs never replace the source list, the work or results tables, or
// another output of the same job; the callers hold those names and ask
// SameFile. A path is fit for an output when it names a file (not a
// folder) in a folder that exists and in which this user can create files;
// OutputPathProblem finds out by creating (and removing) a file there, which
// answers for read-only mounts, access lists and the superuser alike.
// Stateless; any thread.
#pragma once

#include <QString>

#include <filesystem>

namespace twinsift::output {

// True when `a` and `b` name one file: for files that exist, the same file
// however it is reached (another spelling, a symbolic link, a hard link);
// otherwise the same name in the same folder, the folder's links resolved.
// An empty name is nobody's file.
bool SameFile(const QString& a, const QString& b);

// The path as the file system's calls take it (UTF-16 on Windows, the
// local 8-bit encoding elsewhere).
std::filesystem::path NativePath(const QString& path);

// Why `path` cannot take an output (a sentence naming what is wrong), or an
// empty string when it can.
QString OutputPathProblem(const QString& path);

}  // namespace twinsift::output
