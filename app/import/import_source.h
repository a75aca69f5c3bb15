// ImportSource: what the import knows about the list being imported, apart
// from the work table that holds its records: the source's place (file, and
// table for an Access database or Excel workbook), its layout as the
// recognition found it and the wizard edited it, the roles its columns play,
// and what the last load counted.
//
// The recognition fills the layout (source_recognition.h); the wizard edits
// the roles and widths and then names the columns (NameColumns), which sets
// the role columns and the presence flags the work table's columns are made
// from; the record loader reads the layout and roles and fills FileSize and
// the counters; the output writes the records back in the layout; the
// reports show the counters. The composition root owns the one instance and
// hands it to the workers with the job context. Plain data; user-interface
// thread.
#pragma once

#include <QString>

#include <array>
#include <vector>

#include "import/work_table_columns.h"

namespace twinsift::import {

constexpr int kMaxFields = 500;
constexpr int kMaxSampleLines = 200;
constexpr int kVoteCategories = 16;

// The source file's layout. Field arrays are 1-based (entry 0 unused) except
// SourceFieldNames.
struct LayoutDescription {
  QString FormatName;
  QChar Delimiter;
  QChar QuoteChar;
  bool QuotedText = false;
  bool HeaderFlag = false;
  int HeaderLines = 0;
  int FieldCount = 0;
  std::array<int, kMaxFields + 1> FieldWidths{};
  std::array<QString, kMaxFields + 1> RoleNames;
  std::array<QString, kMaxFields + 1> TableFieldNames;
  std::vector<QString> SourceFieldNames;
  int CurrentColumn = 0;
  std::vector<std::array<int, kMaxFields + 1>> SampleStarts = std::vector<std::array<int, kMaxFields + 1>>(kMaxSampleLines + 1);
  std::vector<std::array<int, kMaxFields + 1>> SampleWidths = std::vector<std::array<int, kMaxFields + 1>>(kMaxSampleLines + 1);
  std::vector<std::array<int, kVoteCategories + 1>> RoleVotes = std::vector<std::array<int, kVoteCategories + 1>>(kMaxFields + 1);
  bool PreviouslyProcessed = false;
  int NameColumn = 0;
};

// What the last load counted of the records it generated.
struct ImportCounters {
  qint32 surnamesFound = 0, forenamesFound = 0, male = 0, female = 0, sexUnknown = 0;
  qint32 companyPresent = 0, address1Present = 0, addressTruncation = 0;
  qint32 postcodePresent = 0, zipPresent = 0, telephonePresent = 0;
  // Records with address lines none of which holds a digit: a house known
  // by its name alone, no house number to tell neighbours apart.
  qint32 addressWithoutNumber = 0;
};

struct ImportSource {
  LayoutDescription layout;
  RoleColumns roleColumns;
  PresenceFlags presence;
  ImportCounters counters;
  QString SourceFile;
  QString SourceTable;
  qint64 FileSize = 0;

  ImportSource() { layout.FieldWidths.fill(40); }

  // At the start of every import: the whole description cleared (widths
  // := 0) but SourceFieldNames, which the recognition of the next source
  // sets afresh.
  void Reset();
  // Names the source columns after their roles (TableFieldNames, and the
  // role columns and presence flags that follow from them) and returns the
  // names with the widths, from which the work table's columns are made.
  // Requires: layout.FieldCount and RoleNames/FieldWidths set.
  SourceColumnNames NameColumns(std::vector<int>* widths);
};

}  // namespace twinsift::import
