// SourceError: a source file that cannot be recognised or read. It carries
// what the user is shown: the fixed message text, its caption, and a detail
// that names the file and, where it helps, the place (a line or record
// number) and the reason. Whoever reports it shows Report(); the recognition
// reports its own refusals through the prompt and returns a result code, the
// readers report and then throw SourceError so that the load stops with the
// work table left incomplete (and so unusable).
#pragma once

#include <QString>

#include <stdexcept>

namespace twinsift::import {

inline constexpr const char* kErrorOpeningFile = "Error opening file";
inline constexpr const char* kErrorReadingFile = "Error reading file";

class SourceError : public std::runtime_error {
 public:
  SourceError(const QString& text, const QString& caption, const QString& detail)
      : std::runtime_error((text + QLatin1Char('\n') + detail).toStdString()), text_(text), caption_(caption), detail_(detail) {}

  const QString& text() const { return text_; }
  const QString& caption() const { return caption_; }
  const QString& detail() const { return detail_; }
  // The text shown in the message box: the message, a blank line, the detail.
  QString Report() const { return detail_.isEmpty() ? text_ : text_ + QStringLiteral("\n\n") + detail_; }

 private:
  QString text_;
  QString caption_;
  QString detail_;
};

// "File: <path>" and, when given, the reason on the next line.
inline QString FileDetail(const QString& path, const QString& reason = QString()) {
  QString d = QStringLiteral("File: ") + path;
  if (!reason.isEmpty()) d += QLatin1Char('\n') + reason;
  return d;
}

}  // namespace twinsift::import
