// One engine object for a command: the library loaded through its class
// factory (beside this program, else the one registered for the user), the
// object initialised with a data folder and set up as the application sets
// it up, then the user's --set values on top.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/server_loader.h"
#include "lorvexactivex.h"

namespace lorvex_cli {

struct SessionOptions {
  std::string data_folder;
  std::string nationality = "UK";                            // UK or US
  std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE, in order
  bool settings_later = false;  // the names are checked, the values left for apply_settings
  // The engine library to load; empty: the one beside this program, else the
  // one registered for the user. A host that is not a program of the build
  // (the Python module) names it.
  std::string library;
};

class EngineSession {
 public:
  // Throws CliError: kInputError for a missing data folder or a failed
  // Initialise, kUsageError for an unknown setting or a refused value,
  // kOtherError when the engine cannot be loaded.
  explicit EngineSession(const SessionOptions& options);
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  lorvex::ILorvex2& engine() { return *engine_; }
  // Puts NAME=VALUE settings in order. Throws CliError kUsageError for a
  // value the engine refuses.
  void apply_settings(const std::vector<std::pair<std::string, std::string>>& settings);

 private:
  com::InProcessServer server_;  // declared first: outlives the object
  com::ComPtr<lorvex::ILorvex2> engine_;
};

// True when `name` is an engine setting property (any letter case).
bool is_engine_setting(const std::string& name);

}  // namespace lorvex_cli
