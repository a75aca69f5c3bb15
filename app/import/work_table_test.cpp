#include "import/work_table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "services/status.h"

namespace twinsift::import {
namespace {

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
  const Case cases[] = {
      // The third OTHER is tried as OTHER, then OTHER_1: both taken.
      {list({"OTHER", "OTHER", "OTHER"}), list({"OTHER", "OTHER_1", "OTHER_2"})},
      {list({"SURNAME", "ADDRESS", "SURNAME"}), list({"SURNAME", "ADDRESS1", "SURNA_1"})},
      {list({"CITY", "ADDRESS", "STATE"}), list({"ADDRESS1", "ADDRESS2", "ADDRESS3"})},
      {list({"FIRST NAMES", "LAST NAME", "LAST NAME"}), list({"FORENAMES", "SURNAME", "LAST _1"})},
      {list({"DEPARTMENTS AND MORE", "EMAIL"}), list({"DEPARTMENT", "EMAIL"})},
  };
  for (const Case& c : cases) EXPECT_EQ(NameSourceColumns(c.roles).tableFieldNames, c.names) << c.roles[0].toStdString();

  const SourceColumnNames twice = NameSourceColumns(list({"SURNAME", "ADDRESS", "SURNAME"}));
  EXPECT_EQ(twice.roles.surname, 1);  // the renamed copy plays no role
  EXPECT_TRUE(twice.presence.splitName);
  EXPECT_FALSE(twice.presence.addressee);
}

TEST(WorkTableColumns, TwelveAddressLinesOnlyNineReachTheEngine) {
  std::vector<QString> roles(12, QStringLiteral("ADDRESS"));
  const SourceColumnNames n = NameSourceColumns(roles);
  ASSERT_EQ(n.tableFieldNames.size(), 12u);
  EXPECT_EQ(n.tableFieldNames[0], QStringLiteral("ADDRESS1"));
  EXPECT_EQ(n.tableFieldNames[11], QStringLiteral("ADDRESS12"));
  EXPECT_EQ(n.roles.addressCount, 9);
  EXPECT_EQ(n.roles.address[9], 9);
}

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
  const QStringList generated = {"NAME/40",     "NAME1/5",   "NAME2/5",   "NAME3/1",   "SEX/1",
                                 "NAME2FOUND/1", "NAME_KEY/6", "COY_NAME/25", "COY_KEY/5", "ADD_KEY/8"};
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
    const std::vector<int> widths(c.roles.size(), 30);
    EXPECT_EQ(columnNames(WorkTableColumns(n, widths, QLatin1String(c.nationality))), c.columns)
        << c.roles[0].toStdString() << " " << c.nationality;
  }
}

// Readers that record which one LoadFile chose and append two rows.
class FakeReaders : public SourceReaders {
 public:
  int ReadDelimited(TWorkTable& w) override { return read(w, "Delimited"); }
  int ReadFixedWidth(TWorkTable& w) override { return read(w, "Fixed Width"); }
  int ReadDBase(TWorkTable& w) override { return read(w, "dBase"); }
  int ReadDatabase(TWorkTable& w) override { return read(w, "Database"); }
  QString used;

 private:
  int read(TWorkTable& w, const char* which) {
    used = QLatin1String(which);
    for (int ref = 1; ref <= 2; ++ref) {
      w.NewRow();
      w.SetSourceValue(1, QStringLiteral("Smith %1").arg(ref));
      w.SetGenerated(Generated::UniqueRef, QStringLiteral("%1").arg(ref, 10, 10, QLatin1Char('0')));
      w.SetGenerated(Generated::CoyKey, QStringLiteral("never"));  // no COMPANY column: skipped
      w.PostRow();
    }
    return 2;
  }
};

class WorkTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    status_ = std::make_unique<services::TStatus>(std::make_unique<services::SettingsStore>(
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("m.ini")), QSettings::IniFormat)));
    work_ = std::make_unique<TWorkTable>(dir_.path(), dir_.path());
    work_->Connect(nullptr, status_.get(), status_.get());
    work_->SetReaders(&readers_);
    source_ = dir_.filePath(QStringLiteral("list.txt"));
    QFile f(source_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Smith,1 High St,AB1 2CD\r\n");
  }
  void defineSource() {
    work_->Reset();
    work_->layout.FieldCount = 3;
    const char* roles[] = {"SURNAME", "ADDRESS", "POSTCODE"};
    for (int i = 1; i <= 3; ++i) {
      work_->layout.RoleNames[static_cast<std::size_t>(i)] = QLatin1String(roles[i - 1]);
      work_->layout.FieldWidths[static_cast<std::size_t>(i)] = 30;
    }
  }

  QTemporaryDir dir_;
  std::unique_ptr<services::TStatus> status_;
  std::unique_ptr<TWorkTable> work_;
  FakeReaders readers_;
  QString source_;
};

TEST_F(WorkTableTest, ConnectAndResetClearTheDescription) {
  EXPECT_EQ(work_->layout.FieldWidths[1], 40);
  EXPECT_EQ(work_->roleColumns.addressCount, -1);
  EXPECT_TRUE(work_->TemplateFolder.endsWith(QStringLiteral("DATUK/")));
  work_->layout.FormatName = QStringLiteral("Delimited");
  work_->layout.SourceFieldNames = {QStringLiteral("A")};
  work_->Reset();
  EXPECT_EQ(work_->layout.FieldWidths[1], 0);
  EXPECT_EQ(work_->roleColumns.addressCount, 0);
  EXPECT_TRUE(work_->layout.FormatName.isEmpty());
  EXPECT_EQ(work_->layout.SourceFieldNames.size(), 1u);  // kept until a table source replaces them
}

TEST_F(WorkTableTest, CreateAndLoadThroughTheFormatsReader) {
  defineSource();
  work_->CreateTable(source_, QStringLiteral("UK"));
  EXPECT_EQ(work_->layout.TableFieldNames[1], QStringLiteral("SURNAME"));
  EXPECT_TRUE(work_->HasField(QStringLiteral("postcode")));
  EXPECT_FALSE(work_->HasField(QStringLiteral("ADDRESSEE")));
  QString file1;
  status_->GetRegistryString(QStringLiteral("File1"), &file1);
  EXPECT_EQ(file1, source_);

  const std::pair<const char*, const char*> dispatch[] = {
      {"Fixed Width", "Fixed Width"}, {"FoxPro", "dBase"}, {"Access", "Database"}, {"Excel", "Database"},
      {"Delimited", "Delimited"},     {"", "Delimited"}};
  for (const auto& [format, reader] : dispatch) {
    work_->layout.FormatName = QLatin1String(format);
    work_->SourceFile = source_;
    EXPECT_EQ(work_->LoadFile(), 2) << format;
    EXPECT_EQ(readers_.used, QLatin1String(reader)) << format;
  }
  // Loading empties the table first; afterwards it is complete and shared.
  tables::Table* t = work_->WorkTable1();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->mode(), tables::Table::Mode::Shared);
  EXPECT_EQ(t->recordCount(), 2);
  const auto row = t->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("0000000002")});
  ASSERT_TRUE(row);
  EXPECT_EQ(t->read(*row).text(0), QStringLiteral("Smith 2"));
  EXPECT_EQ(work_->GeneratedPosition(Generated::CoyKey), -1);
  EXPECT_EQ(status_->display().recordCount, QStringLiteral("2"));
  EXPECT_EQ(status_->display().stepType, QStringLiteral("Import"));
}

TEST_F(WorkTableTest, MissingOrEmptySourceLoadsNothing) {
  defineSource();
  work_->CreateTable(source_, QStringLiteral("UK"));
  work_->SourceFile = dir_.filePath(QStringLiteral("gone.txt"));
  readers_.used.clear();
  EXPECT_EQ(work_->LoadFile(), 0);
  EXPECT_TRUE(readers_.used.isEmpty());
  EXPECT_EQ(work_->FileSize, 0);
}

TEST_F(WorkTableTest, AColumnWiderThanADBaseFieldFailsTheCreation) {
  defineSource();
  work_->layout.FieldWidths[2] = 255;
  EXPECT_THROW(work_->CreateTable(source_, QStringLiteral("UK")), tables::TableError);
}

}  // namespace
}  // namespace twinsift::import
