/*
 * Loads the message table into memory once and answers numbered text and title lookups from it.
 * Before Open every number reads as missing. ShowMessage hands the looked-up pair to the prompt.
 */
#include "services/message_catalogue.h"

#include <QDir>

#include "tables/dbf_file.h"

namespace twinsift::services {

void TTWMessage::Open(const QString& folder) {
  language_ = QStringLiteral("ENGLISH");
  columns_.clear();
  rows_.clear();
  const tables::DbfReader table(QDir(folder).filePath(QStringLiteral("strtable.dbf")));
  const int id = table.fieldIndex(QStringLiteral("ID"));
  if (id < 0) throw tables::TableError(QStringLiteral("The message catalogue in %1 has no ID column").arg(folder));
  // Field names are upper-cased here and in lookup, so a column matches whatever case the table or
  // caller uses.
  for (const tables::DbfField& f : table.fields()) columns_ << f.name.toUpper();
  for (int r = 0; r < table.recordCount(); ++r) {
    if (table.isDeleted(r)) continue;
    const QStringList values = table.record(r);
    bool ok = false;
    const int number = values.at(id).toInt(&ok);
    // Rows whose ID does not parse as a number are skipped, and for a repeated ID the first row
    // read is kept.
    if (ok && !rows_.contains(number)) rows_.insert(number, values);
  }
}

void TTWMessage::Setlanguage(const QString& language) {
  if (language.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0) language_ = QStringLiteral("ENGLISH");
}

QString TTWMessage::lookup(int number, const QString& column, const QString& missing) const {
  const auto row = rows_.constFind(number);
  if (row == rows_.constEnd()) return missing;
  const qsizetype c = columns_.indexOf(column.toUpper());
  // A known number whose column is absent gives an empty string, not the missing-row text.
  return c < 0 ? QString() : row->at(c);
}

QString TTWMessage::MessageText(int number) const { return lookup(number, language_, QStringLiteral("Unknown error")); }

QString TTWMessage::MessageTitle(int number) const {
  // The title column is the language's first four letters plus "_TLE": "ENGLISH" gives "ENGL_TLE".
  return lookup(number, language_.left(4) + QStringLiteral("_TLE"), QStringLiteral("Test Message"));
}

void TTWMessage::ShowMessage(int number) { prompt_->message(MessageText(number), MessageTitle(number), Prompt::Icon::None); }

}  // namespace twinsift::services
