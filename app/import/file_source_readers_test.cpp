#include "import/file_source_readers.h"

#include <QDir>

#include "import/import_test_support.h"
#include "import/source_error.h"

namespace twinsift::import {
namespace {

using testing::ImportTest;
using testing::lines;
using testing::personCsv;
using testing::writeBytes;

class ReadersTest : public ImportTest {
 protected:
  // Recognises and loads `file`; the recognition must pass.
  int recogniseAndLoad(const QString& file, bool header = false) {
    const Recognition r = recognise(file);
    EXPECT_EQ(r.result, 0) << lastShown().toStdString();
    source_.layout.HeaderFlag = header;
    source_.layout.HeaderLines = header ? 1 : 0;
    return load(file);
  }
};

TEST_F(ReadersTest, DelimitedLinesWithAHeaderAndEitherLineEnd) {
  for (const char* eol : {"\r\n", "\n"}) {
    const QString file = path("list.csv");
    writeBytes(file, "Title,First,Last,Address,Town,Postcode,Note" + QByteArray(eol) + lines(150, personCsv, eol));
    *loader_ = testing::RecordingSink(work_.get());
    EXPECT_EQ(recogniseAndLoad(file, true), 151) << eol;
    // The header takes reference 1 and gives no row.
    EXPECT_EQ(work_->WorkTable1()->recordCount(), 150);
    EXPECT_EQ(loader_->records.front(), 2);
    EXPECT_EQ(loader_->begun, 150);
    EXPECT_EQ(stored(2, 3), QStringLiteral("Smith1"));
    EXPECT_EQ(stored(2, 4), QStringLiteral("1 High Street, Clifton"));  // the quoted comma stays
    EXPECT_EQ(stored(151, 7), QStringLiteral("Customer since 2019"));
    // Every value passed, in source order, once per record.
    ASSERT_EQ(loader_->passed.size(), 150u * 7);
    EXPECT_EQ(std::vector<int>(loader_->passed.begin(), loader_->passed.begin() + 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(loader_->lastBytes, QFileInfo(file).size());
    EXPECT_TRUE(prompt_.shown().empty());
  }
}

TEST_F(ReadersTest, ExtraValuesHaveNoColumnAndAreReportedLongValuesAreKeptWhole) {
  // Past the 200 sample lines: a line with two values more than the layout,
  // and a value wider than a column holds; one such value in the sample too.
  const QString file = path("wide.csv");
  writeBytes(file, lines(260, [](int i) {
               if (i == 250) return personCsv(i) + ",extra,more";
               if (i == 7 || i == 255) return QByteArray(300, 'w') + "," + personCsv(i).mid(3);
               return personCsv(i);
             }));
  EXPECT_EQ(recogniseAndLoad(file), 260);
  EXPECT_EQ(source_.layout.FieldCount, 7);
  EXPECT_EQ(source_.layout.FieldWidths[1], 254);
  EXPECT_EQ(loader_->passed.size(), 260u * 7);
  EXPECT_EQ(stored(250, 7), QStringLiteral("Customer since 2019"));
  // A column is shown 254 wide at most, but keeps the value whole.
  EXPECT_EQ(stored(7, 1), QString(300, QLatin1Char('w')));
  EXPECT_EQ(stored(255, 1), QString(300, QLatin1Char('w')));
  EXPECT_EQ(readers_->LinesWithExtraValues(), 1);
  EXPECT_EQ(readers_->FirstLineWithExtraValues(), 250);
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("1 line holds more than the file's columns (the first is line 250)")))
      << lastShown().toStdString();
  EXPECT_TRUE(lastShown().contains(file));
}

TEST_F(ReadersTest, FixedWidthFieldsByTheirWidths) {
  const QString file = path("fixed.sdf");
  writeBytes(file, lines(130, [](int i) {
               return QStringLiteral("%1  %2  %3").arg(QStringLiteral("SMITH J%1").arg(i % 10), -10).arg(QStringLiteral("HIGH ST"), -10).arg(QStringLiteral("BS8 1AB")).toLatin1();
             }));
  EXPECT_EQ(recogniseAndLoad(file), 130);
  EXPECT_EQ(source_.layout.FormatName, QStringLiteral("Fixed Width"));
  EXPECT_EQ(stored(3, 1), QStringLiteral("SMITH J3"));  // trailing spaces are not kept
  EXPECT_EQ(stored(3, 2), QStringLiteral("HIGH ST"));
  EXPECT_EQ(stored(3, 3), QStringLiteral("BS8 1AB"));
  EXPECT_TRUE(prompt_.shown().empty());
  // Past the 200 sample lines, two lines longer than the layout: the text
  // past the last field is reported, trailing spaces are not.
  writeBytes(file, lines(230, [](int i) {
               const QByteArray tail = i == 210 ? "  extra" : i == 220 ? "    " : "";
               return QStringLiteral("%1  %2  %3").arg(QStringLiteral("SMITH J%1").arg(i % 10), -10).arg(QStringLiteral("HIGH ST"), -10).arg(QStringLiteral("BS8 1AB")).toLatin1() + tail;
             }));
  EXPECT_EQ(recogniseAndLoad(file), 230);
  EXPECT_EQ(readers_->LinesWithExtraValues(), 1);
  EXPECT_EQ(readers_->FirstLineWithExtraValues(), 210);
}

TEST_F(ReadersTest, BadLinesAfterTheSampleStopTheLoadAndLeaveNothingUsable) {
  struct Case {
    const char* name;
    QByteArray bad;
    const char* reason;
  };
  const Case cases[] = {
      {"quote.csv", "Mr,Ann,\"Jones,1 Low Rd,Bath,BA1,x", "Line 250 opens a quote and ends inside it."},
      {"long.csv", QByteArray(TextLineReader::kMaxLineBytes + 5, 'x'), "Line 250 is longer than the 262144 bytes"},
  };
  for (const Case& c : cases) {
    const QString file = path(c.name);
    writeBytes(file, lines(300, [&](int i) { return i == 250 ? c.bad : personCsv(i); }));
    ASSERT_EQ(recognise(file).result, 0);
    bool thrown = false;
    try {
      load(file);
    } catch (const SourceError& e) {
      thrown = true;
      EXPECT_TRUE(e.detail().contains(QLatin1String(c.reason))) << e.detail().toStdString();
    }
    EXPECT_TRUE(thrown) << c.name;
    EXPECT_EQ(lastCaption(), QStringLiteral("Error reading file"));
    EXPECT_TRUE(lastShown().contains(file));
    // The work table is closed and incomplete: no shared handle can be had.
    EXPECT_EQ(work_->WorkTable1(), nullptr);
    EXPECT_THROW(tables::Table::open(work_->TablePath(), tables::Table::Mode::Shared), tables::TableError);
  }
}

TEST_F(ReadersTest, ASourceThatCannotBeOpenedWhenLoadingStopsTheLoad) {
  const QString file = path("list.csv");
  writeBytes(file, lines(60, personCsv));
  ASSERT_EQ(recognise(file).result, 0);
  // Replaced by a folder between the wizard and the loading.
  QFile::remove(file);
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("list.csv")));
  EXPECT_THROW(load(file), SourceError);
  EXPECT_EQ(lastCaption(), QStringLiteral("Error reading file"));
  EXPECT_TRUE(lastShown().contains(QStringLiteral("File: ") + file)) << lastShown().toStdString();
  EXPECT_EQ(work_->WorkTable1(), nullptr);
}

TEST_F(ReadersTest, AStopRequestEndsTheLoadInGoodOrder) {
  const QString file = path("list.csv");
  writeBytes(file, lines(100, personCsv));
  loader_->stopAfter = 5;
  EXPECT_EQ(recogniseAndLoad(file), 5);
  ASSERT_NE(work_->WorkTable1(), nullptr);
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 5);
  EXPECT_TRUE(work_->WorkTable1()->isComplete());

  // The window hears Stop through the status object's event pump, which the
  // reader runs between records.
  loader_->stopAfter = 0;
  int pumped = 0;
  status_->SetEventPump([&] {
    ++pumped;
    status_->StopClick();
  });
  EXPECT_EQ(recogniseAndLoad(file), 1);
  EXPECT_EQ(pumped, 1);
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 1);
  status_->SetEventPump(nullptr);
}

TEST_F(ReadersTest, DBaseRecords) {
  const QString file = path("people.dbf");
  testing::writeDbf(file, {{"SURNAME", 20}, {"TOWN", 15}}, 45, [](int r) {
    return QStringList{QString::fromUtf8("Brontë %1").arg(r), QStringLiteral("  Leeds")};
  });
  EXPECT_EQ(recogniseAndLoad(file), 45);
  EXPECT_EQ(loader_->records.front(), 1);
  EXPECT_EQ(stored(45, 1), QString::fromUtf8("Brontë 45"));
  EXPECT_EQ(stored(1, 2), QStringLiteral("  Leeds"));  // leading spaces of a character value stay
  EXPECT_EQ(loader_->passed.size(), 90u);
}

TEST_F(ReadersTest, ExcelRowsAreNumberedAsTheSheetsRows) {
  std::vector<QStringList> rows = {{"Name", "Amount", "Town"}};
  for (int i = 1; i <= 45; ++i)
    rows.push_back(i == 10 ? QStringList{} : QStringList{QStringLiteral("Ann %1").arg(i), QString::number(i + 0.25), QStringLiteral("Bath")});
  for (bool inlineStrings : {false, true}) {
    const QString file = path("book.xlsx");
    testing::writeXlsx(file, {{"People", rows}}, inlineStrings);
    *loader_ = testing::RecordingSink(work_.get());
    // The name row is row 1; a row missing from the sheet is an empty record.
    EXPECT_EQ(recogniseAndLoad(file), 46);
    EXPECT_EQ(loader_->records.front(), 2);
    EXPECT_EQ(stored(2, 1), QStringLiteral("Ann 1"));
    EXPECT_EQ(stored(2, 2), QStringLiteral("1.25"));
    EXPECT_EQ(stored(11, 1), QString());
    EXPECT_EQ(stored(12, 1), QStringLiteral("Ann 11"));
    EXPECT_EQ(stored(46, 3), QStringLiteral("Bath"));
  }
}

TEST_F(ReadersTest, ExcelDatesBooleansAndNumbersAsText) {
  const QString file = path("typed.xlsx");
  std::vector<QStringList> rows = {{"When", "Stamp", "Flag", "Big", "Small"}};
  for (int r = 1; r <= 40; ++r)
    rows.push_back({QStringLiteral("d:2024-01-%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0')), QStringLiteral("t:1999-12-31 13:30:15"),
                    QStringLiteral("b:%1").arg(r % 2), QStringLiteral("1234567"), QStringLiteral("0.1")});
  testing::writeXlsx(file, {{"Typed", rows}});
  EXPECT_EQ(recogniseAndLoad(file), 41);
  EXPECT_EQ(stored(2, 1), QStringLiteral("2024-01-02"));
  EXPECT_EQ(stored(2, 2), QStringLiteral("1999-12-31 13:30:15"));
  EXPECT_EQ(stored(2, 3), QStringLiteral("TRUE"));
  EXPECT_EQ(stored(3, 3), QStringLiteral("FALSE"));
  EXPECT_EQ(stored(2, 4), QStringLiteral("1234567"));
  EXPECT_EQ(stored(2, 5), QStringLiteral("0.1"));
}

TEST_F(ReadersTest, TheExcel97Fixture) {
  EXPECT_EQ(recogniseAndLoad(testing::fixture("people.xls")), 43);
  EXPECT_EQ(stored(2, 1), QString::fromUtf8("Zoë Café"));
  EXPECT_EQ(stored(2, 5), QStringLiteral("10"));
  EXPECT_EQ(stored(6, 5), QStringLiteral("12.5"));
  EXPECT_EQ(stored(43, 3), QStringLiteral("Bath"));
}

// 150 rows fill several data pages of the database; the last has a memo
// longer than any column holds.
TEST_F(ReadersTest, AccessRows) {
  const QString file = path("people.mdb");
  testing::JetTable people = testing::peopleTable("People", 150);
  people.rows.back()[2] = std::string(300, 'n');
  testing::writeMdb(file, {people});
  EXPECT_EQ(recogniseAndLoad(file), 150);
  EXPECT_EQ(loader_->records.front(), 1);  // no header row
  EXPECT_EQ(loader_->records.back(), 150);
  EXPECT_EQ(loader_->passed.size(), 150u * 4);
  EXPECT_EQ(stored(1, 1), QString::fromUtf8("Zoë Café"));
  EXPECT_EQ(stored(1, 3), QStringLiteral("Customer since 2019"));
  EXPECT_EQ(stored(2, 3), QString());  // a null memo
  EXPECT_EQ(stored(150, 1), QStringLiteral("John Smith 150"));
  EXPECT_EQ(stored(150, 4), QStringLiteral("1500"));
  // A memo column is shown as wide as its longest sampled value allows (127
  // of it, half as wide again); the long memo is kept whole.
  EXPECT_EQ(source_.layout.FieldWidths[3], 190);
  EXPECT_EQ(stored(150, 3), QString(300, QLatin1Char('n')));
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(ReadersTest, AccessRowsOfTheAccess97Format) {
  const QString file = path("people97.mdb");
  testing::writeMdb(file, {testing::peopleTable("People", 150)}, testing::JetVersion::Jet3);
  EXPECT_EQ(recogniseAndLoad(file), 150);
  EXPECT_EQ(loader_->passed.size(), 150u * 4);
  EXPECT_EQ(stored(1, 1), QString::fromUtf8("Zoë Café"));  // from the Windows-1252 code page
  EXPECT_EQ(stored(2, 3), QString());
  EXPECT_EQ(stored(149, 3), QStringLiteral("Customer since 2019"));
  EXPECT_EQ(stored(150, 4), QStringLiteral("1500"));
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(ReadersTest, AnAccessSourceThatCannotBeOpenedStopsTheLoad) {
  // The database was replaced by a file that is not one after the wizard.
  const QString file = path("list.mdb");
  writeBytes(file, lines(60, personCsv));
  source_.Reset();
  source_.layout.FormatName = QStringLiteral("Access");
  source_.layout.FieldCount = 2;
  source_.SourceTable = QStringLiteral("People");
  EXPECT_THROW(load(file), SourceError);
  EXPECT_EQ(lastCaption(), QStringLiteral("Error reading file"));
  EXPECT_TRUE(lastShown().contains(QStringLiteral("not an Access database")));
}

}  // namespace
}  // namespace twinsift::import
