/*
 * Tests how source columns are named after their roles, which columns the work table gets, how an
 * ImportSource is reset, and how a TWorkTable is loaded. NameSourceColumns turns a list of role
 * names into table field names plus the 1-based positions of each role. WorkTableColumns adds the
 * missing name, address and postcode columns, then the generated and marker columns, each with a
 * width. The fixture builds an ImportSource layout in a temporary directory and creates the table
 * from it. Loading follows the order BeginLoading, AppendRow, then FinishLoading or
 * AbandonLoading.
 */
#include "import/work_table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "import/import_source.h"

namespace twinsift::import {
namespace {

// Turns Latin-1 literals into QStrings, so the expected names compare directly with the vectors
// NameSourceColumns returns.
std::vector<QString> list(std::initializer_list<const char*> names) {
  std::vector<QString> out;
  for (const char* n : names) out.emplace_back(QString::fromLatin1(n));
  return out;
}

TEST(WorkTableColumns, SourceColumnsAreNamedAfterTheirRoles) {
  struct Case {
    std::vector<QString> roles;
    std::vector<QString> names;
  };
  // A repeated role keeps the first five characters of its role name and adds _n, as in SURNAME to
  // SURNA_1 and LAST NAME to LAST _1. CITY and STATE count as address lines. A long role is cut to
  // ten characters.
  const Case cases[] = {
      // The third OTHER is tried as OTHER, then OTHER_1: both taken.
      {list({"OTHER", "OTHER", "OTHER"}), list({"OTHER", "OTHER_1", "OTHER_2"})},
      {list({"SURNAME", "ADDRESS", "SURNAME"}), list({"SURNAME", "ADDRESS1", "SURNA_1"})},
      {list({"CITY", "ADDRESS", "STATE"}), list({"ADDRESS1", "ADDRESS2", "ADDRESS3"})},
      {list({"FIRST NAMES", "LAST NAME", "LAST NAME"}), list({"FORENAMES", "SURNAME", "LAST _1"})},
      {list({"DEPARTMENTS AND MORE", "EMAIL"}), list({"DEPARTMENT", "EMAIL"})},
  };
  // The first role is streamed after a failed expectation so the failing case can be found.
  for (const Case& c : cases) EXPECT_EQ(NameSourceColumns(c.roles).tableFieldNames, c.names) << c.roles[0].toStdString();

  // Role positions are 1-based: the first SURNAME is at position 1, and its renamed copy at
  // position 3 is not recorded. A surname makes a split name, not an addressee.
  const SourceColumnNames twice = NameSourceColumns(list({"SURNAME", "ADDRESS", "SURNAME"}));
  EXPECT_EQ(twice.roles.surname, 1);  // the renamed copy plays no role
  EXPECT_TRUE(twice.presence.splitName);
  EXPECT_FALSE(twice.presence.addressee);
}

// All twelve columns keep the names ADDRESS1 to ADDRESS12, but the role table records only nine
// address positions: addressCount is 9 and address[9] is 9.
TEST(WorkTableColumns, TwelveAddressLinesOnlyNineReachTheEngine) {
  std::vector<QString> roles(12, QStringLiteral("ADDRESS"));
  const SourceColumnNames n = NameSourceColumns(roles);
  ASSERT_EQ(n.tableFieldNames.size(), 12u);
  EXPECT_EQ(n.tableFieldNames[0], QStringLiteral("ADDRESS1"));
  EXPECT_EQ(n.tableFieldNames[11], QStringLiteral("ADDRESS12"));
  EXPECT_EQ(n.roles.addressCount, 9);
  EXPECT_EQ(n.roles.address[9], 9);
}

// Renders each column as name/width, so one comparison checks the names, the order and the widths
// together.
QStringList columnNames(const tables::Columns& columns) {
  QStringList out;
  for (const tables::Column& c : columns) out << QStringLiteral("%1/%2").arg(c.name).arg(c.width);
  return out;
}

TEST(WorkTableColumns, AddedAndGeneratedColumns) {
  struct Case {
    std::vector<QString> roles;
    const char* nationality;
    QStringList columns;
  };
  // The columns expected after the source and added columns in every case, in this order.
  const QStringList generated = {"NAME/40",     "NAME1/5",   "NAME2/5",   "NAME3/1",   "SEX/1",
                                 "NAME2FOUND/1", "NAME_KEY/6", "COY_NAME/25", "COY_KEY/5", "ADD_KEY/8"};
  // Always expected last.
  const QStringList markers = {"FLAG/20", "DELFLAG/1", "TDFLAG/1", "UNIQUE_REF/10"};
  const Case cases[] = {
      // Only a surname: no ADDRESSEE added; POSTCODE from the source gets its parts.
      {list({"SURNAME", "ADDRESS", "POSTCODE"}), "UK",
       QStringList{"SURNAME/30", "ADDRESS1/30", "POSTCODE/30"} + generated + QStringList{"POST_OUT/4", "POST_IN/4"} + markers},
      // No name field: ADDRESSEE of width 5; a ZIP: no POSTCODE, no parts.
      {list({"COMPANY", "ADDRESS", "ZIP"}), "US",
       QStringList{"COMPANY/30", "ADDRESS1/30", "ZIP/30", "ADDRESSEE/5"} + generated + markers},
      // Neither postcode nor zip: POSTCODE (UK) with its parts, or ZIP.
      {list({"ADDRESSEE", "ADDRESS"}), "UK",
       QStringList{"ADDRESSEE/30", "ADDRESS1/30"} + generated + QStringList{"POSTCODE/8", "POST_OUT/4", "POST_IN/4"} + markers},
      {list({"ADDRESSEE", "ADDRESS"}), "US", QStringList{"ADDRESSEE/30", "ADDRESS1/30"} + generated + QStringList{"ZIP/8"} + markers},
      // No address: ADDRESS1 of width 5; telephone and fax parts.
      {list({"ADDRESSEE", "TELEPHONE", "FAX", "ZIP"}), "US",
       QStringList{"ADDRESSEE/30", "TELEPHONE/30", "FAX/30", "ZIP/30", "ADDRESS1/5"} + generated +
           QStringList{"AREA_TEL/4", "LOCAL_TEL/4", "AREA_FAX/4", "LOCAL_FAX/4"} + markers},
  };
  for (const Case& c : cases) {
    const SourceColumnNames n = NameSourceColumns(c.roles);
    // Every source column gets width 30, which tells its entries apart from the added columns of
    // width 5, 8 or 4.
    const std::vector<int> widths(c.roles.size(), 30);
    EXPECT_EQ(columnNames(WorkTableColumns(n, widths, QLatin1String(c.nationality))), c.columns)
        << c.roles[0].toStdString() << " " << c.nationality;
  }
}

class WorkTableTest : public ::testing::Test {
 protected:
  // An ASSERT failure in SetUp stops the test before its body runs.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    work_ = std::make_unique<TWorkTable>(dir_.path());
  }
  // Reset comes first so the default widths do not leak in. The layout arrays are used from index
  // 1.
  void defineSource() {
    source_.Reset();
    source_.layout.FieldCount = 3;
    const char* roles[] = {"SURNAME", "ADDRESS", "POSTCODE"};
    for (int i = 1; i <= 3; ++i) {
      source_.layout.RoleNames[static_cast<std::size_t>(i)] = QLatin1String(roles[i - 1]);
      source_.layout.FieldWidths[static_cast<std::size_t>(i)] = 30;
    }
  }
  // NameColumns fills both the names and the widths. With UK, the POSTCODE from the source gets
  // POST_OUT and POST_IN.
  void createTable() {
    std::vector<int> widths;
    const SourceColumnNames names = source_.NameColumns(&widths);
    work_->CreateTable(WorkTableColumns(names, widths, QStringLiteral("UK")));
  }

  QTemporaryDir dir_;
  std::unique_ptr<TWorkTable> work_;
  ImportSource source_;
};

// Before Reset, a default source has width 40 for field 1 and an addressCount of -1. Reset zeroes
// these, the counters and the format name.
TEST_F(WorkTableTest, ResetClearsTheSourceDescription) {
  EXPECT_EQ(source_.layout.FieldWidths[1], 40);
  EXPECT_EQ(source_.roleColumns.addressCount, -1);
  source_.layout.FormatName = QStringLiteral("Delimited");
  source_.layout.SourceFieldNames = {QStringLiteral("A")};
  source_.counters.male = 3;
  source_.Reset();
  EXPECT_EQ(source_.layout.FieldWidths[1], 0);
  EXPECT_EQ(source_.roleColumns.addressCount, 0);
  EXPECT_EQ(source_.counters.male, 0);
  EXPECT_TRUE(source_.layout.FormatName.isEmpty());
  EXPECT_EQ(source_.layout.SourceFieldNames.size(), 1u);  // kept until a table source replaces them
}

// The table is created from defineSource's three columns, loaded with two rows, and then reloaded
// and abandoned.
TEST_F(WorkTableTest, LoadingFindsTheGeneratedColumnsAndEndsCompleteAndShared) {
  defineSource();
  createTable();
  EXPECT_EQ(source_.layout.TableFieldNames[1], QStringLiteral("SURNAME"));
  EXPECT_EQ(source_.roleColumns.postcode, 3);
  // HasField finds POSTCODE when given in lower case.
  EXPECT_TRUE(work_->HasField(QStringLiteral("postcode")));
  EXPECT_FALSE(work_->HasField(QStringLiteral("ADDRESSEE")));

  work_->BeginLoading();
  tables::Table* t = work_->WorkTable1();
  ASSERT_NE(t, nullptr);
  // While loading, the table is held in exclusive mode.
  EXPECT_EQ(t->mode(), tables::Table::Mode::Exclusive);
  for (int ref = 1; ref <= 2; ++ref) {
    tables::Record row = t->newRecord();
    row.setText(0, QStringLiteral("Smith %1").arg(ref));
    // The reference is padded with zeros to the 10 characters of UNIQUE_REF, so ref 2 gives
    // "0000000002".
    work_->SetGenerated(row, Generated::UniqueRef, QStringLiteral("%1").arg(ref, 10, 10, QLatin1Char('0')));
    work_->SetGenerated(row, Generated::CoyKey, QStringLiteral("never"));  // no COMPANY column: skipped
    work_->AppendRow(row);
  }
  // FinishLoading leaves the table shared and marked complete. WorkTable1 is fetched again rather
  // than reusing t.
  work_->FinishLoading();
  t = work_->WorkTable1();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->mode(), tables::Table::Mode::Shared);
  EXPECT_TRUE(t->isComplete());
  EXPECT_EQ(t->recordCount(), 2);
  // A lookup by the padded reference finds the second row appended.
  const auto row = t->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("0000000002")});
  ASSERT_TRUE(row);
  EXPECT_EQ(t->read(*row).text(0), QStringLiteral("Smith 2"));
  // A generated column the table lacks has position -1. POST_OUT exists because the nationality is
  // UK.
  EXPECT_EQ(work_->GeneratedPosition(Generated::CoyKey), -1);
  EXPECT_GE(work_->GeneratedPosition(Generated::PostOut), 0);

  // The next load empties the table first; one abandoned leaves it incomplete.
  work_->BeginLoading();
  // BeginLoading again empties the rows of the earlier load.
  EXPECT_EQ(work_->WorkTable1()->recordCount(), 0);
  work_->AbandonLoading();
  // After AbandonLoading there is no open table, and the incomplete file refuses a shared open.
  EXPECT_EQ(work_->WorkTable1(), nullptr);
  EXPECT_THROW(tables::Table::open(work_->TablePath(), tables::Table::Mode::Shared), tables::TableError);
}

// A 255-character address column makes CreateTable throw TableError.
TEST_F(WorkTableTest, AColumnWiderThanADBaseFieldFailsTheCreation) {
  defineSource();
  source_.layout.FieldWidths[2] = 255;
  EXPECT_THROW(createTable(), tables::TableError);
}

}  // namespace
}  // namespace twinsift::import
