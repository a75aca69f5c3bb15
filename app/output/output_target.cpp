#include "output/output_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <system_error>

namespace twinsift::output {
namespace {

// The absolute name a file will have: its folder's canonical path (links
// resolved) and its own name; the plain absolute path when the folder is
// not there.
QString resolvedName(const QFileInfo& info) {
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
  return folder + QLatin1Char('/') + info.fileName();
}

}  // namespace

std::filesystem::path NativePath(const QString& path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool SameFile(const QString& a, const QString& b) {
  if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) return false;
  const QFileInfo ia(a), ib(b);
  if (ia.exists() && ib.exists()) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(NativePath(ia.absoluteFilePath()), NativePath(ib.absoluteFilePath()), ec);
    if (!ec) return same;
    return ia.canonicalFilePath() == ib.canonicalFilePath();
  }
  // A link to a file that is not there yet names that file.
  const QFileInfo ta(ia.isSymLink() ? ia.symLinkTarget() : ia.absoluteFilePath());
  const QFileInfo tb(ib.isSymLink() ? ib.symLinkTarget() : ib.absoluteFilePath());
#ifdef Q_OS_WIN
  return resolvedName(ta).compare(resolvedName(tb), Qt::CaseInsensitive) == 0;
#else
  return resolvedName(ta) == resolvedName(tb);
#endif
}

QString OutputPathProblem(const QString& path) {
  if (path.trimmed().isEmpty()) return QStringLiteral("No file was named.");
  const QFileInfo info(path);
  if (info.isDir()) return QStringLiteral("It is a folder, not a file.");
  if (path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator()))
    return QStringLiteral("It names a folder, not a file.");
  const QFileInfo folder(info.absolutePath());
  if (!folder.exists()) return QStringLiteral("Its folder %1 does not exist.").arg(QDir::toNativeSeparators(folder.filePath()));
  if (!folder.isDir()) return QStringLiteral("%1 is not a folder.").arg(QDir::toNativeSeparators(folder.filePath()));
  // Outputs are written beside their target and renamed into place, so the
  // folder must take a new file.
  QTemporaryFile probe(folder.absoluteFilePath() + QStringLiteral("/.twinsift-probe-XXXXXX"));
  if (!probe.open())
    return QStringLiteral("No file can be created in its folder %1: %2.")
        .arg(QDir::toNativeSeparators(folder.absoluteFilePath()), probe.errorString());
  return QString();
}

}  // namespace twinsift::output
