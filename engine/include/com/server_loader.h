// The host's side of an in-process server: finding its library, loading it,
// and creating objects through its exported class factory.
//
// A host asks for a class by ProgID. The library is found first through the
// user's registration file (ProgID -> CLSID -> InprocServer32) and, failing
// that, beside the running program. The loaded library stays loaded for the
// life of the InProcessServer; release every object made from it first.
#pragma once

#include <string>

#include "com/com.h"

namespace com {

// The folder of the running program (no trailing separator).
std::string program_directory();
// "liblorvexactivex.so" for "lorvexactivex" on POSIX, "lorvexactivex.dll" on Windows.
std::string shared_library_file_name(const std::string& base_name);
// The CLSID registered for `prog_id`, if any.
bool registered_clsid(const std::string& prog_id, CLSID& clsid);
// The library registered for `clsid`; empty when none is registered or the
// registered file no longer exists.
std::string registered_library(const CLSID& clsid);

class InProcessServer {
 public:
  InProcessServer() = default;
  InProcessServer(const InProcessServer&) = delete;
  InProcessServer& operator=(const InProcessServer&) = delete;
  ~InProcessServer();

  // Loads the library and resolves the four exports. On failure returns false
  // and sets `error` to a message naming the library and the reason.
  bool load(const std::string& library_path, std::string& error);
  bool loaded() const { return handle_ != nullptr; }
  const std::string& path() const { return path_; }

  // Requires: loaded(). Gets the class factory for `clsid` and creates one
  // object, returning the interface `iid` with one reference.
  HRESULT create_instance(const CLSID& clsid, const IID& iid, void** object) const;
  HRESULT register_server() const;
  HRESULT unregister_server() const;
  HRESULT can_unload_now() const;

 private:
  void* handle_ = nullptr;
  std::string path_;
  DllGetClassObjectFn get_class_object_ = nullptr;
  DllCanUnloadNowFn can_unload_now_ = nullptr;
  DllRegisterServerFn register_server_ = nullptr;
  DllUnregisterServerFn unregister_server_ = nullptr;
};

}  // namespace com
