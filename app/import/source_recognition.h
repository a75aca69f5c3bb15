// Recognition and sampling of a source file: the first step of an import.
//
// RecogniseSource chooses the source kind by the file's extension (.DBF
// dBase/FoxPro, .MDB Access, .XLS and .XLSX Excel, anything else text),
// fills the source's layout description (ImportSource: FormatName,
// Delimiter, QuoteChar, QuotedText, FieldCount, FieldWidths, SampleStarts,
// SampleWidths, SourceFieldNames, PreviouslyProcessed, NameColumn,
// SourceTable) and returns the sample lines the wizard shows and analyses.
//
// Text sources: lines may end in CR LF or in LF alone; a file in UTF-8 (with
// or without a byte-order mark) is recognised and converted, any other text
// is read as Windows-1252 (see text_encoding.h); a sample of plain ASCII
// reports Ascii, the choice left to the first line with another byte. A delimited field is never
// given a width above 254, the most a work table column holds: a wider
// sample value is counted in widthsCapped, and at loading every value is cut
// to its column's width (the readers count those cut at 254).
//
// Every refusal is shown through the prompt, with its fixed text and caption,
// followed by a line naming the file and the reason; nothing is left behind.
// Results: 0 recognised; 1 the user cancelled the table choice; -1 the file
// cannot be read; -2 its format is not recognised; -6 it is the work table.
//
// The caller resets the source description first (ImportSource::Reset). Holds
// no reference after returning. User-interface thread only.
#pragma once

#include <QString>
#include <QStringList>

#include "import/text_encoding.h"
#include "import/import_source.h"

namespace twinsift::services {
class Prompt;
class TTWMessage;
class TStatus;
}  // namespace twinsift::services

namespace twinsift::import {

// The choice among several tables or sheets ("Select Import Table").
class TableChoice {
 public:
  virtual ~TableChoice() = default;
  // The chosen name, or an empty text when the user cancelled.
  virtual QString Choose(const QStringList& names) = 0;
};

struct RecognitionContext {
  services::Prompt* prompt = nullptr;               // required: the message boxes
  const services::TTWMessage* messages = nullptr;   // required: the numbered messages
  TableChoice* tableChoice = nullptr;            // null: the first table is taken
  services::TStatus* status = nullptr;              // optional: the hourglass while analysing
  int previewRecords = kMaxSampleLines;          // sample lines to take, at most kMaxSampleLines
};

struct Recognition {
  int result = 0;
  QStringList sampleLines;
  QString lastMessage;  // the text of the last message shown, without the file line
  TextEncoding encoding = TextEncoding::Windows1252;  // of a text source, as far as the sample tells
  int widthsCapped = 0;  // fields whose sampled width was above 254
};

// The fewest sample lines or rows a source must have.
inline constexpr int kMinSampleLines = 40;
// A text file must have at least this many bytes.
inline constexpr qint64 kMinTextBytes = 4000;

Recognition RecogniseSource(const QString& path, ImportSource& description, const RecognitionContext& ctx);

// The parts, for the wizard and for tests.
Recognition RecogniseText(const QString& path, ImportSource& description, const RecognitionContext& ctx);
Recognition RecogniseDBase(const QString& path, ImportSource& description, const RecognitionContext& ctx);
Recognition RecogniseDatabase(const QString& path, ImportSource& description, const RecognitionContext& ctx);

// Checks that `path` is a dBase table whose header agrees with its size;
// false with the reason otherwise.
bool CheckDBaseHeader(const QString& path, QString* reason);

}  // namespace twinsift::import
