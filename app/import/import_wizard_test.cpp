/*
 * Tests for the import wizard. Opening a list guesses each column's role and whether there is a
 * header line, and loading fills the work table with generated columns, counters and status
 * display figures. Most tests run through the WizardTest fixture, which supplies the wizard, its
 * source layout, work tables, engine host, status display, scripted prompt and matching
 * parameters, and call open or Open before Load. The free functions behind role sufficiency,
 * matching level, file information and sample cells are also checked directly on hand-built
 * layouts.
 */
#include "import/import_wizard.h"

#include "enginehost/engine_calls.h"
#include "tables/dbf_file.h"
#include "tables/row_blobs.h"
#include "import/import_wizard_fixture.h"

namespace twinsift::import {
namespace {

using testing::Lines;
using testing::People;
using testing::WizardTest;

// No quoting is added, so each value must be free of commas; the People generators supply none, so
// each value stays one field.
QString Csv(const QStringList& values) { return values.join(QLatin1Char(',')); }

// Realistic lists, 120 records each.
QString UkSplitNames(bool header) {
  // The header line ends in CR LF like every line from Lines, so with a header the text has 121
  // lines and without it 120.
  return (header ? QStringLiteral("Title,Forename,Surname,Street,Locality,Town,Postcode,Telephone\r\n") : QString()) +
         Lines(120, [](int i) {
           return Csv({People::title(i), People::forename(i), People::surname(i), People::street(i), People::locality(i),
                       People::town(i), People::postcode(i), People::telephone(i)});
         });
}

class GuessOnSamples : public WizardTest {};

// Each case gives a list, the roles expected in column order, and whether its first line should be
// taken as a header.
TEST_F(GuessOnSamples, UkListsGetTheRolesAPersonWouldChoose) {
  struct Case {
    const char* name;
    QString text;
    QStringList roles;
    bool header;
  };
  const Case cases[] = {
      {"split names with a header", UkSplitNames(true),
       {"PREFIX", "FORENAMES", "SURNAME", "ADDRESS", "ADDRESS", "ADDRESS", "POSTCODE", "TELEPHONE"}, true},
      {"split names without a header", UkSplitNames(false),
       {"PREFIX", "FORENAMES", "SURNAME", "ADDRESS", "ADDRESS", "ADDRESS", "POSTCODE", "TELEPHONE"}, false},
      {"whole names with e-mail", Lines(120, [](int i) {
         // Title, forename and surname share one field here, so the expected role is the single
         // ADDRESSEE instead of three name parts.
         return Csv({People::title(i) + QLatin1Char(' ') + People::forename(i) + QLatin1Char(' ') + People::surname(i),
                     People::street(i), People::town(i), People::postcode(i), People::email(i)});
       }),
       {"ADDRESSEE", "ADDRESS", "ADDRESS", "POSTCODE", "EMAIL"}, false},
      {"forenames and surname, no title", Lines(120, [](int i) {
         return Csv({People::forename(i), People::surname(i), People::street(i), People::locality(i), People::postcode(i)});
       }),
       {"FORENAMES", "SURNAME", "ADDRESS", "ADDRESS", "POSTCODE"}, false},
      {"companies", Lines(120, [](int i) {
         return Csv({People::company(i), People::street(i), People::town(i), People::postcode(i), People::telephone(i)});
       }),
       {"COMPANY", "ADDRESS", "ADDRESS", "POSTCODE", "TELEPHONE"}, false},
  };
  // SCOPED_TRACE tags any failure with the case name; every case reopens the same file name, so
  // each open must replace the previous guess.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open("list.csv", c.text);
    EXPECT_EQ(roles(), c.roles);
    EXPECT_EQ(source_.layout.HeaderFlag, c.header);
    // HeaderLines follows HeaderFlag: one line when a header is found, none otherwise.
    EXPECT_EQ(source_.layout.HeaderLines, c.header ? 1 : 0);
    EXPECT_TRUE(wizard_.RolesSufficient());
  }
}

// nationality_ is assigned before WizardTest::SetUp runs, so whatever that setup builds from it
// sees US rather than its own value.
class UsGuess : public WizardTest {
 protected:
  void SetUp() override {
    nationality_ = QStringLiteral("US");
    WizardTest::SetUp();
  }
};

TEST_F(UsGuess, UsListWithZipAndPhone) {
  // No header: "City" and "State" are address words, so a header naming
  // them would not be taken for one.
  open("us.csv", Lines(120, [](int i) {
                   return Csv({People::title(i), People::forename(i), People::surname(i), People::usStreet(i),
                               People::usCity(i), People::usState(i), People::zip(i), People::usPhone(i)});
                 }));
  // Under US the name and postcode roles take their own words: FIRST NAMES, LAST NAME and ZIP.
  EXPECT_EQ(roles(), (QStringList{"PREFIX", "FIRST NAMES", "LAST NAME", "ADDRESS", "ADDRESS", "ADDRESS", "ZIP", "TELEPHONE"}));
  EXPECT_FALSE(source_.layout.HeaderFlag);
  // Checks the order of the wizard's role list: FIRST NAMES sits exactly two entries before OTHER.
  EXPECT_EQ(wizard_.Roles().indexOf(QStringLiteral("FIRST NAMES")), wizard_.Roles().indexOf(QStringLiteral("OTHER")) - 2);
  // The engine itself reports the data's nationality, which confirms the fixture's US setting
  // reached it.
  EXPECT_EQ(get_text(engine_->Engine(), &lorvex::ILorvex2::get_nationality_of_data, "n"), "US");
}

TEST_F(WizardTest, TheUkSampleListImportsEndToEnd) {
  const QString sample = QStringLiteral(TWINSIFT_SOURCE_DIR "/samples/import/uk_customers.csv");
  // Open returns 0 on success; the sample's first line is expected to be taken as a header.
  ASSERT_EQ(wizard_.Open(sample), 0);
  EXPECT_EQ(roles(), (QStringList{"PREFIX", "FORENAMES", "SURNAME", "ADDRESS", "ADDRESS", "ADDRESS", "POSTCODE", "TELEPHONE"}));
  EXPECT_TRUE(source_.layout.HeaderFlag);
  ASSERT_EQ(wizard_.Load(false), 0);
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 61);
  // Every one of the 61 records has a postcode, and the three sex counters together cover all 61,
  // so each record is counted exactly once.
  EXPECT_EQ(source_.counters.postcodePresent, 61);
  EXPECT_EQ(source_.counters.male + source_.counters.female + source_.counters.sexUnknown, 61);
  EXPECT_TRUE(work_->HasField(QStringLiteral("AREA_TEL")));
  // A clean end-to-end run raises no prompt at all.
  EXPECT_TRUE(prompt_.shown().empty());
}

// Generating the records on worker threads gives the table, statistics and
// display one thread gives, row for row.
TEST_F(WizardTest, WorkerThreadsLoadWhatOneThreadLoads) {
  const QString sample = QStringLiteral(TWINSIFT_SOURCE_DIR "/samples/uk_sample.csv");
  // Each run sets the worker count, reopens and reloads the same file, then returns every row's
  // texts in cursor order and a fixed list of counters and display values, so two runs can be
  // compared whole.
  auto load = [&](int workers) {
    wizard_.SetWorkerThreads(workers);
    EXPECT_EQ(wizard_.Open(sample), 0);
    EXPECT_EQ(wizard_.Load(false), 0);
    std::vector<std::vector<QString>> rows;
    for (tables::Cursor c = work_->WorkTable1()->cursor(); !c.atEnd(); c.next()) rows.push_back(c.record().texts());
    const ImportCounters& k = source_.counters;
    const services::StatusDisplay& d = status_->display();
    const std::vector<qint64> figures = {k.surnamesFound, k.forenamesFound, k.male, k.female, k.sexUnknown,
                                         k.companyPresent, k.address1Present, k.postcodePresent,
                                         k.telephonePresent, d.jobGauge, d.stepBar.value,
                                         d.bar(services::ImportBar::Forenames).value, d.bar(services::ImportBar::Male).value};
    return std::make_pair(rows, figures);
  };
  // Zero workers is the single-thread baseline that the threaded runs must reproduce.
  const auto alone = load(0);
  ASSERT_EQ(alone.first.size(), 3000u);
  // More than four loader batches are needed so that the work is actually split across workers
  // instead of fitting in one batch.
  ASSERT_GT(alone.first.size(), 4 * EngineRecordLoader::kBatchRecords);
  for (const int workers : {1, 2}) {
    const auto withWorkers = load(workers);
    // The row vectors are compared whole, order included, so threads must not reorder records.
    EXPECT_TRUE(withWorkers.first == alone.first) << workers << " workers";
    EXPECT_EQ(withWorkers.second, alone.second) << workers << " workers";
  }
}

// Readers that record which one the loader chose and yield two records.
class FakeReaders : public SourceReaders {
 public:
  int ReadDelimited(const ImportSource&, RecordSink& sink) override { return read(sink, "Delimited"); }
  int ReadFixedWidth(const ImportSource&, RecordSink& sink) override { return read(sink, "Fixed Width"); }
  int ReadDBase(const ImportSource&, RecordSink& sink) override { return read(sink, "dBase"); }
  int ReadDatabase(const ImportSource&, RecordSink& sink) override { return read(sink, "Database"); }
  QString used;

 private:
  int read(RecordSink& sink, const char* which) {
    used = QLatin1String(which);
    SourceRecord r;
    for (int ref = 1; ref <= 2; ++ref) {
      r.number = ref + 1;  // after a header line
      r.fields = {QStringLiteral("Mr John Smith %1").arg(ref), QStringLiteral("%1 High Street").arg(ref),
                  QStringLiteral("BS8 1AB")};
      sink.Take(r);
    }
    // Load is expected to return this value, and the status display shows it as the record count.
    return 3;
  }
};

TEST_F(WizardTest, TheLoaderReadsThroughTheFormatsReaderAndOwnsTheRows) {
  // The layout is built by hand instead of by Open; roles and widths are stored from index 1, so
  // slot 0 is never set.
  source_.Reset();
  source_.layout.FieldCount = 3;
  const char* roles[] = {"ADDRESSEE", "ADDRESS", "POSTCODE"};
  for (int i = 1; i <= 3; ++i) {
    source_.layout.RoleNames[static_cast<std::size_t>(i)] = QLatin1String(roles[i - 1]);
    source_.layout.FieldWidths[static_cast<std::size_t>(i)] = 30;
  }
  std::vector<int> widths;
  // NameColumns yields the column names and fills widths with one width per column, and both feed
  // the work table's columns for UK.
  const SourceColumnNames names = source_.NameColumns(&widths);
  work_->CreateTable(WorkTableColumns(names, widths, QStringLiteral("UK")));
  source_.SourceFile = path("list.txt");
  // The source file only has to exist for Load to call a reader; its content is never read here.
  testing::WriteText(source_.SourceFile, QStringLiteral("header\n"));

  EngineRecordLoader loader(*work_, *engine_, status_.get());
  FakeReaders readers;
  // Pairs of format name and the reader it must select: FoxPro goes to the dBase reader, Access
  // and Excel to the database reader, and an empty format name falls back to Delimited.
  const std::pair<const char*, const char*> dispatch[] = {
      {"Fixed Width", "Fixed Width"}, {"FoxPro", "dBase"}, {"Access", "Database"}, {"Excel", "Database"},
      {"Delimited", "Delimited"},     {"", "Delimited"}};
  for (const auto& [format, reader] : dispatch) {
    source_.layout.FormatName = QLatin1String(format);
    EXPECT_EQ(loader.Load(source_, readers, true), 3) << format;
    EXPECT_EQ(readers.used, QLatin1String(reader)) << format;
  }
  // Each load empties the table first; afterwards it is complete and shared,
  // each row generated, referenced by its record number and saved.
  tables::Table* t = work_->WorkTable1();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->mode(), tables::Table::Mode::Shared);
  EXPECT_EQ(t->recordCount(), 2);
  // UNIQUE_REF is the record number padded to ten digits, so record 3, the second fake record, is
  // "0000000003".
  const auto row = t->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("0000000003")});
  ASSERT_TRUE(row);
  const tables::Record r = t->read(*row);
  EXPECT_EQ(r.text(0), QStringLiteral("Mr John Smith 2"));
  // POST_OUT takes the outward part of "BS8 1AB", and SEX comes out as M for a name with the title
  // Mr.
  EXPECT_EQ(r.text(t->fieldIndex(QStringLiteral("POST_OUT"))), QStringLiteral("BS8"));
  EXPECT_EQ(r.text(t->fieldIndex(QStringLiteral("SEX"))), QStringLiteral("M"));
  ASSERT_NE(work_->SavedRecords(), nullptr);
  EXPECT_TRUE(work_->SavedRecords()->has(*row));
  EXPECT_EQ(work_->SavedRecords()->count(), 2);
  EXPECT_EQ(source_.counters.postcodePresent, 2);
  EXPECT_EQ(source_.counters.male, 2);
  EXPECT_EQ(status_->display().recordCount, QStringLiteral("3"));
  EXPECT_EQ(status_->display().stepType, QStringLiteral("Import"));

  // A source that is gone loads nothing, and the reader is not asked.
  source_.SourceFile = path("gone.txt");
  readers.used.clear();
  EXPECT_EQ(loader.Load(source_, readers, true), 0);
  EXPECT_TRUE(readers.used.isEmpty());
  EXPECT_EQ(source_.FileSize, 0);
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 0);
}

// A dBase table of people, with the given extra fields at the end.
void WriteDbf(const QString& file, int records, const std::vector<const char*>& extra = {}) {
  std::vector<tables::DbfField> fields = {{QStringLiteral("CUSTOMER"), 'C', 40, 0},
                                          {QStringLiteral("STREET"), 'C', 40, 0},
                                          {QStringLiteral("TOWN"), 'C', 30, 0},
                                          {QStringLiteral("POSTCODE"), 'C', 8, 0}};
  for (const char* name : extra) fields.push_back({QLatin1String(name), 'C', 10, 0});
  tables::DbfWriter w(file, fields);
  for (int i = 0; i < records; ++i) {
    QStringList values = {People::title(i) + QLatin1Char(' ') + People::forename(i) + QLatin1Char(' ') + People::surname(i),
                          People::street(i), People::town(i), People::postcode(i)};
    for (std::size_t k = 0; k < extra.size(); ++k) values << QStringLiteral("X");
    w.append(values);
  }
  w.close();
}

TEST_F(WizardTest, ADBaseTableByItsFieldNamesWithoutAHeaderLine) {
  WriteDbf(path("people.dbf"), 50);
  // A .dbf opens as FoxPro, and roles are guessed from its field names and contents.
  ASSERT_EQ(wizard_.Open(path("people.dbf")), 0);
  EXPECT_EQ(source_.layout.FormatName, QStringLiteral("FoxPro"));
  EXPECT_EQ(roles(), (QStringList{"ADDRESSEE", "ADDRESS", "ADDRESS", "POSTCODE"}));
  // The field names serve as headers, yet HeaderFlag stays false because there is no header line
  // to skip.
  EXPECT_FALSE(source_.layout.HeaderFlag);
  EXPECT_EQ(source_.layout.FieldWidths[1], 40);  // a table's widths are its own
  EXPECT_EQ(wizard_.HeaderNames(), (QStringList{"CUSTOMER", "STREET", "TOWN", "POSTCODE"}));
  QString error;
  // The lowercase "town" still finds the TOWN field, so header-name lookup ignores case.
  EXPECT_TRUE(wizard_.SetRoleFor(QStringLiteral("town"), QStringLiteral("CITY"), &error)) << error.toStdString();
  ASSERT_EQ(wizard_.Load(false), 0);
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 50);
  // With no header line the first record takes reference 1.
  EXPECT_TRUE(work_->WorkTable1()->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("0000000001")}).has_value());
  EXPECT_EQ(source_.counters.postcodePresent, 50);
  EXPECT_EQ(source_.layout.TableFieldNames[3], QStringLiteral("ADDRESS2"));  // CITY is stored as an address line
}

TEST_F(WizardTest, APreviouslyProcessedTableShowsItsGeneratedColumnsAsOther) {
  // Extra fields named NAME, NAME1 and NAME2FOUND mark the table as output of an earlier run.
  WriteDbf(path("done.dbf"), 50, {"NAME", "NAME1", "NAME2FOUND"});
  ASSERT_EQ(wizard_.Open(path("done.dbf")), 0);
  ASSERT_TRUE(source_.layout.PreviouslyProcessed);
  // Those generated fields are given OTHER, so they are not imported as data again.
  EXPECT_EQ(roles(), (QStringList{"ADDRESSEE", "ADDRESS", "ADDRESS", "POSTCODE", "OTHER", "OTHER", "OTHER"}));
}

TEST_F(WizardTest, DelimitedFieldsAreWidenedByRole) {
  open("list.csv", UkSplitNames(true));
  // Widths are indexed from 1 by column: PREFIX and SURNAME 30, ADDRESS 50, POSTCODE 10, TELEPHONE
  // 30.
  const auto& w = source_.layout.FieldWidths;
  EXPECT_EQ(w[1], 30);  // PREFIX
  EXPECT_EQ(w[3], 30);  // SURNAME
  EXPECT_EQ(w[4], 50);  // ADDRESS
  EXPECT_EQ(w[7], 10);  // POSTCODE
  EXPECT_EQ(w[8], 30);  // TELEPHONE
  // After opening, the wizard's current column is the first one.
  EXPECT_EQ(source_.layout.CurrentColumn, 1);
}

TEST_F(WizardTest, LoadingFillsTheGeneratedColumnsAndTheStatistics) {
  // With a header, 121 lines give 120 records.
  open("list.csv", UkSplitNames(true));
  ASSERT_EQ(wizard_.Load(false), 0);
  tables::Table* t = work_->WorkTable1();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->recordCount(), 120);
  // The header took reference 1.
  EXPECT_FALSE(t->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("0000000001")}).has_value());
  const auto first = t->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("0000000002")});
  ASSERT_TRUE(first.has_value());
  const tables::Record r = t->read(*first);
  auto value = [&](const char* column) { return r.text(t->fieldIndex(QLatin1String(column))); };
  // Record 0 of the list: Mr John Smith, 1 High Street, ..., B14 1AB, 01632 960000.
  EXPECT_EQ(value("PREFIX"), People::title(0));
  EXPECT_EQ(value("SURNAME"), People::surname(0));
  EXPECT_EQ(value("ADDRESS1"), People::street(0));
  // NAME is compared without regard to case, so only the surname's presence is checked, not its
  // formatting.
  EXPECT_TRUE(value("NAME").contains(People::surname(0).toUpper(), Qt::CaseInsensitive)) << value("NAME").toStdString();
  EXPECT_EQ(value("SEX"), QStringLiteral("M"));
  EXPECT_EQ(value("NAME2FOUND"), QStringLiteral("Y"));
  EXPECT_FALSE(value("NAME_KEY").isEmpty());
  EXPECT_FALSE(value("ADD_KEY").isEmpty());
  // Record 0's postcode "B14 1AB" must split into POST_OUT "B14" and POST_IN "1AB", which join
  // back with one space.
  EXPECT_EQ(value("POST_OUT") + QLatin1Char(' ') + value("POST_IN"), People::postcode(0).toUpper());
  EXPECT_FALSE(value("LOCAL_TEL").isEmpty());
  EXPECT_FALSE(value("FLAG").isEmpty());
  // COY_NAME is always created as a column, even though this list has no company.
  EXPECT_EQ(t->fieldIndex(QStringLiteral("COY_NAME")) >= 0, true);
  EXPECT_TRUE(value("COY_NAME").isEmpty());  // no COMPANY column

  const ImportCounters& c = source_.counters;
  EXPECT_EQ(c.male + c.female + c.sexUnknown, 120);
  EXPECT_GT(c.male, 0);
  EXPECT_GT(c.female, 0);
  EXPECT_EQ(c.surnamesFound, 120);
  // The counts agree with the columns written.
  int male = 0, female = 0, found = 0;
  tables::Cursor cur = t->cursor();
  for (cur.first(); !cur.atEnd(); cur.next()) {
    const QString sex = cur.text(t->fieldIndex(QStringLiteral("SEX")));
    male += sex == QLatin1String("M");
    female += sex == QLatin1String("F");
    // Only a leading Y counts as found, matching the NAME2FOUND value checked above.
    found += cur.text(t->fieldIndex(QStringLiteral("NAME2FOUND"))).startsWith(QLatin1Char('Y'));
  }
  EXPECT_EQ(c.male, male);
  EXPECT_EQ(c.female, female);
  EXPECT_EQ(c.forenamesFound, found);
  EXPECT_GT(found, 0);
  EXPECT_EQ(c.postcodePresent, 120);
  EXPECT_EQ(c.address1Present, 120);
  EXPECT_EQ(c.telephonePresent, 120);
  EXPECT_EQ(c.companyPresent, 0);
  EXPECT_EQ(c.addressTruncation, 0);
  // The status display ends with the whole file read and the bars filled.
  const services::StatusDisplay& d = status_->display();
  // The job gauge is expected to end at 25 once the whole file has been read.
  EXPECT_EQ(d.jobGauge, 25);
  EXPECT_EQ(d.bar(services::ImportBar::Postcode).value, 120);
  EXPECT_EQ(d.bar(services::ImportBar::Surname).maxValue, 121);  // the record count, header line included
  EXPECT_EQ(d.bar(services::ImportBar::Male).value, c.male);
}

TEST_F(WizardTest, WholeNamesOrAssembledPartsReachTheEngine) {
  // Addressee given in some records, blank in others: the parts fill in.
  open("list.csv", QStringLiteral("Addressee,Title,Forename,Surname,Street,Town,Postcode\r\n") + Lines(120, [](int i) {
                     // Odd records carry a whole name; even ones carry three spaces, which must
                     // count as blank so that the parts are used.
                     const QString whole = i % 2 ? QStringLiteral("Dr Jane Walker") : QStringLiteral("   ");
                     return Csv({whole, People::title(i), People::forename(i), People::surname(i), People::street(i),
                                 People::town(i), People::postcode(i)});
                   }));
  // Roles are set by 1-based column number: Addressee, Title, Forename and Surname take the first
  // four.
  for (int k = 1; k <= 4; ++k) wizard_.SetRole(k, QStringList{"ADDRESSEE", "PREFIX", "FORENAMES", "SURNAME"}[k - 1]);
  ASSERT_EQ(wizard_.Load(false), 0);
  tables::Table* t = work_->WorkTable1();
  auto name = [&](int ref) {
    const auto row = t->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("%1").arg(ref, 10, 10, QLatin1Char('0'))});
    return row ? t->read(*row).text(t->fieldIndex(QStringLiteral("NAME"))) : QStringLiteral("<none>");
  };
  EXPECT_TRUE(name(3).contains(QStringLiteral("Walker"), Qt::CaseInsensitive)) << name(3).toStdString();  // record 1: given
  EXPECT_TRUE(name(2).contains(People::surname(0), Qt::CaseInsensitive)) << name(2).toStdString();  // record 0: assembled
}

TEST_F(WizardTest, ACompanyOnlyListSwitchesTheLevelToCompany) {
  open("coy.csv", Lines(120, [](int i) {
         return Csv({People::company(i), People::street(i), People::town(i), People::postcode(i), People::telephone(i)});
       }));
  ASSERT_EQ(roles()[0], QStringLiteral("COMPANY"));
  ASSERT_EQ(wizard_.Load(false), 0);
  // A list with a company but no name switches matching to Company level and turns off gender and
  // premise matching.
  EXPECT_EQ(parameters_->MatchingLevel(), QStringLiteral("Company"));
  EXPECT_FALSE(parameters_->MatchGender());
  EXPECT_FALSE(parameters_->MatchPremise());
  EXPECT_EQ(source_.counters.companyPresent, 120);

  // A batch run given its level keeps it.
  parameters_->SetMatchingLevel(QStringLiteral("Household (address)"));
  // The second argument false is what stops Load from changing the level the batch run set.
  ASSERT_EQ(wizard_.Load(false, false), 0);
  EXPECT_EQ(parameters_->MatchingLevel(), QStringLiteral("Household (address)"));
  parameters_->SetMatchingLevel(QStringLiteral("Company"));

  // A list of people afterwards brings the level back to Person.
  open("people.csv", UkSplitNames(false));
  ASSERT_EQ(wizard_.Load(false), 0);
  EXPECT_EQ(parameters_->MatchingLevel(), QStringLiteral("Person (contact)"));
  EXPECT_TRUE(parameters_->MatchGender());
}

TEST(LevelForColumns, CompanyWithoutNamesOrNoCompanyUnderTheCompanyLevel) {
  struct Case {
    QStringList roles;
    const char* level;
    // want is an empty string when LevelForColumns should return no change.
    const char* want;  // empty: stays
    bool gender;
  };
  const Case cases[] = {
      {{"COMPANY", "ADDRESS", "POSTCODE"}, "Person (contact)", "Company", false},
      {{"COMPANY", "INITIALS", "ADDRESS", "POSTCODE"}, "Household (address)", "Company", false},  // initials are no name
      {{"COMPANY", "SURNAME", "ADDRESS", "POSTCODE"}, "Person (contact)", "", false},
      {{"ADDRESSEE", "ADDRESS", "POSTCODE"}, "Company", "Person (contact)", true},
      {{"ADDRESSEE", "ADDRESS", "POSTCODE"}, "Family (surname)", "", false},
  };
  for (const Case& c : cases) {
    LayoutDescription l;
    l.FieldCount = static_cast<int>(c.roles.size());
    // Roles go into slots 1 to FieldCount, the same 1-based layout the wizard uses.
    for (int k = 1; k <= l.FieldCount; ++k) l.RoleNames[static_cast<std::size_t>(k)] = c.roles[k - 1];
    const auto got = LevelForColumns(l, QLatin1String(c.level));
    // An empty want string means the result must be empty, so the level and gender checks are
    // skipped.
    if (!*c.want) {
      EXPECT_FALSE(got.has_value()) << c.level;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.level;
    EXPECT_EQ(got->level, QLatin1String(c.want));
    EXPECT_EQ(got->matchGender, c.gender);
  }
}

// Each case lists roles for a layout and whether they are enough: some name or a company, an
// address, and a postcode or zip.
TEST(RolesSufficient, ANameOrCompanyAnAddressAndAPostcodeOrZip) {
  struct Case {
    QStringList roles;
    bool pass;
  };
  const Case cases[] = {
      {{"SURNAME", "ADDRESS", "POSTCODE"}, true},
      {{"PREFIX", "ADDRESS", "ZIP"}, true},
      {{"COMPANY", "ADDRESS", "ZIP"}, true},
      {{"LAST NAME", "ADDRESS", "ZIP"}, true},
      {{"INITIALS", "ADDRESS", "POSTCODE"}, false},  // initials are no name
      {{"ADDRESSEE", "CITY", "STATE", "ZIP"}, false},  // city and state are no address here
      {{"ADDRESSEE", "ADDRESS", "TELEPHONE"}, false},
      {{"ADDRESS", "POSTCODE", "OTHER"}, false},
  };
  for (const Case& c : cases) {
    LayoutDescription l;
    l.FieldCount = static_cast<int>(c.roles.size());
    for (int k = 1; k <= l.FieldCount; ++k) l.RoleNames[static_cast<std::size_t>(k)] = c.roles[k - 1];
    EXPECT_EQ(RolesSufficient(l), c.pass) << c.roles.join(QLatin1Char(' ')).toStdString();
  }
  // The message's line breaks are LF then CR, in that order, at both the start and the end.
  EXPECT_TRUE(InsufficientRolesMessage().startsWith(QStringLiteral("For Twinsift to work, you must have: \n\r\n\r  - At least one Name")));
  EXPECT_TRUE(InsufficientRolesMessage().endsWith(QStringLiteral("\n\r\n\rSelect Cancel to abort the Import process for this file.")));
}

TEST_F(WizardTest, BatchRolesByNumberOrHeaderNameAndTheHeaderOverride) {
  open("list.csv", UkSplitNames(true));
  // HeaderNames is 0-based, so value(5) is the sixth header.
  EXPECT_EQ(wizard_.HeaderNames().value(5), QStringLiteral("Town"));
  QString error;
  // Both the header name and the role are matched without regard to case, and the role is stored
  // in capitals.
  EXPECT_TRUE(wizard_.SetRoleFor(QStringLiteral("town"), QStringLiteral("city"), &error)) << error.toStdString();
  EXPECT_TRUE(wizard_.SetRoleFor(QStringLiteral("8"), QStringLiteral("Fax"), &error)) << error.toStdString();
  // The US role is accepted under UK and is stored as FORENAMES, as the roles check below shows.
  EXPECT_TRUE(wizard_.SetRoleFor(QStringLiteral("2"), QStringLiteral("FIRST NAMES"), &error));  // the other nationality's name
  EXPECT_EQ(roles(), (QStringList{"PREFIX", "FORENAMES", "SURNAME", "ADDRESS", "ADDRESS", "CITY", "POSTCODE", "FAX"}));

  // A column number past the last is refused, and the message names the column count.
  EXPECT_FALSE(wizard_.SetRoleFor(QStringLiteral("9"), QStringLiteral("ZIP"), &error));
  EXPECT_EQ(error, QStringLiteral("There is no column 9: the file has 8 columns."));
  EXPECT_FALSE(wizard_.SetRoleFor(QStringLiteral("County"), QStringLiteral("ZIP"), &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("There is no column named \"County\"; the columns are: Title, Forename")));
  // An unknown role is refused with a list of the roles, which begins in alphabetical order.
  EXPECT_FALSE(wizard_.SetRoleFor(QStringLiteral("1"), QStringLiteral("NICKNAME"), &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("\"NICKNAME\" is not a role; the roles are: ADDRESS, ADDRESSEE")));

  // Turning the header off clears HeaderLines and the header names, so columns can then be named
  // only by number.
  wizard_.SetHeader(false);
  EXPECT_EQ(source_.layout.HeaderLines, 0);
  EXPECT_TRUE(wizard_.HeaderNames().isEmpty());
  EXPECT_FALSE(wizard_.SetRoleFor(QStringLiteral("Town"), QStringLiteral("CITY"), &error));
  EXPECT_EQ(error, QStringLiteral("There is no column named \"Town\": the file has no header line."));
  // Without the header the first line is a record.
  ASSERT_EQ(wizard_.Load(false), 0);
  // The former header line now loads as a record, giving 121.
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 121);
}

TEST_F(WizardTest, NoFileAMissingFileAndTheWorkTableAreRefused) {
  // An empty path opens the file dialog; with nothing scripted it counts as cancelled and Open
  // returns 1.
  EXPECT_EQ(wizard_.Open(QString()), 1);  // the open dialog cancelled
  ASSERT_FALSE(prompt_.shown().empty());
  EXPECT_EQ(prompt_.shown().back().kind, services::ScriptedPrompt::Kind::OpenFile);

  const QString missing = path("missing.csv");
  // A missing file also returns 1 and shows an error prompt that names the path.
  EXPECT_EQ(wizard_.Open(missing), 1);
  EXPECT_TRUE(prompt_.shown().back().text.contains(missing));
  EXPECT_EQ(prompt_.shown().back().caption, QStringLiteral("Error opening file"));

  // The prompt is scripted to answer the next open dialog with this path.
  prompt_.script(path("list.csv"));
  testing::WriteText(path("list.csv"), UkSplitNames(false));
  EXPECT_EQ(wizard_.Open(QString()), 0);  // the file chosen in the dialog
  EXPECT_EQ(wizard_.SourcePath(), path("list.csv"));

  testing::WriteText(path("TWTEMP.DBF"), UkSplitNames(false));
  // Opening TWTEMP.DBF is refused with -6 and leaves no sample lines.
  EXPECT_EQ(wizard_.Open(path("TWTEMP.DBF")), -6);
  EXPECT_TRUE(wizard_.SampleLines().isEmpty());

  testing::WriteText(path("short.csv"), QStringLiteral("a,b,c\r\n"));
  // A one-line file is refused with -1.
  EXPECT_EQ(wizard_.Open(path("short.csv")), -1);
}

TEST(FileInformation, LinesAndEditingByFormat) {
  // The arguments are the format, a table name and a flag; lines is indexed from 0 and the two
  // flags say whether widths can be edited and whether fields can be split or combined.
  const FileInformation fixed = FileInformationFor(QStringLiteral("Fixed Width"), QString(), false);
  EXPECT_EQ(fixed.lines[2], QStringLiteral("Field widths in this file will determine field locations."));
  EXPECT_TRUE(fixed.widthsEditable && fixed.splitCombine);
  const FileInformation delimited = FileInformationFor(QStringLiteral("Delimited"), QString(), true);
  EXPECT_EQ(delimited.lines[3], QStringLiteral("but fields may not be split or combined."));
  EXPECT_TRUE(delimited.widthsEditable);
  EXPECT_FALSE(delimited.splitCombine);
  // FoxPro is shown as dBase(DBF), and neither its widths nor its fields can be edited.
  const FileInformation dbf = FileInformationFor(QStringLiteral("FoxPro"), QString(), true);
  EXPECT_EQ(dbf.formatShown, QStringLiteral("dBase(DBF)"));
  EXPECT_EQ(dbf.lines[0], QStringLiteral("dBase (DBF) File Information"));
  EXPECT_EQ(dbf.lines[1], QStringLiteral(" "));
  EXPECT_FALSE(dbf.widthsEditable || dbf.splitCombine);
  // The Access table name is shown in capitals.
  EXPECT_EQ(FileInformationFor(QStringLiteral("Access"), QStringLiteral("Customers"), false).lines[3],
            QStringLiteral("Using table: CUSTOMERS"));
  EXPECT_EQ(FileInformationFor(QStringLiteral("Excel"), QString(), false).lines[2],
            QStringLiteral("Field widths in this file may not be changed."));
  // An unknown or empty format is reported as such and leaves both kinds of editing on.
  const FileInformation unknown = FileInformationFor(QString(), QString(), true);
  EXPECT_EQ(unknown.lines[0], QStringLiteral("Unknown file format"));
  EXPECT_TRUE(unknown.widthsEditable && unknown.splitCombine);  // as before
}

TEST(SampleCell, FixedByRunningStartDelimitedByTheLinesOwnPlace) {
  LayoutDescription fixed;
  fixed.FormatName = QStringLiteral("Fixed Width");
  fixed.FieldCount = 3;
  // Fixed-width cells follow running starts: widths 7, 6 and 6 put the columns at positions 0, 7
  // and 13.
  fixed.FieldWidths[1] = 7, fixed.FieldWidths[2] = 6, fixed.FieldWidths[3] = 6;
  const QString line = QStringLiteral("SMITH  JOHN  LONDON");
  EXPECT_EQ(SampleCell(fixed, line, 1, 1), QStringLiteral("SMITH  "));
  EXPECT_EQ(SampleCell(fixed, line, 1, 3), QStringLiteral("LONDON"));
  // Column 4 is past FieldCount, so the cell is empty.
  EXPECT_EQ(SampleCell(fixed, line, 1, 4), QString());

  LayoutDescription d;
  d.FormatName = QStringLiteral("Delimited");
  d.FieldCount = 2;
  d.FieldWidths[1] = d.FieldWidths[2] = 50;
  // Sample starts and widths are indexed by line, then column, and the starts are 1-based: start 2
  // skips the opening quote, and width 11 covers "Smith, John".
  d.SampleStarts[3][1] = 2, d.SampleWidths[3][1] = 11;
  d.SampleStarts[3][2] = 15, d.SampleWidths[3][2] = 3;
  EXPECT_EQ(SampleCell(d, QStringLiteral("\"Smith, John\",Leeds"), 3, 1), QStringLiteral("Smith, John"));
  // Start 15 is the L of Leeds, and the line's own width of 3 wins over the field width of 50.
  EXPECT_EQ(SampleCell(d, QStringLiteral("\"Smith, John\",Leeds"), 3, 2), QStringLiteral("Lee"));  // never wider than in its line
}

}  // namespace
}  // namespace twinsift::import
