// The class factory of Lorvex2 and the server's registration entries.
//
// The factory is a static object: AddRef and Release do not destroy it, and
// LockServer counts locks that keep the library loaded (DllCanUnloadNow).
#pragma once

#include <string>

#include "com/com.h"

namespace lorvex {

com::IClassFactory& lorvex2_class_factory();
// True while no object is alive and no lock is held.
bool server_can_unload();

// Writes the class entries for the library at `library_path` into the
// per-user registration file, or removes them. False with `error` on failure.
bool register_lorvex2(const std::string& library_path, std::string& error);
bool unregister_lorvex2(std::string& error);

}  // namespace lorvex
