/*
 * Tests the engine host both against the built engine library and against the engine's linked-in
 * class factory. It covers loading and initialising, what creation leaves undone, how a missing
 * library or data folder is reported, and the range SetAddressLine accepts. The library path is
 * the build's binary directory plus the platform file name for the engine library.
 */
#include "enginehost/lorvex_control.h"

#include <gtest/gtest.h>

#include "com/server_loader.h"
#include "enginehost/engine_calls.h"
#include "enginehost/engine_readback_test_util.h"

namespace twinsift {
namespace {

using lorvex::ILorvex2;

std::string libraryPath() {
  return std::string(TWINSIFT_BIN_DIR) + "/" + com::shared_library_file_name(lorvex::kLibraryBaseName);
}

TEST(LorvexControl, LoadsTheLibraryAndInitialisesWithTheDataFolder) {
  TLorvexControl host(libraryPath());
  // Without its trailing separator the folder is still found.
  QString folder = QString::fromStdString(testing::empty_refdata_folder());
  // Drops the folder's last character, its trailing separator, so InitialiseEngine has to add one
  // back for the folder to be found.
  folder.chop(1);
  host.InitialiseEngine(folder);
  std::int32_t minimum = 0;
  ASSERT_EQ(host.Engine().get_minimum_score(&minimum), com::S_OK);
  EXPECT_EQ(minimum, 20);  // what Initialise leaves
}

// The host makes no call with a folder of its own choosing: until
// InitialiseEngine the engine is as its factory made it, slot 1 current and
// Generate refused.
TEST(LorvexControl, CreationLeavesTheEngineUninitialised) {
  TLorvexControl host(libraryPath());
  std::int16_t slot = 0;
  ASSERT_EQ(host.Engine().get_CurrentRecord(&slot), com::S_OK);
  EXPECT_EQ(slot, 1);
  // Before InitialiseEngine, Generate answers with its own not-initialised code; right after it,
  // Generate succeeds on the empty reference data.
  EXPECT_EQ(host.Engine().Generate(), lorvex::kGenerateNotInitialised);
  host.InitialiseEngine(QString::fromStdString(testing::empty_refdata_folder()));
  EXPECT_EQ(host.Engine().Generate(), com::S_OK);
}

TEST(LorvexControl, AMissingLibraryOrFolderIsAnErrorNamingIt) {
  try {
    TLorvexControl host(std::string("/nonexistent/") + com::shared_library_file_name(lorvex::kLibraryBaseName));
    FAIL() << "loaded";
  } catch (const EngineHostError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/"), std::string::npos) << e.what();
  }

  // This host uses the factory constructor, so the library is not at issue and only the data
  // folder is missing. The error must carry a failure code and must contain the engine's LastError
  // text, which must not be empty.
  TLorvexControl host(lorvex::lorvex2_class_factory());
  try {
    host.InitialiseEngine(QStringLiteral("/nonexistent/DATUK/"));
    FAIL() << "initialised";
  } catch (const EngineError& e) {
    EXPECT_TRUE(com::failed(e.result()));
    EXPECT_FALSE(last_error(host.Engine()).empty());
    EXPECT_NE(std::string(e.what()).find(last_error(host.Engine())), std::string::npos) << e.what();
  }
}

TEST(LorvexControl, SetAddressLineOneToNineOnly) {
  TLorvexControl host(lorvex::lorvex2_class_factory());
  ILorvex2& e = host.Engine();
  for (int n = 1; n <= 9; ++n) host.SetAddressLine(n, QStringLiteral("line %1").arg(n));
  host.SetAddressLine(0, QStringLiteral("line 0"));
  host.SetAddressLine(10, QStringLiteral("line 10"));
  using Get = com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR*);
  const Get gets[] = {&ILorvex2::get_Address1, &ILorvex2::get_Address2, &ILorvex2::get_Address3,
                      &ILorvex2::get_Address4, &ILorvex2::get_Address5, &ILorvex2::get_Address6,
                      &ILorvex2::get_Address7, &ILorvex2::get_Address8, &ILorvex2::get_Address9};
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(get_text(e, gets[n - 1], "Address"), "line " + std::to_string(n));
}

}  // namespace
}  // namespace twinsift
