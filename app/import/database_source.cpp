/*
 * Opens an Access database or Excel workbook as a DatabaseSource, and formats cell values as text
 * for the implementations. OpenDatabaseSource checks the file first: it must exist, must not be a
 * folder, must be readable and must not be empty. Only then does it hand the path to the opener
 * for the chosen kind. Each failed check throws a SourceError that names the file and gives the
 * reason. DatabaseKindOf picks the kind from the file extension, and NumberText and DateText turn
 * numeric cell values into text.
 */
#include "import/database_source.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "import/source_error.h"

namespace twinsift::import {

std::unique_ptr<DatabaseSource> OpenDatabaseSource(const QString& path, DatabaseSource::Kind kind) {
  const QFileInfo info(path);
  // Builds the error for every refusal except the empty file, each with the same caption and code.
  const auto refuse = [&path](const QString& reason) {
    return SourceError(QStringLiteral("Twinsift cannot open this file."), QLatin1String(kErrorOpeningFile),
                       FileDetail(path, reason));
  };
  if (!info.exists()) throw refuse(QStringLiteral("The file does not exist."));
  if (info.isDir()) throw refuse(QStringLiteral("It is a folder, not a file."));
  // Opened once here so that a file this user may not read, or one another
  // program holds locked, is refused with the system's reason rather than
  // taken by the library for a damaged workbook or database.
  QFile probe(path);
  // The system's own message becomes the reason, with a full stop added.
  if (!probe.open(QIODevice::ReadOnly)) throw refuse(probe.errorString() + QLatin1Char('.'));
  probe.close();
  // Size is checked only after the file opens, so an unreadable file is reported for its access
  // problem rather than as empty.
  if (info.size() == 0)
    throw SourceError(QStringLiteral("Twinsift cannot open this file."), QLatin1String(kErrorOpeningFile),
                      FileDetail(path, QStringLiteral("The file is empty.")));
  switch (kind) {
    case DatabaseSource::Kind::Access: return OpenAccessSource(path);
    case DatabaseSource::Kind::Xls: return OpenXlsSource(path);
    case DatabaseSource::Kind::Xlsx: return OpenXlsxSource(path);
  }
  // Reached only with a value outside the three listed kinds.
  return nullptr;
}

// Upper-casing the suffix makes "data.Xlsx" match. Only the last suffix counts, and *kind is left
// untouched when the function returns false.
bool DatabaseKindOf(const QString& path, DatabaseSource::Kind* kind) {
  const QString ext = QFileInfo(path).suffix().toUpper();
  if (ext == QLatin1String("MDB")) *kind = DatabaseSource::Kind::Access;
  else if (ext == QLatin1String("XLS")) *kind = DatabaseSource::Kind::Xls;
  else if (ext == QLatin1String("XLSX")) *kind = DatabaseSource::Kind::Xlsx;
  else return false;
  return true;
}

QString ExcelRefusalText() {
  return QStringLiteral(
      "Twinsift can not read this Excel file. It may be an early Excel format (version 2.1 or earlier), in which case "
      "please open the file in Excel and then save it, choosing to overwrite it with the latest Excel format.\n\r\n\r"
      "If the file is not Excel version 2.1 or earlier format, it may be corrupt. If you can open the file in Excel, "
      "please save it as a tab delimited text file for Twinsift.");
}

QString NumberText(double value) {
  // NaN and infinities give an empty value.
  if (!std::isfinite(value)) return QString();
  // With 15 significant digits, 12345.0 prints as "12345" and 12.5 as "12.5".
  return QString::number(value, 'g', 15);
}

QString DateText(double serial, bool date1904) {
  // A negative, non-finite or too-large serial is shown as a plain number, not as a date.
  if (!std::isfinite(serial) || serial < 0 || serial > 2958465.0) return NumberText(serial);
  double whole = std::floor(serial);
  qint64 seconds = std::llround((serial - whole) * 86400.0);
  // The fraction is rounded to whole seconds, and rounding can reach a full day. A serial of
  // 1.9999999 rounds to 86400 seconds and becomes day 2 at 00:00:00.
  if (seconds >= 86400) {
    whole += 1;
    seconds -= 86400;
  }
  const QTime time = QTime(0, 0).addSecs(static_cast<int>(seconds));
  // Serial 0.5 in the 1900 system has no day part and gives "12:00:00". In the 1904 system, day 0
  // is a real date, 1904-01-01.
  if (whole == 0 && !date1904) return time.toString(QStringLiteral("HH:mm:ss"));
  // Day 1 is 1900-01-01; the 1900 system counts a 29 February 1900 that never was.
  QDate date = date1904 ? QDate(1904, 1, 1).addDays(static_cast<qint64>(whole))
                        : QDate(1899, 12, 31).addDays(static_cast<qint64>(whole) - (whole >= 60 ? 1 : 0));
  // For the 1900 system, serial 1 gives 1900-01-01 and 59 gives 1900-02-28. Serial 60, the day
  // that never was, also gives 1900-02-28, and 61 gives 1900-03-01.
  const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
  // A whole-day value has no time part added.
  return seconds == 0 ? day : day + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace twinsift::import
