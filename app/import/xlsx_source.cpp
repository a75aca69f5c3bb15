// Excel 2007 and later workbooks (.xlsx): a zip of XML parts, read with
// QuaZip and QXmlStreamReader. The workbook part lists the sheets, its
// relationships part says where each sheet is, the shared strings part holds
// the text of text cells (kept in memory), the styles part says which number
// formats are dates. A sheet is streamed row by row, never held whole.
#include <QSet>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <optional>

#include "import/database_source.h"
#include "import/source_error.h"

namespace twinsift::import {
namespace {

// 0-based column of a cell reference such as "AB12"; -1 when it has no letters.
int columnOf(QStringView ref) {
  // Letters are read as base-26 digits from 1: "AB12" gives 1, then 1*26+2 = 28, so column 27.
  // Lower case works through toUpper.
  int col = 0;
  qsizetype i = 0;
  for (; i < ref.size() && ref[i].isLetter(); ++i) col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
  return i == 0 ? -1 : col - 1;
}

// The built-in number formats that show dates or times.
bool builtInDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

// A custom format shows a date or time when it holds d, m, y, h or s outside
// quoted text, escapes and [colour] or [condition] brackets.
bool customDateFormat(QStringView code) {
  // A quote toggles quoted text. The characters \, _ and * skip the next character, and brackets
  // nest by count. So "0 \"days\"" and "[Red]0" give false, and "dd/mm/yy" gives true.
  bool quoted = false;
  int bracket = 0;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == QLatin1Char('"')) quoted = !quoted;
    else if (quoted) continue;
    else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) ++i;
    else if (c == QLatin1Char('[')) ++bracket;
    else if (c == QLatin1Char(']')) bracket = std::max(0, bracket - 1);
    else if (bracket == 0 && QStringLiteral("dmyhsDMYHS").contains(c)) return true;
  }
  return false;
}

// Reads an .xlsx workbook. Init opens the zip, reads the workbook, shared strings and styles, then
// keeps only sheets with a cell. OpenTable streams one sheet and reads its first non-empty row as
// headers. NextRow hands out rows through a one-row lookahead in pending_, filling gaps in the row
// numbers with empty rows.
class XlsxSource : public DatabaseSource {
 public:
  // The zip is only named here; Init opens it.
  explicit XlsxSource(const QString& path) : path_(path), zip_(path) {}

  void Init() {
    if (!zip_.open(QuaZip::mdUnzip))
      throw SourceError(ExcelRefusalText(), QLatin1String(kErrorOpeningFile),
                        FileDetail(path_, QStringLiteral("It is not an Excel workbook (.xlsx), or it is damaged.")));
    readWorkbook();
    readSharedStrings();
    readStyles();
    // hasCells streams each sheet up to its first row holding a value.
    for (const Sheet& s : sheets_)
      if (hasCells(s.part)) names_ << s.name;
  }

  Kind kind() const override { return Kind::Xlsx; }
  QStringList TableNames() const override { return names_; }

  void OpenTable(const QString& name) override {
    // If two sheets share a name, the last one wins.
    part_.clear();
    for (const Sheet& s : sheets_)
      if (s.name == name) part_ = s.part;
    if (part_.isEmpty() || !openSheet()) fail(QStringLiteral("The sheet %1 cannot be read.").arg(name));
    // readRow numbers rows that have no r attribute from headerRowNumber_ while pending_ is empty,
    // so both are cleared before the header is read.
    headerRowNumber_ = 0;
    pending_.reset();
    // The first row present names the columns; the used range says how many.
    std::vector<QString> header;
    std::optional<int> headerRow = readRow(&header);
    // The dimension's first column when the sheet has one, so "B1:D9" gives columns 1 to 3.
    // Otherwise the header row's first cell.
    firstCol_ = dimFirst_ >= 0 ? dimFirst_ : rowFirst_;
    // Some writers leave the used range at "A1": the name row counts too.
    lastCol_ = std::max(dimLast_, rowLast_);
    if (!headerRow || lastCol_ < firstCol_) fail(QStringLiteral("The sheet %1 holds no cells.").arg(name));
    columns_.clear();
    for (int c = firstCol_; c <= lastCol_; ++c) {
      QString h = c < static_cast<int>(header.size()) ? header[static_cast<std::size_t>(c)].trimmed() : QString();
      // Blank headers are numbered from the first column kept: with firstCol_ 1, column 3 becomes
      // F3.
      if (h.isEmpty()) h = QStringLiteral("F%1").arg(c - firstCol_ + 1);
      columns_.push_back({h, 0});
    }
    headerRowNumber_ = *headerRow;
    // Data rows are counted from the row after the header, wherever the header was found.
    nextRow_ = headerRowNumber_ + 1;
    pending_.reset();
  }

  const std::vector<SourceColumn>& Columns() const override { return columns_; }
  int HeaderRows() const override { return 1; }

  // With the header on row 1 and the next row read being row 4, three calls return empty rows 2
  // and 3, then row 4. Row 4 waits in pending_ in the meantime.
  bool NextRow(std::vector<QString>* values) override {
    if (!pending_) {
      std::vector<QString> cells;
      const std::optional<int> r = readRow(&cells);
      if (!r) return false;
      pending_ = Pending{*r, std::move(cells)};
    }
    // Values are placed by column minus firstCol_. Cells outside firstCol_ to lastCol_ are
    // dropped.
    values->assign(columns_.size(), QString());
    // A row missing from the sheet reads as an empty row, so that row numbers hold.
    if (pending_->row > nextRow_) {
      ++nextRow_;
      return true;
    }
    for (int c = firstCol_; c <= lastCol_; ++c)
      if (c < static_cast<int>(pending_->cells.size())) (*values)[static_cast<std::size_t>(c - firstCol_)] = pending_->cells[static_cast<std::size_t>(c)];
    nextRow_ = pending_->row + 1;
    pending_.reset();
    return true;
  }

  // The zip entry is reopened from the start and the header row is read again and discarded, since
  // a stream cannot seek back.
  void Rewind() override {
    if (!openSheet()) fail(QStringLiteral("The sheet cannot be read again."));
    std::vector<QString> header;
    readRow(&header);
    nextRow_ = headerRowNumber_ + 1;
    pending_.reset();
  }

 private:
  // A sheet's display name and its zip entry path. The path is empty when the relationship is
  // missing.
  struct Sheet {
    QString name, part;
  };
  // A row read ahead: its 1-based number and its cells by 0-based column.
  struct Pending {
    int row;
    std::vector<QString> cells;
  };

  [[noreturn]] void fail(const QString& reason) const {
    throw SourceError(ExcelRefusalText(), QLatin1String(kErrorOpeningFile), FileDetail(path_, reason));
  }

  // A whole small part (workbook, relationships, styles); empty when missing.
  QByteArray part(const QString& name) {
    if (!zip_.setCurrentFile(name)) return QByteArray();
    QuaZipFile f(&zip_);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
  }

  // Relationships are read first so each sheet's id can become a path. "worksheets/sheet1.xml"
  // becomes "xl/worksheets/sheet1.xml", and a leading / is removed instead.
  void readWorkbook() {
    QHash<QString, QString> targets;
    QXmlStreamReader rels(part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
      rels.readNext();
      if (rels.isStartElement() && rels.name() == u"Relationship") {
        QString target = rels.attributes().value(QLatin1String("Target")).toString();
        target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
      }
    }
    const QByteArray wb = part(QStringLiteral("xl/workbook.xml"));
    if (wb.isEmpty()) fail(QStringLiteral("It has no workbook part: it is not an Excel workbook."));
    QXmlStreamReader xml(wb);
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      if (xml.name() == u"workbookPr") {
        const auto v = xml.attributes().value(QLatin1String("date1904"));
        date1904_ = v == u"1" || v == u"true";
      } else if (xml.name() == u"sheet") {
        QString id;
        // The id is matched by local name, whatever its namespace prefix.
        for (const QXmlStreamAttribute& a : xml.attributes())
          if (a.name() == u"id") id = a.value().toString();
        sheets_.push_back({xml.attributes().value(QLatin1String("name")).toString(), targets.value(id)});
      }
    }
    if (xml.hasError()) fail(QStringLiteral("Its workbook part is damaged: %1.").arg(xml.errorString()));
  }

  // A missing part leaves strings_ empty, and shared-string cells then read as empty. A string's
  // rich-text runs are joined, and t inside rPh is left out. strings_ keeps document order because
  // cells refer to strings by that index.
  void readSharedStrings() {
    if (!zip_.setCurrentFile(QStringLiteral("xl/sharedStrings.xml"))) return;
    QuaZipFile f(&zip_);
    if (!f.open(QIODevice::ReadOnly)) return;
    QXmlStreamReader xml(&f);
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement()) {
        if (xml.name() == u"si") text.clear();
        else if (xml.name() == u"rPh") ++phonetic;
        else if (xml.name() == u"t" && phonetic == 0) text += xml.readElementText();
      } else if (xml.isEndElement()) {
        if (xml.name() == u"si") strings_.push_back(text);
        else if (xml.name() == u"rPh") --phonetic;
      }
    }
  }

  // Custom formats must be met before cellXfs, as the schema orders them. dateStyles_ is indexed
  // by the xf's position, which is a cell's s attribute. The flag keeps cellStyleXfs entries out.
  void readStyles() {
    QXmlStreamReader xml(part(QStringLiteral("xl/styles.xml")));
    QSet<int> customDates;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement()) {
        if (xml.name() == u"numFmt") {
          if (customDateFormat(xml.attributes().value(QLatin1String("formatCode"))))
            customDates.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt());
        } else if (xml.name() == u"cellXfs") {
          inCellXfs = true;
        } else if (inCellXfs && xml.name() == u"xf") {
          const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
          dateStyles_.push_back(builtInDateFormat(id) || customDates.contains(id));
        }
      } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
        inCellXfs = false;
      }
    }
  }

  // False when the entry is missing or cannot be opened. The dimension is cleared so a sheet
  // without one falls back to the header row's range.
  bool openSheet() {
    sheetFile_.reset();
    xml_.reset();
    if (!zip_.setCurrentFile(part_)) return false;
    sheetFile_ = std::make_unique<QuaZipFile>(&zip_);
    if (!sheetFile_->open(QIODevice::ReadOnly)) return false;
    xml_ = std::make_unique<QXmlStreamReader>(sheetFile_.get());
    dimFirst_ = dimLast_ = -1;
    return true;
  }

  // Leaves part_ set to this sheet; OpenTable sets it again.
  bool hasCells(const QString& sheetPart) {
    part_ = sheetPart;
    if (part_.isEmpty() || !openSheet()) return false;
    std::vector<QString> cells;
    const bool found = readRow(&cells).has_value();
    sheetFile_.reset();
    xml_.reset();
    return found;
  }

  // Reads on to the next row that has a cell; fills `cells` by 0-based column
  // and returns its 1-based row number, or nothing at the end of the sheet.
  std::optional<int> readRow(std::vector<QString>* cells) {
    QXmlStreamReader& xml = *xml_;
    int lastRow = pending_ ? pending_->row : headerRowNumber_;
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      // The dimension comes before the rows, so it is known when the header row returns.
      if (xml.name() == u"dimension") {
        const QStringView ref = xml.attributes().value(QLatin1String("ref"));
        const qsizetype colon = ref.indexOf(QLatin1Char(':'));
        dimFirst_ = columnOf(colon < 0 ? ref : ref.left(colon));
        dimLast_ = colon < 0 ? dimFirst_ : columnOf(ref.mid(colon + 1));
      } else if (xml.name() == u"row") {
        bool ok = false;
        int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
        if (!ok) r = lastRow + 1;
        lastRow = r;
        cells->clear();
        rowFirst_ = -1;
        rowLast_ = -1;
        readCells(cells);
        // A row with no value is skipped, as is a row of only empty cells.
        if (rowLast_ >= 0) return r;
      }
    }
    // A sheet cut short (a damaged zip entry) is an error too, not an early end.
    if (xml.hasError()) fail(QStringLiteral("A sheet part is damaged: %1.").arg(xml.errorString()));
    return std::nullopt;
  }

  // A cell without a reference takes the column after the previous one. Elements that are not
  // cells are skipped.
  void readCells(std::vector<QString>* cells) {
    QXmlStreamReader& xml = *xml_;
    int next = 0;
    while (xml.readNextStartElement()) {
      if (xml.name() != u"c") {
        xml.skipCurrentElement();
        continue;
      }
      int col = columnOf(xml.attributes().value(QLatin1String("r")));
      if (col < 0) col = next;
      next = col + 1;
      const QString type = xml.attributes().value(QLatin1String("t")).toString();
      // A missing s reads as 0, the first style.
      const int style = xml.attributes().value(QLatin1String("s")).toInt();
      QString raw;
      QString inlineText;
      while (xml.readNextStartElement()) {
        if (xml.name() == u"v") raw = xml.readElementText();
        else if (xml.name() == u"is") inlineText = readInline();
        else xml.skipCurrentElement();
      }
      QString value;
      // An index outside the shared strings gives an empty value.
      if (type == u"s") {
        const int i = raw.toInt();
        if (i >= 0 && i < static_cast<int>(strings_.size())) value = strings_[static_cast<std::size_t>(i)];
      } else if (type == u"inlineStr") {
        value = inlineText;
      } else if (type == u"b") {
        value = raw == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
      } else if (type == u"str" || type == u"e" || type == u"d") {
        value = raw;
      } else if (!raw.isEmpty()) {
        bool ok = false;
        const double d = raw.toDouble(&ok);
        const bool date = style >= 0 && style < static_cast<int>(dateStyles_.size()) && dateStyles_[static_cast<std::size_t>(style)];
        // Text that does not parse is kept as it is. A number in a date style goes through
        // DateText with the workbook's 1904 flag; other numbers go through NumberText.
        value = !ok ? raw : date ? DateText(d, date1904_) : NumberText(d);
      }
      // Empty values are not stored, so they never widen rowFirst_ and rowLast_. Columns past
      // 16383 (XFD) are dropped.
      if (value.isEmpty() || col > 16383) continue;
      if (static_cast<int>(cells->size()) <= col) cells->resize(static_cast<std::size_t>(col) + 1);
      (*cells)[static_cast<std::size_t>(col)] = value;
      if (rowFirst_ < 0 || col < rowFirst_) rowFirst_ = col;
      rowLast_ = std::max(rowLast_, col);
    }
  }

  // depth counts elements nested in is so reading stops at its end tag. readElementText consumes
  // t's own end tag, so t does not change depth.
  QString readInline() {
    QXmlStreamReader& xml = *xml_;
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement()) {
        if (xml.name() == u"t") text += xml.readElementText();
        else if (xml.name() == u"rPh") xml.skipCurrentElement();
        else ++depth;
      } else if (xml.isEndElement()) {
        --depth;
      }
    }
    return text;
  }

  QString path_;
  QuaZip zip_;
  bool date1904_ = false;
  std::vector<Sheet> sheets_;
  std::vector<QString> strings_;
  std::vector<bool> dateStyles_;
  QStringList names_;
  QString part_;
  std::unique_ptr<QuaZipFile> sheetFile_;
  std::unique_ptr<QXmlStreamReader> xml_;
  std::vector<SourceColumn> columns_;
  // dimFirst_ and dimLast_ come from the dimension element. rowFirst_ and rowLast_ come from the
  // row read last.
  int dimFirst_ = -1, dimLast_ = -1, rowFirst_ = -1, rowLast_ = -1;
  int firstCol_ = 0, lastCol_ = -1;
  int headerRowNumber_ = 0;
  int nextRow_ = 0;
  std::optional<Pending> pending_;
};

}  // namespace

// Init throws when the file is not a readable zip or lacks a workbook part.
std::unique_ptr<DatabaseSource> OpenXlsxSource(const QString& path) {
  auto source = std::make_unique<XlsxSource>(path);
  source->Init();
  return source;
}

}  // namespace twinsift::import
