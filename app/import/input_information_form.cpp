/*
 * Builds the Input Information report as plain text from an ImportSource's layout and counters,
 * and shows it in a read-only dialog with a fixed-pitch font. InputInformationText does all the
 * formatting. ShowFor only replaces the dialog's text with that result, so one dialog can be built
 * once and refilled for each source.
 */
#include "import/input_information_form.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "import/import_wizard.h"
#include "import/import_source.h"

namespace twinsift::import {

QString InputInformationText(const ImportSource& source) {
  const LayoutDescription& l = source.layout;
  // Only formatShown is taken from the file information, so the report gives the format's display
  // form rather than the raw FormatName.
  const FileInformation info = FileInformationFor(l.FormatName, source.SourceTable, false);
  QStringList out;
  out << QStringLiteral("File: %1").arg(source.SourceFile);
  if (!source.SourceTable.isEmpty()) out << QStringLiteral("Table: %1").arg(source.SourceTable);
  out << QStringLiteral("Format: %1").arg(info.formatShown);
  out << QStringLiteral("Header lines: %1").arg(l.HeaderLines);
  out << QStringLiteral("Fields: %1").arg(l.FieldCount) << QString();
  // Layout slots are numbered from 1, and the loop is capped at kMaxFields, so a larger FieldCount
  // lists no more than that many columns.
  for (int k = 1; k <= std::min(l.FieldCount, kMaxFields); ++k) {
    const auto i = static_cast<std::size_t>(k);
    // A width of 3 right-aligns the number, while -12 and -14 left-pad the role and table name so
    // the fixed-pitch font lines up the columns. For example, field 2 with role SURNAME and table
    // field Sname reads "  2  SURNAME      -> Sname       width 20".
    out << QStringLiteral("%1  %2 %3 width %4")
               .arg(k, 3)
               .arg(l.RoleNames[i], -12)
               .arg(l.TableFieldNames[i].isEmpty() ? QString() : QStringLiteral("-> ") + l.TableFieldNames[i], -14)
               .arg(l.FieldWidths[i]);
  }
  const ImportCounters& c = source.counters;
  // The empty string puts a blank line between the field list and the counters.
  out << QString() << QStringLiteral("Surnames found: %1").arg(c.surnamesFound)
      << QStringLiteral("Forenames found: %1").arg(c.forenamesFound) << QStringLiteral("Male: %1").arg(c.male)
      << QStringLiteral("Female: %1").arg(c.female) << QStringLiteral("Sex unknown: %1").arg(c.sexUnknown)
      << QStringLiteral("Company present: %1").arg(c.companyPresent)
      << QStringLiteral("Address line 1 present: %1").arg(c.address1Present)
      << QStringLiteral("Postcode present: %1").arg(c.postcodePresent) << QStringLiteral("Zip present: %1").arg(c.zipPresent)
      << QStringLiteral("Telephone present: %1").arg(c.telephonePresent);
  return out.join(QLatin1Char('\n'));
}

// The edit box and the button are parented to the dialog, which owns and deletes them. Close
// accepts the dialog rather than rejecting it.
TInputInformationForm::TInputInformationForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Input Information"));
  edt_Information = new QPlainTextEdit(this);
  edt_Information->setReadOnly(true);
  edt_Information->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  cmd_Close = new QPushButton(QStringLiteral("Close"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edt_Information);
  layout->addLayout(buttons);
  resize(520, 440);
  connect(cmd_Close, &QPushButton::clicked, this, &QDialog::accept);
}

void TInputInformationForm::ShowFor(const ImportSource& source) { edt_Information->setPlainText(InputInformationText(source)); }

}  // namespace twinsift::import
