// The report of an error that nothing else handled: a message box with the
// error and where it happened.
//
//   Exception: <the error's text>
//
//   Has occurred in unit: <unit>
//   Procedure: <routine>
//   Line number: <line>
//
// Lines are separated by "\n\r". This build keeps no link map, so the unit,
// routine and line are shown only where the error itself carries them
// (ErrorSite); otherwise the report is the first line alone.
//
// TwinsiftApplication routes every exception that escapes an event handler
// to the report instead of ending the program. User-interface thread only.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>

namespace twinsift::shell {

struct ErrorSite {
  QString unit, procedure, line;
};

QString errorReportText(const QString& error, const ErrorSite& site = {});
// The report's text for an exception in flight.
QString errorReportText(const std::exception_ptr& error);

class TwinsiftApplication : public QApplication {
 public:
  TwinsiftApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the report for the exception in a message box.
  static void report(const std::exception_ptr& error);
};

}  // namespace twinsift::shell
