/*
 * Clears the import's source description and names its columns from the roles the wizard set.
 * NameColumns copies the 1-based role and width arrays into 0-based lists and passes them to
 * NameSourceColumns. It then writes the resulting table field names, role columns and presence
 * flags back into this object.
 */
#include "import/import_source.h"

#include <algorithm>

namespace twinsift::import {

void ImportSource::Reset() {
  roleColumns = RoleColumns{};
  roleColumns.addressCount = 0;
  presence = PresenceFlags{};
  counters = ImportCounters{};
  SourceFile.clear();
  SourceTable.clear();
  FileSize = 0;
  LayoutDescription& l = layout;
  // The per-field and per-line arrays are filled in place, not replaced, so they keep the sizes
  // the member initialisers gave them (501 fields, 201 sample lines).
  for (auto& votes : l.RoleVotes) votes.fill(0);
  l.HeaderFlag = false;
  l.HeaderLines = 0;
  l.PreviouslyProcessed = false;
  l.FormatName.clear();
  l.QuoteChar = QChar();
  l.Delimiter = QChar();
  l.FieldCount = 0;
  for (auto& line : l.SampleStarts) line.fill(0);
  for (auto& line : l.SampleWidths) line.fill(0);
  l.QuotedText = false;
  for (QString& s : l.RoleNames) s.clear();
  for (QString& s : l.TableFieldNames) s.clear();
  l.FieldWidths.fill(0);
  l.CurrentColumn = 0;
}

SourceColumnNames ImportSource::NameColumns(std::vector<int>* widths) {
  // Clamped so that a negative FieldCount, or one above 500, cannot index past the arrays; for
  // example, FieldCount 3 copies entries 1 to 3.
  const int n = std::clamp(layout.FieldCount, 0, kMaxFields);
  std::vector<QString> roles;
  widths->clear();
  for (int i = 1; i <= n; ++i) {
    roles.push_back(layout.RoleNames[static_cast<std::size_t>(i)]);
    widths->push_back(layout.FieldWidths[static_cast<std::size_t>(i)]);
  }
  SourceColumnNames names = NameSourceColumns(roles);
  // names.tableFieldNames is 0-based, hence i - 1 against the 1-based layout arrays.
  for (int i = 1; i <= n; ++i) layout.TableFieldNames[static_cast<std::size_t>(i)] = names.tableFieldNames[static_cast<std::size_t>(i - 1)];
  roleColumns = names.roles;
  presence = names.presence;
  return names;
}

}  // namespace twinsift::import
