/*
 * Tests TFileOutput and its free helpers by loading a source through the import test fixture,
 * marking work-table records through DELFLAG, writing unique, deleted or all records, and reading
 * the file back. Each format has its own reader, but all of them return the same ReadBack of
 * header plus rows, so one expected list built from the stored records serves every format. The
 * fixture replaces the save dialog with a lambda that records each SaveDialogSettings and returns
 * answer_. Other tests cover delimited quoting, dBase column names, the dialog's suggestions,
 * refusals, long values, the statistics and a header line that cannot be read again.
 */
#include "output/file_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

#include "import/database_source.h"
#include "import/delimited_splitter.h"
#include "import/import_test_support.h"
#include "output/table_output.h"
#include "output/text_output.h"
#include "tables/code_page_1252.h"

namespace twinsift::output {
namespace {

using import::testing::lines;
using import::testing::writeBytes;

// A file that cannot be opened reads as "<missing>" rather than as empty bytes, so comparing a
// missing output with an empty expectation still fails.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The lines of a text output; every line must end in CR LF.
QStringList textLines(const QString& path, bool utf8) {
  QByteArray bytes = readAll(path);
  // A three-byte marker at the start is dropped, so the first line of a UTF-8 output compares
  // equal to the source's first line whether or not the marker was written.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  // An empty file passes; any other file must end in CR LF, which leaves an empty last piece after
  // the split on '\n' for the loop to skip.
  EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << path.toStdString();
  QStringList out;
  for (const QByteArray& line : bytes.split('\n')) {
    // Skips the empty piece after the final LF; any blank line would be dropped here too, so the
    // line counts in the tests count only non-empty lines.
    if (line.isEmpty()) continue;
    EXPECT_TRUE(line.endsWith('\r'));
    // Removes the CR that was just checked, leaving the line's text.
    const QByteArray body = line.chopped(1);
    // Decodes with the source's encoding: UTF-8 for the UTF-8 case, Windows-1252 for the others.
    out << (utf8 ? QString::fromUtf8(body) : cp1252::decode(body));
  }
  return out;
}

// One record as read back: the source's values and the marker after them (empty for a kept record,
// or when the output has no marker column).
struct Row {
  QStringList values;
  QString marker;
  bool operator==(const Row& o) const { return values == o.values && marker == o.marker; }
};
// Lets gtest print a mismatched Row as its values joined by '|' followed by its marker.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "[" << r.values.join(QStringLiteral("|")).toStdString() << "] marker '" << r.marker.toStdString() << "'";
}

// A record's values read back from an output, whatever its format: the
// first `fields` values, and the marker after them when `withMarker`.
struct ReadBack {
  QStringList header;  // the first line (text) or the column names (tables)
  std::vector<Row> rows;
};

// Splits each record with the loader's own SplitDelimited, so quotes are undone exactly as an
// import would undo them. The header line is kept whole and unsplit, so it can be compared with
// the source's first line as text.
ReadBack readDelimited(const QString& path, QChar delimiter, int fields, bool withMarker, bool header, bool utf8) {
  ReadBack out;
  QStringList all = textLines(path, utf8);
  if (header && !all.isEmpty()) out.header << all.takeFirst();
  QString buffer;
  for (const QString& line : all) {
    QStringList values;
    EXPECT_TRUE(import::SplitDelimited(line, delimiter, &buffer, [&](int, const QString& v) { values << v; })) << line.toStdString();
    Row r;
    // Only the first `fields` values are the source's; value(fields) yields an empty marker when
    // the split found nothing after them.
    r.values = values.mid(0, fields);
    if (withMarker) r.marker = values.value(fields);
    // An empty unquoted marker ends the line with the delimiter, which reads
    // as no value at all.
    EXPECT_TRUE(values.size() == fields || (withMarker && values.size() == fields + 1)) << line.toStdString();
    out.rows.push_back(r);
  }
  return out;
}

// Cuts each line at the source's column widths and right-trims each slice to remove the padding.
// For example, with widths 10, 10 and 12 (total 32), a deleted record in an all-records output is
// 33 characters long and ends in "D".
ReadBack readFixed(const QString& path, const std::vector<int>& widths, bool withMarker, bool header) {
  ReadBack out;
  QStringList all = textLines(path, false);
  if (header && !all.isEmpty()) out.header << all.takeFirst();
  int total = 0;
  for (int w : widths) total += w;
  for (const QString& line : all) {
    Row r;
    int at = 0;
    for (int w : widths) {
      r.values << tables::trimRight(line.mid(at, w));
      at += w;
    }
    // Whatever follows the source's total width is the marker.
    r.marker = line.mid(total);
    // Kept records are as long as a source record; deleted ones one longer.
    EXPECT_EQ(line.size(), total + (withMarker && r.marker == QLatin1String("D") ? 1 : 0));
    if (!withMarker) {
      EXPECT_TRUE(r.marker.isEmpty());
    }
    out.rows.push_back(r);
  }
  return out;
}

// The header is every dBase field name, the marker field included. The count check proves that an
// all-records output adds exactly one column after the source's columns.
ReadBack readDbf(const QString& path, int fields, bool withMarker) {
  ReadBack out;
  tables::DbfReader dbf(path);
  for (const tables::DbfField& f : dbf.fields()) out.header << f.name;
  EXPECT_EQ(static_cast<int>(dbf.fields().size()), fields + (withMarker ? 1 : 0));
  for (int i = 0; i < dbf.recordCount(); ++i) {
    const QStringList v = dbf.record(i);
    out.rows.push_back({v.mid(0, fields), withMarker ? v.value(fields) : QString()});
  }
  return out;
}

// The workbook must hold exactly one sheet, named Sheet1; the header is taken from the columns the
// reader finds.
ReadBack readXlsx(const QString& path, int fields, bool withMarker) {
  ReadBack out;
  auto book = import::OpenXlsxSource(path);
  EXPECT_EQ(book->TableNames(), QStringList{QStringLiteral("Sheet1")});
  book->OpenTable(QStringLiteral("Sheet1"));
  for (const import::SourceColumn& c : book->Columns()) out.header << c.name;
  std::vector<QString> v;
  while (book->NextRow(&v)) {
    // Resizing to fields + 1 pads short rows with empty strings, so the marker index is valid even
    // when a row has no marker cell.
    v.resize(static_cast<std::size_t>(fields + 1));
    out.rows.push_back({QStringList(v.begin(), v.begin() + fields), withMarker ? v[static_cast<std::size_t>(fields)] : QString()});
  }
  return out;
}

// A list of people with commas, accents and quotes in the values.
QByteArray personLine(int i, const char* sep, bool quoted) {
  // Only the name and the address are quoted, and the address holds a comma. The postcode cycles
  // with i % 10: for i = 12 it is "BS8 2AB". No field holds the separator except through the
  // quoted address.
  const QByteArray q = quoted ? "\"" : "";
  return "Mr" + QByteArray(sep) + q + "Jos\xC3\xA9 Smith" + QByteArray::number(i) + q + sep + q + QByteArray::number(i) +
         " High Street, Clifton" + q + sep + "Bristol" + sep + "BS8 " + QByteArray::number(i % 10) + "AB" + sep +
         "Customer since 2019";
}

class FileOutputTest : public import::testing::ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // The chooser stands in for the save dialog: it records what would have been shown and answers
    // with answer_, and an empty answer means cancelled.
    output_ = std::make_unique<TFileOutput>(prompt_, [this](const SaveDialogSettings& s) {
      asked_.push_back(s);
      return answer_;
    });
    // Connect receives the fixture's status object, work table and source; the other slots stay
    // null in these tests.
    output_->Connect({nullptr, status_.get(), nullptr, nullptr, work_.get(), status_.get(), &source_});
  }

  // Recognises and loads a source; false when the recognition refused it.
  bool loadSource(const QString& file, bool header = false) {
    // A result of 0 means the recognition accepted the file; anything else fails the test with the
    // last message shown.
    const import::Recognition r = recognise(file);
    EXPECT_EQ(r.result, 0) << lastShown().toStdString();
    if (r.result != 0) return false;
    // The header choice is put into the layout after recognition and before the load, so the
    // loader reads the first line as a header only when the case asks for it.
    source_.layout.HeaderFlag = header;
    source_.layout.HeaderLines = header ? 1 : 0;
    load(file);
    return work_->WorkTable1() != nullptr;
  }

  // Every stored record: its reference and its source values.
  std::map<int, QStringList> storedRecords() {
    // Keyed by UNIQUE_REF as a number, so the map's order is the reference order the outputs are
    // expected to follow. This takes the source's values to be the table's first FieldCount
    // columns.
    std::map<int, QStringList> out;
    tables::Table* t = work_->WorkTable1();
    const int ref = t->fieldIndex(QStringLiteral("UNIQUE_REF"));
    tables::Cursor c = t->cursor();
    for (c.first(); !c.atEnd(); c.next()) {
      QStringList v;
      for (int k = 0; k < source_.layout.FieldCount; ++k) v << c.text(k);
      out[c.text(ref).toInt()] = v;
    }
    return out;
  }

  void setColumn(int ref, const char* column, const QString& value) {
    tables::Table* t = work_->WorkTable1();
    // UNIQUE_REF is looked up as ten-digit zero-padded text: ref 7 becomes "0000000007".
    const auto row = t->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("%1").arg(ref, 10, 10, QLatin1Char('0'))});
    ASSERT_TRUE(row.has_value()) << ref;
    t->setText(*row, t->fieldIndex(QLatin1String(column)), value);
    // Commits the edit, so the output reads the changed value.
    t->post();
  }

  std::unique_ptr<TFileOutput> output_;
  std::vector<SaveDialogSettings> asked_;
  QString answer_;
};

// Each case is also read back with the loader's splitter and must give the original value, so a
// written field is quoted only where splitting would otherwise change it. A quote of ' ' stands
// for a source in which no quote character was seen.
TEST(DelimitedField, QuotesOnlyWhatReadingBackWouldChange) {
  struct Case {
    const char* value;
    char delimiter, quote;
    bool quotedText;
    const char* written;
  };
  const Case cases[] = {
      {"Smith", ',', ' ', false, "Smith"},
      {"Smith, John", ',', ' ', false, "\"Smith, John\""},    // no quote seen on import: '"'
      {"Smith, John", '\t', ' ', false, "\"Smith, John\""},   // a comma is quoted whatever the delimiter
      {"a|b", '|', '\'', false, "'a|b'"},                     // the source's own quote character
      {"Smith", ',', '"', true, "\"Smith\""},                 // a quoted source quotes everything
      {"", ',', '"', true, "\"\""},
      {"  indented", ',', ' ', false, "\"  indented\""},       // leading spaces would be dropped
      {"'Tis", ',', ' ', false, "\"'Tis\""},                  // a leading quote would open a quote
      {"The \"Old\" Mill, Bath", ',', '"', false, "'The \"Old\" Mill, Bath'"},  // the other quote keeps it whole
  };
  // The last case's value holds double quotes, so it is wrapped in single quotes, and reading it
  // back still gives the whole value.
  for (const Case& c : cases) {
    const QString written = DelimitedField(QString::fromUtf8(c.value), QLatin1Char(c.delimiter), QLatin1Char(c.quote), c.quotedText);
    EXPECT_EQ(written, QString::fromUtf8(c.written)) << c.value;
    // What the loader reads back is the value.
    QString buffer, back;
    import::SplitDelimited(written, QLatin1Char(c.delimiter), &buffer, [&](int, const QString& v) { back = v; });
    EXPECT_EQ(back, QString::fromUtf8(c.value)) << c.value;
  }
}

// Spaces become underscores, names are cut to ten characters ("A very long column name" becomes
// "A_very_lon"), an empty name takes F and its position (F5), and the marker gets "_1" because
// DELFLAG is already taken.
TEST(DbfColumnNames, ValidUniqueNamesAndTheMarker) {
  EXPECT_EQ(DbfColumnNames({QStringLiteral("Name"), QStringLiteral("Post Code"), QStringLiteral("A very long column name"),
                            QStringLiteral("DELFLAG"), QStringLiteral("")},
                           true),
            (QStringList{"Name", "Post_Code", "A_very_lon", "DELFLAG", "F5", "DELFLAG_1"}));
}

// Every source format: loaded, three records deleted, written as unique,
// deleted and all records, read back.
TEST_F(FileOutputTest, RoundTripOfEverySourceFormat) {
  // `make` builds the source file (or returns a fixture) and returns its path; `format` is the
  // FormatName the recognition must report.
  struct Case {
    const char* name;
    const char* format;
    bool header;
    std::function<QString()> make;
  };
  const Case cases[] = {
      {"quoted csv with a header, UTF-8", "Delimited", true,
       [&] {
         const QString f = path("people.csv");
         writeBytes(f, "\"Title\",\"Name\",\"Address\",\"Town\",\"Postcode\",\"Note\"\r\n" +
                           lines(60, [](int i) { return personLine(i, ",", true); }));
         return f;
       }},
      {"tab-delimited text without quotes, Windows-1252", "Delimited", false,
       [&] {
         const QString f = path("people.txt");
         writeBytes(f, lines(60, [](int i) { return personLine(i, "\t", false).replace("\xC3\xA9", "\xE9"); }));
         return f;
       }},
      {"fixed width with a header", "Fixed Width", true,
       [&] {
         const QString f = path("people.dat");
         writeBytes(f, "SURNAME     TOWN        POSTCODE\r\n" + lines(130, [](int i) {
                          return QStringLiteral("%1  %2  %3")
                              .arg(QStringLiteral("Smith%1").arg(i, 2, 10, QLatin1Char('0')), -10)
                              .arg(i % 2 ? QStringLiteral("Bristol") : QString::fromUtf8("Saint-Étienne").left(10), -10)
                              .arg(QStringLiteral("BS8 1AB"))
                              .toLatin1();
                        }));
         return f;
       }},
      {"dBase", "FoxPro", false,
       [&] {
         const QString f = path("people.dbf");
         import::testing::writeDbf(f, {{"NAME", 30}, {"ADDRESS", 40}, {"POSTCODE", 8}}, 50, [](int r) {
           return QStringList{QString::fromUtf8("Zoë Smith %1").arg(r), QStringLiteral("%1 High Street, Bath").arg(r), QStringLiteral("BA1 1AA")};
         });
         return f;
       }},
      {"Excel 2007", "Excel", false,
       [&] {
         std::vector<QStringList> rows = {{"Name", "Address", "Postcode"}};
         for (int i = 1; i <= 45; ++i)
           rows.push_back({QStringLiteral("Ann <%1> & Co").arg(i), QStringLiteral("%1 Low Road").arg(i), QStringLiteral("BA%1 1AA").arg(i)});
         const QString f = path("people.xlsx");
         import::testing::writeXlsx(f, {{"People", rows}});
         return f;
       }},
      {"Excel 97", "Excel", false, [] { return import::testing::fixture("people.xls"); }},
      {"Access 2000, written to a dBase table", "Access", false,
       [&] {
         const QString f = path("people.mdb");
         import::testing::writeMdb(f, {import::testing::peopleTable("People", 45)});
         return f;
       }},
  };
  // Refs 3, 10 and 11 are marked with different letters: any non-empty DELFLAG counts as deleted,
  // whatever its letter.
  const std::map<int, QString> deletions = {{3, "I"}, {10, "A"}, {11, "I"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString source = c.make();
    const QByteArray sourceBytes = readAll(source);
    ASSERT_TRUE(loadSource(source, c.header));
    ASSERT_EQ(source_.layout.FormatName, QLatin1String(c.format));
    const std::map<int, QStringList> records = storedRecords();
    for (const auto& [ref, flag] : deletions) setColumn(ref, "DELFLAG", flag);
    setColumn(20, "TDFLAG", QStringLiteral("A"));  // a trial mark plays no part
    const int fields = source_.layout.FieldCount;
    const QString format = source_.layout.FormatName;
    // The encoding used to read the output back is taken from the case name.
    const bool utf8 = QString::fromLatin1(c.name).contains(QLatin1String("UTF-8"));

    for (const QString& type : {kUniqueRecords, kDeletedRecords, kAllRecords}) {
      SCOPED_TRACE(type.toStdString());
      const bool all = type == kAllRecords;
      // The suggested name is moved from the source's folder into the test folder, so the fixture
      // file's folder is never written. For example, people.csv and unique records give
      // <dir>/people_unique.csv.
      const QString out = SuggestedOutputName(format, source, type).replace(QFileInfo(source).absolutePath(), dir_.path());
      prompt_.clearShown();
      ASSERT_TRUE(output_->WriteRecords(type, out)) << lastShown().toStdString();
      // The written file equals the requested name even for Access and Excel 97, because the
      // suggested name is already the dBase table or the .xlsx workbook.
      ASSERT_EQ(output_->WrittenFile(), out);

      std::vector<Row> expected;
      for (const auto& [ref, values] : records) {
        const bool deleted = deletions.count(ref) > 0;
        // In an all-records output every record appears, and a deleted one carries "D". Otherwise
        // deleted records appear only in the deleted output, and kept records only in the unique
        // output.
        if (all || deleted == (type == kDeletedRecords)) expected.push_back({values, all && deleted ? QStringLiteral("D") : QString()});
      }
      ReadBack back;
      if (format == QLatin1String("Delimited"))
        back = readDelimited(out, source_.layout.Delimiter, fields, all, c.header, utf8);
      else if (format == QLatin1String("Fixed Width"))
        back = readFixed(out, std::vector<int>(source_.layout.FieldWidths.begin() + 1, source_.layout.FieldWidths.begin() + 1 + fields), all, c.header);
      else if (format == QLatin1String("FoxPro") || format == QLatin1String("Access"))
        back = readDbf(out, fields, all);
      else
        back = readXlsx(out, fields, all);
      EXPECT_EQ(back.rows, expected);
      // For the 60-record CSV and unique records: 60 read, 57 written, 3 skipped. Skipped is
      // always read minus written.
      EXPECT_EQ(output_->Statistics().written, static_cast<qint64>(expected.size()));
      EXPECT_EQ(output_->Statistics().read, static_cast<qint64>(records.size()));
      EXPECT_EQ(output_->Statistics().skipped, static_cast<qint64>(records.size() - expected.size()));
      ASSERT_FALSE(prompt_.shown().empty());
      // The message's first line; an Access source's message then names the dBase table.
      EXPECT_EQ(prompt_.shown().back().text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("%1 records have been output!").arg(expected.size()));
      if (format == QLatin1String("Access")) {
        EXPECT_TRUE(prompt_.shown().back().text.contains(QStringLiteral("\"%1\"").arg(OutputTableName(type))));
      }
      EXPECT_EQ(prompt_.shown().back().caption, QStringLiteral("Output Complete"));

      // The header comes back: the source's first line, or its column names.
      if (c.header) {
        // The expected header is the source's first line, decoded the same way as the output.
        QString first = (utf8 ? QString::fromUtf8(sourceBytes) : cp1252::decode(sourceBytes)).section(QStringLiteral("\r\n"), 0, 0);
        // A delimited all-records header gains the delimiter and a quoted "DELFLAG"; a fixed-width
        // header comes back unchanged.
        if (all && format == QLatin1String("Delimited")) first += source_.layout.Delimiter + QStringLiteral("\"DELFLAG\"");
        EXPECT_EQ(back.header, QStringList{first});
      } else if (format != QLatin1String("Delimited") && format != QLatin1String("Fixed Width")) {
        QStringList names(source_.layout.SourceFieldNames.begin(), source_.layout.SourceFieldNames.begin() + fields);
        if (all) names << QStringLiteral("DELFLAG");
        EXPECT_EQ(back.header, names);
      }
    }
    // The source is never touched, and no temporary file is left behind.
    EXPECT_EQ(readAll(source), sourceBytes);
    // No dot-named file may remain in the folder: this is how the test looks for a leftover
    // temporary file.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QStringList{QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty());
  }
}

// The source has no quotes, so QuoteChar reads as ' '. Ref 2 is deleted, and ref 3's town is
// edited to hold the delimiter.
TEST_F(FileOutputTest, TextOutputsKeepTheSourcesEncodingAndQuoting) {
  // A comma-delimited source without quotes, in Windows-1252, whose values
  // hold commas only in the town: quoted there, and only there.
  const QString source = path("list.txt");
  writeBytes(source, lines(70, [](int i) {
               return "Mr,Andr\xE9,Smith" + QByteArray::number(i) + ",1 Low Road,Bath,BA1 1AA,Customer since " + QByteArray::number(2000 + i);
             }));
  ASSERT_TRUE(loadSource(source));
  ASSERT_EQ(source_.layout.QuoteChar, QLatin1Char(' '));
  setColumn(2, "DELFLAG", QStringLiteral("A"));
  // A value holding the delimiter (as a table edit could leave it; the
  // column is four characters wide).
  const QByteArray town = work_->WorkTable1()->columns()[4].name.toLatin1();
  setColumn(3, town.constData(), QStringLiteral("B,th"));
  const QString out = path("list_allrecords.txt");
  ASSERT_TRUE(output_->WriteRecords(kAllRecords, out));
  const QByteArray bytes = readAll(out);
  // A kept record ends with the delimiter and an empty marker; the single-byte accented letter
  // stays one byte, so the Windows-1252 encoding is kept.
  EXPECT_TRUE(bytes.startsWith("Mr,Andr\xE9,Smith1,1 Low Road,Bath,BA1 1AA,Customer since 2001,\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nMr,Andr\xE9,Smith2,1 Low Road,Bath,BA1 1AA,Customer since 2002,D\r\n"));
  // Only the value holding the delimiter is quoted, with '"', because the source had no quote
  // character of its own.
  EXPECT_TRUE(bytes.contains("\r\nMr,Andr\xE9,Smith3,1 Low Road,\"B,th\",BA1 1AA,Customer since 2003,\r\n"));
}

// Each case sets SourceFile and FormatName directly and calls one Output* operation. The empty
// answer cancels the dialog, so nothing is shown or written, and the recorded settings alone are
// checked.
TEST_F(FileOutputTest, TheSaveDialogFollowsTheSource) {
  struct Case {
    const char* source;
    const char* format;
    void (TFileOutput::*operation)();
    const char* suggested;
    const char* filter;
    const char* extension;
  };
  // The suggestions differ by format: List.CSV keeps its upper-case extension and gets the .csv
  // filter, .sdf gets no filter, and text formats default to "txt". Access suggests
  // <folder>/DeletedRecords.dbf, and .xls becomes .xlsx.
  const Case cases[] = {
      {"/data/list.txt", "Delimited", &TFileOutput::OutputUniqueRecords, "/data/list_unique.txt", "Text Files|*.txt", "txt"},
      {"/data/List.CSV", "Delimited", &TFileOutput::OutputDeletedRecords, "/data/List_deleted.CSV", "Excel Files|*.csv", "txt"},
      {"/data/fixed.dat", "Fixed Width", &TFileOutput::OutputAllRecords, "/data/fixed_allrecords.dat", "Fixed Width Files|*.dat;*.sdf", "txt"},
      {"/data/list.sdf", "Fixed Width", &TFileOutput::OutputUniqueRecords, "/data/list_unique.sdf", "", "txt"},
      {"/data/people.dbf", "FoxPro", &TFileOutput::OutputUniqueRecords, "/data/people_unique.dbf", "FoxPro /DBase Files|*.dbf", "dbf"},
      {"/data/crm.mdb", "Access", &TFileOutput::OutputDeletedRecords, "/data/DeletedRecords.dbf", "FoxPro /DBase Files|*.dbf", "dbf"},
      {"/data/book.xls", "Excel", &TFileOutput::OutputAllRecords, "/data/book_allrecords.xlsx", "Excel Files|*.xlsx", "xlsx"},
  };
  ASSERT_TRUE(loadSource([&] {
    const QString f = path("list.csv");
    writeBytes(f, lines(70, [](int i) { return personLine(i, ",", false); }));
    return f;
  }()));
  answer_.clear();  // every dialog is cancelled: nothing is written
  for (const Case& c : cases) {
    source_.SourceFile = QString::fromLatin1(c.source);
    source_.layout.FormatName = QString::fromLatin1(c.format);
    asked_.clear();
    prompt_.clearShown();
    (output_.get()->*c.operation)();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].fileName, QLatin1String(c.suggested)) << c.source;
    EXPECT_EQ(asked_[0].initialFolder, QStringLiteral("/data"));
    EXPECT_EQ(asked_[0].filter, QLatin1String(c.filter)) << c.source;
    EXPECT_EQ(asked_[0].defaultExtension, QLatin1String(c.extension)) << c.source;
    EXPECT_TRUE(asked_[0].overwritePrompt);
    EXPECT_TRUE(prompt_.shown().empty());
  }
  // RecordType keeps the last operation's type even though its dialog was cancelled.
  EXPECT_EQ(output_->RecordType, kAllRecords);

  // A confirmed name is written.
  source_.SourceFile = path("list.csv");
  source_.layout.FormatName = QStringLiteral("Delimited");
  answer_ = path("chosen.txt");
  output_->OutputDeletedRecords();
  EXPECT_EQ(output_->OutputFileName, answer_);
  EXPECT_TRUE(QFileInfo::exists(answer_));
  // No record of this list is deleted, so the deleted output holds 0 records but is still written
  // and reported.
  EXPECT_EQ(prompt_.shown().back().text, QStringLiteral("0 records have been output!\n\nThe records are in the file:\n%1").arg(answer_));
}

// Field names are overridden with "Full Name" and "Postcode", so the dBase names become
// "Full_Name" and "Postcode". Ref 1 is deleted.
TEST_F(FileOutputTest, AnAccessSourceGoesToADBaseTableNamedAfterTheOutputTable) {
  // No Access database can be made here: a dBase source is loaded and
  // described as an Access table.
  const QString source = path("people.dbf");
  import::testing::writeDbf(source, {{"FULL NAME", 30}, {"POSTCODE", 8}}, 45,
                            [](int r) { return QStringList{QStringLiteral("Ann Jones %1").arg(r), QStringLiteral("BA1 1AA")}; });
  ASSERT_TRUE(loadSource(source));
  source_.layout.FormatName = QStringLiteral("Access");
  source_.layout.SourceFieldNames = {QStringLiteral("Full Name"), QStringLiteral("Postcode")};
  source_.SourceFile = path("crm.mdb");
  setColumn(1, "DELFLAG", QStringLiteral("I"));
  // An .mdb target writes AllRecords.dbf beside it, and the .mdb itself is never created.
  ASSERT_TRUE(output_->WriteRecords(kAllRecords, path("crm.mdb")));
  const QString table = path("AllRecords.dbf");
  EXPECT_EQ(output_->WrittenFile(), table);
  EXPECT_FALSE(QFileInfo::exists(path("crm.mdb")));
  const QString shown = prompt_.shown().back().text;
  EXPECT_TRUE(shown.startsWith(QStringLiteral("45 records have been output!"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("\"AllRecords\""))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(table)) << shown.toStdString();
  const ReadBack back = readDbf(table, 2, true);
  EXPECT_EQ(back.header, (QStringList{"Full_Name", "Postcode", "DELFLAG"}));
  ASSERT_EQ(back.rows.size(), 45u);
  // Row 0 is ref 1, whose "I" flag comes out as the "D" marker.
  EXPECT_EQ(back.rows[0], (Row{{"Ann Jones 1", "BA1 1AA"}, "D"}));
  EXPECT_EQ(back.rows[1], (Row{{"Ann Jones 2", "BA1 1AA"}, ""}));

  // An Excel output named .xls is an .xlsx workbook.
  source_.layout.FormatName = QStringLiteral("Excel");
  source_.SourceFile = path("book.xls");
  ASSERT_TRUE(output_->WriteRecords(kUniqueRecords, path("out.xls")));
  EXPECT_EQ(output_->WrittenFile(), path("out.xlsx"));
  EXPECT_TRUE(prompt_.shown().back().text.contains(path("out.xlsx")));
  // 45 records minus the deleted ref 1 leaves 44 unique records.
  EXPECT_EQ(readXlsx(path("out.xlsx"), 2, false).rows.size(), 44u);
}

// A value longer than a column is shown goes back out whole: in a text
// output as it came, in a dBase output in a field widened to hold it; one
// that no dBase field holds is refused, and no file is made.
TEST_F(FileOutputTest, LongValuesGoBackOutWhole) {
  const QString source = path("people.csv");
  // Of 230 records, records 7 and 220 hold a 300-character note, which is wider than the 254 the
  // column is shown at.
  const QByteArray longNote(300, 'n');
  writeBytes(source, lines(230, [&](int i) {
               const QByteArray line = "Mr,John,Smith" + QByteArray::number(i) + "," + QByteArray::number(i) + " High Street,Bristol,BS8 1AB,";
               return i == 7 || i == 220 ? line + longNote : line + "Customer since 2019";
             }));
  ASSERT_TRUE(loadSource(source));
  ASSERT_EQ(source_.layout.FieldCount, 7);
  ASSERT_EQ(source_.layout.FieldWidths[7], 254);  // shown at most 254 wide
  ASSERT_TRUE(output_->WriteRecords(kUniqueRecords, path("unique.csv")));
  // With no header and nothing deleted, the unique text output equals the source byte for byte,
  // long values included.
  EXPECT_EQ(readAll(path("unique.csv")), readAll(source));

  // The same list described as an Access table goes out as dBase.
  source_.layout.FormatName = QStringLiteral("Access");
  source_.SourceFile = path("crm.mdb");
  // The first value too long for a dBase field is named by record and column, and the refusal
  // leaves no table behind.
  ASSERT_FALSE(output_->WriteRecords(kUniqueRecords, path("crm.mdb")));
  EXPECT_TRUE(lastShown().contains(QStringLiteral("Record 7 holds a value of 300 characters in column 7"))) << lastShown().toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("UniqueRecords.dbf")));
  // 240 characters fit a widened field.
  const QByteArray note = source_.layout.TableFieldNames[7].toLatin1();
  // A 240-character value goes into a field widened to hold it; record 220 is shortened so nothing
  // is refused.
  setColumn(7, note.constData(), QString(240, QLatin1Char('m')));
  setColumn(220, note.constData(), QStringLiteral("short"));
  ASSERT_TRUE(output_->WriteRecords(kUniqueRecords, path("crm.mdb"))) << lastShown().toStdString();
  const ReadBack back = readDbf(path("UniqueRecords.dbf"), 7, false);
  ASSERT_EQ(back.rows.size(), 230u);
  // rows[6] is ref 7.
  EXPECT_EQ(back.rows[6].values[6], QString(240, QLatin1Char('m')));
  EXPECT_EQ(back.rows[0].values[6], QStringLiteral("Customer since 2019"));
}

TEST_F(FileOutputTest, RefusalsAndFailuresLeaveEveryFileAsItWas) {
  const QString source = path("people.csv");
  writeBytes(source, lines(70, [](int i) { return personLine(i, ",", false); }));
  ASSERT_TRUE(loadSource(source));
  const QByteArray sourceBytes = readAll(source);

  struct Case {
    QString target;
    const char* text;
  };
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.txt")));
  // The source given through "/./" is still refused, so paths are compared after they are
  // resolved. A missing folder and an existing folder as the target both fail when the file is
  // created.
  const Case cases[] = {
      // The source itself, also by another spelling of its path.
      {source, "The output file cannot be the source file itself. Please choose another name."},
      {dir_.path() + QStringLiteral("/./people.csv"), "The output file cannot be the source file itself. Please choose another name."},
      {path("no such folder/out.txt"), "Cannot create output file - it may be locked by another application"},
      {path("folder.txt"), "Cannot create output file - it may be locked by another application"},
  };
  for (const Case& c : cases) {
    prompt_.clearShown();
    EXPECT_FALSE(output_->WriteRecords(kUniqueRecords, c.target));
    // Each refusal shows exactly one message, captioned "Error", that names the file.
    ASSERT_EQ(prompt_.shown().size(), 1u);
    EXPECT_TRUE(lastShown().startsWith(QLatin1String(c.text))) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains(QFileInfo(c.target).fileName())) << lastShown().toStdString();  // the file is named
    EXPECT_EQ(lastCaption(), QStringLiteral("Error"));
  }
  EXPECT_EQ(readAll(source), sourceBytes);
  EXPECT_TRUE(QFileInfo(path("folder.txt")).isDir());
  // Neither a refusal nor a failure leaves a temporary file behind.
  EXPECT_TRUE(QDir(dir_.path()).entryList(QStringList{QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty());

  // An earlier output is replaced whole.
  const QString out = path("out.txt");
  writeBytes(out, "an older output");
  // The older content is replaced, not appended to: exactly 70 records follow.
  ASSERT_TRUE(output_->WriteRecords(kUniqueRecords, out));
  EXPECT_EQ(textLines(out, false).size(), 70);
  // A closed work table is opened for the output.
  work_->CloseWorkTable1();
  // Nothing is deleted here, so an all-records output of the reopened table also has 70 lines.
  ASSERT_TRUE(output_->WriteRecords(kAllRecords, out));
  EXPECT_EQ(textLines(out, false).size(), 70);
}

TEST_F(FileOutputTest, ExportStatisticsAndTheStatusPanel) {
  // Record 5's NAME fills its width of 10, which gives truncation 1. Records 6 and 7's empty
  // source values are not counted, because the blank counts look at the generated NAME, ADDRESS1
  // and POSTCODE columns.
  const QString source = path("people.dbf");
  import::testing::writeDbf(source, {{"NAME", 10}, {"ADDRESS1", 20}, {"POSTCODE", 8}}, 40, [](int r) {
    // Record 5 fills its NAME width; records 6 and 7 have no address or postcode.
    return QStringList{r == 5 ? QStringLiteral("Abcdefghij") : QStringLiteral("Ann %1").arg(r),
                       r == 6 ? QString() : QStringLiteral("1 Low Road"), r == 7 ? QString() : QStringLiteral("BA1 1AA")};
  });
  ASSERT_TRUE(loadSource(source));
  // Roles OTHER: NAME, ADDRESS1 and POSTCODE of the table are the source's
  // OTHER columns, so the table's own NAME, ADDRESS1 and POSTCODE columns
  // are the added and generated ones: set them as the import would.
  tables::Table* t = work_->WorkTable1();
  ASSERT_TRUE(t->hasField(QStringLiteral("NAME")));
  // Ref 8 gets no generated name, ref 9 no address or postcode, and ref 10 no postcode: this gives
  // blankNames 1, blankAddress1 1 and blankPostcodes 2.
  for (int ref = 1; ref <= 40; ++ref) {
    if (ref != 8) setColumn(ref, "NAME", QStringLiteral("ANN"));
    if (ref != 9 && t->hasField(QStringLiteral("ADDRESS1"))) setColumn(ref, "ADDRESS1", QStringLiteral("1 LOW ROAD"));
    if (ref != 9 && ref != 10 && t->hasField(QStringLiteral("POSTCODE"))) setColumn(ref, "POSTCODE", QStringLiteral("BA1 1AA"));
  }
  setColumn(40, "DELFLAG", QStringLiteral("A"));
  // A stop request after record 30 ends the output there.
  QObject::connect(status_.get(), &services::TStatus::changed, [&] {
    // The stop request is made when the panel shows 30 records, so ref 40, the deleted one, is
    // never read and skipped stays 0.
    if (status_->display().recordsSoFar == QLatin1String("30")) status_->StopClick();
  });
  ASSERT_TRUE(output_->WriteRecords(kUniqueRecords, path("out.dbf")));
  const ExportStatistics& s = output_->Statistics();
  EXPECT_EQ(s.read, 30);
  EXPECT_EQ(s.written, 30);
  EXPECT_EQ(s.skipped, 0);
  EXPECT_EQ(s.blankNames, 1);
  EXPECT_EQ(s.blankAddress1, 1);
  EXPECT_EQ(s.blankPostcodes, 2);
  EXPECT_EQ(s.truncation, 1);
  EXPECT_EQ(tables::DbfReader(path("out.dbf")).recordCount(), 30);
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("30 records have been output!\n\nThe records are in the file:\n")));  // the message still comes

  const services::StatusDisplay& d = status_->display();
  EXPECT_EQ(d.panel, services::StatusPanel::Export);
  EXPECT_EQ(d.stepType, QStringLiteral("Export"));
  EXPECT_EQ(d.bar(services::ExportBar::RecordsOutput).value, 30);
  EXPECT_EQ(d.bar(services::ExportBar::RecordsOutput).maxValue, 30);
  EXPECT_EQ(d.bar(services::ExportBar::BlankPostcodes).value, 2);
  EXPECT_EQ(d.bar(services::ExportBar::Truncation).value, 1);
  // 30 records read of 40 gives 30 × 100 / 40 = 75.
  EXPECT_EQ(d.stepBar.value, 75);  // 30 of 40 records

  // Without a stop, the deleted record is skipped.
  ASSERT_TRUE(QObject::disconnect(status_.get(), &services::TStatus::changed, nullptr, nullptr));
  ASSERT_TRUE(output_->WriteRecords(kUniqueRecords, path("out.dbf")));
  // Without the stop, all 40 records are read, the deleted ref 40 is skipped, and the step bar
  // reaches 100.
  EXPECT_EQ(output_->Statistics().read, 40);
  EXPECT_EQ(output_->Statistics().skipped, 1);
  EXPECT_EQ(status_->display().stepBar.value, 100);
}

TEST_F(FileOutputTest, AHeaderLineThatCannotBeReadAgainIsReported) {
  const QString source = path("people.csv");
  writeBytes(source, "Title,Name,Address,Town,Postcode,Note\r\n" + lines(70, [](int i) { return personLine(i, ",", false); }));
  ASSERT_TRUE(loadSource(source, true));
  // Removing the source after the load makes its header line impossible to read again.
  ASSERT_TRUE(QFile::remove(source));
  ASSERT_TRUE(output_->WriteRecords(kUniqueRecords, path("out.csv")));
  // The output starts with the first record: 70 lines and no header.
  EXPECT_EQ(textLines(path("out.csv"), true).size(), 70);
  EXPECT_TRUE(lastShown().contains(QStringLiteral("header line could not be read again"))) << lastShown().toStdString();
}

}  // namespace
}  // namespace twinsift::output
