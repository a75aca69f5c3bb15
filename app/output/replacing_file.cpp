#include "output/replacing_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

namespace twinsift::output {

ReplacingFile::ReplacingFile(const QString& target, const QString& tempSuffix) : target_(target) {
  const QFileInfo info(target);
  const QString stem = QStringLiteral(".%1.%2").arg(info.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  temp_ = info.absolutePath() + QLatin1Char('/') + stem + tempSuffix;
}

ReplacingFile::~ReplacingFile() {
  if (!committed_) QFile::remove(temp_);
}

void ReplacingFile::Commit() {
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(QFile::encodeName(temp_).toStdString()),
                          std::filesystem::path(QFile::encodeName(target_).toStdString()), ec);
  if (ec)
    throw OutputError(QStringLiteral("The finished output could not be put in place of %1: %2")
                          .arg(target_, QString::fromLocal8Bit(ec.message().c_str())));
  committed_ = true;
}

}  // namespace twinsift::output
