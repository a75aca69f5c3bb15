// ImportPart: one part of a source imported as the batch run imports the
// whole, into a work table of the part's own (in `workFolder`, which the
// caller makes and removes), and read back out for the distributed job:
// each record's reference, its source values as the work table stores them
// (for the outputs), its saved engine record as the matching run would
// restore it, and its key and group key in each pass.
//
// The engine is set up from the plan as the batch run's is for the load;
// after it, the matching run's level is applied over it, and the saved
// records are checked against it as the matching run checks them (made
// afresh from the stored rows when it refuses them).
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "import/file_source_readers.h"
#include "import/job_plan.h"

namespace twinsift::dask {

struct ImportedPart {
  std::vector<std::int64_t> refs;                 // UNIQUE_REF, by row
  std::vector<std::vector<std::string>> values;   // by source column, then row (UTF-8)
  std::vector<std::string> copies;                // saved engine records, by row
  std::vector<std::vector<std::string>> keys;     // by pass, then row: the pass's full key (UTF-8)
  std::vector<std::vector<std::string>> groups;   // by pass, then row: the group key (UTF-8; empty: blank)
};

// Throws import::SourceError for bad input, EngineError, TableError or
// std::exception for anything else.
ImportedPart ImportPart(const import::JobPlan& plan, const import::SourceRange& range, const QString& workFolder);

}  // namespace twinsift::dask
