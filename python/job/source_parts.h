// SourceParts: a source cut into parts of about `perPart` records for the
// workers to import side by side (FileSourceReaders::SetRange reads one).
//
// A text file is read through once, line by line as the import reads it
// (the same line ends, the same refusals of a line too long or of mixed
// line ends, with the same messages); every part starts on a line of its
// own, and all are read in the encoding the whole file settles. A table
// (dBase, Access, Excel) is read through once to number its records; its
// parts are ranges of those numbers.
#pragma once

#include <optional>
#include <vector>

#include "import/file_source_readers.h"
#include "import/job_plan.h"

namespace twinsift::dask {

struct SourceParts {
  std::vector<import::SourceRange> parts;
  int lastNumber = 0;  // the number of the last line or row (a header counted)
};

// Throws import::SourceError for a source the import would refuse.
SourceParts CutSource(const import::JobPlan& plan, int perPart);

}  // namespace twinsift::dask
