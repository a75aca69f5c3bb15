/*
 * Implements the prompt service with Qt. Messages and questions go to message boxes, file names to
 * file dialogs, and numbers to the number dialog. The service's icons, buttons and answers are
 * mapped to and from QMessageBox's, and texts have their line breaks normalised before display.
 * Filters in the "description|patterns" form are converted to Qt's form.
 */
#include "shell/qt_prompt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "shell/number_prompt.h"

namespace twinsift::shell {
namespace {

QMessageBox::Icon qtIcon(services::Prompt::Icon icon) {
  switch (icon) {
    case services::Prompt::Icon::Information: return QMessageBox::Information;
    case services::Prompt::Icon::Warning: return QMessageBox::Warning;
    case services::Prompt::Icon::Error: return QMessageBox::Critical;
    case services::Prompt::Icon::Question: return QMessageBox::Question;
    // Like any value outside the enum, None falls through to NoIcon.
    case services::Prompt::Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(services::Prompt::Answer a) {
  switch (a) {
    case services::Prompt::Answer::Ok: return QMessageBox::Ok;
    case services::Prompt::Answer::Cancel: return QMessageBox::Cancel;
    case services::Prompt::Answer::Yes: return QMessageBox::Yes;
    case services::Prompt::Answer::No: return QMessageBox::No;
  }
  // Reached only for a value outside the enum.
  return QMessageBox::Ok;
}

QString withExtension(const QString& name, const QString& extension) {
  // An empty name, as from a cancelled save dialog, stays empty. For example, "report" with "csv"
  // gives "report.csv", while "report.txt" is unchanged.
  if (name.isEmpty() || extension.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
  return name + QLatin1Char('.') + extension;
}

}  // namespace

QString QtPrompt::qtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Works through description and patterns in pairs. "Text|*.txt;*.csv|All|*.*" gives "Text (*.txt
  // *.csv);;All (*.*)", and a trailing description without patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return out.join(QLatin1String(";;"));
}

QString QtPrompt::Displayed(const QString& text) {
  QString out = text;
  // The message catalogue's "\n\r" and Windows' "\r\n" are one line break
  // each, a lone "\r" too; a window would draw the pairs as two.
  out.replace(QLatin1String("\n\r"), QLatin1String("\n"));
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

std::unique_ptr<QMessageBox> QtPrompt::Box(const QString& text, const QString& caption, Icon icon,
                                           QMessageBox::StandardButtons buttons) const {
  // The box has parent_ as its Qt parent, but the returned pointer owns it and deletes it after
  // use.
  return std::make_unique<QMessageBox>(qtIcon(icon), caption, Displayed(text), buttons, parent_);
}

void QtPrompt::message(const QString& text, const QString& caption, Icon icon) {
  Box(text, caption, icon, QMessageBox::Ok)->exec();
}

services::Prompt::Answer QtPrompt::question(const QString& text, const QString& caption, Buttons buttons, Icon icon,
                                  Answer defaultAnswer) {
  QMessageBox::StandardButtons set;
  switch (buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  const std::unique_ptr<QMessageBox> box = Box(text, caption, icon, set);
  box->setDefaultButton(qtButton(defaultAnswer));
  // exec returns the clicked standard button.
  switch (box->exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Escape or the close box gives neither Ok, Yes nor No. With only Yes and No offered there is
    // no Cancel to report, so it counts as No.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  }
}

QString QtPrompt::openFileName(const QString& caption, const QString& filter, const QString& defaultExtension) {
  (void)defaultExtension;  // an existing file is chosen; its name is taken as it is
  return QFileDialog::getOpenFileName(parent_, caption, QString(), qtFilter(filter));
}

QString QtPrompt::saveFileName(const QString& caption, const QString& filter, const QString& defaultExtension) {
  return withExtension(QFileDialog::getSaveFileName(parent_, caption, QString(), qtFilter(filter)), defaultExtension);
}

std::optional<int> QtPrompt::number(const QString& caption, const QString& label, int value, int minimum, int maximum,
                                    int step) {
  TNumberPrompt dialog(parent_);
  int n = value;
  // n starts at the given value and holds the accepted number; a false return gives no value.
  if (!dialog.AskNumber(caption, label, maximum, minimum, step, n)) return std::nullopt;
  return n;
}

}  // namespace twinsift::shell
