/*
 * Loads in-process server libraries and finds them through the registration file. It maps a ProgID
 * to a class id and a class id to a library path, opens the library, and resolves its four
 * exported entry points. A loaded InProcessServer holds the library handle and those function
 * pointers until destruction or the next successful load. Objects are created by asking the
 * library for a class factory and then for the wanted interface.
 */
#include "com/server_loader.h"

#include <filesystem>
#include <system_error>

#include "com/registration_file.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace com {

namespace {

#if defined(_WIN32)
void* open_library(const std::string& path, std::string& error) {
  HMODULE h = LoadLibraryA(path.c_str());
  if (!h) error = "error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(h);
}
void* find_symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
}
void close_library(void* handle) { FreeLibrary(reinterpret_cast<HMODULE>(handle)); }
#else
void* open_library(const std::string& path, std::string& error) {
  // RTLD_NOW resolves every symbol at load, so missing dependencies fail here instead of at a
  // later call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* e = dlerror();
    // dlerror can return null, so a fixed text stands in for the message then.
    error = e ? e : "unknown error";
  }
  return h;
}
void* find_symbol(void* handle, const char* name) { return dlsym(handle, name); }
void close_library(void* handle) { dlclose(handle); }
#endif

// A missing export comes back as a null function pointer, which load checks.
template <class Fn>
Fn symbol(void* handle, const char* name) {
  return reinterpret_cast<Fn>(find_symbol(handle, name));
}

}  // namespace

std::string program_directory() {
  std::error_code ec;
#if defined(_WIN32)
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
  std::filesystem::path exe(std::string(buf, n));
#else
  // On Linux the /proc/self/exe link names the running executable.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
#endif
  // When the executable cannot be found, the current directory is used instead.
  if (ec || exe.empty()) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

// For example, "lorvexactivex" becomes "liblorvexactivex.so" on Linux and "lorvexactivex.dll" on
// Windows.
std::string shared_library_file_name(const std::string& base_name) {
#if defined(_WIN32)
  return base_name + ".dll";
#elif defined(__APPLE__)
  return "lib" + base_name + ".dylib";
#else
  return "lib" + base_name + ".so";
#endif
}

bool registered_clsid(const std::string& prog_id, CLSID& clsid) {
  RegistrationFile file;
  if (!file.load(RegistrationFile::default_path())) return false;
  // The ProgID's CLSID subkey holds the class id as its default value "@". It fails on an
  // unreadable file, a missing key or text that is not a GUID.
  auto text = file.get(prog_id + "\\CLSID", "@");
  return text && parse_guid(*text, clsid);
}

std::string registered_library(const CLSID& clsid) {
  RegistrationFile file;
  if (!file.load(RegistrationFile::default_path())) return {};
  auto path = file.get("CLSID\\" + to_string(clsid) + "\\InprocServer32", "@");
  std::error_code ec;
  // A registered path is returned only when that file exists; otherwise the result is an empty
  // string.
  if (!path || !std::filesystem::exists(*path, ec)) return {};
  return *path;
}

InProcessServer::~InProcessServer() {
  if (handle_) close_library(handle_);
}

bool InProcessServer::load(const std::string& library_path, std::string& error) {
  std::string why;
  void* h = open_library(library_path, why);
  if (!h) {
    error = "cannot load " + library_path + ": " + why;
    return false;
  }
  auto get = symbol<DllGetClassObjectFn>(h, "DllGetClassObject");
  auto can = symbol<DllCanUnloadNowFn>(h, "DllCanUnloadNow");
  auto reg = symbol<DllRegisterServerFn>(h, "DllRegisterServer");
  auto unreg = symbol<DllUnregisterServerFn>(h, "DllUnregisterServer");
  // All four exports are required. On failure the new library is closed and the object keeps its
  // previous state.
  if (!get || !can || !reg || !unreg) {
    close_library(h);
    error = library_path + " is not an in-process server: an entry point is missing";
    return false;
  }
  // The old library is closed only after the new one has passed every check, so a failed load
  // leaves the current server usable.
  if (handle_) close_library(handle_);
  handle_ = h;
  path_ = library_path;
  get_class_object_ = get;
  can_unload_now_ = can;
  register_server_ = reg;
  unregister_server_ = unreg;
  return true;
}

HRESULT InProcessServer::create_instance(const CLSID& clsid, const IID& iid, void** object) const {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!get_class_object_) return E_FAIL;
  ComPtr<IClassFactory> factory;
  HRESULT hr = get_class_object_(&clsid, &IID_IClassFactory, factory.out());
  if (failed(hr)) return hr;
  return factory->CreateInstance(nullptr, iid, object);
}

HRESULT InProcessServer::register_server() const { return register_server_ ? register_server_() : E_FAIL; }
HRESULT InProcessServer::unregister_server() const { return unregister_server_ ? unregister_server_() : E_FAIL; }
// With no library loaded, register and unregister give E_FAIL, while can_unload_now gives S_OK.
HRESULT InProcessServer::can_unload_now() const { return can_unload_now_ ? can_unload_now_() : S_OK; }

}  // namespace com
