// Recognition of table sources: dBase/FoxPro files, Access databases and
// Excel workbooks. Their layout is their fields; the sample lines are the
// first records, each value padded to its field's width.
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "import/database_source.h"
#include "import/line_analysis.h"
#include "import/recognition_report.h"
#include "tables/column.h"
#include "tables/dbf_file.h"

namespace twinsift::import {
namespace {

// Reads `bytes` bytes starting at offset `at` as a little-endian unsigned number, with the last
// byte the highest. For example, bytes 0x10 0x27 give 0x2710, which is 10000. The caller must keep
// at + bytes within b.
quint32 le(const QByteArray& b, int at, int bytes) {
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The field layout common to table sources: widths, the sample positions of
// all sample rows, the source names, the previously-processed detection.
void describeFields(const std::vector<QString>& names, const std::vector<int>& widths, LayoutDescription* layout) {
  // Field and sample-row indexes both count from 1, and start positions are 1-based character
  // offsets, so widths 10 and 5 start at 1 and 11. Every sample row gets the same starts and
  // widths because all records of a table share one layout.
  const int count = static_cast<int>(names.size());
  layout->FieldCount = count;
  layout->SourceFieldNames = names;
  layout->NameColumn = 0;
  int start = 1;
  bool name = false, name1 = false, name2found = false;
  for (int k = 0; k < count; ++k) {
    const int w = widths[static_cast<std::size_t>(k)];
    layout->FieldWidths[static_cast<std::size_t>(k + 1)] = w;
    for (int row = 1; row <= kMaxSampleLines; ++row) {
      layout->SampleWidths[static_cast<std::size_t>(row)][static_cast<std::size_t>(k + 1)] = w;
      layout->SampleStarts[static_cast<std::size_t>(row)][static_cast<std::size_t>(k + 1)] = start;
    }
    start += w;
    const QString& n = names[static_cast<std::size_t>(k)];
    // If several fields are named NAME, the last one becomes NameColumn. If none is, NameColumn
    // stays 0.
    if (n == QLatin1String("NAME")) {
      layout->NameColumn = k + 1;
      name = true;
    }
    name1 = name1 || n == QLatin1String("NAME1");
    name2found = name2found || n == QLatin1String("NAME2FOUND");
  }
  // A table this system wrote out before carries its generated columns.
  layout->PreviouslyProcessed = name && name1 && name2found;
}

// A sample line: each value padded on the right to its field's width (a
// longer value stays whole).
QString sampleLine(const std::vector<QString>& values, const std::vector<int>& widths) {
  // A record with fewer values than widths pads the missing ones as blanks. For example, "Ann" and
  // "Smithson" with widths 5 and 4 give "Ann  Smithson".
  QString line;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const QString v = k < values.size() ? values[k] : QString();
    line += v;
    if (v.size() < widths[k]) line += QString(widths[k] - v.size(), QLatin1Char(' '));
  }
  return line;
}

QString tooManyFields(int n) {
  return QStringLiteral("It has %1 fields; Twinsift reads at most %2.").arg(n).arg(kMaxFields);
}

}  // namespace

// Checks the fixed 32-byte header against the file's size before any reader opens the file, so a
// damaged file gets a specific reason. On false `reason` is set; on true it is left untouched.
bool CheckDBaseHeader(const QString& path, QString* reason) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *reason = f.errorString() + QLatin1Char('.');
    return false;
  }
  const qint64 size = f.size();
  const QByteArray h = f.read(32);
  if (size == 0) {
    *reason = QStringLiteral("The file is empty.");
    return false;
  }
  static const unsigned char kVersions[] = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43,
                                            0x63, 0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
  // Only a full 32-byte header whose first byte is in the list counts as known. The counts are
  // read only in that case, so le never reads past the end of h.
  const bool known = h.size() == 32 && std::find(std::begin(kVersions), std::end(kVersions),
                                                 static_cast<unsigned char>(h[0])) != std::end(kVersions);
  const qint64 records = known ? le(h, 4, 4) : 0;
  const qint64 headerBytes = known ? le(h, 8, 2) : 0;
  const qint64 recordBytes = known ? le(h, 10, 2) : 0;
  // The header must be longer than its 32-byte fixed part and must fit inside the file, and a
  // record needs at least one byte. That last rule also keeps the division in the message below
  // from dividing by zero.
  if (!known || headerBytes < 33 || headerBytes > size || recordBytes < 1) {
    *reason = QStringLiteral("It is not a dBase or FoxPro table (.dbf).");
    return false;
  }
  // Worked example: a 97-byte header, 100 records of 50 bytes and a 3097-byte file. 97 + 5000
  // exceeds 3097, so the check fails and the reason says the file holds (3097 - 97) / 50 = 60
  // records.
  if (headerBytes + records * recordBytes > size) {
    *reason = QStringLiteral("The table is cut short: its header promises %1 records, the file holds %2.")
                  .arg(records)
                  .arg((size - headerBytes) / recordBytes);
    return false;
  }
  return true;
}

Recognition RecogniseDBase(const QString& path, ImportSource& description, const RecognitionContext& ctx) {
  const QString text = QStringLiteral("Twinsift cannot open this dBase table.");
  const QString error = QLatin1String(kErrorOpeningFile);
  QString reason;
  if (!CheckDBaseHeader(path, &reason)) return Refuse(ctx, -1, text, error, FileDetail(path, reason));
  std::unique_ptr<tables::DbfReader> dbf;
  try {
    dbf = std::make_unique<tables::DbfReader>(path);
  } catch (const tables::TableError& e) {
    return Refuse(ctx, -1, text, error, FileDetail(path, e.message()));
  }
  // A table with no fields, or with more than kMaxFields, is refused before any record is read.
  const int count = static_cast<int>(dbf->fields().size());
  if (count == 0 || count > kMaxFields)
    return Refuse(ctx, -1, text, error, FileDetail(path, count == 0 ? QStringLiteral("It has no fields.") : tooManyFields(count)));

  Recognition rec;
  std::vector<QString> names;
  std::vector<int> widths;
  for (const tables::DbfField& f : dbf->fields()) {
    names.push_back(f.name);
    // Every dBase field has a size in the header (a date 8, a logical 1).
    int w = std::max(1, f.width);
    if (w > tables::kMaxColumnWidth) {
      w = tables::kMaxColumnWidth;
      ++rec.widthsCapped;
    }
    widths.push_back(w);
  }
  LayoutDescription& layout = description.layout;
  layout.FormatName = QLatin1String(kFormatFoxPro);
  describeFields(names, widths, &layout);

  // previewRecords is forced into the range 1 to kMaxSampleLines, so 0 asks for one record.
  const int wanted = std::clamp(ctx.previewRecords, 1, kMaxSampleLines);
  try {
    for (int r = 0; r < dbf->recordCount() && rec.sampleLines.size() < wanted; ++r) {
      // Deleted records are skipped and don't count towards `wanted`, so the loop may look at more
      // than `wanted` records.
      if (dbf->isDeleted(r)) continue;
      const QStringList values = dbf->record(r);
      rec.sampleLines << sampleLine(std::vector<QString>(values.begin(), values.end()), widths);
    }
  } catch (const tables::TableError& e) {
    return Refuse(ctx, -1, text, error, FileDetail(path, e.message()));
  }
  // A table with fewer than kMinSampleLines live records is refused, and the message gives how
  // many were found.
  if (rec.sampleLines.size() < kMinSampleLines)
    return RefuseNumbered(ctx, -1, 3,
                          FileDetail(path, QStringLiteral("It has %1 records; at least %2 are needed.").arg(rec.sampleLines.size()).arg(kMinSampleLines)));
  return rec;
}

Recognition RecogniseDatabase(const QString& path, ImportSource& description, const RecognitionContext& ctx) {
  DatabaseSource::Kind kind{};
  DatabaseKindOf(path, &kind);
  // Only Access gets the database wording and format name; every other kind is treated as an Excel
  // workbook.
  const bool excel = kind != DatabaseSource::Kind::Access;
  const QString error = QLatin1String(kErrorOpeningFile);
  std::unique_ptr<DatabaseSource> source;
  Recognition rec;
  try {
    source = OpenDatabaseSource(path, kind);
    QStringList names = source->TableNames();
    // Duplicate names are dropped first, so the chooser sees each name once, and a single name
    // listed twice needs no choice.
    names.removeDuplicates();
    if (names.isEmpty())
      return Refuse(ctx, -1, QStringLiteral("Twinsift cannot open this file because it holds no tables."), error,
                    FileDetail(path, excel ? QStringLiteral("No sheet of the workbook holds any cell.")
                                           : QStringLiteral("The database has no tables of its own.")));
    QString name = names.front();
    // The user is asked only when there are two or more tables and the context has a chooser;
    // otherwise the first name is used. An empty choice returns result 1 with no sample lines,
    // before the minimum-sample check is reached.
    if (names.size() > 1 && ctx.tableChoice) {
      name = ctx.tableChoice->Choose(names);
      if (name.isEmpty()) {
        rec.result = 1;
        return rec;
      }
    }
    source->OpenTable(name);
    const std::vector<SourceColumn>& columns = source->Columns();
    const int count = static_cast<int>(columns.size());
    if (count > kMaxFields) return Refuse(ctx, -1, QStringLiteral("Twinsift cannot open this table."), error, FileDetail(path, tooManyFields(count)));

    const int wanted = std::clamp(ctx.previewRecords, 1, kMaxSampleLines);
    std::vector<std::vector<QString>> rows;
    std::vector<QString> values;
    while (static_cast<int>(rows.size()) < wanted && source->NextRow(&values)) rows.push_back(values);

    std::vector<QString> fieldNames;
    std::vector<int> widths;
    for (int k = 0; k < count; ++k) {
      fieldNames.push_back(columns[static_cast<std::size_t>(k)].name);
      // A size of 0 becomes 255. That value, like any size over kMaxColumnWidth, is then replaced
      // by the estimate from the sampled values.
      int w = columns[static_cast<std::size_t>(k)].size == 0 ? 255 : columns[static_cast<std::size_t>(k)].size;
      if (w > tables::kMaxColumnWidth) {
        // A memo or a field without a size: half as wide again as its longest
        // sampled value, within 15 and 190.
        int longest = 0;
        for (const auto& row : rows)
          longest = std::max(longest, static_cast<int>(row[static_cast<std::size_t>(k)].size()));
        // Worked examples: a longest value of 40 gives 60, a longest of 3 is raised to 10 and
        // gives 15, and a longest of 300 is cut to 127 and gives 190.
        w = std::clamp(longest, 10, 127) * 3 / 2;
      }
      widths.push_back(w);
    }
    LayoutDescription& layout = description.layout;
    description.SourceTable = name;
    layout.FormatName = QLatin1String(excel ? kFormatExcel : kFormatAccess);
    describeFields(fieldNames, widths, &layout);
    for (const auto& row : rows) rec.sampleLines << sampleLine(row, widths);
  } catch (const SourceError& e) {
    return Refuse(ctx, -1, e);
  }
  if (rec.sampleLines.size() < kMinSampleLines)
    return RefuseNumbered(ctx, -1, 3,
                          FileDetail(path, QStringLiteral("It has %1 rows; at least %2 are needed.").arg(rec.sampleLines.size()).arg(kMinSampleLines)));
  return rec;
}

}  // namespace twinsift::import
