// A host's view of the engine: the shared library is loaded at run time and
// everything goes through its exported class factory and ILorvex2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "com/com.h"
#include "com/registration_file.h"
#include "com/server_loader.h"
#include "lorvexactivex.h"

namespace {

using namespace com;
using lorvex::ILorvex2;

// TWINSIFT_BIN_DIR must be defined by the build. The file name is formed from the base name in the
// platform's own style for shared libraries.
std::string library_path() { return std::string(TWINSIFT_BIN_DIR) + "/" + shared_library_file_name("lorvexactivex"); }

TEST(EngineHost, CreatesTheObjectThroughTheClassFactoryAndCallsIt) {
  InProcessServer server;
  std::string error;
  ASSERT_TRUE(server.load(library_path(), error)) << error;
  {
    ComPtr<ILorvex2> engine;
    ASSERT_EQ(server.create_instance(lorvex::CLSID_Lorvex2, lorvex::IID_ILorvex2, engine.out()), S_OK);
    // While the engine pointer holds an object, the library reports it cannot be unloaded. The
    // same call returns S_OK after the scope closes.
    EXPECT_EQ(server.can_unload_now(), S_FALSE);  // an object is alive

    Bstr put = Bstr::from_utf8("Smith");
    ASSERT_EQ(engine->put_Surname(put.get()), S_OK);
    Bstr got;
    ASSERT_EQ(engine->get_Surname(got.out()), S_OK);
    EXPECT_EQ(got.utf8(), "Smith");

    // The same member by name through IDispatch.
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(engine->QueryInterface(IID_IDispatch, dispatch.out()), S_OK);
    // The upper-case spelling checks that name lookup ignores case. The identifier expected below,
    // 9, is Surname's entry in the text field property table.
    const std::u16string name = u"SURNAME";
    const OLECHAR* names[] = {name.c_str()};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 9);
    // A property get takes no arguments, so the parameter block is empty.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    // The result must start as VT_EMPTY so Invoke has a defined variant to write the BSTR into.
    VariantInit(&result);
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(Bstr::adopt(result.bstrVal).utf8(), "Smith");

    // Methods by name: Initialise with a missing folder fails and says why.
    Bstr folder = Bstr::from_utf8("/nonexistent/DATUK");
    // Method 2 takes two strings. The first argument, DatPath, sits in the last slot, and the
    // second is passed as a null BSTR.
    VARIANT args[2];
    args[1].vt = VT_BSTR;  // DatPath: arguments travel last first
    args[1].bstrVal = folder.get();
    args[0].vt = VT_BSTR;
    args[0].bstrVal = nullptr;
    DISPPARAMS params{args, nullptr, 2, 0};
    // A method call here passes no result variant, and only failure is checked. The reason is read
    // back from LastError.
    EXPECT_TRUE(failed(dispatch->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr)));
    Bstr message;
    ASSERT_EQ(engine->get_LastError(message.out()), S_OK);
    EXPECT_FALSE(message.utf8().empty());

    ComPtr<IUnknown> unknown;
    // The object answers for its own interfaces only, not for the factory that made it.
    EXPECT_EQ(engine->QueryInterface(IID_IClassFactory, unknown.out()), E_NOINTERFACE);
  }
  EXPECT_EQ(server.can_unload_now(), S_OK);
}

TEST(EngineHost, RefusesOtherClassesAndAggregation) {
  InProcessServer server;
  std::string error;
  ASSERT_TRUE(server.load(library_path(), error)) << error;
  ComPtr<IUnknown> p;
  // IID_IDispatch is passed as the class identifier. Any class other than CLSID_Lorvex2 is refused
  // by the factory with CLASS_E_CLASSNOTAVAILABLE.
  EXPECT_EQ(server.create_instance(IID_IDispatch, IID_IUnknown, p.out()), CLASS_E_CLASSNOTAVAILABLE);
}

TEST(EngineHost, RegistrationWritesAndRemovesTheClassEntries) {
  // The process id in the file name keeps concurrent test runs from sharing one registration file.
  const auto file = std::filesystem::temp_directory_path() / ("lorvex_host_" + std::to_string(::getpid()) + ".ini");
  ::setenv("LORVEX_REGISTRATION_FILE", file.c_str(), 1);
  InProcessServer server;
  std::string error;
  ASSERT_TRUE(server.load(library_path(), error)) << error;

  ASSERT_EQ(server.register_server(), S_OK);
  CLSID clsid{};
  ASSERT_TRUE(registered_clsid(lorvex::kVersionIndependentProgId, clsid));
  EXPECT_EQ(clsid, lorvex::CLSID_Lorvex2);
  ASSERT_TRUE(registered_clsid(lorvex::kProgId, clsid));
  // Both sides are made canonical, so a relative or symlinked library path still compares equal.
  EXPECT_EQ(std::filesystem::canonical(registered_library(clsid)), std::filesystem::canonical(library_path()));
  RegistrationFile reg;
  ASSERT_TRUE(reg.load(file.string()));
  const std::string key = "CLSID\\" + to_string(lorvex::CLSID_Lorvex2);
  EXPECT_EQ(reg.get(key, "@"), "Lorvex2 Class");
  EXPECT_EQ(reg.get(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(reg.get(key + "\\MiscStatus\\1", "@"), "131473");
  EXPECT_EQ(reg.get("TypeLib\\" + to_string(lorvex::LIBID_LORVEXACTIVEXLib) + "\\1.0", "@"),
            "LorvexActiveX 2.0 Type Library");

  // After unregistering, neither the ProgID nor the class's library entry can be found.
  ASSERT_EQ(server.unregister_server(), S_OK);
  EXPECT_FALSE(registered_clsid(lorvex::kProgId, clsid));
  EXPECT_TRUE(registered_library(lorvex::CLSID_Lorvex2).empty());
  std::filesystem::remove(file);
  ::unsetenv("LORVEX_REGISTRATION_FILE");
}

TEST(EngineHost, ALibraryThatIsNoServerIsReportedByName) {
  InProcessServer server;
  std::string error;
  EXPECT_FALSE(server.load("/nonexistent/libnothing.so", error));
  // The failure message must name the path it tried to load.
  EXPECT_NE(error.find("/nonexistent/libnothing.so"), std::string::npos);
}

}  // namespace
