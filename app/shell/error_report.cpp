/*
 * Builds the text of an error report and shows it in a critical message box.
 * TwinsiftApplication::notify wraps every event delivery, so an exception that leaves a handler
 * reaches report instead of leaving the event loop. The exception_ptr form turns the exception
 * into one line of text and passes it to the QString form with an empty site.
 */
#include "shell/error_report.h"

#include <QMessageBox>

#include <stdexcept>

#include "tables/table_error.h"

namespace twinsift::shell {

QString errorReportText(const QString& error, const ErrorSite& site) {
  const QString sep = QStringLiteral("\n\r");
  QString text = QStringLiteral("Exception: ") + error;
  // Only what is known of the place is shown: an empty field would suggest
  // a place that was not recorded.
  if (!site.unit.isEmpty() || !site.procedure.isEmpty() || !site.line.isEmpty()) {
    text += sep + sep + QStringLiteral("Has occurred in unit: ") + site.unit + sep + QStringLiteral("Procedure: ") + site.procedure +
            sep + QStringLiteral("Line number: ") + site.line;
  }
  return text;
}

TwinsiftApplication::TwinsiftApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TwinsiftApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    report(std::current_exception());
    // False tells Qt the event counts as unhandled once the box has been closed.
    return false;
  }
}

QString errorReportText(const std::exception_ptr& error) {
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const tables::TableError& e) {
    text = e.message();
  } catch (const std::exception& e) {
    text = QString::fromLocal8Bit(e.what());
  } catch (...) {
    text = QStringLiteral("an unknown error");
  }
  return errorReportText(text);
}

void TwinsiftApplication::report(const std::exception_ptr& error) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), errorReportText(error), QMessageBox::Ok);
  box.exec();
}

}  // namespace twinsift::shell
