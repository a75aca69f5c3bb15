/*
 * Tests TParameters over the ParametersTest fixture: a real engine initialised on empty reference
 * data, and a settings store made of two INI files in a temporary folder. Each test writes or
 * leaves out the stored choices, calls the fixture's setUp (which writes the machine nationality
 * and then runs Setup), and reads back what reached the user's store, the engine and the
 * ScriptedPrompt. A brand-new store is filled silently. A store that already holds something but
 * lacks a setting reports each missing one. ApplyMatchingLevel is checked case by case against the
 * level table, with the work table's fields choosing between POSTCODE and ZIP.
 */
#include "enginehost/parameters.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "enginehost/parameters_test_fixture.h"
#include "import/work_table.h"
#include "import/work_table_columns.h"
#include "support/qt_test_application.h"

namespace twinsift {
namespace {

using lorvex::ILorvex2;
using lorvex::WeightField;
using services::Prompt;
using services::ScriptedPrompt;
using namespace twinsift::testing;

// The caption shared by every missing-setting message.
const QString kInformation = QStringLiteral("Information");

// The five defaults in the user's store, the location match on in the engine.
void expectDefaultsStored(const services::TStatus& status, ILorvex2& engine, const TParameters& params) {
  // Reads from the user's store as text, so booleans come back as "1" or "0" and the score 80
  // comes back as "80".
  const auto stored = [&](const char* name) {
    QString v;
    status.GetRegistryHKCUString(QString::fromLatin1(name), &v);
    return v;
  };
  EXPECT_EQ(stored("matchlevel"), QStringLiteral("Person (contact)"));
  EXPECT_EQ(stored("minimumscore"), QStringLiteral("80"));
  EXPECT_EQ(stored("matchgender"), QStringLiteral("1"));
  EXPECT_EQ(stored("matchpremise"), QStringLiteral("0"));
  EXPECT_EQ(stored("optionsalways"), QStringLiteral("0"));
  EXPECT_EQ(int_setting(engine, &ILorvex2::get_match_on_location), 1);
  // The preview size is not read from the store; 200 is the member's initial value.
  EXPECT_EQ(params.PreviewRecords(), 200);
}

// No user.ini exists yet, so Setup treats this as a first start: it writes all five defaults and
// shows no message.
TEST_F(ParametersTest, FirstStartStoresEveryDefaultWithoutAWord) {
  setUp();
  EXPECT_TRUE(prompt_.shown().empty());
  expectDefaultsStored(*status_, engine(), *params_);
}

// Writing one unrelated key makes the store non-empty, and openStore reads it back from disk, so
// Setup reports each absent setting instead of staying silent.
TEST_F(ParametersTest, AStoreThatLacksSettingsReportsEachAndStoresItsDefault) {
  // The user's store holds something (the nationality) but none of the five.
  QSettings(dir_.filePath(QStringLiteral("user.ini")), QSettings::IniFormat).setValue(QStringLiteral("nationality"), "UK");
  openStore();
  setUp();
  // The messages arrive in the order LoadSettings reads the settings: level, score, gender,
  // premise, options.
  const char* messages[] = {
      "The Matching Level is missing from the settings. A default value of Person (contact) has been restored",
      "The Minimum Score for matching is missing from the settings. A default value of 80 has been restored",
      "The Match Gender setting is missing. A default value of 'True' has been restored",
      "The Match Premise setting is missing. A default value of 'False' has been restored",
      "The Always Display Options setting is missing. A default value of 'False' has been restored",
  };
  ASSERT_EQ(prompt_.shown().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(prompt_.shown()[i].text, QString::fromUtf8(messages[i]));
    EXPECT_EQ(prompt_.shown()[i].caption, kInformation);
    EXPECT_EQ(prompt_.shown()[i].icon, Prompt::Icon::Information);
  }
  expectDefaultsStored(*status_, engine(), *params_);

  // The second start finds them all.
  prompt_.clearShown();
  // A second instance over the same status now finds all five stored, so it shows nothing.
  TParameters again(prompt_);
  again.Setup(host_.get(), status_.get());
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(ParametersTest, AStoredLevelThatNamesNoLevelIsRestoredLikeAMissingOne) {
  // The other four settings are stored, so only the unknown level produces a message.
  storeSettings(QStringLiteral("Level unknown"), 70, false, false, false);
  setUp();
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_TRUE(prompt_.shown()[0].text.startsWith(QStringLiteral("The Matching Level is missing")));
  EXPECT_EQ(params_->MatchingLevel(), QStringLiteral("Person (contact)"));
  EXPECT_EQ(stored("matchlevel"), QStringLiteral("Person (contact)"));
  // The Name weights are Person's row, not the empty weights an unknown level would leave.
  EXPECT_EQ(weight_of(engine(), WeightField::Name), (WeightRow{60, 40, 20, 20, 20}));
}

// The engine receives the settings, weights and matrix of each level, for
// UK and US data, with and without a ZIP column.
TEST_F(ParametersTest, EachLevelReachesTheEngineForEachNationalityAndPostcodeField) {
  // Weight rows used by the cases; zero marks a field the level or the chosen postcode field
  // leaves unweighted.
  const WeightRow zero{}, sixty{60, 40, 20, 20, 20}, post{30, 20, 15, 15, 15}, coyPost{30, 22, 15, 15, 15};
  struct Case {
    const char* nationality;
    const char* level;
    bool hasPostcode, hasZip;
    const char* field;
    int possible;
    WeightRow name, fieldWeights, company;
    const char* type;
    const char* matrix;
  };
  // The cases run in order on one instance, so anything a level does not set carries over from the
  // case before. The field rule they show: a POSTCODE column wins, then a ZIP column; with
  // neither, UK data uses POSTCODE and US data uses ZIP. ZIP raises the possible score by 10, for
  // example Person goes from 120 to 130.
  const Case cases[] = {
      {"UK", "Person (contact)", true, false, "POSTCODE", 120, sixty, post, zero, "PERSONAL", "PERSONAL"},
      {"UK", "Person (contact)", false, true, "ZIP", 130, sixty, post, zero, "PERSONAL", "PERSONAL"},
      {"UK", "Family (surname)", false, false, "POSTCODE", 120, sixty, post, zero, "PERSONAL", "FAMILY"},
      {"UK", "Household (address)", true, false, "POSTCODE", 60, zero, post, zero, "PERSONAL", "HOUSEHOLD"},
      {"UK", "Household (address)", false, true, "ZIP", 70, zero, post, zero, "PERSONAL", "HOUSEHOLD"},
      // Company sets no matrix: the Household matrix of the case before stays.
      {"UK", "Company", false, true, "ZIP", 130, zero, coyPost, sixty, "BUSINESS", "HOUSEHOLD"},
      {"US", "Person (contact)", false, false, "ZIP", 130, sixty, post, zero, "PERSONAL", "PERSONAL"},
      {"US", "Family (last name)", false, true, "ZIP", 130, sixty, post, zero, "PERSONAL", "FAMILY"},
      {"US", "Household (address)", true, false, "POSTCODE", 60, zero, post, zero, "PERSONAL", "HOUSEHOLD"},
      {"US", "Household (address)", false, true, "ZIP", 70, zero, post, zero, "PERSONAL", "HOUSEHOLD"},
      {"US", "Company", true, false, "POSTCODE", 120, zero, coyPost, sixty, "BUSINESS", "HOUSEHOLD"},
  };
  storeSettings(QStringLiteral("Person (contact)"), 80, true, false, false);
  setUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nationality) + " " + c.level + " " + c.field);
    // The lookup captures the current case by reference and matches names regardless of case.
    params_->SetFieldLookup([&c](const QString& name) {
      return (name.compare(QStringLiteral("POSTCODE"), Qt::CaseInsensitive) == 0 && c.hasPostcode) ||
             (name.compare(QStringLiteral("ZIP"), Qt::CaseInsensitive) == 0 && c.hasZip);
    });
    params_->SetNationality(QString::fromUtf8(c.nationality));
    params_->SetMatchingLevel(QString::fromUtf8(c.level));
    // All three switches are set each time, so the engine values checked below come from these
    // calls and not from an earlier case.
    params_->SetMinimumScore(65);  // the user's choices, not the level's defaults, reach the engine
    params_->SetMatchGender(true);
    params_->SetMatchPremise(true);
    params_->ApplyMatchingLevel();

    // The address row also depends on the field: {40,30,20,20,20} for ZIP and {30,22,15,15,15} for
    // POSTCODE. The level's postcode row lands in the Postcode or Zip weight, and the other one
    // stays zero.
    const bool zip = std::string(c.field) == "ZIP";
    EXPECT_EQ(params_->PostcodeField(), QString::fromUtf8(c.field));
    EXPECT_EQ(params_->PossibleScore(), c.possible);
    EXPECT_EQ(weight_of(engine(), WeightField::Name), c.name);
    EXPECT_EQ(weight_of(engine(), WeightField::Address), zip ? (WeightRow{40, 30, 20, 20, 20}) : (WeightRow{30, 22, 15, 15, 15}));
    EXPECT_EQ(weight_of(engine(), WeightField::Postcode), zip ? zero : c.fieldWeights);
    EXPECT_EQ(weight_of(engine(), WeightField::Zip), zip ? c.fieldWeights : zero);
    EXPECT_EQ(weight_of(engine(), WeightField::Company), c.company);
    EXPECT_EQ(text_setting(engine(), &ILorvex2::get_matching_type), c.type);
    EXPECT_EQ(text_setting(engine(), &ILorvex2::get_MatchingMatrix), c.matrix);
    EXPECT_EQ(text_setting(engine(), &ILorvex2::get_nationality_of_data), c.nationality);
    EXPECT_EQ(int_setting(engine(), &ILorvex2::get_minimum_score), 65);
    EXPECT_EQ(int_setting(engine(), &ILorvex2::get_must_match_sex), 1);
    EXPECT_EQ(int_setting(engine(), &ILorvex2::get_must_match_premise), 1);
    // Suffix matching and the SOUNDIT phonetic type are the same for every level and nationality.
    EXPECT_EQ(int_setting(engine(), &ILorvex2::get_must_match_suffix), 1);
    EXPECT_EQ(text_setting(engine(), &ILorvex2::get_phonetic_type), "SOUNDIT");
    // The key passes follow the applied postcode field and the level.
    EXPECT_EQ(params_->PassKeyName(3), zip ? QStringLiteral("zip") : QStringLiteral("postcode"));
    // Only the Company level puts the company key into pass 1's index expression.
    EXPECT_EQ(params_->PassIndexExpression(1).contains(QStringLiteral("coy_key")), std::string(c.level) == "Company");
  }
  // Both values are constants, independent of the level applied.
  EXPECT_EQ(params_->KeyPassCount(), 3);
  EXPECT_EQ(params_->MaxGroupSize(), 500);
}

TEST_F(ParametersTest, TheWorkTableChoosesThePostcodeField) {
  storeSettings(QStringLiteral("Person (contact)"), 80, true, false, false);
  setUp();
  // No lookup has been set, so there are no fields and UK data falls back to POSTCODE.
  EXPECT_EQ(params_->PostcodeField(), QStringLiteral("POSTCODE"));  // UK, no file yet

  QTemporaryDir work;
  import::TWorkTable table(work.path());
  const import::SourceColumnNames names = import::NameSourceColumns({QStringLiteral("SURNAME"), QStringLiteral("ZIP")});
  // A real work table whose only postcode-like column is ZIP, so the next apply must switch to
  // ZIP.
  table.CreateTable(import::WorkTableColumns(names, {30, 30}, QStringLiteral("UK")));
  params_->SetFieldLookup([&table](const QString& name) { return table.HasField(name); });
  params_->ApplyMatchingLevel();
  EXPECT_EQ(params_->PostcodeField(), QStringLiteral("ZIP"));
  EXPECT_EQ(params_->PossibleScore(), 130);
  // The applied values are Person's ZIP weights and its possible score of 130.
  EXPECT_EQ(weight_of(engine(), WeightField::Zip), (WeightRow{30, 20, 15, 15, 15}));
}

TEST_F(ParametersTest, SetLevelForDataAppliesWithoutSaving) {
  // Premise is stored as on, so the checks below show that SetLevelForData turns it off without
  // writing anything.
  storeSettings(QStringLiteral("Person (contact)"), 80, true, true, false);
  setUp();
  params_->SetLevelForData(QStringLiteral("Company"), false);
  EXPECT_EQ(params_->MatchingLevel(), QStringLiteral("Company"));
  EXPECT_FALSE(params_->MatchPremise());
  EXPECT_EQ(text_setting(engine(), &ILorvex2::get_matching_type), "BUSINESS");
  EXPECT_EQ(int_setting(engine(), &ILorvex2::get_must_match_premise), 0);
  // The store still holds the level and premise saved before the call.
  EXPECT_EQ(stored("matchlevel"), QStringLiteral("Person (contact)"));
  EXPECT_EQ(stored("matchpremise"), QStringLiteral("1"));
}

TEST_F(ParametersTest, TheOneEmptyPremiseSwitchIsStoredAndReachesTheEngine) {
  setUp();
  EXPECT_FALSE(params_->NoOneEmptyPremise());
  // The switch starts off both in the parameters and in the engine.
  EXPECT_EQ(int_setting(engine(), &ILorvex2::get_no_one_empty_premise_match), 0);
  params_->SetNoOneEmptyPremise(true);
  params_->ApplyMatchingLevel();
  // The value reaches the engine only through ApplyMatchingLevel; the setter alone changes only
  // the member.
  EXPECT_EQ(int_setting(engine(), &ILorvex2::get_no_one_empty_premise_match), 1);
  params_->SaveSettings();
  EXPECT_EQ(stored("nooneemptypremise"), QStringLiteral("1"));
  // Read back at the next start.
  params_->SetNoOneEmptyPremise(false);
  params_->LoadSettings();
  EXPECT_TRUE(params_->NoOneEmptyPremise());
  EXPECT_EQ(int_setting(engine(), &ILorvex2::get_no_one_empty_premise_match), 1);
}

TEST_F(ParametersTest, NationalityIsReadMachineWideFirstAndNeverWritten) {
  // The user's store says UK, but setUp writes US to the machine store, which is read first.
  status_->SetRegistryString(QStringLiteral("nationality"), QStringLiteral("UK"));  // the user's copy loses
  storeSettings(QStringLiteral("Family (last name)"), 80, false, true, false);
  setUp(QStringLiteral("US"));
  EXPECT_EQ(params_->GetNationality(), QStringLiteral("US"));
  EXPECT_EQ(text_setting(engine(), &ILorvex2::get_nationality_of_data), "US");
  // The work table has no fields yet, so US data defaults to ZIP and Person-family scoring gives
  // 130.
  EXPECT_EQ(params_->PostcodeField(), QStringLiteral("ZIP"));  // no file yet
  EXPECT_EQ(params_->PossibleScore(), 130);
  params_->SaveSettings();
  // Saving leaves the user's nationality untouched.
  EXPECT_EQ(stored("nationality"), QStringLiteral("UK"));
}

}  // namespace
}  // namespace twinsift
