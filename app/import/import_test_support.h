// Test support for the import sources: source files made by the tests
// themselves (text, dBase through shapelib, .xlsx through libxlsxwriter,
// Access databases through jet_test_database.h), a record sink that records
// what the readers yield, and a work table and source description with the
// status object, prompt and message catalogue in a temporary folder.
#pragma once

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "import/file_source_readers.h"
#include "import/jet_test_database.h"
#include "import/import_source.h"
#include "import/source_format.h"
#include "import/source_record.h"
#include "import/source_recognition.h"
#include "import/text_line_reader.h"
#include "import/work_table.h"
#include "services/message_catalogue.h"
#include "services/scripted_prompt.h"
#include "services/settings_store.h"
#include "services/status.h"
#include "tables/dbf_file.h"

namespace twinsift::import::testing {

inline QString fixture(const char* name) {
  return QStringLiteral(TWINSIFT_SOURCE_DIR "/tests/fixtures/import/") + QLatin1String(name);
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// `n` lines made by `line(i)` (i from 1), each followed by `eol`.
inline QByteArray lines(int n, const std::function<QByteArray(int)>& line, const char* eol = "\r\n") {
  QByteArray out;
  for (int i = 1; i <= n; ++i) out += line(i) + eol;
  return out;
}

// A name-and-address line padded so that the file passes the size rule.
inline QByteArray personCsv(int i) {
  return QByteArrayLiteral("Mr,John,Smith") + QByteArray::number(i) + ",\"" + QByteArray::number(i) +
         " High Street, Clifton\",Bristol,BS8 " + QByteArray::number(i % 10) + "AB,Customer since 2019";
}

// A dBase table with character fields of the given names and widths.
inline void writeDbf(const QString& path, const std::vector<std::pair<const char*, int>>& fields, int records,
                     const std::function<QStringList(int)>& values) {
  std::vector<tables::DbfField> defs;
  for (const auto& [name, width] : fields) defs.push_back({QLatin1String(name), 'C', width, 0});
  tables::DbfWriter w(path, defs);
  for (int r = 1; r <= records; ++r) w.append(values(r));
  w.close();
}

// An Access database holding `tables` (none: a database without tables),
// in the Access 2000 format unless another is asked for.
inline void writeMdb(const QString& path, const std::vector<JetTable>& tables, JetVersion version = JetVersion::Jet4) {
  ASSERT_TRUE(WriteJetDatabase(QFile::encodeName(path).toStdString(), tables, version)) << path.toStdString();
}

// A table of `rows` people: Name (text of 40), Town (text of 30), Notes (a
// memo, null in every other row), Amount (a long integer). The first name
// is "Zoë Café".
inline JetTable peopleTable(const char* name, int rows) {
  using Type = JetColumn::Type;
  JetTable t{name, {{"Name", Type::Text, 40}, {"Town", Type::Text, 30}, {"Notes", Type::Memo, 0}, {"Amount", Type::Long, 0}}, {}};
  for (int i = 1; i <= rows; ++i)
    t.rows.push_back({i == 1 ? std::string("Zo\xC3\xAB Caf\xC3\xA9") : "John Smith " + std::to_string(i), std::string("Bath"),
                      i % 2 ? std::optional<std::string>("Customer since 2019") : std::nullopt, std::to_string(i * 10)});
  return t;
}

// An .xlsx workbook, written by twinsift_make_xlsx (see make_xlsx_tool.cpp):
// per sheet its name and rows; a cell that parses as a number is written as
// one, a cell with a type prefix ("d:", "t:", "b:") as that type.
// `inlineStrings` keeps text in the cells rather than in shared strings.
struct Sheet {
  const char* name;
  std::vector<QStringList> rows;
};
inline void writeXlsx(const QString& path, const std::vector<Sheet>& sheets, bool inlineStrings = false) {
  QByteArray spec;
  for (const Sheet& s : sheets) {
    spec += QByteArray("S\t") + s.name + "\n";
    for (const QStringList& row : s.rows) {
      spec += "R";
      for (const QString& v : row) {
        bool number = false;
        v.toDouble(&number);
        spec += "\t" + ((number ? QStringLiteral("n:") : QString()) + v).toUtf8();
      }
      spec += "\n";
    }
  }
  const QString specPath = path + QStringLiteral(".spec");
  writeBytes(specPath, spec);
  QStringList args = {specPath, path};
  if (inlineStrings) args << QStringLiteral("inline");
  ASSERT_EQ(QProcess::execute(QStringLiteral(TWINSIFT_MAKE_XLSX), args), 0) << path.toStdString();
}

// Records what a reader yields and appends each record's row (its source
// values and the record number as UNIQUE_REF) to the work table.
class RecordingSink : public RecordSink {
 public:
  explicit RecordingSink(TWorkTable* work) : work_(work) {}
  void Take(const SourceRecord& record) override {
    ++begun;
    tables::Record row = work_->WorkTable1()->newRecord();
    for (std::size_t k = 0; k < record.fields.size(); ++k) {
      passed.push_back(static_cast<int>(k) + 1);
      row.setText(static_cast<int>(k), record.fields[k]);
    }
    records.push_back(record.number);
    lastBytes = record.bytesRead;
    work_->SetGenerated(row, Generated::UniqueRef, QStringLiteral("%1").arg(record.number, 10, 10, QLatin1Char('0')));
    work_->AppendRow(row);
    if (stopAfter > 0 && static_cast<int>(records.size()) == stopAfter && status) status->StopClick();
  }
  int begun = 0;
  std::vector<int> passed;
  std::vector<int> records;
  qint64 lastBytes = 0;
  int stopAfter = 0;
  services::TStatus* status = nullptr;

 private:
  TWorkTable* work_;
};

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    status_ = std::make_unique<services::TStatus>(std::make_unique<services::SettingsStore>(
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("u.ini")), QSettings::IniFormat),
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("m.ini")), QSettings::IniFormat)));
    work_ = std::make_unique<TWorkTable>(dir_.path());
    loader_ = std::make_unique<RecordingSink>(work_.get());
    loader_->status = status_.get();
    readers_ = std::make_unique<FileSourceReaders>(&prompt_, status_.get());
    messages_.Open(QStringLiteral(TWINSIFT_BIN_DIR "/Messages"));
    ctx_.prompt = &prompt_;
    ctx_.messages = &messages_;
    ctx_.status = status_.get();
  }

  QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

  Recognition recognise(const QString& file) {
    source_.Reset();
    prompt_.clearShown();
    return RecogniseSource(file, source_, ctx_);
  }

  // Every field OTHER; the table created; the file loaded (loadAsDescribed).
  int load(const QString& file) {
    for (int k = 1; k <= source_.layout.FieldCount; ++k) source_.layout.RoleNames[static_cast<std::size_t>(k)] = QStringLiteral("OTHER");
    return loadAsDescribed(file);
  }
  // The table created for the roles as they stand; the file loaded through
  // the reader of its format. A reader's exception leaves the table
  // abandoned, as the record loader leaves it.
  int loadAsDescribed(const QString& file) {
    std::vector<int> widths;
    const SourceColumnNames names = source_.NameColumns(&widths);
    work_->CreateTable(WorkTableColumns(names, widths, QStringLiteral("UK")));
    source_.SourceFile = file;
    work_->BeginLoading();
    const SourceFormatRow& format = RowOf(SourceFormatNamed(source_.layout.FormatName).value_or(SourceFormat::Delimited));
    int count = 0;
    try {
      count = (readers_.get()->*format.read)(source_, *loader_);
    } catch (...) {
      work_->AbandonLoading();
      throw;
    }
    work_->FinishLoading();
    return count;
  }

  // The stored value of source field k (1-based) of the record numbered `ref`.
  QString stored(int ref, int k) {
    tables::Table* t = work_->WorkTable1();
    if (!t) return QStringLiteral("<closed>");
    const auto row = t->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("%1").arg(ref, 10, 10, QLatin1Char('0'))});
    if (!row) return QStringLiteral("<none>");
    return t->read(*row).text(k - 1);
  }

  // The last message shown, as text and caption.
  QString lastShown() const { return prompt_.shown().empty() ? QString() : prompt_.shown().back().text; }
  QString lastCaption() const { return prompt_.shown().empty() ? QString() : prompt_.shown().back().caption; }

  QTemporaryDir dir_;
  std::unique_ptr<services::TStatus> status_;
  std::unique_ptr<TWorkTable> work_;
  ImportSource source_;
  std::unique_ptr<RecordingSink> loader_;
  std::unique_ptr<FileSourceReaders> readers_;
  services::ScriptedPrompt prompt_;
  services::TTWMessage messages_{&prompt_};
  RecognitionContext ctx_;
};

}  // namespace twinsift::import::testing
