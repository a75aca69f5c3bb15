/*
 * Exercises RecogniseSource through the ImportTest fixture: each case writes a file into the
 * fixture's folder, calls recognise, and checks the result code, the layout description left in
 * source_.layout, the sample lines and the messages the prompt recorded. Text, dBase, Excel (.xlsx
 * and .xls) and Access sources are covered, both recognised and refused. Each refusal must show
 * its caption, its fixed text, a File: line with the path, and the reason. TableChoiceScript
 * answers the table choice with a preset name and records what was offered, so tests can see
 * whether the choice was asked at all.
 */
#include "import/source_recognition.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include "import/import_test_support.h"
#include "support/without_superuser.h"

namespace twinsift::import {
namespace {

using testing::ImportTest;
using testing::lines;
using testing::personCsv;
using testing::writeBytes;

// Returns the preset answer, where an empty answer means the user cancelled, and keeps the names
// last offered; tests clear `offered` themselves when they need to see that nothing was asked.
class TableChoiceScript : public TableChoice {
 public:
  QString Choose(const QStringList& names) override {
    offered = names;
    return answer;
  }
  QStringList offered;
  QString answer;
};

class RecognitionTest : public ImportTest {};

TEST_F(RecognitionTest, ADelimitedFileWithCrLfLfOrCrLineEnds) {
  // CR LF, LF alone and CR alone must each give the same layout and samples; the same file name is
  // rewritten on each pass.
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    const QString file = path("list.csv");
    writeBytes(file, lines(60, personCsv, eol));
    const Recognition r = recognise(file);
    ASSERT_EQ(r.result, 0) << eol << lastShown().toStdString();
    const LayoutDescription& l = source_.layout;
    EXPECT_EQ(l.FormatName, QStringLiteral("Delimited"));
    EXPECT_EQ(l.Delimiter, QLatin1Char(','));
    // personCsv yields seven comma-separated values per line; FieldWidths and SampleStarts are
    // indexed from 1 by field, so index 4 is the quoted address.
    EXPECT_EQ(l.FieldCount, 7);
    // Every line quotes its address: QuotedText, and the quotes are not counted in the width.
    EXPECT_TRUE(l.QuotedText);
    EXPECT_EQ(l.QuoteChar, QLatin1Char('"'));
    EXPECT_EQ(l.FieldWidths[4], QStringLiteral("60 High Street, Clifton").size());
    EXPECT_EQ(l.SampleStarts[1][4], 17);  // after Mr,John,Smith1," the address starts at 17
    EXPECT_EQ(r.sampleLines.size(), 60);
    EXPECT_EQ(r.sampleLines[0], QString::fromLatin1(personCsv(1)));  // no line end left
    // A recognised file shows no message at all.
    EXPECT_TRUE(prompt_.shown().empty());
  }
}

// 250 lines, more than kMaxSampleLines, so the sample stops at that limit; the accented letters
// are two-byte UTF-8 sequences, which make the encoding Utf8 and count as one character each.
TEST_F(RecognitionTest, AtMostTwoHundredSampleLinesAndUtf8IsConverted) {
  const QString file = path("utf8.txt");
  writeBytes(file, lines(250, [](int i) { return QByteArray("Zo\xC3\xAB,Caf\xC3\xA9,") + QByteArray::number(i) + ",x,y"; }));
  const Recognition r = recognise(file);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.encoding, TextEncoding::Utf8);
  EXPECT_EQ(r.sampleLines.size(), kMaxSampleLines);
  EXPECT_EQ(r.sampleLines[0], QString::fromUtf8("Zoë,Café,1,x,y"));
  EXPECT_EQ(source_.layout.FieldWidths[2], 4);  // characters, not bytes
}

TEST_F(RecognitionTest, LinesOfEqualLengthAreFixedWidthEvenWithCommas) {
  const QString file = path("fixed.dat");
  // Every line is 37 characters: a 13-character value such as SMITH,J,0,A,B padded to 16 plus two
  // spaces, HIGH ST padded to 10 plus two spaces, then BS8 1AB; equal lengths make it fixed width
  // despite the commas in the first column.
  writeBytes(file, lines(130, [](int i) {
               return QStringLiteral("%1  %2  %3").arg(QStringLiteral("SMITH,J,%1,A,B").arg(i % 10), -16).arg(QStringLiteral("HIGH ST"), -10).arg(QStringLiteral("BS8 1AB")).toLatin1();
             }));
  const Recognition r = recognise(file);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(source_.layout.FormatName, QStringLiteral("Fixed Width"));
  EXPECT_EQ(source_.layout.FieldCount, 3);
  // The two spaces between columns count in the column before them: 16 + 2 = 18 and 10 + 2 = 12,
  // while the last column is 7 with nothing after it.
  EXPECT_EQ(source_.layout.FieldWidths[1], 18);
  EXPECT_EQ(source_.layout.FieldWidths[2], 12);
  EXPECT_EQ(source_.layout.FieldWidths[3], 7);
}

TEST_F(RecognitionTest, AValueWiderThanAColumnHoldsGetsWidth254) {
  const QString file = path("wide.csv");
  writeBytes(file, lines(60, [](int i) { return personCsv(i) + (i == 7 ? "," + QByteArray(300, 'w') : ",short"); }));
  const Recognition r = recognise(file);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(source_.layout.FieldWidths[8], 254);
  // widthsCapped counts fields, not lines or values: one field was capped.
  EXPECT_EQ(r.widthsCapped, 1);
}

TEST_F(RecognitionTest, BadTextFilesAreRefusedWithTheFileAndTheReason) {
  QByteArray xlsx;
  {
    testing::writeXlsx(path("real.xlsx"), {{"S", {{"a", "b"}}}});
    QFile f(path("real.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    xlsx = f.readAll();
  }
  // A UTF-16 little-endian byte-order mark followed by 3000 copies of a, comma, CR, LF in UTF-16.
  QByteArray utf16("\xFF\xFE");
  for (int i = 0; i < 3000; ++i) utf16 += QByteArray("a\0,\0\r\0\n\0", 8);
  // At least 6000 bytes and no line end anywhere, above kMinTextBytes, so only the missing line
  // ends can refuse it.
  QByteArray noLineEnd;
  while (noLineEnd.size() < 6000) noLineEnd += "a,b,c,d,";
  // Sixty lines of words without commas; used twice over below so that the file passes the byte
  // minimum and fails only on its format.
  const QByteArray prose = lines(60, [](int i) { return "This is sentence number " + QByteArray::number(i * 7) + " of a story"; });

  struct Case {
    const char* name;
    QByteArray bytes;
    int result;
    const char* caption;
    const char* text;    // part of the fixed text
    const char* reason;  // part of the detail
  };
  // Each case gives the file name, its bytes, the expected result, caption, part of the fixed text
  // and part of the detail. small.csv is one byte under the 4000-byte minimum; long.csv follows 60
  // good lines with one a byte over TextLineReader::kMaxLineBytes; few.csv is padded so that its
  // refusal comes from having 39 lines, one under kMinSampleLines, and not from its size.
  const Case cases[] = {
      {"empty.csv", "", -1, "Error opening file", "does not contain enough records.", "The file is empty."},
      {"small.csv", lines(60, personCsv).left(3999), -1, "Error opening file", "does not contain enough records.", "3999 bytes"},
      {"binary.csv", xlsx, -1, "Error opening file", "does not recognise its format", "Excel workbook (.xlsx)"},
      {"utf16.txt", utf16, -1, "Error opening file", "does not recognise its format", "UTF-16"},
      {"oneline.csv", noLineEnd, -1, "Error opening file", "does not recognise its format", "No line ends"},
      {"long.csv", lines(60, personCsv) + QByteArray(TextLineReader::kMaxLineBytes + 1, 'x') + "\r\n", -1, "Error opening file",
       "does not recognise its format", "Line 61 is longer than the 262144 bytes"},
      {"quote.csv", lines(60, [](int i) { return i == 7 ? QByteArray("Mr,John,\"Smith,1 High St,Bath,BS1,x") : personCsv(i); }), -1,
       "Error opening file", "a quote that is not closed", "Line 7 opens a quote"},
      {"few.csv", lines(39, [](int i) { return personCsv(i) + "," + QByteArray(60, 'p'); }), -1, "Too Few Records",
       "too few records", "It has 39 lines"},
      {"prose.txt", prose + prose, -2, "Unrecognised File Format", "neither delimited nor fixed width", "No line holds a delimiter"},
      // Numbers in three columns: delimited, but by too few commas.
      {"numbers.csv", lines(400, [](int i) { return QByteArray::number(i) + "," + QByteArray::number(i * 7 % 1000) + ".25,3"; }),
       -2, "Unrecognised File Format", "neither delimited nor fixed width", "Its lines hold only 3 fields, separated by \",\""},
      // Mostly LF, a bare CR past the sample lines: read line by line it
      // would run two records together.
      {"mixed.csv", lines(300, [](int i) { return i == 250 ? personCsv(i) + "\r" + personCsv(i + 1000) : personCsv(i); }, "\n"), -1,
       "Error opening file", "its lines end in different ways", "line 1 ends with LF, but line 250 ends with CR."},
  };
  // Each refused file is expected to show exactly one message with caption, fixed text, File: line
  // and reason, while lastMessage keeps only the fixed text.
  for (const Case& c : cases) {
    const QString file = path(c.name);
    writeBytes(file, c.bytes);
    const Recognition r = recognise(file);
    EXPECT_EQ(r.result, c.result) << c.name;
    ASSERT_EQ(prompt_.shown().size(), 1u) << c.name;
    EXPECT_EQ(lastCaption(), QLatin1String(c.caption)) << c.name;
    EXPECT_TRUE(lastShown().contains(QLatin1String(c.text))) << c.name << ": " << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains(QStringLiteral("File: ") + file)) << c.name;
    EXPECT_TRUE(lastShown().contains(QLatin1String(c.reason))) << c.name << ": " << lastShown().toStdString();
    EXPECT_TRUE(r.lastMessage.contains(QLatin1String(c.text))) << c.name;
  }
}

TEST_F(RecognitionTest, AMissingFileAndAFolderAreRefused) {
  // Nothing is written at gone.csv, so it does not exist; a folder given a CSV-like name is
  // refused with its own reason.
  EXPECT_EQ(recognise(path("gone.csv")).result, -1);
  EXPECT_TRUE(lastShown().contains(QStringLiteral("Twinsift cannot open this file."))) << lastShown().toStdString();
  QDir(dir_.path()).mkdir(QStringLiteral("folder.csv"));
  EXPECT_EQ(recognise(path("folder.csv")).result, -1);
  EXPECT_TRUE(lastShown().contains(QStringLiteral("It is a folder"))) << lastShown().toStdString();
}

// Writes a dBase table of the given fields (name and width) and record count; each value is the
// field name, a space and the record number from 1, e.g. SURNAME 3 for the third record.
void writePeopleDbf(const QString& file, const std::vector<std::pair<const char*, int>>& fields, int records) {
  testing::writeDbf(file, fields, records, [&](int r) {
    QStringList v;
    for (std::size_t k = 0; k < fields.size(); ++k) v << QStringLiteral("%1 %2").arg(QLatin1String(fields[k].first)).arg(r);
    return v;
  });
}

using twinsift::test_support::WithoutSuperuserRights;

TEST_F(RecognitionTest, AFileWithoutReadPermission) {
  const QString csv = path("locked.csv");
  writeBytes(csv, lines(60, personCsv));
  const QString dbf = path("locked.dbf");
  writePeopleDbf(dbf, {{"SURNAME", 20}}, 45);
  const QString xlsx = path("locked.xlsx");
  testing::writeXlsx(xlsx, {{"People", {{"Name"}, {"Ann"}}}});
  const QString mdb = path("locked.mdb");
  testing::writeMdb(mdb, {testing::peopleTable("People", 45)});
  const QString xls = path("locked.xls");
  ASSERT_TRUE(QFile::copy(testing::fixture("people.xls"), xls));
  // Others may pass through the folder; nobody may read the files.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ExeGroup | QFileDevice::ExeOther);
  // Each file keeps only the owner's write permission, so even the owner cannot open it for
  // reading, while execute on the folder lets the path be reached.
  for (const QString& file : {csv, dbf, xlsx, xls, mdb}) QFile::setPermissions(file, QFileDevice::WriteOwner);

  // Each kind is refused with the system's reason, never taken for a damaged file.
  for (const QString& file : {csv, dbf, xlsx, xls, mdb}) {
    Recognition r;
    {
      // Only the recognise call runs while this object exists; where rights cannot be given up,
      // the whole test is skipped at its first file.
      WithoutSuperuserRights user;
      if (!user.ok()) GTEST_SKIP() << "the superuser reads any file, and cannot act as another user here";
      r = recognise(file);
    }
    EXPECT_EQ(r.result, -1) << file.toStdString();
    ASSERT_EQ(prompt_.shown().size(), 1u) << file.toStdString();
    EXPECT_EQ(lastCaption(), QStringLiteral("Error opening file"));
    EXPECT_TRUE(lastShown().contains(QStringLiteral("File: ") + file)) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains(QStringLiteral("Permission denied"))) << lastShown().toStdString();
  }
}

TEST_F(RecognitionTest, TheWorkTableItselfIsRefused) {
  // Names are compared upper-cased, so both spellings are refused; the content is ordinary CSV,
  // which shows that the name alone decides, with result -6.
  for (const char* name : {"twtemp.dbf", "TWTEMP.db"}) {
    writeBytes(path(name), lines(60, personCsv));
    EXPECT_EQ(recognise(path(name)).result, -6) << name;
    EXPECT_EQ(lastCaption(), QStringLiteral("Work Table Chosen"));
  }
}

TEST_F(RecognitionTest, DBaseTablesAndTheOnesThisSystemWroteOut) {
  struct Case {
    std::vector<std::pair<const char*, int>> fields;
    bool previouslyProcessed;
    int nameColumn;
  };
  // Case one has none of the generated columns. Case two has NAME, NAME1 and NAME2FOUND, so it
  // counts as previously processed, with NAME as column 2. Case three has NAME and NAME1 but no
  // NAME2FOUND: it is not previously processed, yet NameColumn is still 1.
  const Case cases[] = {
      {{{"SURNAME", 20}, {"TOWN", 15}}, false, 0},
      {{{"SURNAME", 20}, {"NAME", 40}, {"NAME1", 5}, {"NAME2FOUND", 1}}, true, 2},
      {{{"NAME", 40}, {"NAME1", 5}}, false, 1},
  };
  for (const Case& c : cases) {
    const QString file = path("people.dbf");
    writePeopleDbf(file, c.fields, 45);
    const Recognition r = recognise(file);
    ASSERT_EQ(r.result, 0) << lastShown().toStdString();
    const LayoutDescription& l = source_.layout;
    EXPECT_EQ(l.FormatName, QStringLiteral("FoxPro"));
    EXPECT_EQ(l.FieldCount, static_cast<int>(c.fields.size()));
    EXPECT_EQ(l.PreviouslyProcessed, c.previouslyProcessed);
    EXPECT_EQ(l.NameColumn, c.nameColumn);
    EXPECT_EQ(l.SourceFieldNames[0], QLatin1String(c.fields[0].first));
    EXPECT_EQ(l.FieldWidths[1], c.fields[0].second);
    // In a table the second field starts right after the first, at 1 plus its width: 21 for
    // SURNAME of width 20.
    EXPECT_EQ(l.SampleStarts[200][2], 1 + c.fields[0].second);
    EXPECT_EQ(r.sampleLines.size(), 45);
    // Values padded to their widths, concatenated.
    EXPECT_TRUE(r.sampleLines[2].startsWith(QStringLiteral("%1 3").arg(QLatin1String(c.fields[0].first)).leftJustified(c.fields[0].second) +
                                            QLatin1String(c.fields[1].first)));
  }
}

TEST_F(RecognitionTest, BadDBaseFiles) {
  const QString few = path("few.dbf");
  writePeopleDbf(few, {{"SURNAME", 20}}, 12);
  const QString text = path("text.dbf");
  writeBytes(text, lines(60, personCsv));
  const QString cut = path("cut.dbf");
  writePeopleDbf(cut, {{"SURNAME", 20}}, 45);
  QFile(cut).resize(QFileInfo(cut).size() - 100);
  const QString empty = path("empty.dbf");
  writeBytes(empty, "");
  const std::pair<QString, const char*> cases[] = {
      {few, "It has 12 records"}, {text, "not a dBase or FoxPro table"}, {cut, "cut short"}, {empty, "empty"}};
  for (const auto& [file, reason] : cases) {
    EXPECT_EQ(recognise(file).result, -1) << reason;
    EXPECT_TRUE(lastShown().contains(QLatin1String(reason))) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains(file));
  }
}

// A name row, then rows numbered from 1; the empty second name becomes F2 after its position, and
// the amount is i times 2.5, e.g. 2.5 for row 1.
std::vector<QStringList> people(int rows) {
  std::vector<QStringList> out = {{"Name", "", "Amount"}};
  for (int i = 1; i <= rows; ++i) out.push_back({QStringLiteral("John Smith %1").arg(i), QStringLiteral("x"), QString::number(i * 2.5)});
  return out;
}

TEST_F(RecognitionTest, AnExcelWorkbookWithOneSheetIsReadWithoutAsking) {
  TableChoiceScript choice;
  ctx_.tableChoice = &choice;
  const QString file = path("one.xlsx");
  // 44 data rows after the name row, above the 40 needed, on a single sheet, so no choice is
  // offered.
  testing::writeXlsx(file, {{"People", people(44)}});
  const Recognition r = recognise(file);
  ASSERT_EQ(r.result, 0) << lastShown().toStdString();
  EXPECT_TRUE(choice.offered.isEmpty());
  const LayoutDescription& l = source_.layout;
  EXPECT_EQ(l.FormatName, QStringLiteral("Excel"));
  EXPECT_EQ(source_.SourceTable, QStringLiteral("People"));
  EXPECT_EQ(l.SourceFieldNames, (std::vector<QString>{"Name", "F2", "Amount"}));
  // Sizeless columns: half as wide again as the longest sampled value, 10 to 127 of it.
  EXPECT_EQ(l.FieldWidths[1], 13 * 3 / 2);  // "John Smith 44"
  EXPECT_EQ(l.FieldWidths[2], 15);
  // Only data rows are sample lines: 44, without the name row.
  EXPECT_EQ(r.sampleLines.size(), 44);
  EXPECT_EQ(r.sampleLines[0], QStringLiteral("John Smith 1").leftJustified(19) + QStringLiteral("x").leftJustified(15) +
                                  QStringLiteral("2.5").leftJustified(15));
}

TEST_F(RecognitionTest, AWorkbookWithTwoSheetsAsksWhichOne) {
  TableChoiceScript choice;
  ctx_.tableChoice = &choice;
  const QString xlsx = path("two.xlsx");
  // The empty sheet sits between the two filled ones, so its absence from the offer is visible.
  testing::writeXlsx(xlsx, {{"First", people(41)}, {"Empty", {}}, {"Second", people(50)}}, true);
  // The same workbook in the Excel 97-2003 format.
  for (const QString& file : {xlsx, testing::fixture("sheets.xls")}) {
    SCOPED_TRACE(file.toStdString());
    // Set again on each pass, because the end of the previous pass clears it to test the cancel.
    choice.answer = QStringLiteral("Second");
    Recognition r = recognise(file);
    ASSERT_EQ(r.result, 0) << lastShown().toStdString();
    EXPECT_EQ(choice.offered, (QStringList{"First", "Second"}));  // a sheet with no cell is no table
    EXPECT_EQ(source_.SourceTable, QStringLiteral("Second"));
    // Second has 50 rows, so the last sample line, index 49, is its row 50.
    EXPECT_EQ(r.sampleLines.size(), 50);
    EXPECT_TRUE(r.sampleLines[49].startsWith(QStringLiteral("John Smith 50"))) << r.sampleLines[49].toStdString();
    // An empty answer cancels the choice: result 1 and no message shown.
    choice.answer.clear();
    EXPECT_EQ(recognise(file).result, 1);
    EXPECT_TRUE(prompt_.shown().empty());
  }
}

TEST_F(RecognitionTest, TheExcel97Fixture) {
  // The fixture has 42 data rows, and its first value keeps the accented letters.
  const Recognition r = recognise(testing::fixture("people.xls"));
  ASSERT_EQ(r.result, 0) << lastShown().toStdString();
  EXPECT_EQ(source_.layout.FormatName, QStringLiteral("Excel"));
  EXPECT_EQ(source_.layout.SourceFieldNames, (std::vector<QString>{"Name", "Address", "Town", "Postcode", "Amount"}));
  EXPECT_EQ(r.sampleLines.size(), 42);
  EXPECT_TRUE(r.sampleLines[0].startsWith(QString::fromUtf8("Zoë Café"))) << r.sampleLines[0].toStdString();
}

TEST_F(RecognitionTest, AnAccessDatabaseOffersItsOwnTablesAndReadsTheChosenOne) {
  TableChoiceScript choice;
  ctx_.tableChoice = &choice;
  const QString file = path("people.mdb");
  // Access 2000 and later keep text in UTF-16 and a text column's size in
  // bytes; Access 97 in the code page, its size in characters.
  for (testing::JetVersion version : {testing::JetVersion::Jet3, testing::JetVersion::Jet4}) {
    SCOPED_TRACE(version == testing::JetVersion::Jet3 ? "Access 97" : "Access 2000");
    // Two tables of 45 and 41 rows, both above the 40 minimum, so the choice is asked with both
    // names.
    testing::writeMdb(file, {testing::peopleTable("People", 45), testing::peopleTable("Towns", 41)}, version);
    choice.answer = QStringLiteral("People");
    const Recognition r = recognise(file);
    ASSERT_EQ(r.result, 0) << lastShown().toStdString();
    EXPECT_EQ(choice.offered, (QStringList{"People", "Towns"}));  // the system catalog is not offered
    const LayoutDescription& l = source_.layout;
    EXPECT_EQ(l.FormatName, QStringLiteral("Access"));
    EXPECT_EQ(source_.SourceTable, QStringLiteral("People"));
    EXPECT_EQ(l.SourceFieldNames, (std::vector<QString>{"Name", "Town", "Notes", "Amount"}));
    // Text columns keep their size in characters; the memo and the number have
    // none: half as wide again as the longest sampled value, 10 to 127 of it.
    EXPECT_EQ(l.FieldWidths[1], 40);
    EXPECT_EQ(l.FieldWidths[2], 30);
    // The memo's longest sampled value, Customer since 2019, has 19 characters: 19 * 3 / 2 = 28.
    EXPECT_EQ(l.FieldWidths[3], 19 * 3 / 2);  // "Customer since 2019"
    EXPECT_EQ(l.FieldWidths[4], 15);
    EXPECT_EQ(r.sampleLines.size(), 45);
    EXPECT_EQ(r.sampleLines[0], QString::fromUtf8("Zoë Café").leftJustified(40) + QStringLiteral("Bath").leftJustified(30) +
                                    QStringLiteral("Customer since 2019").leftJustified(28) + QStringLiteral("10").leftJustified(15));
    EXPECT_TRUE(prompt_.shown().empty());
  }

  // The same two-table database, now answered with nothing: result 1.
  choice.answer.clear();
  EXPECT_EQ(recognise(file).result, 1);  // the choice cancelled

  // With one table of its own nothing is asked.
  const QString single = path("single.mdb");
  testing::writeMdb(single, {testing::peopleTable("Customers", 40)});
  choice.offered.clear();
  ASSERT_EQ(recognise(single).result, 0) << lastShown().toStdString();
  EXPECT_TRUE(choice.offered.isEmpty());
  EXPECT_EQ(source_.SourceTable, QStringLiteral("Customers"));
  EXPECT_FALSE(source_.layout.PreviouslyProcessed);

  // A table with this system's generated columns NAME, NAME1 and NAME2FOUND.
  using Type = testing::JetColumn::Type;
  // NAME is the second column here, so NameColumn is 2; the 40 rows meet the minimum exactly.
  testing::JetTable processed{"Deduplicated",
                              {{"SURNAME", Type::Text, 30}, {"NAME", Type::Text, 40}, {"NAME1", Type::Text, 5}, {"NAME2FOUND", Type::Text, 1}},
                              {}};
  for (int i = 1; i <= 40; ++i) processed.rows.push_back({"Smith", "J Smith", "SMITH", "N"});
  testing::writeMdb(path("processed.mdb"), {processed});
  ASSERT_EQ(recognise(path("processed.mdb")).result, 0) << lastShown().toStdString();
  EXPECT_TRUE(source_.layout.PreviouslyProcessed);
  EXPECT_EQ(source_.layout.NameColumn, 2);
}

TEST_F(RecognitionTest, BadWorkbooksAndDatabases) {
  const QString text = path("text.xlsx");
  writeBytes(text, lines(60, personCsv));
  const QString textXls = path("text.xls");
  writeBytes(textXls, lines(60, personCsv));
  const QString textMdb = path("text.mdb");
  writeBytes(textMdb, lines(60, personCsv));
  const QString emptyMdb = path("empty.mdb");
  writeBytes(emptyMdb, "");
  const QString noSheets = path("blank.xlsx");
  testing::writeXlsx(noSheets, {{"Sheet1", {}}});
  const QString few = path("few.xlsx");
  testing::writeXlsx(few, {{"S", people(20)}});
  const QString noTables = path("blank.mdb");
  testing::writeMdb(noTables, {});
  const QString fewRows = path("few.mdb");
  testing::writeMdb(fewRows, {testing::peopleTable("People", 39)});
  // The misnamed text files test each reader's own unreadable-file text; the blank workbook's only
  // sheet has no cell; 20 and 39 rows fall under the 40 minimum; blank.mdb has no tables of its
  // own.
  struct Case {
    QString file;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {text, "Twinsift can not read this Excel file.", "not an Excel workbook (.xlsx)"},
      {textXls, "Twinsift can not read this Excel file.", "not an Excel 97-2003 workbook (.xls)"},
      {textMdb, "Twinsift cannot read this Access database.", "not an Access database"},
      {emptyMdb, "Twinsift cannot open this file.", "The file is empty."},
      {noSheets, "it holds no tables", "No sheet of the workbook holds any cell."},
      {testing::fixture("blank.xls"), "it holds no tables", "No sheet of the workbook holds any cell."},
      {few, "too few records", "It has 20 rows"},
      {noTables, "it holds no tables", "The database has no tables of its own."},
      {fewRows, "too few records", "It has 39 rows"},
  };
  // Every case fails with -1 and shows exactly one message naming the file, its fixed text and its
  // reason.
  for (const Case& c : cases) {
    EXPECT_EQ(recognise(c.file).result, -1) << c.reason;
    ASSERT_EQ(prompt_.shown().size(), 1u) << c.reason;
    EXPECT_TRUE(lastShown().contains(QLatin1String(c.text))) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains(QLatin1String(c.reason))) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains(c.file));
  }
}

}  // namespace
}  // namespace twinsift::import
