/*
 * Builds the engine host in one of two ways: it loads the engine library and creates the object
 * through it, or it takes a class factory directly. Either way the engine is left uninitialised.
 * EngineLibraryPath picks the library a default host loads, and InitialiseEngine points the engine
 * at its data folder. CreateReplica asks the engine for a copy of itself through a second
 * interface, and SetAddressLine maps a line number onto one of nine address properties. Load and
 * creation failures throw EngineHostError, while refused engine calls go through check and
 * put_text.
 */
#include "enginehost/lorvex_control.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "enginehost/engine_calls.h"

namespace twinsift {

using lorvex::ILorvex2;

TLorvexControl::TLorvexControl() : TLorvexControl(EngineLibraryPath()) {}

TLorvexControl::TLorvexControl(const std::string& libraryPath) {
  std::string error;
  // A failed load throws with the loader's own message, so creation is never attempted on a
  // library that is not there.
  if (!server_.load(libraryPath, error)) throw EngineHostError(error);
  const com::HRESULT hr = server_.create_instance(lorvex::CLSID_Lorvex2, lorvex::IID_ILorvex2, engine_.out());
  // A success code that still leaves engine_ null is treated as a failure too.
  if (com::failed(hr) || !engine_) throw EngineHostError("cannot create the engine object from " + libraryPath);
}

// Here server_ loads nothing, so the object's code belongs to the factory, which must stay alive
// as long as the host.
TLorvexControl::TLorvexControl(com::IClassFactory& factory) {
  const com::HRESULT hr = factory.CreateInstance(nullptr, lorvex::IID_ILorvex2, engine_.out());
  if (com::failed(hr) || !engine_) throw EngineHostError("the class factory did not create the engine object");
}

TLorvexControl::~TLorvexControl() = default;

std::string TLorvexControl::EngineLibraryPath() {
  const std::filesystem::path beside =
      std::filesystem::path(com::program_directory()) / com::shared_library_file_name(lorvex::kLibraryBaseName);
  std::error_code ec;
  // The error_code overload keeps a filesystem error from throwing: it counts as not found, and
  // the registered library is tried instead.
  if (std::filesystem::exists(beside, ec)) return beside.string();
  com::CLSID clsid;
  if (com::registered_clsid(lorvex::kVersionIndependentProgId, clsid)) {
    std::string registered = com::registered_library(clsid);
    if (!registered.empty()) return registered;
  }
  return beside.string();  // the load then says that it is missing
}

void TLorvexControl::InitialiseEngine(const QString& dataFolder) {
  QString folder = dataFolder;
  // Example: "C:\data" gains a '/', while "/data/" and "C:\data\" are left alone; an empty folder
  // stays empty and gets no separator.
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
    folder += QLatin1Char('/');
  com::Bstr path = com::Bstr::from_utf8(folder.toStdString());
  com::BSTR raw = path.get();
  com::BSTR reserved = nullptr;
  // Initialise takes the path through a pointer and a second, reserved argument passed as null;
  // check throws on a failed result, naming the call with the folder.
  check(*engine_, engine_->Initialise(&raw, &reserved), "Initialise(" + folder.toStdString() + ")");
}

com::ComPtr<ILorvex2> TLorvexControl::CreateReplica() {
  com::ComPtr<lorvex::ILorvexReplica> replicas;
  // Replication is offered through a separate interface, so an engine object that lacks it is
  // reported here rather than at Replicate.
  if (com::failed(engine_->QueryInterface(lorvex::IID_ILorvexReplica, replicas.out())) || !replicas)
    throw EngineHostError("the engine object cannot make a replica of itself");
  com::ComPtr<ILorvex2> replica;
  const com::HRESULT hr = replicas->Replicate(reinterpret_cast<ILorvex2**>(replica.out()));
  // The message carries the original engine's last error text, since the replica may not exist to
  // ask.
  if (com::failed(hr) || !replica) throw EngineHostError("the engine could not make a replica: " + last_error(*engine_));
  return replica;
}

void TLorvexControl::SetAddressLine(int n, const QString& line) {
  using Put = com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR);
  static constexpr std::array<Put, 9> kPuts = {&ILorvex2::put_Address1, &ILorvex2::put_Address2, &ILorvex2::put_Address3,
                                               &ILorvex2::put_Address4, &ILorvex2::put_Address5, &ILorvex2::put_Address6,
                                               &ILorvex2::put_Address7, &ILorvex2::put_Address8, &ILorvex2::put_Address9};
  static constexpr std::array<const char*, 9> kNames = {"Address1", "Address2", "Address3", "Address4", "Address5",
                                                        "Address6", "Address7", "Address8", "Address9"};
  // Example: n = 3 gives index 2, put_Address3 and the name "Address3"; 0 or 10 return before
  // either array is indexed.
  if (n < 1 || n > 9) return;
  const auto i = static_cast<std::size_t>(n - 1);
  put_text(*engine_, kPuts[i], line.toStdString(), kNames[i]);
}

}  // namespace twinsift
