/*
 * Writes records to a dBase table or an xlsx workbook through the RecordSink interface. Each sink
 * writes into a ReplacingFile's temporary path, and Finish commits it over the target only after
 * every check has passed. The caller gets a sink from CreateDbfSink or CreateXlsxSink, calls Write
 * once per record in order, then Finish once; the sinks report their failures as OutputError
 * naming the target. DbfSink hands records to tables::DbfWriter and checks value widths and the
 * final file size itself. XlsxSink streams the sheet's XML row by row into one zip entry and adds
 * the fixed package parts at the end.
 */
#include "output/table_output.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <optional>

#include "output/replacing_file.h"
#include "tables/column.h"
#include "tables/dbf_file.h"
#include "tables/table_error.h"

namespace twinsift::output {
namespace {

// This name is used for the marker column in both formats; in dBase it can be renamed if a source
// column already takes it.
const QString kMarkerName = QStringLiteral("DELFLAG");

// Keeps ASCII letters, digits and "_", turns spaces and hyphens into "_", and drops everything
// else, stopping at the name length limit. For example, "Order Date" becomes "Order_Date". A name
// made only of dropped characters gives an empty result, which DbfColumnNames replaces.
QString dbfName(const QString& name) {
  QString out;
  for (const QChar c : name) {
    if (out.size() == tables::kMaxColumnNameLength) break;
    if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'))) out += c;
    else if (c == QLatin1Char(' ') || c == QLatin1Char('-')) out += QLatin1Char('_');
  }
  return out;
}

// Writes one character field per layout column, plus a width-1 marker field when withMarker is
// set. The header goes through tables::DbfWriter, and the file is put in place only by Finish.
class DbfSink : public RecordSink {
 public:
  DbfSink(const QString& target, const OutputLayout& layout)
      : layout_(layout), file_(target, QStringLiteral(".dbf")) {
    // The marker's name, when present, is the last element, which is what names.back() takes
    // below.
    const QStringList names = DbfColumnNames(layout.fieldNames, layout.withMarker);
    std::vector<tables::DbfField> fields;
    for (std::size_t i = 0; i < layout.widths.size(); ++i)
      fields.push_back({names[static_cast<qsizetype>(i)], 'C', std::clamp(layout.widths[i], 1, tables::kMaxColumnWidth), 0});
    if (layout.withMarker) fields.push_back({names.back(), 'C', 1, 0});
    // The field count and the summed widths are kept so that Finish can compute the exact file
    // size.
    fields_ = static_cast<int>(fields.size());
    for (const tables::DbfField& f : fields) recordLength_ += f.width;
    try {
      // This uses optional because the writer can only be built once the temporary path and fields
      // are known, inside this try.
      writer_.emplace(file_.tempPath(), fields);
    } catch (const tables::TableError& e) {
      throw OutputError(QStringLiteral("%1 cannot be created: %2").arg(target, e.message()));
    }
  }

  // Expects values in layout order and no more of them than layout_.widths, since each value is
  // checked against its own width. The marker is appended after the check and is never longer than
  // its width of 1.
  void Write(const QStringList& values, bool deleted) override {
    row_ = values;
    if (layout_.withMarker) row_ << (deleted ? QStringLiteral("D") : QString());
    // The table layer would cut a longer value; an output is whole or none.
    for (qsizetype i = 0; i < values.size(); ++i)
      if (values[i].size() > std::clamp(layout_.widths[static_cast<std::size_t>(i)], 1, tables::kMaxColumnWidth))
        throw OutputError(QStringLiteral("%1 could not be written: a value of %2 characters does not fit its field of %3")
                              .arg(file_.target())
                              .arg(values[i].size())
                              .arg(layout_.widths[static_cast<std::size_t>(i)]));
    // The record count rises only after a successful append, so the size check in Finish counts
    // only written records.
    try {
      writer_->append(row_);
      ++records_;
    } catch (const tables::TableError& e) {
      throw OutputError(QStringLiteral("%1 could not be written: %2").arg(file_.target(), e.message()));
    }
  }

  // Must be called once, after the last Write.
  void Finish() override {
    writer_->close();
    // The table layer reports no error on closing: a file shorter than its
    // header and records (a full disk) is caught here instead.
    const qint64 expected = 32 + 32 * static_cast<qint64>(fields_) + 1 + records_ * recordLength_;
    // The expected size follows the dBase layout: a 32-byte header, 32 bytes per field descriptor,
    // a terminator byte, then the records. For example, widths 10 and 5 with the marker give 3
    // fields and a record length of 1+10+5+1 = 17. The header then takes 32+96+1 = 129 bytes, and
    // four records make 129+68 = 197.
    if (QFileInfo(file_.tempPath()).size() < expected)
      throw OutputError(QStringLiteral("%1 could not be written completely (is the disk full?)").arg(file_.target()));
    file_.Commit();
  }

 private:
  OutputLayout layout_;
  ReplacingFile file_;
  // Reset is never called; the writer lives from a successful construction until the sink is
  // destroyed.
  std::optional<tables::DbfWriter> writer_;
  // The row buffer is refilled on every Write with the values and the optional marker.
  QStringList row_;
  int fields_ = 0;
  qint64 recordLength_ = 1;  // the deletion byte
  qint64 records_ = 0;
};

// The column letters of a 0-based column: A ... Z, AA ...
QString columnLetters(int column) {
  // Works in bijective base 26, where a full 26 stays "Z" instead of carrying a zero digit. Column
  // 0 gives c=1, which is "A". Column 27 gives c=28: first "B", then c=1 gives "A", so the result
  // is "AB".
  QString letters;
  for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
  return letters;
}

// Escapes each UTF-16 unit for element text, so "a<b" becomes "a&lt;b". Surrogate pairs pass
// through unchanged.
void appendXmlText(QString* out, const QString& text) {
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'&': *out += QLatin1String("&amp;"); break;
      case u'<': *out += QLatin1String("&lt;"); break;
      case u'>': *out += QLatin1String("&gt;"); break;
      case u'"': *out += QLatin1String("&quot;"); break;
      default:
        // These control characters and the two noncharacters below cannot appear in XML at all, so
        // each one becomes "?".
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) *out += QLatin1Char('?');
        else if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) *out += QLatin1Char('?');
        else *out += c;
    }
  }
}

// These fixed package parts declare the workbook, the single sheet and the styles. Each one is
// written as its own zip entry by Finish.
const char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

const char kPackageRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

const char kWorkbook[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

// The sheet is rId1 and the styles are rId2; the sheet's path must match the entry the XlsxSink
// constructor opens.
const char kWorkbookRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// Style 0: plain text (number format "@"); style 1: the same in bold.
const char kStyles[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font>)"
    R"(<font><b/><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="2"><xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="49" fontId="1" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// Opens the zip and its sheet entry, then writes the sheet head and the bold header row at
// construction. Each Write appends one XML row, and Finish closes the sheet and adds the remaining
// parts.
class XlsxSink : public RecordSink {
 public:
  XlsxSink(const QString& target, const OutputLayout& layout)
      : layout_(layout), file_(target, QStringLiteral(".tmp")), zip_(file_.tempPath()), sheet_(&zip_) {
    if (!zip_.open(QuaZip::mdCreate))
      throw OutputError(QStringLiteral("%1 cannot be created (zip error %2)").arg(target).arg(zip_.getZipError()));
    // The sheet entry stays open for the sink's whole life, receiving one chunk per row.
    if (!sheet_.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/worksheets/sheet1.xml"))))
      fail();
    // The frozen pane keeps row 1, the header, in view while scrolling.
    QString head = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>"
        "<cols>");
    const std::size_t columns = layout.widths.size() + (layout.withMarker ? 1 : 0);
    for (std::size_t i = 0; i < columns; ++i) {
      const int width = i < layout.widths.size() ? layout.widths[i] : 8;
      // Each width is clamped to 8..60 characters, and 1 is added for padding. The marker column
      // gets width 8, which becomes 9.
      head += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>").arg(i + 1).arg(std::clamp(width, 8, 60) + 1);
    }
    head += QStringLiteral("</cols><sheetData>");
    put(head);
    QStringList names(layout.fieldNames.begin(), layout.fieldNames.end());
    if (layout.withMarker) names << kMarkerName;
    // The header row uses style 1, bold; record rows use style 0.
    row(names, 1);
  }

  void Write(const QStringList& values, bool deleted) override {
    if (layout_.withMarker) {
      QStringList withFlag = values;
      withFlag << (deleted ? QStringLiteral("D") : QString());
      row(withFlag, 0);
    } else {
      row(values, 0);
    }
  }

  // The sheet entry must be closed before any other entry is opened, because the zip is written
  // one entry at a time.
  void Finish() override {
    put(QStringLiteral("</sheetData></worksheet>"));
    sheet_.close();
    if (sheet_.getZipError() != 0) fail();
    part("[Content_Types].xml", kContentTypes);
    part("_rels/.rels", kPackageRels);
    part("xl/workbook.xml", kWorkbook);
    part("xl/_rels/workbook.xml.rels", kWorkbookRels);
    part("xl/styles.xml", kStyles);
    // Closing the zip writes its central directory; a failure at this point must still stop the
    // commit.
    zip_.close();
    if (zip_.getZipError() != 0) fail();
    file_.Commit();
  }

 private:
  // The message includes QuaZip's last error code for the archive.
  [[noreturn]] void fail() {
    throw OutputError(QStringLiteral("%1 could not be written (zip error %2)").arg(file_.target()).arg(zip_.getZipError()));
  }

  void put(const QString& xml) {
    const QByteArray bytes = xml.toUtf8();
    // A short write is treated as a failure, so a partial sheet is never committed.
    if (sheet_.write(bytes) != bytes.size()) fail();
  }

  void part(const char* name, const char* content) {
    QuaZipFile f(&zip_);
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)))) fail();
    const QByteArray bytes(content);
    if (f.write(bytes) != bytes.size()) fail();
    f.close();
    if (f.getZipError() != 0) fail();
  }

  // Row numbers start at 1 with the header, so records begin at row 2. Cell references are built
  // from them, for example "C5" for the third column of row 5.
  void row(const QStringList& values, int style) {
    ++rowNumber_;
    xml_ = QStringLiteral("<row r=\"%1\">").arg(rowNumber_);
    for (qsizetype i = 0; i < values.size(); ++i) {
      // Empty values produce no cell at all, and the later cells keep their own column letters.
      if (values[i].isEmpty()) continue;
      // Cells are written as inline strings with xml:space="preserve", so leading and trailing
      // spaces survive and no shared-string table is needed.
      xml_ += QStringLiteral("<c r=\"%1%2\" s=\"%3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">")
                  .arg(columnLetters(static_cast<int>(i)))
                  .arg(rowNumber_)
                  .arg(style);
      appendXmlText(&xml_, values[i]);
      xml_ += QLatin1String("</t></is></c>");
    }
    xml_ += QLatin1String("</row>");
    put(xml_);
  }

  OutputLayout layout_;
  ReplacingFile file_;
  QuaZip zip_;
  QuaZipFile sheet_;
  qint64 rowNumber_ = 0;
  QString xml_;
};

}  // namespace

QStringList DbfColumnNames(const std::vector<QString>& names, bool withMarker) {
  QStringList out;
  QSet<QString> taken;
  // Collisions are checked on the upper-cased name, so the result is unique regardless of case.
  // Each accepted name is recorded in taken before the next one is made.
  auto add = [&](const QString& wanted, int position) {
    QString base = dbfName(wanted);
    // The fallback name is F plus the 1-based column position, for example F3 for the third name.
    if (base.isEmpty()) base = QStringLiteral("F%1").arg(position);
    QString name = base;
    for (int n = 1; taken.contains(name.toUpper()); ++n) {
      const QString suffix = QStringLiteral("_%1").arg(n);
      // Each numbered suffix replaces the previous one, and the base is shortened so the result
      // still fits the length limit. For example, "A B" and "A-B" both become "A_B", and the
      // second one is renamed "A_B_1".
      name = base.left(tables::kMaxColumnNameLength - suffix.size()) + suffix;
    }
    taken.insert(name.toUpper());
    out << name;
  };
  for (std::size_t i = 0; i < names.size(); ++i) add(names[i], static_cast<int>(i) + 1);
  // The marker goes through the same uniqueness check, so a source column already named DELFLAG
  // leaves the marker as DELFLAG_1.
  if (withMarker) add(kMarkerName, static_cast<int>(names.size()) + 1);
  return out;
}

// The DbfSink constructor throws OutputError when the temporary table cannot be created.
std::unique_ptr<RecordSink> CreateDbfSink(const QString& target, const OutputLayout& layout) {
  return std::make_unique<DbfSink>(target, layout);
}

// The XlsxSink constructor throws OutputError when the zip or its sheet entry cannot be opened.
std::unique_ptr<RecordSink> CreateXlsxSink(const QString& target, const OutputLayout& layout) {
  return std::make_unique<XlsxSink>(target, layout);
}

}  // namespace twinsift::output
