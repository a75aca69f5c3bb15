// The four entry points of the in-process server. This file is compiled into
// liblorvexactivex only; everything else of the engine is hidden.
#include <string>

#include "com/com.h"
#include "lorvexactivex.h"
#include "object/class_factory.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// The path of this library, for the registration entries.
std::string this_library_path() {
#if defined(_WIN32)
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&this_library_path), &module);
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(module, buf, MAX_PATH);
  return std::string(buf, n);
#else
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&this_library_path), &info) && info.dli_fname) return info.dli_fname;
  return {};
#endif
}

}  // namespace

COM_EXPORT com::HRESULT DllGetClassObject(const com::CLSID* clsid, const com::IID* iid, void** object) {
  if (!object) return com::E_POINTER;
  *object = nullptr;
  if (!clsid || !iid) return com::E_INVALIDARG;
  if (!(*clsid == lorvex::CLSID_Lorvex2)) return com::CLASS_E_CLASSNOTAVAILABLE;
  return lorvex::lorvex2_class_factory().QueryInterface(*iid, object);
}

COM_EXPORT com::HRESULT DllCanUnloadNow() { return lorvex::server_can_unload() ? com::S_OK : com::S_FALSE; }

COM_EXPORT com::HRESULT DllRegisterServer() {
  std::string error;
  const std::string path = this_library_path();
  if (path.empty()) return com::E_FAIL;
  return lorvex::register_lorvex2(path, error) ? com::S_OK : com::E_FAIL;
}

COM_EXPORT com::HRESULT DllUnregisterServer() {
  std::string error;
  return lorvex::unregister_lorvex2(error) ? com::S_OK : com::E_FAIL;
}
