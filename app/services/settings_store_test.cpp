/*
 * Tests SettingsStore against two INI files in a temporary folder, one for each store. Each
 * fixture helper writes a value through its own short-lived QSettings object, which writes its
 * file when it goes out of scope. The store under test sees that value because each of its reads
 * syncs first. userHas opens the user file afresh to check what the store wrote there. The tests
 * cover the copy-down of machine values, the machine-first nationality lookup, missing and
 * non-numeric values, booleans, and a store that cannot be written.
 */
#include "services/settings_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace twinsift::services {
namespace {

// Two INI files in a temporary folder stand for the per-user and the
// machine-wide stores.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the temporary folder could not be made, the test stops here, before a store is built over
    // paths that do not exist.
    ASSERT_TRUE(dir_.isValid());
    store_ = std::make_unique<SettingsStore>(std::make_unique<QSettings>(userPath(), QSettings::IniFormat),
                                             std::make_unique<QSettings>(machinePath(), QSettings::IniFormat));
  }
  QString userPath() const { return dir_.filePath(QStringLiteral("user.ini")); }
  QString machinePath() const { return dir_.filePath(QStringLiteral("machine.ini")); }
  void setMachine(const QString& name, const QVariant& v) {
    QSettings s(machinePath(), QSettings::IniFormat);
    s.setValue(name, v);
  }
  void setUser(const QString& name, const QVariant& v) {
    QSettings s(userPath(), QSettings::IniFormat);
    s.setValue(name, v);
  }
  bool userHas(const QString& name) const { return QSettings(userPath(), QSettings::IniFormat).contains(name); }

  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> store_;
};

// Once a machine value has been copied to the user file, changing the machine value no longer
// changes what GetRegistryString returns.
TEST_F(SettingsStoreTest, MachineValueIsCopiedDownAndThenTheUserCopyWins) {
  setMachine(QStringLiteral("matchlevel"), QStringLiteral("Company"));
  QString v;
  ASSERT_TRUE(store_->GetRegistryString(QStringLiteral("matchlevel"), &v));
  EXPECT_EQ(v, QStringLiteral("Company"));
  EXPECT_TRUE(userHas(QStringLiteral("matchlevel")));
  setMachine(QStringLiteral("matchlevel"), QStringLiteral("Household (address)"));
  ASSERT_TRUE(store_->GetRegistryString(QStringLiteral("matchlevel"), &v));
  EXPECT_EQ(v, QStringLiteral("Company"));

  setMachine(QStringLiteral("minimumscore"), 75);
  int n = 0;
  ASSERT_TRUE(store_->GetRegistryNumber(QStringLiteral("minimumscore"), &n));
  EXPECT_EQ(n, 75);
  int user = 0;
  EXPECT_TRUE(store_->GetRegistryHKCUNumber(QStringLiteral("minimumscore"), &user));
  EXPECT_EQ(user, 75);
}

// GetLMRegistryString returns the user value only while no machine value exists; GetRegistryString
// on the same name still prefers the user value.
TEST_F(SettingsStoreTest, NationalityIsReadMachineWideFirst) {
  setUser(QStringLiteral("nationality"), QStringLiteral("US"));
  QString v;
  ASSERT_TRUE(store_->GetLMRegistryString(QStringLiteral("nationality"), &v));
  EXPECT_EQ(v, QStringLiteral("US"));  // only the user has one
  setMachine(QStringLiteral("nationality"), QStringLiteral("UK"));
  ASSERT_TRUE(store_->GetLMRegistryString(QStringLiteral("nationality"), &v));
  EXPECT_EQ(v, QStringLiteral("UK"));
  ASSERT_TRUE(store_->GetRegistryString(QStringLiteral("nationality"), &v));
  EXPECT_EQ(v, QStringLiteral("US"));  // the per-user-first lookup differs
}

// Missing names return false, leave the caller's variables untouched and copy nothing into the
// user file.
TEST_F(SettingsStoreTest, MissingValuesAreNotFoundAndWriteNothing) {
  QString s = QStringLiteral("unchanged");
  int n = 7;
  bool b = true;
  EXPECT_FALSE(store_->GetRegistryString(QStringLiteral("File1"), &s));
  EXPECT_FALSE(store_->GetRegistryNumber(QStringLiteral("minimumscore"), &n));
  EXPECT_FALSE(store_->GetRegistryBoolean(QStringLiteral("matchgender"), &b));
  EXPECT_EQ(s, QStringLiteral("unchanged"));
  EXPECT_EQ(n, 7);
  EXPECT_FALSE(userHas(QStringLiteral("File1")));
  EXPECT_FALSE(userHas(QStringLiteral("minimumscore")));
  // A number setting holding text is not a number.
  setUser(QStringLiteral("minimumscore"), QStringLiteral("eighty"));
  EXPECT_FALSE(store_->GetRegistryNumber(QStringLiteral("minimumscore"), &n));
}

TEST_F(SettingsStoreTest, BooleansAreOneForTrueAndWriteToTheUserOnly) {
  // Each stored number is read back with b preset to the opposite of the expected value, so a read
  // that did not assign would fail the check.
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& [stored, expected] : cases) {
    setUser(QStringLiteral("matchpremise"), stored);
    bool b = !expected;
    ASSERT_TRUE(store_->GetRegistryBoolean(QStringLiteral("matchpremise"), &b));
    EXPECT_EQ(b, expected) << stored;
  }
  EXPECT_TRUE(store_->SetRegistryBoolean(QStringLiteral("optionsalways"), true));
  int n = 0;
  EXPECT_TRUE(store_->GetRegistryHKCUNumber(QStringLiteral("optionsalways"), &n));
  EXPECT_EQ(n, 1);
  // The write went to the user store only, so the machine store still has no such name.
  EXPECT_FALSE(store_->GetRegistryHKLMNumber(QStringLiteral("optionsalways"), &n));
}

TEST_F(SettingsStoreTest, AWriteToAStoreThatCannotBeWrittenReturnsFalse) {
  // The per-user store's folder is a plain file, so the store cannot be made.
  const QString blocker = dir_.filePath(QStringLiteral("blocker"));
  // Creating an empty file named blocker makes blocker/user.ini a path beneath a plain file, which
  // cannot be created.
  QFile(blocker).open(QIODevice::WriteOnly);
  SettingsStore store(std::make_unique<QSettings>(blocker + QStringLiteral("/user.ini"), QSettings::IniFormat),
                      std::make_unique<QSettings>(machinePath(), QSettings::IniFormat));
  EXPECT_FALSE(store.SetRegistryString(QStringLiteral("matchlevel"), QStringLiteral("Company")));
  EXPECT_FALSE(store.SetRegistryNumber(QStringLiteral("minimumscore"), 80));
  EXPECT_FALSE(store.SetRegistryBoolean(QStringLiteral("matchgender"), true));
  // The fixture's store still writes in the same test, which ties the false results above to the
  // blocked path.
  EXPECT_TRUE(store_->SetRegistryNumber(QStringLiteral("minimumscore"), 80));  // a writable one
}

}  // namespace
}  // namespace twinsift::services
