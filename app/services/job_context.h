// JobContext: the objects of a job that every worker is given once, through
// its Connect: the results table, the status object (settings, nationality),
// the engine host, the matching parameters, the work table, the progress
// that long steps report to (the status object, in the program) and what
// the import knows of the source (its layout, roles and counts). The composition root
// (shell/application_workers.h) owns them for the life of the program; a
// worker keeps the pointers and owns none. A test may leave out what the
// worker under test does not use (null). Declared here only by name, so
// that this floor includes nothing of the workers'.
#pragma once

namespace twinsift {
class TLorvexControl;
class TParameters;
}  // namespace twinsift
namespace twinsift::matching {
class TResults;
}
namespace twinsift::import {
struct ImportSource;
class TWorkTable;
}
namespace twinsift::services {
class Progress;
class TStatus;
}  // namespace twinsift::services

namespace twinsift {

struct JobContext {
  matching::TResults* results = nullptr;
  services::TStatus* status = nullptr;
  TLorvexControl* engineHost = nullptr;
  TParameters* parameters = nullptr;
  import::TWorkTable* workTable = nullptr;
  services::Progress* progress = nullptr;
  import::ImportSource* source = nullptr;
};

}  // namespace twinsift
