/*
 * Serves one static class factory for Lorvex2. Each CreateInstance call makes a new object and
 * hands back the interface the caller asked for. A lock count from LockServer is combined with the
 * live object count to decide whether the library may unload. Registration loads the per-user
 * registration file, rewrites the class, ProgID and type library entries, and saves it;
 * unregistration removes the same trees. A failed load stops either one before anything is
 * written.
 */
#include "object/class_factory.h"

#include <atomic>
#include <new>

#include "com/registration_file.h"
#include "lorvexactivex.h"
#include "object/lorvex2.h"

namespace lorvex {

namespace {

// Atomic, so LockServer calls on different threads do not lose counts.
std::atomic<std::int32_t> g_locks{0};

class Lorvex2Factory final : public com::IClassFactory {
 public:
  com::HRESULT COM_CALL QueryInterface(const com::IID& iid, void** object) override {
    if (!object) return com::E_POINTER;
    // Only IUnknown and IClassFactory are answered; every other IID clears the out pointer.
    if (iid == com::IID_IUnknown || iid == com::IID_IClassFactory) {
      *object = static_cast<com::IClassFactory*>(this);
      return com::S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
  }
  // The factory lives for the whole program, so its reference counts are fixed numbers and never
  // lead to deletion.
  std::uint32_t COM_CALL AddRef() override { return 2; }
  std::uint32_t COM_CALL Release() override { return 1; }

  com::HRESULT COM_CALL CreateInstance(com::IUnknown* outer, const com::IID& iid, void** object) override {
    if (!object) return com::E_POINTER;
    *object = nullptr;
    // Aggregation is refused before anything is allocated.
    if (outer) return com::CLASS_E_NOAGGREGATION;
    // A failed allocation comes back as E_OUTOFMEMORY and does not throw through the COM call.
    auto* created = new (std::nothrow) Lorvex2();
    if (!created) return com::E_OUTOFMEMORY;
    const com::HRESULT hr = created->QueryInterface(iid, object);
    created->Release();  // the query's reference is the caller's
    return hr;
  }

  com::HRESULT COM_CALL LockServer(int lock) override {
    // Extra unlocks can drive the count below zero, and server_can_unload treats that as no lock.
    if (lock) ++g_locks;
    else --g_locks;
    return com::S_OK;
  }
};

Lorvex2Factory g_factory;

std::string clsid_key() { return "CLSID\\" + com::to_string(CLSID_Lorvex2); }

}  // namespace

com::IClassFactory& lorvex2_class_factory() { return g_factory; }

bool server_can_unload() { return live_object_count() == 0 && g_locks.load() <= 0; }

// When the file cannot be loaded, the function returns false with error set and writes nothing.
bool register_lorvex2(const std::string& library_path, std::string& error) {
  const std::string path = com::RegistrationFile::default_path();
  com::RegistrationFile file;
  if (!file.load(path)) {
    error = "cannot read " + path;
    return false;
  }
  const std::string clsid = com::to_string(CLSID_Lorvex2);
  const std::string libid = com::to_string(LIBID_LORVEXACTIVEXLib);
  const std::string key = clsid_key();
  // The class tree is removed first, so entries from an earlier registration do not stay beside
  // the new ones.
  file.remove_tree(key);
  file.set(key, "@", kClassName);
  file.set(key + "\\ProgID", "@", kProgId);
  file.set(key + "\\VersionIndependentProgID", "@", kVersionIndependentProgId);
  file.set(key + "\\InprocServer32", "@", library_path);
  // Marks the in-process server for the apartment threading model.
  file.set(key + "\\InprocServer32", "ThreadingModel", "Apartment");
  file.set(key + "\\TypeLib", "@", libid);
  file.set(key + "\\Version", "@", "1.0");
  file.set(key + "\\Control", "@", "");
  file.set(key + "\\Insertable", "@", "");
  file.set(key + "\\ToolboxBitmap32", "@", library_path + ", 101");
  file.set(key + "\\MiscStatus", "@", "0");
  file.set(key + "\\MiscStatus\\1", "@", "131473");
  // Both ProgIDs are rebuilt from scratch, and each points back to the CLSID.
  for (const char* prog : {kProgId, kVersionIndependentProgId}) {
    file.remove_tree(prog);
    file.set(prog, "@", kClassName);
    file.set(std::string(prog) + "\\CLSID", "@", clsid);
  }
  // CurVer links the version-independent ProgID to the versioned one.
  file.set(kVersionIndependentProgId + std::string("\\CurVer"), "@", kProgId);
  const std::string lib = "TypeLib\\" + libid + "\\1.0";
  file.set(lib, "@", "LorvexActiveX 2.0 Type Library");
  file.set(lib + "\\0\\win32", "@", library_path);
  file.set(lib + "\\HELPDIR", "@", "");
  file.set(lib, "Name", "LORVEXACTIVEXLib");
  // Nothing is written until this save, which reports its own failure through error.
  return file.save(path, error);
}

// Removes the same four trees that registration writes, then saves the file.
bool unregister_lorvex2(std::string& error) {
  const std::string path = com::RegistrationFile::default_path();
  com::RegistrationFile file;
  if (!file.load(path)) {
    error = "cannot read " + path;
    return false;
  }
  file.remove_tree(clsid_key());
  file.remove_tree(kProgId);
  file.remove_tree(kVersionIndependentProgId);
  file.remove_tree("TypeLib\\" + com::to_string(LIBID_LORVEXACTIVEXLib));
  return file.save(path, error);
}

}  // namespace lorvex
