#include "matching/find_matches.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "enginehost/engine_calls.h"
#include "enginehost/lorvex_control.h"
#include "enginehost/parameters.h"
#include "import/import_source.h"
#include "import/work_table.h"
#include "import/work_table_columns.h"
#include "tables/row_blobs.h"
#include "matching/engine_input.h"
#include "matching/matching_sample.h"
#include "matching/pass_cursor.h"
#include "object/class_factory.h"
#include "services/scripted_prompt.h"
#include "services/status.h"
#include "support/stop_at_question.h"

namespace twinsift::matching {
namespace {

using lorvex::ILorvex2;
using services::Prompt;
using services::ScriptedPrompt;
using twinsift::testing::StopAtQuestion;

QString ref(int n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }

std::filesystem::path ukDataFolder() {
  std::filesystem::path folder = std::filesystem::path(TWINSIFT_BIN_DIR) / "DATUK";
  if (!std::filesystem::exists(folder / "NAMES.DAT")) folder = std::filesystem::path(TWINSIFT_SOURCE_DIR) / "build" / "bin" / "DATUK";
  return folder;
}

// ---------------------------------------------------------------------------
// The values handed to the engine.

class EngineInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    host_ = std::make_unique<TLorvexControl>(lorvex::lorvex2_class_factory());
    if (!std::filesystem::exists(ukDataFolder() / "NAMES.DAT")) GTEST_SKIP() << "no generated reference data";
    host_->InitialiseEngine(QString::fromStdString(ukDataFolder().string()));
  }
  // A one-row table with these columns and values; returns what the engine holds after the load.
  std::map<std::string, std::string> load(const QStringList& names, const QStringList& values) {
    tables::Columns columns;
    for (const QString& n : names) columns.push_back(tables::character(n, 30));
    const QString path = dir_.filePath(QStringLiteral("t%1.db").arg(++tables_));
    tables::Table::create(path, columns);
    auto t = tables::Table::open(path, tables::Table::Mode::Exclusive);
    tables::Record r = t->newRecord();
    for (int i = 0; i < values.size(); ++i) r.setText(i, values[i]);
    t->append(r);
    t->post();
    auto c = t->cursor();
    c.first();
    const auto input = EngineInput::read(c, EngineInputColumns::resolve(t->columns()));
    ILorvex2& e = host_->Engine();
    check(e, e.put_CurrentRecord(2), "CurrentRecord");
    check(e, e.put_TelephoneNumber(com::Bstr(u"0123 456789").get()), "TelephoneNumber");  // wiped by the load
    input->load(e);
    std::map<std::string, std::string> out;
    const std::pair<const char*, com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR*)> gets[] = {
        {"Addressee", &ILorvex2::get_Addressee}, {"Address1", &ILorvex2::get_Address1},
        {"Address9", &ILorvex2::get_Address9},   {"Postcode", &ILorvex2::get_Postcode},
        {"Zipcode", &ILorvex2::get_Zipcode},     {"SEX", &ILorvex2::get_SEX},
        {"DATAFLAG", &ILorvex2::get_DATAFLAG},   {"NAME_field", &ILorvex2::get_NAME_field},
        {"PostOut", &ILorvex2::get_PostOut},     {"Company", &ILorvex2::get_Company},
        {"TelephoneNumber", &ILorvex2::get_TelephoneNumber}};
    for (const auto& [name, get] : gets) out[name] = get_text(e, get, name);
    return out;
  }

  QTemporaryDir dir_;
  std::unique_ptr<TLorvexControl> host_;
  int tables_ = 0;
};

TEST_F(EngineInputTest, NamePartsAreAssembledWithASpaceAfterEachOfTheFirstThree) {
  auto got = load({"PREFIX", "FORENAMES", "INITIALS", "SURNAME", "address1", "POSTCODE", "SEX", "FLAG", "TELEPHONE"},
                  {"", "  John ", "", "Smith", "1 High Street", "AB1 2CD", "", "XY", "0123 456789"});
  // An empty PREFIX still gives its space, and so does the empty INITIALS.
  EXPECT_EQ(got["Addressee"], " John  Smith");
  EXPECT_EQ(got["Address1"], "1 High Street");  // column names match regardless of case
  EXPECT_EQ(got["Postcode"], "AB1 2CD");
  EXPECT_EQ(got["SEX"], " ");  // an empty SEX is put as one space
  EXPECT_EQ(got["DATAFLAG"], "XY");
  EXPECT_EQ(got["TelephoneNumber"], "");  // never handed over; the load wiped it

  // Without a PREFIX column nothing stands for it.
  got = load({"FORENAMES", "SURNAME", "ZIP", "SEX", "NAME", "COMPANY"}, {"Mary", "Jones", "12345", "F", "MARY,JONES", "Acme Ltd"});
  EXPECT_EQ(got["Addressee"], "Mary Jones");
  EXPECT_EQ(got["Zipcode"], "12345");
  EXPECT_EQ(got["SEX"], "F");
  EXPECT_EQ(got["NAME_field"], "MARY,JONES");
  EXPECT_EQ(got["Company"], "Acme Ltd");

  // An ADDRESSEE column is taken as stored and the name parts are ignored.
  got = load({"ADDRESSEE", "SURNAME", "POST_OUT"}, {"Dr A Brown", "Other", "AB1"});
  EXPECT_EQ(got["Addressee"], "Dr A Brown");
  EXPECT_EQ(got["PostOut"], "AB1");
}

// ---------------------------------------------------------------------------
// The pass cursor's window.

TEST(PassCursor, ComesBackToTheRememberedRecordAndHoldsOnlyWhatItMayNeed) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("w.db"));
  tables::Table::create(path, {tables::character("KEY", 4), tables::character("UNIQUE_REF", 10)});
  auto t = tables::Table::open(path, tables::Table::Mode::Exclusive);
  const char* keys[] = {"B", "A", "B", "A", "C", "B"};  // refs 1..6
  for (int i = 0; i < 6; ++i) {
    tables::Record r = t->newRecord();
    r.setText(0, QLatin1String(keys[i]));
    r.setText(1, ref(i + 1));
    t->append(r);
  }
  const tables::KeyedRows rows = t->keyedRows({QStringLiteral("KEY+UNIQUE_REF")}, 1);
  PassCursor c(rows, 0);
  auto walk = [&]() {
    QStringList seen;
    for (; !c.atEnd(); c.next()) seen << c.current().groupKey + c.current().ref.right(1);
    return seen;
  };
  c.first();
  EXPECT_EQ(walk(), (QStringList{"A2", "A4", "B1", "B3", "B6", "C5"}));
  EXPECT_EQ(c.held(), 0u);

  c.first();
  c.next();
  c.remember();  // A4
  c.next();
  c.next();
  EXPECT_EQ(c.current().ref, ref(3));
  EXPECT_EQ(c.held(), 3u);
  c.backToRemembered();
  EXPECT_EQ(c.current().ref, ref(4));
  EXPECT_EQ(walk(), (QStringList{"A4", "B1", "B3", "B6", "C5"}));
  c.backToRemembered();  // the window keeps everything from the remembered record
  EXPECT_EQ(c.current().ref, ref(4));
  c.forget();
  c.next();
  EXPECT_EQ(c.held(), 5u - 1u);  // from the current record on, already read
  c.next();
  c.next();
  c.next();
  EXPECT_EQ(c.current().ref, ref(5));
  EXPECT_EQ(c.held(), 1u);
}

TEST(PassCursor, GivesTheReferenceAsStoredWhateverTheKeyMakesOfIt) {
  // The key holds the reference padded, upper-cased or cut; the record's
  // reference is the column as stored.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("w.db"));
  tables::Table::create(path, {tables::character("KEY", 4), tables::character("UNIQUE_REF", 10)});
  auto t = tables::Table::open(path, tables::Table::Mode::Exclusive);
  const char* keys[] = {"B", "A", "B", "A", "C", "B"};  // refs 1..6
  for (int i = 0; i < 6; ++i) {
    tables::Record r = t->newRecord();
    r.setText(0, QLatin1String(keys[i]));
    r.setText(1, i == 5 ? QStringLiteral("ref6") : ref(i + 1));
    t->append(r);
  }
  const QStringList expressions = {"KEY+UNIQUE_REF", "KEY+UPPER(UNIQUE_REF)", "KEY+substr(UNIQUE_REF,1,10)"};
  const tables::KeyedRows rows = t->keyedRows(expressions, 1);
  for (std::size_t e = 0; e < rows.expressionCount(); ++e) {
    const QString& expression = expressions[static_cast<qsizetype>(e)];
    PassCursor q(rows, e);
    QStringList refs;
    for (q.first(); !q.atEnd(); q.next()) refs << q.current().groupKey + q.current().ref;
    EXPECT_EQ(refs, (QStringList{"A" + ref(2), "A" + ref(4), "B" + ref(1), "B" + ref(3), "Bref6", "C" + ref(5)}))
        << expression.toStdString();
  }
}

// ---------------------------------------------------------------------------
// The run.

// One work-table row whose keys are given rather than generated.
struct KeyedRow {
  const char* forenames;
  const char* surname;
  const char* address;
  const char* postcode;
  const char* name1;
  const char* postOut;
  const char* addKey;
};

// A prompt that lets a test act when the retry question comes.
class HookedPrompt : public ScriptedPrompt {
 public:
  std::function<void()> onQuestion;
  Answer question(const QString& text, const QString& caption, Buttons buttons, Icon icon, Answer def) override {
    if (onQuestion) onQuestion();
    return ScriptedPrompt::question(text, caption, buttons, icon, def);
  }
};

struct StoredPair {
  QString ref1, ref2;
  qint64 score, run;
  QString indexName, indexVal;
  qint64 name, addr, post, coy, phone, rest;
  bool operator==(const StoredPair&) const = default;
};

std::ostream& operator<<(std::ostream& os, const StoredPair& p) {
  return os << p.ref1.toStdString() << "-" << p.ref2.toStdString() << " " << p.score << " " << p.indexName.toStdString()
            << " [" << p.indexVal.toStdString() << "] " << p.name << "/" << p.addr << "/" << p.post << "/" << p.coy << "/"
            << p.phone << "/" << p.rest;
}

class FindMatchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    if (!std::filesystem::exists(ukDataFolder() / "NAMES.DAT")) GTEST_SKIP() << "no generated reference data";
    auto user = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("u.ini")), QSettings::IniFormat);
    user->setValue(QStringLiteral("matchlevel"), QStringLiteral("Person (contact)"));
    user->setValue(QStringLiteral("minimumscore"), 80);
    user->setValue(QStringLiteral("matchgender"), 1);
    user->setValue(QStringLiteral("matchpremise"), 0);
    user->setValue(QStringLiteral("optionsalways"), 0);
    user->sync();
    status_ = std::make_unique<services::TStatus>(std::make_unique<services::SettingsStore>(
        std::move(user), std::make_unique<QSettings>(dir_.filePath(QStringLiteral("m.ini")), QSettings::IniFormat)));
    host_ = std::make_unique<TLorvexControl>(lorvex::lorvex2_class_factory());
    host_->InitialiseEngine(QString::fromStdString(ukDataFolder().string()));
    params_ = std::make_unique<TParameters>(prompt_);
    params_->Setup(host_.get(), status_.get());
    ASSERT_TRUE(prompt_.shown().empty());
    work_ = std::make_unique<import::TWorkTable>(dir_.path());
    params_->SetFieldLookup([this](const QString& name) { return work_->HasField(name); });
    results_ = std::make_unique<TResults>(dir_.path());
    run_ = std::make_unique<TFindMatches>(prompt_);
    run_->Connect({results_.get(), status_.get(), host_.get(), params_.get(), work_.get(), status_.get(), &importSource_});
    source_ = dir_.filePath(QStringLiteral("list.txt"));
  }

  // Rows written straight into the work table, their keys as given (no
  // engine, no saved records: the run generates them from the rows).
  void loadKeyed(const std::vector<KeyedRow>& rows) {
    using import::Generated;
    const import::SourceColumnNames names = import::NameSourceColumns(
        {QStringLiteral("FORENAMES"), QStringLiteral("SURNAME"), QStringLiteral("ADDRESS"), QStringLiteral("POSTCODE")});
    work_->CreateTable(import::WorkTableColumns(names, {40, 40, 40, 40}, QStringLiteral("UK")));
    work_->BeginLoading();
    int n = 0;
    for (const KeyedRow& r : rows) {
      tables::Record row = work_->WorkTable1()->newRecord();
      row.setText(0, QLatin1String(r.forenames));
      row.setText(1, QLatin1String(r.surname));
      row.setText(2, QLatin1String(r.address));
      row.setText(3, QLatin1String(r.postcode));
      work_->SetGenerated(row, Generated::Name1, QLatin1String(r.name1));
      work_->SetGenerated(row, Generated::PostOut, QLatin1String(r.postOut));
      work_->SetGenerated(row, Generated::AddKey, QLatin1String(r.addKey));
      work_->SetGenerated(row, Generated::UniqueRef, ref(++n));
      work_->AppendRow(row);
    }
    work_->FinishLoading();
  }
  void loadSample(const std::vector<sample::SampleRecord>& records) {
    params_->ApplyMatchingLevel();
    sample::loadSample(*work_, importSource_, *host_, records, source_);
  }

  std::vector<StoredPair> stored() {
    std::vector<StoredPair> out;
    tables::Table* t = results_->TblMatches();
    for (auto c = t->cursor(); !c.atEnd(); c.next()) {
      auto i = [&](ResultsColumn k) { return c.integer(col(k)); };
      auto s = [&](ResultsColumn k) { return c.text(col(k)); };
      out.push_back({s(ResultsColumn::Ref1), s(ResultsColumn::Ref2), i(ResultsColumn::MatchScore),
                     i(ResultsColumn::Run_Number), s(ResultsColumn::Index_Name), s(ResultsColumn::Index_Val),
                     i(ResultsColumn::NameScore), i(ResultsColumn::AddrScore), i(ResultsColumn::PostScore),
                     i(ResultsColumn::CoyScore), i(ResultsColumn::PhoneScore), i(ResultsColumn::RestScore)});
    }
    return out;
  }

  // The state a finished run leaves.
  void expectCleanEnd() {
    ASSERT_NE(work_->WorkTable1(), nullptr);
    EXPECT_EQ(work_->WorkTable1()->mode(), tables::Table::Mode::Shared);
    for (const QString& name : work_->WorkTable1()->indexNames()) EXPECT_NE(name.toUpper(), QStringLiteral("FINDMATCH"));
    ASSERT_NE(results_->TblMatches(), nullptr);
    EXPECT_EQ(results_->TblMatches()->mode(), tables::Table::Mode::Shared);
    EXPECT_TRUE(results_->TblMatches()->isComplete());
  }

  QTemporaryDir dir_;
  HookedPrompt prompt_;
  std::unique_ptr<services::TStatus> status_;
  std::unique_ptr<TLorvexControl> host_;
  std::unique_ptr<TParameters> params_;
  std::unique_ptr<import::TWorkTable> work_;
  import::ImportSource importSource_;
  std::unique_ptr<TResults> results_;
  std::unique_ptr<TFindMatches> run_;
  QString source_;
};

// Two records of one person, one of another.
const KeyedRow kSmith1 = {"John", "Smith", "12 Church Road", "LS6 2AB", "SMT", "LS6", "1HRCH12R"};
const KeyedRow kSmith2 = {"John", "Smith", "12 Church Road", "LS6 2AB", "SMT", "LS6", "1HRCH12R"};

TEST_F(FindMatchesTest, APairFoundInTwoPassesIsStoredOnceWithTheFirstPassesKeyName) {
  loadKeyed({kSmith1, {"Mary", "Jones", "3 Mill Lane", "LS6 4XY", "JNS", "LS6", "3ML  3ML"}, kSmith2});
  EXPECT_EQ(run_->FindMatches(), 1);
  const std::vector<StoredPair> rows = stored();
  ASSERT_EQ(rows.size(), 1u);
  // The anchor has the lower reference; an identical record scores every Sure weight.
  EXPECT_EQ(rows[0], (StoredPair{ref(1), ref(3), 120, 1, "post_out+name1", "LS6 SMT", 60, 30, 30, 0, 0, 0}));
  // Passes 2 and 3 found the pair stored and did not compare it again.
  ASSERT_EQ(run_->PassCounters().size(), 3u);
  EXPECT_EQ(run_->PassCounters()[0].comparisons, 1);
  EXPECT_EQ(run_->PassCounters()[1].comparisons, 0);
  EXPECT_EQ(run_->PassCounters()[2].comparisons, 0);
  EXPECT_EQ(run_->PassCounters()[1].visited, 1);
  expectCleanEnd();
}

TEST_F(FindMatchesTest, APairBelowTheMinimumIsComparedAgainInALaterPass) {
  // Same surname code, address and postcode; John and Mary differ in sex and never match.
  loadKeyed({kSmith1, {"Mary", "Smith", "12 Church Road", "LS6 2AB", "SMT", "LS6", "1HRCH12R"}});
  EXPECT_EQ(run_->FindMatches(), 0);
  for (const MatchingCounters& c : run_->PassCounters()) EXPECT_EQ(c.comparisons, 1);
  EXPECT_EQ(run_->Comparisons(), 3);

  // At minimum score 0 the same run stores the pair, once, from pass 1.
  params_->SetMinimumScore(0);
  EXPECT_EQ(run_->FindMatches(), 1);
  const std::vector<StoredPair> rows = stored();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].indexName, QStringLiteral("post_out+name1"));
  EXPECT_EQ(rows[0].score, 0);  // the sex rule rejected it: every score cleared
  EXPECT_EQ(rows[0].name, 0);
  EXPECT_EQ(run_->Comparisons(), 1);
}

TEST_F(FindMatchesTest, MinimumScoreZeroStoresEveryComparedPair) {
  params_->SetMinimumScore(0);
  std::vector<KeyedRow> rows;
  const char* names[] = {"John", "Mary", "Peter", "Susan"};
  for (const char* n : names) rows.push_back({n, "Smith", "12 Church Road", "LS6 2AB", "SMT", "LS6", "1HRCH12R"});
  loadKeyed(rows);
  // Six pairs in pass 1; passes 2 and 3 find them all stored.
  EXPECT_EQ(run_->FindMatches(), 6);
  std::set<std::pair<QString, QString>> pairs;
  for (const StoredPair& p : stored()) {
    pairs.insert({p.ref1, p.ref2});
    EXPECT_LT(p.ref1, p.ref2);
    EXPECT_EQ(p.indexName, QStringLiteral("post_out+name1"));
  }
  EXPECT_EQ(pairs.size(), 6u);
  EXPECT_EQ(run_->Comparisons(), 6);
  EXPECT_EQ(status_->display().bar(services::MatchingBar::TotalMatches).value, 6);
}

TEST_F(FindMatchesTest, AllBlankKeysCompareNothingAndCountOneSkippedGroup) {
  std::vector<KeyedRow> rows(5, KeyedRow{"John", "Smith", "12 Church Road", "LS6 2AB", "", "", ""});
  loadKeyed(rows);
  run_->FindMatches();
  const MatchingCounters pass1 = run_->PassCounters()[0];
  EXPECT_EQ(pass1, (MatchingCounters{5, 5, 1, 1, 0, 0}));
  // Pass 2's key is blank too; pass 3 groups the five on their postcode.
  EXPECT_EQ(run_->PassCounters()[1], (MatchingCounters{5, 5, 1, 1, 0, 0}));
  EXPECT_EQ(run_->PassCounters()[2].comparisons, 10);
  EXPECT_EQ(run_->PassCounters()[2].skippedGroups, 0);
  EXPECT_EQ(run_->RunCounters().blankKeys, 10);
  EXPECT_EQ(run_->RunCounters().processed, 15);
  EXPECT_EQ(run_->RunCounters().skippedGroups, 2);
  EXPECT_EQ(stored().size(), 10u);
  for (const StoredPair& p : stored()) EXPECT_EQ(p.indexName, QStringLiteral("postcode"));
  // The status display: blank keys of the run and of the last pass.
  const services::StatusDisplay& d = status_->display();
  EXPECT_EQ(d.bar(services::MatchingBar::JobBlankKeys).maxValue, 15);
  EXPECT_EQ(d.bar(services::MatchingBar::JobBlankKeys).value, 10);
  EXPECT_EQ(d.bar(services::MatchingBar::StepBlankKeys).value, 0);
  EXPECT_EQ(d.bar(services::MatchingBar::JobGroups).maxValue, 3);
  EXPECT_EQ(d.bar(services::MatchingBar::JobGroups).value, 2);
}

TEST_F(FindMatchesTest, BlankKeysAmongOthersAreCountedOnceEach) {
  loadKeyed({{"A", "Smith", "1 A St", "LS6 1AA", "", "", ""},
             kSmith1,
             {"B", "Smith", "2 A St", "LS6 1AB", "", "", ""},
             kSmith2,
             {"C", "Jones", "3 A St", "LS6 1AC", "JNS", "LS6", "x"}});
  std::vector<std::pair<int, int>> jobGroups;
  QObject::connect(status_.get(), &services::TStatus::changed, [&] {
    const services::ProgressBar& b = status_->display().bar(services::MatchingBar::JobGroups);
    if (jobGroups.empty() || jobGroups.back() != std::make_pair(b.maxValue, b.value)) jobGroups.emplace_back(b.maxValue, b.value);
  });
  run_->FindMatches();
  // Pass 1: a blank group of two (skipped), LS6 JNS, LS6 SMT.
  EXPECT_EQ(run_->PassCounters()[0], (MatchingCounters{5, 2, 3, 1, 1, 1}));
  // Skipping the blank group shows one skipped of the one group finished;
  // the end of pass 1 shows all three groups.
  ASSERT_GE(jobGroups.size(), 3u);
  EXPECT_EQ(jobGroups[1], std::make_pair(1, 1));
  EXPECT_EQ(jobGroups[2], std::make_pair(3, 1));
}

TEST_F(FindMatchesTest, AnEmptyTableAndASingleRecordRunToTheEnd) {
  loadKeyed({});
  EXPECT_EQ(run_->FindMatches(), 0);
  ASSERT_EQ(run_->PassCounters().size(), 3u);
  for (const MatchingCounters& c : run_->PassCounters()) EXPECT_EQ(c, MatchingCounters{});
  EXPECT_EQ(status_->display().jobGauge, 100);
  expectCleanEnd();

  loadKeyed({kSmith1});
  EXPECT_EQ(run_->FindMatches(), 0);
  for (const MatchingCounters& c : run_->PassCounters()) EXPECT_EQ(c, (MatchingCounters{1, 0, 1, 0, 0, 0}));
  // The table was not loaded through the engine: its one record is
  // generated once, for its saved record, and never compared.
  EXPECT_EQ(run_->GenerateCalls(), 1);
  EXPECT_EQ(run_->Restores(), 0);
  EXPECT_EQ(status_->display().stepBar.value, 1);
  expectCleanEnd();
}

TEST_F(FindMatchesTest, AGroupOf500IsComparedInFullAndOneOf501IsCutAtItsFirstRecord) {
  params_->SetMinimumScore(200);  // nothing is stored; every pair is compared
  struct Case {
    int size;
    qint64 comparisons;
    qint64 skipped;
  };
  for (const Case& c : {Case{500, 124'750, 0}, Case{501, 500, 1}}) {
    std::vector<KeyedRow> rows;
    std::vector<std::string> postcodes, addKeys;
    for (int i = 0; i < c.size; ++i) {
      postcodes.push_back("P" + std::to_string(i));
      addKeys.push_back("AAAA" + std::to_string(i));
    }
    // Pass 1 puts them all in one group; passes 2 and 3 give each record its own key.
    for (std::size_t i = 0; i < postcodes.size(); ++i)
      rows.push_back({"", "Smith", "", postcodes[i].c_str(), "SMT", "LS6", addKeys[i].c_str()});
    rows.push_back({"", "Jones", "", "Z", "JNS", "LS6", "Z"});  // the group is followed by another
    loadKeyed(rows);
    run_->FindMatches();
    const MatchingCounters p1 = run_->PassCounters()[0];
    EXPECT_EQ(p1.comparisons, c.comparisons) << c.size;
    EXPECT_EQ(p1.skippedGroups, c.skipped) << c.size;
    EXPECT_EQ(p1.groups, 2) << c.size;
    EXPECT_EQ(p1.processed, c.size + 1) << c.size;
    EXPECT_EQ(run_->PassCounters()[1].comparisons, 0);
  }
}

TEST_F(FindMatchesTest, AGroupOf501AtTheEndOfTheTableIsCutLikeAnyOther) {
  params_->SetMinimumScore(200);
  std::vector<std::string> postcodes;
  for (int i = 0; i < 501; ++i) postcodes.push_back("P" + std::to_string(i));
  std::vector<KeyedRow> rows;
  for (int i = 0; i < 501; ++i)
    rows.push_back({"", "Smith", "", postcodes[static_cast<std::size_t>(i)].c_str(), "SMT", "LS6", postcodes[static_cast<std::size_t>(i)].c_str()});
  loadKeyed(rows);
  run_->FindMatches();
  EXPECT_EQ(run_->PassCounters()[0], (MatchingCounters{501, 0, 1, 1, 500, 500}));
}

TEST_F(FindMatchesTest, AStopDuringPassOneKeepsItsPairsAndRunsNoOtherPass) {
  params_->SetMinimumScore(0);
  std::vector<KeyedRow> rows;
  const char* surnames[] = {"AAA", "BBB", "CCC", "DDD"};
  for (const char* s : surnames)
    for (int i = 0; i < 2; ++i) rows.push_back({"John", s, "12 Church Road", "LS6 2AB", s, "LS6", "1HRCH12R"});
  loadKeyed(rows);
  // The user presses Stop while the second anchor step lets messages
  // through; the run hears it when it asks before the third.
  StopAtQuestion stopping(*status_, 3);
  run_->Connect({results_.get(), status_.get(), host_.get(), params_.get(), work_.get(), &stopping});
  const int stored = run_->FindMatches();
  EXPECT_TRUE(status_->StopAsked());
  ASSERT_EQ(run_->PassCounters().size(), 1u);
  // Anchor steps: AAA1 (pair stored), AAA2, then the stop: one pair.
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(this->stored().size(), 1u);
  EXPECT_EQ(run_->PassCounters()[0].processed, 4);
  expectCleanEnd();
}

TEST_F(FindMatchesTest, TheExclusiveOpenIsRetriedWhileTheUserAsksForIt) {
  loadKeyed({kSmith1, kSmith2});
  // The inspector's second handle keeps the work table from exclusive opening.
  auto other = tables::Table::open(work_->TablePath(), tables::Table::Mode::Shared);
  prompt_.script(Prompt::Answer::Ok);
  prompt_.script(Prompt::Answer::Ok);
  int asked = 0;
  prompt_.onQuestion = [&] {
    if (++asked == 2) other.reset();  // closed before the second retry
  };
  EXPECT_EQ(run_->FindMatches(), 1);
  ASSERT_EQ(prompt_.shown().size(), 2u);
  EXPECT_EQ(prompt_.shown()[0].text, QStringLiteral("Could not open Table1 exclusively - Try again?"));
  EXPECT_EQ(prompt_.shown()[0].caption, QStringLiteral("Open Error"));
  expectCleanEnd();

  // Cancel lets the table layer's error through.
  other = tables::Table::open(work_->TablePath(), tables::Table::Mode::Shared);
  prompt_.onQuestion = nullptr;
  prompt_.script(Prompt::Answer::Cancel);
  EXPECT_THROW(run_->ReadPassKeys(), tables::TableError);
}

TEST_F(FindMatchesTest, ProgressMovesThroughOneWindowPerPass) {
  std::vector<KeyedRow> rows;
  for (int i = 0; i < 40; ++i) rows.push_back(i % 2 ? kSmith1 : KeyedRow{"Mary", "Jones", "3 Mill Lane", "LS6 4XY", "JNS", "LS6", "3ML  3ML"});
  loadKeyed(rows);
  std::vector<int> gauge;
  QObject::connect(status_.get(), &services::TStatus::changed, [&] {
    if (gauge.empty() || gauge.back() != status_->display().jobGauge) gauge.push_back(status_->display().jobGauge);
  });
  run_->FindMatches();
  ASSERT_FALSE(gauge.empty());
  EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
  EXPECT_GE(std::count_if(gauge.begin(), gauge.end(), [](int g) { return g > 25 && g < 50; }), 1);
  for (int end : {50, 75, 100}) EXPECT_NE(std::find(gauge.begin(), gauge.end(), end), gauge.end()) << end;
  EXPECT_EQ(gauge.back(), 100);
  const services::StatusDisplay& d = status_->display();
  EXPECT_EQ(d.stepType, QStringLiteral("Matching"));
  EXPECT_EQ(d.stepBar.maxValue, 40);
  EXPECT_EQ(d.stepBar.value, 40);
  EXPECT_EQ(d.stepBar.resolution, 0);
  EXPECT_EQ(d.recordsSoFar, QStringLiteral("40"));
  EXPECT_EQ(d.jobGroupsLabel, QStringLiteral("No. of groups > 500"));
}

// ---------------------------------------------------------------------------
// A generated UK list with known duplicates, against the rules worked out
// here independently of the run: the pass keys from the stored columns, the
// groups, the cap, the first pass that stores a pair, the engine's score of
// each pair loaded the way the run loads it.

struct SampleRow {
  QString ref, prefix, forenames, surname, address1, address2, postcode, name, sex, name2found, flag, postOut, postIn,
      name1, addKey;
};

std::vector<SampleRow> readSampleRows(tables::Table& t) {
  std::vector<SampleRow> out;
  auto at = [&](const char* n) { return t.fieldIndex(QLatin1String(n)); };
  for (auto c = t.cursor(); !c.atEnd(); c.next()) {
    auto v = [&](const char* n) { return c.text(at(n)); };
    out.push_back({v("UNIQUE_REF"), v("PREFIX"), v("FORENAMES"), v("SURNAME"), v("ADDRESS1"), v("ADDRESS2"),
                   v("POSTCODE"), v("NAME"), v("SEX"), v("NAME2FOUND"), v("FLAG"), v("POST_OUT"), v("POST_IN"),
                   v("NAME1"), v("ADD_KEY")});
  }
  return out;
}

QString padUpper(const QString& v, int width) { return v.toUpper().leftJustified(width, QLatin1Char(' '), true); }

// The key of a pass without its reference: the padded, upper-cased parts.
// Records are ordered by it; the group key is it trimmed.
QString paddedKey(const SampleRow& r, int pass) {
  switch (pass) {
    case 1: return padUpper(r.postOut, 4) + padUpper(r.name1, 5);
    case 2: return padUpper(r.name1, 5) + padUpper(r.addKey.mid(4, 4), 4);
    default: return padUpper(r.postcode, 10);
  }
}
QString passKey(const SampleRow& r, int pass) { return paddedKey(r, pass).trimmed(); }

// Loads a row into the current slot as the run's loading rule says.
void loadRow(ILorvex2& e, const SampleRow& r) {
  check(e, e.WipeInputFields(), "WipeInputFields");
  put_text(e, &ILorvex2::put_Addressee, (r.prefix.trimmed() + " " + r.forenames.trimmed() + " " + r.surname.trimmed()).toStdString(), "Addressee");
  const std::pair<QString, com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR)> puts[] = {
      {r.address1, &ILorvex2::put_Address1}, {r.address2, &ILorvex2::put_Address2},
      {r.postcode, &ILorvex2::put_Postcode}, {r.name, &ILorvex2::put_NAME_field},
      {r.sex.isEmpty() ? QStringLiteral(" ") : r.sex, &ILorvex2::put_SEX},
      {r.name2found, &ILorvex2::put_NAME2FOUND}, {r.flag, &ILorvex2::put_DATAFLAG},
      {r.postOut, &ILorvex2::put_PostOut},   {r.postIn, &ILorvex2::put_PostIn}};
  for (const auto& [value, put] : puts) put_text(e, put, value.toStdString(), "field");
  check(e, e.Generate(), "Generate");
}

struct Expected {
  std::vector<StoredPair> pairs;
  std::vector<MatchingCounters> passes;
};

Expected expectedRun(const std::vector<SampleRow>& rows, ILorvex2& e, int minimum) {
  const char* names[] = {"", "post_out+name1", "name1+substr(add_key,5,4)", "postcode"};
  Expected out;
  std::set<std::pair<QString, QString>> seen;
  for (int pass = 1; pass <= 3; ++pass) {
    std::vector<const SampleRow*> order;
    for (const SampleRow& r : rows) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [&](const SampleRow* a, const SampleRow* b) {
      const QString ka = paddedKey(*a, pass), kb = paddedKey(*b, pass);
      return ka != kb ? ka < kb : a->ref < b->ref;
    });
    MatchingCounters c;
    c.processed = static_cast<qint64>(rows.size());
    for (std::size_t i = 0; i < order.size();) {
      std::size_t j = i;
      while (j < order.size() && passKey(*order[j], pass) == passKey(*order[i], pass)) ++j;
      const QString key = passKey(*order[i], pass);
      ++c.groups;
      if (key.isEmpty()) {
        c.blankKeys += static_cast<qint64>(j - i);
        ++c.skippedGroups;
      } else {
        const std::size_t size = j - i;
        const std::size_t anchors = size > 500 ? 1 : size - 1;
        if (size > 500) ++c.skippedGroups;
        for (std::size_t a = i; a < i + anchors; ++a) {
          for (std::size_t b = a + 1; b < j && b <= a + 500; ++b) {
            ++c.visited;
            if (seen.count({order[a]->ref, order[b]->ref})) continue;
            check(e, e.put_CurrentRecord(1), "CurrentRecord");
            loadRow(e, *order[a]);
            check(e, e.put_CurrentRecord(2), "CurrentRecord");
            loadRow(e, *order[b]);
            check(e, e.Compare(), "Compare");
            ++c.comparisons;
            std::int32_t s[7];
            e.get_Score(&s[0]);
            if (s[0] < minimum) continue;
            e.get_NameScore(&s[1]);
            e.get_AddressScore(&s[2]);
            e.get_PostcodeScore(&s[3]);
            e.get_CompanyScore(&s[4]);
            e.get_TelephoneScore(&s[5]);
            e.get_RestScore(&s[6]);
            seen.insert({order[a]->ref, order[b]->ref});
            out.pairs.push_back({order[a]->ref, order[b]->ref, s[0], 1, QLatin1String(names[pass]), tables::storedForm(key, 20), s[1],
                                 s[2], s[3], s[4], s[5], s[6]});
          }
        }
      }
      i = j;
    }
    out.passes.push_back(c);
  }
  return out;
}

TEST_F(FindMatchesTest, AGeneratedUkListGivesThePairsScoresAndCountersTheRulesCallFor) {
  const std::vector<sample::SampleRecord> records = sample::sampleUkRecords(400, 7, 0.15);
  loadSample(records);
  const int count = run_->FindMatches();

  tables::Table* work = work_->WorkTable1();
  const std::vector<SampleRow> rows = readSampleRows(*work);
  ASSERT_EQ(rows.size(), 400u);
  const Expected expected = expectedRun(rows, host_->Engine(), 80);
  const std::vector<StoredPair> got = stored();
  EXPECT_EQ(count, static_cast<int>(expected.pairs.size()));
  ASSERT_EQ(got.size(), expected.pairs.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected.pairs[i]) << i;
  ASSERT_EQ(run_->PassCounters().size(), 3u);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(run_->PassCounters()[static_cast<std::size_t>(p)], expected.passes[static_cast<std::size_t>(p)]) << "pass " << p + 1;

  // The known duplicates, by the weights of the Person level on POSTCODE
  // (NAME 60, ADDRESS 30, POSTCODE 30 Sure; POSTCODE 15 when one is empty).
  std::map<std::pair<QString, QString>, StoredPair> byPair;
  for (const StoredPair& p : got) byPair[{p.ref1, p.ref2}] = p;
  int exact = 0, noPostcode = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const sample::SampleRecord& r = records[i];
    if (r.original < 0) continue;
    const auto it = byPair.find({ref(r.original + 1), ref(static_cast<int>(i) + 1)});
    if (r.variant == sample::SampleVariant::ExactCopy) {
      ++exact;
      ASSERT_NE(it, byPair.end()) << "exact copy " << i + 1;
      EXPECT_EQ(it->second.score, 120);
      EXPECT_EQ(it->second.indexName, QStringLiteral("post_out+name1"));
      EXPECT_EQ(std::tie(it->second.name, it->second.addr, it->second.post), std::make_tuple(60LL, 30LL, 30LL));
    } else if (r.variant == sample::SampleVariant::NoPostcode) {
      ++noPostcode;
      ASSERT_NE(it, byPair.end()) << "no postcode " << i + 1;
      // Its pass-1 key lacks the outward code; pass 2 (name and address) finds it.
      EXPECT_EQ(it->second.indexName, QStringLiteral("name1+substr(add_key,5,4)"));
      EXPECT_EQ(it->second.post, 15);
      EXPECT_EQ(it->second.score, 105);
    }
  }
  EXPECT_GT(exact, 3);
  EXPECT_GT(noPostcode, 3);
  expectCleanEnd();
}

// Comparing saved records restored into the slots gives exactly what
// generating both records from their rows for every comparison gives.
TEST_F(FindMatchesTest, SavedRecordsGiveWhatGeneratingEveryComparisonGives) {
  const std::vector<sample::SampleRecord> records = sample::sampleUkRecords(600, 11, 0.2);
  loadSample(records);
  params_->SetMinimumScore(40);  // more pairs stored, more found again in later passes

  run_->SetEngineLoading(TFindMatches::EngineLoading::EveryComparison);
  const int literal = run_->FindMatches();
  const std::vector<StoredPair> everyComparison = stored();
  const auto literalCounters = run_->PassCounters();
  // One generate per comparison and one per anchor (every record but those
  // passed over in blank groups, three passes).
  qint64 anchors = 0;
  for (const MatchingCounters& c : literalCounters) anchors += c.processed - c.blankKeys + (c.blankKeys > 0 ? 1 : 0);
  EXPECT_EQ(run_->GenerateCalls(), anchors + run_->Comparisons());
  EXPECT_EQ(run_->Restores(), 0);

  run_->SetEngineLoading(TFindMatches::EngineLoading::ReuseSlots);
  for (const int workers : {0, 1}) {
    run_->SetWorkerThreads(workers);
    EXPECT_EQ(run_->FindMatches(), literal) << workers << " workers";
    EXPECT_EQ(stored(), everyComparison) << workers << " workers";
    EXPECT_EQ(run_->PassCounters(), literalCounters) << workers << " workers";
    // The import saved every record: the run only restores them.
    EXPECT_EQ(run_->GenerateCalls(), 0) << workers << " workers";
    EXPECT_GT(run_->Restores(), 0);
    EXPECT_LE(run_->Restores(), 2 * run_->Comparisons());
  }
  EXPECT_GT(literal, 50);

  // Records without a saved string (as after an edit) are generated once
  // more, and saved, before the passes; the results stay the same.
  for (qint64 row = 1; row <= 10; ++row) work_->SavedRecords()->forget(row);
  EXPECT_EQ(run_->FindMatches(), literal);
  EXPECT_EQ(stored(), everyComparison);
  EXPECT_EQ(run_->GenerateCalls(), 10);
  EXPECT_EQ(run_->FindMatches(), literal);
  EXPECT_EQ(run_->GenerateCalls(), 0);
}

// The comparisons handed to worker threads in batches give the table one
// thread gives, row for row and in its order, and the same counters.
TEST_F(FindMatchesTest, WorkerThreadsStoreWhatOneThreadStores) {
  const std::vector<sample::SampleRecord> records = sample::sampleUkRecords(3000, 5, 0.2);
  loadSample(records);
  params_->SetMinimumScore(40);

  run_->SetWorkerThreads(0);
  const int alone = run_->FindMatches();
  const std::vector<StoredPair> expected = stored();
  const auto counters = run_->PassCounters();
  ASSERT_GT(run_->Comparisons(), 8 * static_cast<qint64>(TFindMatches::kBatchComparisons)) << "too few batches";

  for (const int workers : {1, 2, 3}) {
    run_->SetWorkerThreads(workers);
    EXPECT_EQ(run_->FindMatches(), alone) << workers << " workers";
    EXPECT_EQ(stored(), expected) << workers << " workers";
    EXPECT_EQ(run_->PassCounters(), counters) << workers << " workers";
  }
  expectCleanEnd();
}

}  // namespace
}  // namespace twinsift::matching
