// TTWMessage: numbered messages with their window titles, in the current
// language, from the catalogue table Messages/strtable.dbf beside the program.
//
// The table has a numeric ID column and, per language, a text column named
// by the language in upper case (ENGLISH) and a title column named by its
// first four letters and "_TLE" (ENGL_TLE). It is read once at Open (it is
// small) and kept for the life of the application. A number without a row
// gives "Unknown error" titled "Test Message".
//
// Does not own the prompt. User-interface thread only.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

#include "services/prompt.h"

namespace twinsift::services {

class TTWMessage {
 public:
  explicit TTWMessage(Prompt* prompt) : prompt_(prompt) {}

  // Reads `folder`/strtable.dbf; language := "ENGLISH". Throws
  // tables::TableError when the table is missing or has no ID column.
  void Open(const QString& folder);

  QString language() const { return language_; }
  // "English" in any letter case selects ENGLISH; anything else is ignored.
  void Setlanguage(const QString& language);

  QString MessageText(int number) const;
  QString MessageTitle(int number) const;
  // A message box with the text and title, OK button only.
  void ShowMessage(int number);

 private:
  QString lookup(int number, const QString& column, const QString& missing) const;

  Prompt* prompt_;
  QString language_ = QStringLiteral("ENGLISH");
  QStringList columns_;
  QHash<int, QStringList> rows_;
};

}  // namespace twinsift::services
