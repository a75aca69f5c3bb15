// lorvex generate: keys for every row of a CSV.
//
// The header names engine input properties (any letter case); each row is
// put into a wiped record slot, Generate runs, and the output row repeats
// the input columns followed by every readable property of the working copy.
// Every row gives one output row, in order: a row shorter than the header (a
// blank line included) is padded with empty values and generated like any
// other, so the output lines up with the input.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "engine_session.h"

namespace lorvex_cli {

// Throws CliError: kUsageError for a column that names no input property,
// kInputError for input the CSV reader refuses (csv.h: not text, UTF-16, a
// NUL byte, a quote left open, ...; the message says where), kOtherError
// when the engine fails on a row.
void run_generate(EngineSession& session, std::istream& in, const std::string& input_name, std::ostream& out);

}  // namespace lorvex_cli
