// TLorvexControl, the engine host: owns the application's one engine object,
// a Lorvex2 used through ILorvex2. Every other part of the application
// reaches the engine through Engine(): the import puts fields and calls
// Generate, the matching run fills the two record slots and calls Compare.
//
// Creation loads liblorvexactivex (beside the program, else the library
// registered for the user) and creates the object through the library's
// class factory; the library stays loaded as long as the host. Creation does
// not initialise the engine: nothing is known of the data folder yet, and
// only InitialiseEngine, with the folder of the data's nationality, makes the
// engine usable. In particular there is no first initialisation with a fixed
// folder at creation: a hard-coded path names no folder on this platform (and
// few on any other), so it could only fail or, worse, load data that is not
// the program's own.
//
// Created once by the job controller, lives as long as the application.
// The engine is apartment-threaded: call the host on the user-interface
// thread only (or, while EngineWorkers exist, let them call its engine);
// work on other threads goes to replicas (CreateReplica).
#pragma once

#include <QString>

#include <stdexcept>
#include <string>

#include "com/com.h"
#include "com/server_loader.h"
#include "lorvexactivex.h"

namespace twinsift {

// The engine library could not be loaded or could not create the object.
class EngineHostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TLorvexControl {
 public:
  // The production engine. Throws EngineHostError naming the library and
  // the reason when it cannot be loaded or the object cannot be created.
  TLorvexControl();
  // The engine of the library at `libraryPath`; throws as above.
  explicit TLorvexControl(const std::string& libraryPath);
  // An engine made by `factory` (tests link the engine in and use its
  // factory directly). The factory must outlive the host.
  explicit TLorvexControl(com::IClassFactory& factory);
  TLorvexControl(const TLorvexControl&) = delete;
  TLorvexControl& operator=(const TLorvexControl&) = delete;
  ~TLorvexControl();

  // The library a production host loads: beside the program when it is
  // there, else the one registered for the user.
  static std::string EngineLibraryPath();

  // Initialise with `dataFolder` (a separator is added when it lacks one).
  // Throws EngineError, carrying the engine's LastError, on failure.
  void InitialiseEngine(const QString& dataFolder);
  // Address1 to Address9 for n = 1 to 9; any other n does nothing. Throws
  // EngineError when the engine refuses the put.
  void SetAddressLine(int n, const QString& line);

  lorvex::ILorvex2& Engine() { return *engine_; }

  // A new engine object with the engine's reference data, settings, weights
  // and matrices as they stand (ILorvexReplica), for another thread. Throws
  // EngineHostError when the engine cannot make one. The replica may outlive
  // nothing of the host: release it before the host.
  com::ComPtr<lorvex::ILorvex2> CreateReplica();

 private:
  com::InProcessServer server_;  // declared first: outlives the object
  com::ComPtr<lorvex::ILorvex2> engine_;
};

}  // namespace twinsift
